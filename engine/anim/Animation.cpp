#include "engine/anim/Animation.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/render/Gltf.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Animation, "Component",
    NR_FIELD(clip), NR_FIELD(clips), NR_FIELD(playAutomatically), NR_FIELD(wrapMode), NR_FIELD(animatePhysics),
    NR_FIELD(cullingType), NR_PROP("isPlaying", playingProp), NR_PROP("currentClip", currentClip), NR_PROP("culled", culled),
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
        bound_.reserve(player.targets().size());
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
// The events being dispatched: room for two steps' most is made as a scene opens.
thread_local std::vector<FiredEvent> gEventBatch;

void dispatchEvents(Component& owner, const AnimationPlayer& player, std::vector<std::string>& silent) {
    if (player.firedEvents().empty()) return;
    std::vector<FiredEvent>& batch = gEventBatch;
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

// [SECTION] what the camera can see ---------------------------------------------------------------
// For figures that animate only while they can be seen: the view of the camera the frame shows,
// taken once a frame and widened, so that a camera turned later in the frame (after-frame hooks)
// or a shadow cast a little outside the view still finds the figure posed.

namespace {

struct View {
    bool any = false;
    Vec3 position;
    Quat inverse;
    float near = 0, far = 0;
    Vec3 side[4];  // inward normals of the four side planes, in the camera's frame
};

constexpr float kViewWidening = 10 * kDeg2Rad;  // each side
constexpr float kReachMargin = 1.0f;            // metres around a figure's reach
// exp(-x^2) of the fog below 1/8000 leaves less than a level of 8-bit colour of what is behind.
constexpr float kFogOpaque = 3.0f;

View takeView() {
    View v;
    Camera* cam = Camera::viewing();
    if (!cam) return v;  // nothing is drawn
    const Object& o = cam->object();
    v.any = true;
    v.position = o.position();
    v.inverse = o.rotation().inverse();
    v.near = cam->nearClipPlane;
    v.far = cam->farClipPlane;
    bool fog = true;
    float density = 0.07f;
    if (RenderEnvironment* env = RenderEnvironment::current()) {
        fog = env->fog;
        density = env->fogDensity;
    }
    if (fog && density > 0) v.far = std::min(v.far, kFogOpaque / density);
    float w = 1280, h = 720;
    if (Engine::exists()) {
        w = float(std::max(1, Engine::current().render().displayWidth));
        h = float(std::max(1, Engine::current().render().displayHeight));
    }
    const float halfV = std::min(cam->fieldOfView * 0.5f * kDeg2Rad + kViewWidening, 1.5f);
    const float halfH = std::min(std::atan(std::tan(cam->fieldOfView * 0.5f * kDeg2Rad) * w / h) + kViewWidening, 1.5f);
    // A point p (camera frame, +Z ahead) is inside when dot(p, n) >= 0 for every n.
    v.side[0] = Vec3{std::cos(halfH), 0, std::sin(halfH)};
    v.side[1] = Vec3{-std::cos(halfH), 0, std::sin(halfH)};
    v.side[2] = Vec3{0, std::cos(halfV), std::sin(halfV)};
    v.side[3] = Vec3{0, -std::cos(halfV), std::sin(halfV)};
    return v;
}

bool sphereInView(const View& v, Vec3 center, float radius) {
    if (!v.any) return false;
    Vec3 p = v.inverse * (center - v.position);
    if (p.z + radius < v.near || p.z - radius > v.far) return false;
    for (const Vec3& n : v.side)
        if (dot(p, n) < -radius) return false;
    return true;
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
    void sceneOpened(Scene& scene) override;

    std::vector<Animation*> animations;
    std::vector<Animator*> animators;

    // The view, taken once a step when a figure asks.
    const View& view() {
        if (!viewTaken_) {
            view_ = takeView();
            viewTaken_ = true;
        }
        return view_;
    }

private:
    void run(float dt, bool physicsStep) {
        viewTaken_ = false;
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
    View view_;
    bool viewTaken_ = false;
};

NR_SYSTEM(AnimationSystem)

// [SECTION] ready as the scene opens ---------------------------------------------------------------
// A behaviour that plays a clip by asset on an object (`playClip(door, openMotion)`) would add the
// clip to that object's player the first time: a new state, its tracks matched to targets, the
// pose bound again, all in the middle of play. As the scene opens, every component that names
// clips in its fields has them prepared on the animated objects it also names (and its own), when
// each of the clip's tracks finds its object there, so that the first play allocates nothing. A
// figure's own clip set is built then too, and the lists of animated components get room for
// every one the scene holds, hidden ones included.

namespace {

bool isClipField(const FieldInfo& f) {
    return f.refType == AnimClip::kKind && (f.kind == FieldKind::Asset || (f.kind == FieldKind::List && f.elem == FieldKind::Asset));
}

bool isCarrierField(const FieldInfo& f) {
    FieldKind k = f.kind == FieldKind::List ? f.elem : f.kind;
    return k == FieldKind::Object || k == FieldKind::Component;
}

// Every element of a field (the field itself, or each entry of a list field).
template <class F> void eachValue(Component& c, const FieldInfo& f, F&& fn) {
    void* v = f.access(&c);
    if (f.kind != FieldKind::List) {
        fn(f.kind, v);
        return;
    }
    for (size_t i = 0, n = f.listSize(v); i < n; ++i) fn(f.elem, f.listAt(v, i));
}

bool tracksFound(const AnimationClip& clip, const Object& carrier) {
    for (const TransformTrack& t : clip.tracks)
        if (!t.path.empty() && !carrier.findChild(t.path)) return false;
    return true;
}

}  // namespace

void AnimationSystem::sceneOpened(Scene& scene) {
    size_t anims = 0, machines = 0;
    std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> wiring;  // per type: its clip and carrier fields
    std::vector<AnimationClipPtr> named;
    std::vector<Animation*> carriers;
    scene.forEachObject([&](Object& o) {
        for (const auto& owned : o.components()) {
            Component& c = *owned;
            if (c.isDestroyed()) continue;
            if (c.is<Animation>()) {
                ++anims;
                static_cast<Animation&>(c).ensureClips();
            } else if (c.is<Animator>()) {
                ++machines;
            }
            auto [it, fresh] = wiring.try_emplace(&c.type());
            if (fresh) {
                std::vector<const FieldInfo*> all;
                c.type().allFields(all);
                bool clips = false;
                for (const FieldInfo* f : all)
                    if (!f->readOnly && f->access && (isClipField(*f) || isCarrierField(*f))) {
                        it->second.push_back(f);
                        clips = clips || isClipField(*f);
                    }
                if (!clips) it->second.clear();
            }
            if (it->second.empty()) continue;
            named.clear();
            carriers.clear();
            auto carry = [&](Object* x) {
                if (!x) return;
                x->forEach<Animation>([&](Animation& a) {
                    if (std::find(carriers.begin(), carriers.end(), &a) == carriers.end()) carriers.push_back(&a);
                });
            };
            carry(&o);
            for (const FieldInfo* f : it->second)
                eachValue(c, *f, [&](FieldKind k, void* v) {
                    if (k == FieldKind::Asset) {
                        const auto* ref = static_cast<const AssetRef<AnimClip>*>(v);
                        if (*ref && (*ref)->clip) named.push_back((*ref)->clip);
                    } else if (k == FieldKind::Object) {
                        carry(static_cast<const ObjectRef*>(v)->get());
                    } else if (k == FieldKind::Component) {
                        if (Component* r = static_cast<const RefBase*>(v)->component()) carry(&r->object());
                    }
                });
            for (const AnimationClipPtr& clip : named)
                for (Animation* a : carriers)
                    if (tracksFound(*clip, a->object())) a->prepare(clip);
        }
    });
    constexpr size_t kRoom = 64;  // made later: a nest's spiders, kept shots' figures
    animations.reserve(anims + kRoom);
    animators.reserve(machines + kRoom);
    gEventBatch.reserve(2 * AnimationPlayer::kMaxEventsPerStep);  // a handler's own player may fire too
}

namespace {
AnimationSystem* animationSystem() { return Engine::exists() ? Engine::current().system<AnimationSystem>() : nullptr; }
}  // namespace

// [SECTION] Animation -------------------------------------------------------------------------------

void Animation::ensureClips() {
    if (clipsAdded_) return;
    clipsAdded_ = true;
    // Straight onto the player: the writer's room and the figures once for the whole set.
    for (const AssetRef<AnimClip>& c : clips)
        if (c && c->clip) player_.addClip(c->clip);
    if (clip && clip->clip) {
        player_.addClip(clip->clip);
        player_.setDefaultClip(clip->clipName());
    }
    player_.setWrapMode(wrapFromText(wrapMode, object()));
    writer_.reserve(player_.targets().size());
    if (cullingType == "basedOnRenderers") findFigures();
}

void Animation::prepare(const AnimationClipPtr& c) {
    ensureClips();
    if (!c) return;
    player_.prepareClip(c);
    writer_.reserve(player_.targets().size());
}

void Animation::awake() {
    ensureClips();
    if (cullingType == "basedOnRenderers") cullByRenderers_ = true;
    else if (cullingType != "alwaysAnimate")
        log().error("{}: Animation.cullingType \"{}\" is not alwaysAnimate or basedOnRenderers; it always animates",
                    object().path(), cullingType);
}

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

// The writer's room is made with the clip set, when the figure is made, not in its first frame
// on screen (a nest's spiders are made hidden and shown later).
void Animation::addClip(const AssetRef<AnimClip>& c, std::string newName) {
    if (c && c->clip) player_.addClip(c->clip, std::move(newName));
    writer_.reserve(player_.targets().size());
    if (cullingType == "basedOnRenderers") findFigures();
}

void Animation::addClip(const AnimationClipPtr& c, std::string newName) {
    player_.addClip(c, std::move(newName));
    writer_.reserve(player_.targets().size());
    if (cullingType == "basedOnRenderers") findFigures();
}

void Animation::addClipsUnlessNamed(const std::vector<std::shared_ptr<AnimationClip>>& cs) {
    for (const auto& c : cs)
        if (c && !player_.hasClip(c->name)) player_.addClip(AnimationClipPtr(c));
    writer_.reserve(player_.targets().size());
    if (cullingType == "basedOnRenderers") findFigures();
}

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
    if (!known || known->clip != c->clip) {
        player_.addClip(c->clip);
        writer_.reserve(player_.targets().size());
    }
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
    // Posed at least once, seen or not: the figure leaves its rest pose and its bindings are made.
    culled_ = cullByRenderers_ && posed_ && !seen();
    if (culled_) {
        player_.skipSample();
    } else {
        writer_.apply(object(), player_);
        posed_ = true;
    }
    dispatchEvents(*this, player_, silentEvents_);
}

// The figures are found when the clips are added (a skinned figure adds its clips as it is
// built), so that a figure made hidden and shown later does no finding in its first frame;
// until every figure found has its model, it is tried again at the next look.
void Animation::findFigures() {
    figures_.clear();
    figureRadii_.clear();
    figuresFound_ = true;
    auto visit = [this](auto& self, Object& o) -> void {
        o.forEach<SkinnedMeshRenderer>([this](SkinnedMeshRenderer& r) {
            float reach = 0;
            if (const gfx::ModelData* m = r.model()) {
                Bounds b = m->restBounds();
                for (Vec3 c : {b.min, b.max, Vec3{b.min.x, b.max.y, b.max.z}, Vec3{b.max.x, b.min.y, b.min.z}})
                    reach = std::max(reach, c.length());
            } else {
                figuresFound_ = false;
            }
            figures_.emplace_back(&r.object());
            figureRadii_.push_back(reach * 1.5f);  // limbs reach out of the rest pose's box
        });
        for (Object* c : o.children()) self(self, *c);
    };
    visit(visit, object());
}

bool Animation::seen() {
    if (!figuresFound_) findFigures();
    if (figures_.empty()) return true;  // nothing to judge by: animate
    AnimationSystem* sys = animationSystem();
    if (!sys) return true;
    const View& v = sys->view();
    for (size_t i = 0; i < figures_.size(); ++i) {
        Object* o = figures_[i].get();
        if (!o || !o->activeInHierarchy()) continue;
        Vec3 s = o->lossyScale();
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        if (sphereInView(v, o->position(), figureRadii_[i] * scale + kReachMargin)) return true;
    }
    return false;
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
