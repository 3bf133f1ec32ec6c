/*
 * Carries out the single steps that level scripts are built from, taking each reference together
 * with its field name. Helpers that act on a reference first pass it to required() and return if
 * that fails; those that need a component then look it up and send a lack of one to
 * missingComponent(). colliderOn() is a thin front for componentOn(), which does the work.
 */
#include "level/LevelKit.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(LevelBehaviour, "Behaviour")

void LevelBehaviour::setShown(const ObjectRef& o, const char* field, bool on) {
    if (!required(o, field)) return;
    o->setActive(on);
}

void LevelBehaviour::destroyObject(const ObjectRef& o, const char* field) {
    if (!required(o, field)) return;
    destroy(o.get());
}

void LevelBehaviour::componentOn(const ObjectRef& o, const char* field, std::string_view type, bool on) {
    if (!required(o, field)) return;
    bool found = false;
    // Goes through the whole list instead of stopping at the first match, so an object with two
    // colliders has both switched.
    for (auto& c : o->components())
        if (!c->isDestroyed() && c->type().isA(type)) {
            c->setEnabled(on);
            found = true;
        }
    if (!found) missingComponent(*o, field, std::string("no ") + std::string(type), on ? "switching on skipped" : "switching off skipped");
}

void LevelBehaviour::missingComponent(const Object& carrier, const char* field, std::string_view what,
                                      std::string_view skipped) {
    // The field is compared by address and its pointer is kept, so callers must pass a string
    // literal or other text that outlives this behaviour. The lack is compared as text: one field
    // lacking two different components gets two lines.
    for (const Reported& r : reportedMissing_)
        if (r.field == field && r.what == what) return;
    reportedMissing_.push_back({field, std::string(what)});
    log().error("{}: {} on \"{}\": \"{}\" ({}) has {}; {}", object().scene().name(), type().name, object().path(),
                carrier.path(), field, what, skipped);
}

void LevelBehaviour::colliderOn(const ObjectRef& o, const char* field, bool on) {
    componentOn(o, field, "Collider", on);
}

void LevelBehaviour::cameraOn(const Ref<Camera>& cam, const char* field, bool on) {
    if (!required(cam, field)) return;
    cam->setEnabled(on);
}

void LevelBehaviour::playSound(const ObjectRef& carrier, const char* carrierField, const SoundRef& s,
                               const char* soundField, float volume) {
    // The carrier is checked first; if it is missing, a missing sound is not looked at in the same
    // call.
    if (!required(carrier, carrierField) || !required(s, soundField)) return;
    auto* source = carrier->get<AudioSource>();
    if (!source) {
        missingComponent(*carrier, carrierField, "no audio source", std::string("sound \"") + soundField + "\" skipped");
        return;
    }
    source->setClipAndPlayOnce(s, volume);
}

void LevelBehaviour::playSound(const Ref<AudioSource>& source, const char* sourceField, const SoundRef& s,
                               const char* soundField, float volume) {
    if (!required(source, sourceField) || !required(s, soundField)) return;
    source->setClipAndPlayOnce(s, volume);
}

void LevelBehaviour::playClip(const ObjectRef& carrier, const char* carrierField, const ClipRef& c,
                              const char* clipField) {
    if (!required(carrier, carrierField) || !required(c, clipField)) return;
    auto* anim = carrier->get<Animation>();
    if (!anim) {
        missingComponent(*carrier, carrierField, "no clip player", std::string("motion \"") + clipField + "\" skipped");
        return;
    }
    anim->play(c);
}

float LevelBehaviour::clipLength(const ClipRef& c, const char* clipField) const {
    // Unlike the helpers above, this lets an unset clip pass without a report.
    return c ? c->length() : 0.0f;
}

}  // namespace nr
