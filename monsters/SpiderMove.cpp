#include "monsters/SpiderMove.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Pool.h"

namespace nr {

NR_REGISTER(SpiderMove, "GameBehaviour",
    NR_REQUIRED(SpiderModel), NR_REQUIRED(CheckFront), NR_REQUIRED(CheckBackBelow), NR_REQUIRED(CheckBelow),
    NR_REQUIRED(CheckFrontBelow), NR_FIELD(MaxSpeed), NR_FIELD(MinSpeed), NR_FIELD(MaxSize), NR_FIELD(MinSize),
    NR_FIELD(CanProduceSilk), NR_FIELD(SilkStringModel), NR_FIELD(SpiderChoice),
    NR_PROP("touching", touching), NR_PROP("descending", descending), NR_PROP("speed", speed),
    NR_PROP("size", size), NR_PROP("silk", silk), NR_PROP("timeOut", timeOut))

// [SECTION] small steps ---------------------------------------------------------------------------

Animation* SpiderMove::model() const { return model_.get(); }

// Casts from the probe point along its forward axis; the hit is kept in _hit.
bool SpiderMove::probe(const ObjectRef& point, float length) {
    Object* p = point.get();
    if (!p) return false;
    // The probe points are children of the spider: compose their pose from its own once.
    Object& self = object();
    Vec3 from, along;
    if (p->parent() == &self) {
        Quat r = self.rotation();
        from = self.position() + r * (p->localPosition() * self.lossyScale());
        along = r * (p->localRotation() * Vec3::forward());
    } else {
        from = p->position();
        along = p->forward();
    }
    return near_.raycast(from, along, &_hit, length);
}

void SpiderMove::moveForward(float v, float dt) {
    Object& o = object();
    o.setPosition(o.position() + o.forward() * (v * dt));
}

// The clip's pace follows the spider's: a small fast spider's legs move quickly.
void SpiderMove::tune(const char* clip) {
    // setSpeed does nothing where the model lacks the clip.
    if (Animation* a = model()) a->setSpeed(clip, _speed / (_size * 0.5f));
}

// [SECTION] hooks ---------------------------------------------------------------------------------

// A nest makes its spiders hidden, long before their first frame: the probes' list gets its
// room then, not in the frame the spider comes out.
void SpiderMove::awake() { near_.reserve(32); }

void SpiderMove::onStart() {
    Random& r = random();
    _size = r.range(MinSize, MaxSize);
    object().setLocalScale({_size, _size, _size});
    _speed = r.range(MinSpeed, MaxSpeed);
    body_ = object().get<Rigidbody>();
    model_ = SpiderModel ? SpiderModel->get<Animation>() : nullptr;
    Animation* a = model();
    if (a && a->hasClip("Walk")) {
        a->play("Walk");
        tune("Walk");
    } else {
        log().info("There's no animation attached to the spider model that's called 'Walk'");
    }
    if (CanProduceSilk && !(a && a->hasClip("Descent")))
        log().info("There's no animation attached to the spider model that's called 'Descent'");
}

void SpiderMove::update() {
    const float dt = deltaTime();
    CheckMovement(dt);
    Brain();
}

void SpiderMove::fixedUpdate() {
    // Pressed against whatever it walks on, in its own frame: floor, wall or ceiling alike.
    if (_touchsomething)
        if (Rigidbody* b = body_.get()) b->addRelativeForce({0, -2, 0});
}

// [SECTION] movement ------------------------------------------------------------------------------

void SpiderMove::CheckMovement(float dt) {
    Object& self = object();
    if (CanProduceSilk && _silkCreated) {
        Vec3 at = self.position();
        if (Object* thread = _slikString.get()) {
            float d = distance(_silkStringStartPosition, at);
            thread->setLocalScale({0.02f, d * 0.5f, 0.02f});
            thread->setPosition((_silkStringStartPosition + at) * 0.5f);
            Vec3 t = thread->position();
            self.setPosition({t.x, at.y, t.z});
        }
        self.setRotation(_lastRotation);
        Vec3 lp = self.localPosition();
        lp.y -= _speed * dt;
        self.setLocalPosition(lp);
        float y = self.position().y;
        if (std::fabs(y - _oldPositionY) < 0.1f) {
            if (++_timeOut > 100) endDescent();  // stuck: walk on from where it hangs
        } else {
            _timeOut = 0;
            _oldPositionY = y;
        }
        if (_silkCreated && probe(CheckBelow, _size * 0.4f)) endDescent();  // landed
        tune("Descent");
        return;
    }

    _touchsomething = false;
    // Every probe of this frame starts within 0.4 of the spider's length from its origin and reaches
    // 0.4 further; the steps below move it a little on the way.
    near_.gather(self.position(), _size * 0.8f + std::fabs(_speed) * dt * 2 + 0.01f);
    if (probe(CheckFront, _size * 0.3f)) {
        // Two spiders meeting head on do not turn away from each other.
        if (Object* other = _hit.gameObject(); !(other && other->compareTag("Spider"))) self.rotate({-15, 0, 0});
        _touchsomething = true;
    }
    if (probe(CheckFrontBelow, _size * 0.3f)) {
        moveForward(_speed * 0.5f, dt);
        _touchsomething = true;
    } else {
        self.rotate({8, 0, 0});  // over the edge
    }
    if (probe(CheckBackBelow, _size * 0.25f)) {
        moveForward(_speed / 5, dt);
        _touchsomething = true;
    }
    if (probe(CheckBelow, _size * 0.4f)) {
        moveForward(_speed, dt);
        _touchsomething = true;
    }
    if (Rigidbody* b = body_.get()) b->useGravity = !_touchsomething;
    tune("Walk");
}

void SpiderMove::Brain() {
    Random& r = random();
    const int a = r.range(1, SpiderChoice);
    if (a == 1) _speed = r.range(MinSpeed, MaxSpeed) * _size * 0.5f;
    if (_silkCreated) return;
    if (a == 2) object().rotate({0, float(r.range(-20, -1)), 0});
    if (a == 3) object().rotate({0, float(r.range(1, 20)), 0});
    if (a == 4 && CanProduceSilk) {
        Object* below = CheckBelow.get();
        if (below && (below->forward() - Vec3::up()).length() < 0.2f) CreateSilk();  // clinging to a ceiling
    }
}

// [SECTION] the thread ----------------------------------------------------------------------------

void SpiderMove::CreateSilk() {
    if (!SilkStringModel) {
        log().warn("There is no SilkString model assigned in the SpiderMove script!");
        return;
    }
    Object& self = object();
    _silkStringStartPosition = self.position();
    _oldPositionY = _silkStringStartPosition.y;  // each descent counts its own progress
    _timeOut = 0;
    // Threads come and go with every descent: kept ones are used again (engine/scene/Pool.h).
    Object* thread = instantiateKept(self.scene(), SilkStringModel, _silkStringStartPosition, Quat::identity());
    if (!thread) return;
    thread->setName("SilkString");
    thread->setLocalScale({0.02f, 0.01f, 0.02f});
    _slikString = thread;
    _silkCreated = true;
    _touchsomething = false;
    if (Animation* a = model(); a && a->hasClip("Descent")) a->play("Descent");
    self.rotate({180, 0, 0});  // hangs head down
    _lastRotation = self.rotation();
}

void SpiderMove::endDescent() {
    if (Object* thread = _slikString.get()) putAway(*thread);
    _slikString = nullptr;
    _silkCreated = false;
    _touchsomething = true;
    if (Animation* a = model(); a && a->hasClip("Walk")) a->play("Walk");
}

}  // namespace nr
