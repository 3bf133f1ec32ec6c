/*
 * Turns changes to activity, parentage and pose into component hooks and queued pose notices.
 * activeInHierarchy_ is a cached result: setActive and setParent recompute it through
 * refreshActive, which walks down the tree and runs awake once, then activate or deactivate. In
 * these methods hooks wait for live_; before that only the data changes. World poses are not
 * stored but composed by climbing the parents at each call.
 */
#include "engine/scene/Object.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace nr {

// [SECTION] Component ------------------------------------------------------------------------------
void Component::setEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // Otherwise only the flag changes; refreshActive reads it when the object next becomes active.
    if (!object_->live_ || !object_->activeInHierarchy_) return;
    if (on) activate();
    else deactivate();
}

void Component::activate() {
    if (live_ || destroyed_) return;
    // Set before the hooks, so an onEnable that calls setEnabled(false) gets a matching
    // deactivate.
    live_ = true;
    attachToEngine();
    onEnable();
}

void Component::deactivate() {
    if (!live_) return;
    live_ = false;
    onDisable();
    detachFromEngine();
}

// [SECTION] Object ---------------------------------------------------------------------------------
namespace {
unsigned long long gMade = 0;
}  // namespace

unsigned long long Object::madeCount() { return gMade; }

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    handle_ = HandleTable::acquire(this);
    ++gMade;
}

Object::~Object() { HandleTable::release(handle_); }

void Object::renewHandle() {
    HandleTable::release(handle_);
    // Release puts the slot at the head of the free list, so acquire takes the same one back: {5,
    // 1} becomes {5, 2}.
    handle_ = HandleTable::acquire(this);
}

void Object::setLayer(int l) {
    if (l < 0 || l > 31) {
        log().error("object \"{}\": layer {} is outside 0..31, kept {}", path(), l, layer_);
        return;
    }
    if (layer_ != l) poseChanged();
    layer_ = l;
}

void Object::queuePoseChange() {
    poseQueued_ = true;
    scene_->notePoseChange(this);
}

void Object::setActive(bool on) {
    if (destroyed_) return;
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Children depend only on this result, so an unchanged one ends the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (live_) {
        // Indexes, not iterators: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                if (!c->awoken_) {
                    // Flagged first, so awake runs once even if the hook toggles the object.
                    c->awoken_ = true;
                    c->awake();
                }
                // Checked again, because awake may have disabled the component or hidden the
                // object.
                if (c->enabled_ && activeInHierarchy_) c->activate();
            } else {
                c->deactivate();
            }
        }
    }
    // Passes the member, not now: a hook above may have changed it meanwhile.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void Object::detachFromParent() {
    if (!parent_) {
        scene_->removeRoot(this);
        return;
    }
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i] == this) {
            sib.erase(sib.begin() + long(i));
            break;
        }
    parent_ = nullptr;
}

void Object::setParent(Object* p, bool keepWorldPose) {
    if (p == parent_ || p == this) return;
    // Climbs from p to its root: finding this there would mean a cycle, and path() or position()
    // would recurse without end.
    for (Object* a = p; a; a = a->parent_)
        if (a == this) {
            log().error("object \"{}\" cannot become a child of its own descendant \"{}\"", path(), p->path());
            return;
        }
    // Read before detaching, since all three are composed through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = p;
    if (p && marks_) p->markWithParents(marks_);
    if (p) p->children_.push_back(this);
    else scene_->addRoot(this);
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        // World scale 6 under a parent of scale 2 becomes 3; a parent axis of 0 cannot be divided
        // by and keeps the world value.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    poseChanged();  // a new parent moves it even when its local values stay
    refreshActive(p ? p->activeInHierarchy_ : true);
}

Object* Object::child(std::string_view n) const {
    for (Object* c : children_)
        if (!c->destroyed_ && c->name_ == n) return c;
    return nullptr;
}

Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        // "../Door" goes up to the parent, then to its child Door. A missing name, or ".." above a
        // root, gives null and ends the loop; an empty path gives this object.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == ".") {
        } else if (part == "..") {
            cur = cur->parent_;
        } else {
            cur = cur->child(part);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

Vec3 Object::position() const {
    if (!parent_) return localPos_;
    return parent_->transformPoint(localPos_);
}

Quat Object::rotation() const {
    if (!parent_) return localRot_;
    return parent_->rotation() * localRot_;
}

Vec3 Object::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void Object::setPosition(Vec3 p) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    poseChanged();
}

void Object::setRotation(Quat q) {
    localRot_ = parent_ ? parent_->rotation().inverse() * q : q;
    poseChanged();
}

Vec3 Object::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: (1, 0, 0) at scale 2, unrotated, at (5, 0, 0) gives (7, 0,
    // 0), which the parent then maps in turn.
    Vec3 p = localRot_ * (local * localScale_) + localPos_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    // Undoes those steps in reverse order: 7 - 5 = 2, then 2 / 2 = 1. A zero scale leaves its axis
    // undivided.
    p = localRot_.inverse() * (p - localPos_);
    return {localScale_.x != 0 ? p.x / localScale_.x : p.x, localScale_.y != 0 ? p.y / localScale_.y : p.y,
            localScale_.z != 0 ? p.z / localScale_.z : p.z};
}

void Object::translate(Vec3 d, bool inWorld) { setPosition(position() + (inWorld ? d : rotation() * d)); }

void Object::rotate(Vec3 e, bool inWorld) {
    Quat r = Quat::euler(e);
    // On the left r turns about world axes, on the right about the object's own.
    if (inWorld) setRotation(r * rotation());
    else setLocalRotation(localRot_ * r);
}

void Object::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (d.lengthSq() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

Component* Object::get(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->type_ && c->type_->isA(type)) return c.get();
    return nullptr;
}

Component* Object::addDeferred(const TypeInfo& type) {
    assert(type.create && "Object::add: this type is abstract and cannot be attached");
    Component* c = type.create();
    c->object_ = this;
    c->type_ = &type;
    c->handle_ = HandleTable::acquire(c);
    components_.emplace_back(c);
    ++gMade;
    return c;
}

Component* Object::add(const TypeInfo& type) {
    Component* c = addDeferred(type);
    if (live_ && activeInHierarchy_) {
        c->awoken_ = true;
        c->awake();
        // awake may have disabled or destroyed it, or hidden the object.
        if (c->enabled_ && !c->destroyed_ && activeInHierarchy_) c->activate();
    }
    return c;
}

}  // namespace nr
