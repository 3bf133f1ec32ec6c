#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Animation, "Component",
    NR_FIELD(clip), NR_FIELD(clips), NR_FIELD(playAutomatically), NR_FIELD(wrapMode), NR_FIELD(animatePhysics),
    NR_PROP("isPlaying", playingProp), NR_PROP("currentClip", currentClip),
    NR_OP_AS(opPlay, "playAnimation"), NR_OP_AS(opPlayClip, "playClip"), NR_OP_AS(opCrossFade, "crossFade"),
    NR_OP_AS(opStop, "stopAnimation"))

NR_REGISTER(Animator, "Component",
    NR_FIELD(controller), NR_FIELD(speed), NR_FIELD(animatePhysics),
    NR_PROP("state", stateProp), NR_PROP("normalizedTime", normalizedTime), NR_PROP("inTransition", inTransition),
    NR_OP_AS(opSetTrigger, "setTrigger"), NR_OP_AS(opResetTrigger, "resetTrigger"), NR_OP_AS(opPlayState, "playState"))

// [SECTION] shared helpers --------------------------------------------------------------------------

void PoseWriter::apply(Object& root, AnimationPlayer& player) {
    const std::vector<PoseTarget>& pose = player.sample();
    if (version_ != player.targetsVersion()) {
        // Paths are resolved once per change of the clip set, not per frame.
        version_ = player.targetsVersion();
        bound_.clear();
        for (const PoseTarget& t : player.targets()) {
            Object* o = t.path.empty() ? &root : root.findChild(t.path);
            if (!o) log().warn("{}: an animation track moves \"{}\", which is not below this object; the track is skipped",
                               root.path(), t.path);
            bound_.push_back(o);
        }
    }
    for (size_t i = 0; i < pose.size() && i < bound_.size(); ++i) {
        const PoseTarget& t = pose[i];
        if (!t.animated) continue;
        Object* o = bound_[i].get();
        if (!o) continue;
        switch (t.property) {
            case TrackProperty::Position: o->setLocalPosition(t.vec); break;
            case TrackProperty::Rotation: o->setLocalRotation(t.rot); break;
            case TrackProperty::Scale: o->setLocalScale(t.vec); break;
        }
    }
}

namespace {

// Runs the events a player fired this step on the behaviours of its object. The list is copied
// first: a handler may play clips on this very player or hide the object.
void dispatchEvents(Component& owner, const AnimationPlayer& player, std::vector<std::string>& silent) {
    if (player.firedEvents().empty()) return;
    static thread_local std::vector<FiredEvent> batch;
    const size_t base = batch.size();  // handlers can nest through other players' advances
    batch.insert(batch.end(), player.firedEvents().begin(), player.firedEvents().end());
    Object* obj = &owner.object();
    const Handle self = owner.handle();
    for (size_t i = base; i < batch.size(); ++i) {
        if (!HandleTable::lookup(self) || owner.isDestroyed()) break;
        const ClipEvent& e = *batch[i].event;
        Value arg;
        switch (e.argKind) {
            case ClipEvent::Arg::None: break;
            case ClipEvent::Arg::Float: arg = Value::of(e.floatArg); break;
            case ClipEvent::Arg::Int: arg = Value::of(e.intArg); break;
            case ClipEvent::Arg::Text: arg = Value::of(e.textArg); break;
        }
        if (sendMessage(obj, e.function, arg) == 0 &&
            std::find(silent.begin(), silent.end(), e.function) == silent.end()) {
            silent.push_back(e.function);
            log().warn("{}: animation event \"{}\" of clip \"{}\" found no operation of that name on the object",
                       obj->path(), e.function, batch[i].clip->name);
        }
    }
    batch.resize(base);
}

WrapMode wrapFromText(const std::string& text, const Object& o) {
    WrapMode m = WrapMode::Default;
    if (!parseWrapMode(text, m))
        log().error("{}: Animation.wrapMode \"{}\" is not default, once, loop, pingpong or clampforever", o.path(), text);
    return m;
}

}  // namespace

// [SECTION] the system ------------------------------------------------------------------------------

class AnimationSystem : public System {
public:
    const char* name() const override { return "animation"; }
    int order() const override { return 10; }

    template <class C> void attach(C* c, std::vector<C*>& list) {
        c->listSlot_ = uint32_t(list.size());
        list.push_back(c);
    }
    template <class C> void detach(C* c, std::vector<C*>& list) {
        if (c->listSlot_ < list.size() && list[c->listSlot_] == c) {
            list[c->listSlot_] = nullptr;
            holes_ = true;
        }
        c->listSlot_ = ~0u;
    }

    void advance(float dt) override { run(dt, false); }
    void fixedStep(float dt) override { run(dt, true); }

    std::vector<Animation*> animations;
    std::vector<Animator*> animators;

private:
    void run(float dt, bool physicsStep) {
        // Only the entries present now advance; components added by an event wait a frame.
        for (size_t i = 0, n = animations.size(); i < n; ++i)
            if (Animation* a = animations[i]; a && a->animatePhysics == physicsStep) a->advanceAnimation(dt);
        for (size_t i = 0, n = animators.size(); i < n; ++i)
            if (Animator* a = animators[i]; a && a->animatePhysics == physicsStep) a->advanceAnimation(dt);
        if (holes_) {
            std::erase(animations, nullptr);
            std::erase(animators, nullptr);
            for (size_t i = 0; i < animations.size(); ++i) animations[i]->listSlot_ = uint32_t(i);
            for (size_t i = 0; i < animators.size(); ++i) animators[i]->listSlot_ = uint32_t(i);
            holes_ = false;
        }
    }
    bool holes_ = false;
};

NR_SYSTEM(AnimationSystem)

namespace {
AnimationSystem* animationSystem() { return Engine::exists() ? Engine::current().system<AnimationSystem>() : nullptr; }
}  // namespace

// [SECTION] Animation -------------------------------------------------------------------------------

void Animation::ensureClips() {
    if (clipsAdded_) return;
    clipsAdded_ = true;
    for (const AssetRef<AnimClip>& c : clips)
        if (c) addClip(c);
    if (clip) {
        addClip(clip);
        player_.setDefaultClip(clip->clipName());
    }
    player_.setWrapMode(wrapFromText(wrapMode, object()));
}

void Animation::awake() { ensureClips(); }

void Animation::onEnable() {
    ensureClips();
    if (playAutomatically && clip) play();
}

void Animation::attachToEngine() {
    if (AnimationSystem* s = animationSystem()) s->attach(this, s->animations);
}

void Animation::detachFromEngine() {
    if (AnimationSystem* s = animationSystem()) s->detach(this, s->animations);
}

void Animation::addClip(const AssetRef<AnimClip>& c, std::string newName) {
    if (c && c->clip) player_.addClip(c->clip, std::move(newName));
}

void Animation::addClip(const AnimationClipPtr& c, std::string newName) { player_.addClip(c, std::move(newName)); }

bool Animation::play() {
    ensureClips();
    return player_.play();
}

bool Animation::play(std::string_view name) {
    ensureClips();
    return player_.play(name);
}

bool Animation::play(const AssetRef<AnimClip>& c) {
    ensureClips();
    if (!c || !c->clip) return false;
    clip = c;
    const std::string& n = c->clipName();
    const AnimationState* known = player_.state(n);
    if (!known || known->clip != c->clip) player_.addClip(c->clip);
    player_.setDefaultClip(n);
    return player_.play(n);
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    ensureClips();
    return player_.crossFade(name, fadeLength);
}

bool Animation::crossFadeQueued(std::string_view name, float fadeLength) {
    ensureClips();
    return player_.crossFadeQueued(name, fadeLength);
}

bool Animation::playQueued(std::string_view name) {
    ensureClips();
    return player_.playQueued(name);
}

void Animation::stop() { player_.stop(); }
void Animation::stop(std::string_view name) { player_.stop(name); }

void Animation::setAllWrapModes(WrapMode mode) {
    ensureClips();
    for (const AnimationState& s : player_.states()) player_.setClipWrapMode(s.name, mode);
}

std::string Animation::currentClip() const {
    const AnimationState* best = nullptr;
    for (const AnimationState& s : player_.states())
        if (s.enabled && (!best || s.weight > best->weight)) best = &s;
    return best ? best->name : std::string();
}

void Animation::advanceAnimation(float dt) {
    player_.advance(dt);
    writer_.apply(object(), player_);
    dispatchEvents(*this, player_, silentEvents_);
}

// [SECTION] Animator --------------------------------------------------------------------------------

void Animator::bind() {
    if (bound_) return;
    bound_ = true;
    if (!controller || !controller->controller) return;
    machine_.setController(controller->controller, [](const std::string& clipName) -> AnimationClipPtr {
        std::string err;
        auto a = Assets::get().load<AnimClip>(clipName, err);
        return a ? a->clip : nullptr;
    });
    for (const std::string& missing : machine_.missingClips())
        log().error("{}: Animator \"{}\": no clip named \"{}\" in the data folder; that state animates nothing",
                    object().path(), controller->name, missing);
}

void Animator::awake() { bind(); }

void Animator::onEnable() { bind(); }

void Animator::attachToEngine() {
    if (AnimationSystem* s = animationSystem()) s->attach(this, s->animators);
}

void Animator::detachFromEngine() {
    if (AnimationSystem* s = animationSystem()) s->detach(this, s->animators);
}

bool Animator::unknownParam(std::string_view name, const char* kind) {
    // Game code names parameters in code; a controller without them is a data error, said once.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        log().error("{}: Animator \"{}\" has no {} parameter \"{}\"", object().path(),
                    controller ? controller->name : std::string("(none)"), kind, name);
    }
    return false;
}

bool Animator::setFloat(std::string_view name, float v) {
    bind();
    return machine_.setFloat(name, v) || unknownParam(name, "float");
}

bool Animator::setInteger(std::string_view name, int v) {
    bind();
    return machine_.setInteger(name, v) || unknownParam(name, "int");
}

bool Animator::setBool(std::string_view name, bool v) {
    bind();
    return machine_.setBool(name, v) || unknownParam(name, "bool");
}

bool Animator::setTrigger(std::string_view name) {
    bind();
    return machine_.setTrigger(name) || unknownParam(name, "trigger");
}

bool Animator::resetTrigger(std::string_view name) {
    bind();
    return machine_.resetTrigger(name) || unknownParam(name, "trigger");
}

bool Animator::play(std::string_view state, float fade) {
    bind();
    return machine_.play(state, fade);
}

void Animator::advanceAnimation(float dt) {
    machine_.advance(dt * speed);
    writer_.apply(object(), machine_.player());
    dispatchEvents(*this, machine_.player(), silentEvents_);
}

}  // namespace nr
