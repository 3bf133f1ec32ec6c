// Rules of the shipped scenes that no single behaviour can check for itself, run by
// `nightreel --check` on every scene:
//   - a scene with a player applies the stored look sensitivity, the stored quality's looks and
//     the stamina limit to that player;
//   - a reference whose user needs a component on the named object (a save carrier without its
//     SaveData, a camera without the noise its apparition switches) names an object that has it;
//   - a sound is not played on a source that the same step hides (hiding a source stops its sound).
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr {
namespace {

// The object a reference field of `c` names, or null when unset or not a reference.
Object* referenced(Component& c, const std::string& field) {
    const FieldInfo* f = c.type().field(field);
    if (!f || !f->access) return nullptr;
    void* p = f->access(&c);
    if (f->kind == FieldKind::Object) return static_cast<ObjectRef*>(p)->get();
    if (f->kind == FieldKind::Component) {
        Component* target = static_cast<RefBase*>(p)->component();
        return target ? &target->object() : nullptr;
    }
    return nullptr;
}

bool within(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool carries(const Object& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->type().isA(type)) return true;
    return false;
}

// [SECTION] a player gets the stored settings ------------------------------------------------------
struct PlayerRule {
    const char* carrier;      // a player that has this component...
    const char* applier;      // ...needs this behaviour in the scene...
    const char* field;        // ...whose field names the player or something inside it
    const char* what;         // for the message
};

constexpr PlayerRule kPlayerRules[] = {
    {"TouchLook", "MouseLookPref", "Player", "the stored look sensitivity (\"Sen\")"},
    {"TouchLook", "GlobalSettingsG", "PlayerCamera", "the stored quality's looks (\"seting\") on its camera"},
    {"RunActivity", "StaminaRun", "PlayerCamera", "the stamina limit on running"},
};

// [SECTION] references whose users need a component there -------------------------------------------
struct NeedRule {
    const char* user;       // behaviour type (or a base of it)
    const char* field;      // its reference field
    const char* component;  // what the named object must carry
};

constexpr NeedRule kNeedRules[] = {
    {"End8", "SaveCamera", "SaveData"},
    {"SL", "PlayerCamera", "NoiseAndScratches"},
    {"SL", "PlayerCamera2", "NoiseAndScratches"},
    {"StaminaRun", "PlayerCamera", "BlurEffect"},
    {"TriggerEffect", "PlayerCamera", "BlurEffect"},
    {"AnimatorL3", "Kukla", "Animator"},
};

// [SECTION] sounds the same step silences -----------------------------------------------------------
struct HiddenSoundRule {
    const char* user;
    const char* sound;   // the audio source the step plays on
    const char* hidden;  // the object the same step hides
};

constexpr HiddenSoundRule kHiddenSoundRules[] = {
    {"Zapiska", "Sound", "ZP"},
};

void checkScene(Scene& scene, const std::string& file, std::vector<LoadError>& out) {
    std::vector<Component*> all;
    scene.forEachObject([&](Object& o) {
        for (auto& c : o.components()) all.push_back(c.get());
    });

    for (Component* c : all) {
        Object& o = c->object();
        for (const PlayerRule& r : kPlayerRules) {
            if (!c->type().isA(r.carrier)) continue;
            bool applied = false;
            for (Component* a : all)
                if (a->type().isA(r.applier))
                    if (Object* target = referenced(*a, r.field); target && (within(target, &o) || within(&o, target)))
                        applied = true;
            if (!applied)
                out.push_back({file, o.path(), std::string("the player needs ") + r.what + ": place a " + r.applier +
                                                   " whose \"" + r.field + "\" is this player's"});
        }
        for (const NeedRule& r : kNeedRules) {
            if (!c->type().isA(r.user)) continue;
            Object* target = referenced(*c, r.field);
            if (target && !carries(*target, r.component))
                out.push_back({file, o.path(), c->type().name + "'s \"" + r.field + "\" names \"" + target->path() +
                                                   "\", which has no " + r.component + " for it to use"});
        }
        for (const HiddenSoundRule& r : kHiddenSoundRules) {
            if (!c->type().isA(r.user)) continue;
            Object* source = referenced(*c, r.sound);
            Object* hidden = referenced(*c, r.hidden);
            if (source && hidden && within(source, hidden))
                out.push_back({file, o.path(), c->type().name + " plays its sound on \"" + source->path() +
                                                   "\", which its \"" + r.hidden +
                                                   "\" hides in the same step, so it is never heard: name a source that stays shown"});
        }
    }
}

const SceneCheckRegistration gSceneRules(&checkScene);

}  // namespace
}  // namespace nr
