#pragma once
// Scene objects and the component base.
//
// [INDEX] Object: identity, activity, hierarchy, transform, components. Component: the base of every
// engine component and behaviour. ObjectRef / Ref<T>: handles that know when their target is gone.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace nr {

class Scene;
class Object;
struct TypeInfo;

namespace detail {
// True for classes that declare NR_TYPE themselves (not only through a registered base).
template <class T> concept registeredSelf = requires { typename T::NrSelf; } && std::is_same_v<typename T::NrSelf, T>;
}  // namespace detail

// The scene loader and the registry's base "enabled" field set the raw flags of objects and
// components that are not live yet, without the hooks setActive()/setEnabled() run
// (engine/scene/LoaderAccess.h; game code has no use for it).
struct LoaderAccess;

// [SECTION] Component ------------------------------------------------------------------------------
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    const TypeInfo& type() const { return *type_; }
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    // Engine-side lifecycle; behaviours see them as their creation / enable / disable / destroy hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A kept object (engine/scene/Pool.h) is taken again, still hidden: what its last use changed
    // goes back to how a new copy starts (a body's velocity, an effect's particles, a timer).
    virtual void onReuse() {}

    // Set by the registry at creation; a component made outside it has no type and is a bug.
    void bindType(const TypeInfo* t) { type_ = t; }

    // Type tests by the registry's own ids (the chain of registered bases), not the language's
    // run-time type information: a few pointer compares instead of a dynamic_cast. Classes that
    // are not registered themselves (plain interfaces) fall back to dynamic_cast.
    template <class T> bool is() const {
        if constexpr (detail::registeredSelf<T>) {
            const auto& want = T::staticType();
            // (Typed through `want` so that the registry's header is only needed where T is.)
            for (auto* t = static_cast<const std::remove_cvref_t<decltype(want)>*>(type_); t; t = t->base)
                if (t == &want) return true;
            return false;
        } else {
            return dynamic_cast<const T*>(this) != nullptr;
        }
    }
    template <class T> T* as() { return is<T>() ? static_cast<T*>(this) : nullptr; }
    template <class T> const T* as() const { return is<T>() ? static_cast<const T*>(this) : nullptr; }

protected:
    // Engine bookkeeping around the hooks (behaviours join the frame's dispatch lists here).
    virtual void attachToEngine() {}
    virtual void detachFromEngine() {}

private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    friend struct LoaderAccess;
    void activate();    // becomes active in hierarchy and enabled
    void deactivate();  // stops being so

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

// [SECTION] Object ---------------------------------------------------------------------------------
class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Scene& scene() const { return *scene_; }
    Handle handle() const { return handle_; }
    // A kept object put away for another use (a pool's): every reference to it reads as gone,
    // as after a destroy, while the object and its components live on.
    void renewHandle();
    // Objects and components made since launch: a frame that makes one allocates by design (its
    // name, its components, its asset paths); the frame-cost benchmark tells those frames apart.
    static unsigned long long madeCount();

    const std::string& name() const { return name_; }
    void setName(std::string_view n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view t) { tag_ = t; }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool isDestroyed() const { return destroyed_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    void setParent(Object* p, bool keepWorldPose = true);
    Object* child(std::string_view name) const;
    Object* findChild(std::string_view path) const;  // "A/B/C" below this object
    std::string path() const;                         // from the scene root

    // Transform. Local values are relative to the parent; world values are composed on demand.
    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; poseChanged(); }
    void setLocalRotation(Quat q) { localRot_ = q; poseChanged(); }
    void setLocalScale(Vec3 s) { localScale_ = s; poseChanged(); }
    Vec3 localEulerAngles() const { return localRot_.toEuler(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 delta, bool inWorld = false);
    void rotate(Vec3 eulerDegrees, bool inWorld = false);
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    // Whether the object's own pose (or layer) changed since the scene's services last looked; a
    // change also moves everything below it. Static colliders follow their object through this
    // instead of being checked every step.
    bool poseQueued() const { return poseQueued_; }
    void clearPoseQueued() { poseQueued_ = false; }

    // Marks a service sets on an object and everything above it ("something of mine is in this
    // subtree"), so that its walks below a moved object skip the subtrees without (a player's GUI
    // and camera hold no colliders). Never taken back: a walk into a subtree that no longer needs
    // it costs only the walk. A reparented object brings its marks to its new parents.
    enum : uint8_t { kMarkBodies = 1 };
    void markWithParents(uint8_t bits) {
        for (Object* a = this; a && (a->marks_ & bits) != bits; a = a->parent_) a->marks_ |= bits;
    }
    bool marked(uint8_t bits) const { return (marks_ & bits) != 0; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* get(const TypeInfo& type) const;
    template <class T> T* get() const {
        for (auto& c : components_)
            if (!c->isDestroyed() && c->template is<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isDestroyed() && c->template is<T>()) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Each live component of type T, without a list (per-frame paths).
    template <class T, class F> void forEach(F&& fn) const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i].get(); !c->isDestroyed() && c->template is<T>()) fn(*static_cast<T*>(c));
    }
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (Object* c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getAll<T>()) out.push_back(t);
        for (Object* c : children_) c->getAllInChildren<T>(out, includeInactive);
    }
    template <class T> T* add() { return static_cast<T*>(add(T::staticType())); }
    // Adds a component of a registered type; its creation and enable hooks run now when the
    // object is active in the scene.
    Component* add(const TypeInfo& type);
    // Adds without running hooks; the loader activates the whole scene at once.
    Component* addDeferred(const TypeInfo& type);

private:
    friend class Scene;
    friend class Component;
    friend struct LoaderAccess;
    void refreshActive(bool parentActive);
    void detachFromParent();
    void poseChanged() {
        if (!poseQueued_ && live_) queuePoseChange();
    }
    void queuePoseChange();

    Scene* scene_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool live_ = false;  // set once the scene has activated it (hooks run from then on)
    bool poseQueued_ = false;
    uint8_t marks_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_ = Vec3::one();
    std::vector<std::unique_ptr<Component>> components_;
};

// The components of an object as they were when it was taken. A tap handler or an operation may
// add, remove or destroy components while the list is walked; forEach skips the ones gone since
// and never sees one added after. Any number of components (the first few without allocating).
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const Object& o) {
        for (auto& c : o.components()) {
            if (n_ < kInline) inline_[n_++] = c->handle();
            else more_.push_back(c->handle());
        }
    }
    template <class F> void forEach(F&& f) const {
        for (size_t i = 0; i < n_ + more_.size(); ++i) {
            auto* c = static_cast<Component*>(HandleTable::lookup(i < n_ ? inline_[i] : more_[i - n_]));
            if (c && !c->isDestroyed()) f(*c);
        }
    }

private:
    static constexpr size_t kInline = 16;
    Handle inline_[kInline];
    size_t n_ = 0;
    std::vector<Handle> more_;
};

// [SECTION] References -----------------------------------------------------------------------------
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* o) : h_(o ? o->handle() : Handle{}) {}
    Object* get() const { return static_cast<Object*>(HandleTable::lookup(h_)); }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const Object* o) const { return get() == o; }
    Handle handle() const { return h_; }
    bool isAssigned() const { return bool(h_); }  // set once, even if its target is gone now

private:
    Handle h_;
};

class RefBase {
public:
    Component* component() const { return static_cast<Component*>(HandleTable::lookup(h_)); }
    void set(Component* c) { h_ = c ? c->handle() : Handle{}; }
    bool isAssigned() const { return bool(h_); }

protected:
    Handle h_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* c) { set(c); }
    T* get() const { return static_cast<T*>(component()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Object* gameObject() const { T* t = get(); return t ? &t->object() : nullptr; }
};

}  // namespace nr
