#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"

namespace nr {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    if (activated_ && !shuttingDown_) shutdown();
    for (auto& o : objects_)
        for (auto& c : o->components_) HandleTable::release(c->handle_);
}

// [SECTION] creation -------------------------------------------------------------------------------
Object* Scene::adopt(std::unique_ptr<Object> o, Object* parent) {
    Object* raw = o.get();
    objects_.push_back(std::move(o));
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(raw);
    else roots_.push_back(raw);
    return raw;
}

Object* Scene::createObject(std::string name, Object* parent) {
    Object* o = adopt(std::make_unique<Object>(*this, std::move(name)), parent);
    if (activated_) {
        o->live_ = true;
        o->refreshActive(parent ? parent->activeInHierarchy() : true);
    }
    return o;
}

void Scene::makeLive(Object* root) {
    // Objects first, then hooks, so that hooks see a complete subtree.
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->live_ = true;
        o->activeInHierarchy_ = false;
        for (Object* c : o->children_) stack.push_back(c);
    }
    root->refreshActive(root->parent_ ? root->parent_->activeInHierarchy() : true);
}

Object* Scene::instantiate(const Prefab& templ, Vec3 position, Quat rotation, Object* parent) {
    return instantiatePrefab(*this, templ, position, rotation, parent);
}

void Scene::removeRoot(Object* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

// [SECTION] destruction ----------------------------------------------------------------------------
void Scene::destroy(Object* o, float delay) {
    if (!o || o->destroyed_) return;
    double at = (clock_ ? clock_->time : 0) + delay;
    destroys_.push_back({o->handle(), {}, delay > 0 ? at : -1});
}

void Scene::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    destroys_.push_back({{}, c->handle(), -1});
}

void Scene::destroyNow(Object* o) {
    if (o->destroyed_) return;
    // Hide first so that disable hooks run while the subtree is still whole.
    if (o->live_ && o->activeInHierarchy_) {
        o->activeSelf_ = false;
        o->refreshActive(false);
    }
    // The walk's lists keep their room from one destroy to the next (taken, so that a destroy
    // inside a destroy hook has lists of its own).
    std::vector<Object*> subtree = std::move(destroySubtree_), stack = std::move(destroyStack_);
    subtree.clear();
    stack.clear();
    stack.push_back(o);
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        subtree.push_back(x);
        for (Object* c : x->children_) stack.push_back(c);
    }
    for (Object* x : subtree) {
        x->destroyed_ = true;
        for (auto& c : x->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) c->onDestroy();
        }
    }
    o->detachFromParent();
    for (Object* x : subtree) {
        for (auto& c : x->components_) HandleTable::release(c->handle_);
        HandleTable::release(x->handle_);
        x->handle_ = {};
    }
    // Free the memory; nothing refers to these objects by pointer past this point.
    std::sort(subtree.begin(), subtree.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<Object>& p) {
                                      return std::binary_search(subtree.begin(), subtree.end(), p.get());
                                  }),
                   objects_.end());
    destroySubtree_ = std::move(subtree);
    destroyStack_ = std::move(stack);
}

void Scene::flushDestroys(double now) {
    if (destroys_.empty()) return;
    // The batch and the not-yet-due list are kept from frame to frame: a destroy waiting for its
    // time passes through here every frame and must not allocate.
    std::vector<PendingDestroy>& later = destroysLater_;
    later.clear();
    // Destroy hooks may queue more destroys: drain until quiet.
    for (int round = 0; round < 8 && !destroys_.empty(); ++round) {
        std::vector<PendingDestroy>& batch = destroysBatch_;
        batch.clear();
        batch.swap(destroys_);
        for (auto& d : batch) {
            if (d.at >= 0 && d.at > now + 1e-6) {
                later.push_back(d);
                continue;
            }
            if (d.obj) {
                if (auto* o = static_cast<Object*>(HandleTable::lookup(d.obj))) destroyNow(o);
            } else if (auto* c = static_cast<Component*>(HandleTable::lookup(d.comp))) {
                c->deactivate();
                c->destroyed_ = true;
                if (c->awoken_) c->onDestroy();
                Object& owner = c->object();
                HandleTable::release(c->handle_);
                auto& list = owner.components_;
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                           list.end());
            }
        }
    }
    destroys_.insert(destroys_.end(), later.begin(), later.end());
    destroysBatch_.clear();
}

void Scene::activate() {
    activated_ = true;
    // Creation and enable hooks in scene order, objects first made live as a whole so that a
    // hook may reach any object of the scene.
    forEachObject([](Object& o) { o.live_ = true; });
    std::vector<Object*> roots = roots_;
    for (Object* r : roots) r->refreshActive(true);
    reserveForPlay();
}

// The lists a frame fills and empties again get room for a scene's usual traffic now, as it opens,
// rather than growing the first time a scripted step needs them (a first destroy, a behaviour
// that starts late, a burst of moved objects).
void Scene::reserveForPlay() {
    constexpr size_t kRoom = 64;
    for (auto& l : lists_) l.reserve(l.size() + kRoom);
    startQueue_.reserve(kRoom);
    startBatch_.reserve(kRoom);
    destroys_.reserve(kRoom);
    destroysBatch_.reserve(kRoom);
    destroysLater_.reserve(kRoom);
    destroySubtree_.reserve(kRoom);
    destroyStack_.reserve(kRoom);
    posesChanged_.reserve(objects_.size() + kRoom);
}

void Scene::shutdown() {
    shuttingDown_ = true;
    // Root by root, as destroying each would (disable hooks of its subtree, then its destroy
    // hooks), but without unlinking anything: the whole scene goes at once afterwards, so closing
    // it is linear in its objects rather than a scan of the scene per root.
    std::vector<Object*> roots = roots_;
    std::vector<Object*> stack;
    for (Object* r : roots) {
        if (r->destroyed_) continue;
        if (r->live_ && r->activeInHierarchy_) {
            r->activeSelf_ = false;
            r->refreshActive(false);
        }
        stack.assign(1, r);
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            x->destroyed_ = true;
            for (auto& c : x->components_) {
                if (c->destroyed_) continue;
                c->destroyed_ = true;
                if (c->awoken_) c->onDestroy();
            }
            for (Object* c : x->children_) stack.push_back(c);  // the order destroying one object uses
        }
    }
    // Hooks above may have made objects; they go with the rest, without hooks, as before.
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            HandleTable::release(c->handle_);
            c->handle_ = {};
        }
        o->destroyed_ = true;
        HandleTable::release(o->handle_);
        o->handle_ = {};
    }
    objects_.clear();
    roots_.clear();
    destroys_.clear();
    startQueue_.clear();
    for (auto& l : lists_) l.clear();
    locals_.clear();
    enabled_.clear();
    posesChanged_.clear();
}

// [SECTION] look-ups -------------------------------------------------------------------------------
Object* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// A template, not std::function, for the look-ups below: behaviours call them every frame, and a
// std::function of a lambda with more than two captures is a heap allocation.
template <class Fn>
static void walk(Object* o, Fn& fn) {
    if (o->isDestroyed()) return;
    fn(*o);
    // By index: fn may add children, which are then visited too.
    for (size_t i = 0; i < o->children().size(); ++i) walk(o->children()[i], fn);
}

template <class Fn>
static void walkRoots(const std::vector<Object*>& roots, Fn&& fn) {
    // Recursion, not a heap stack: look-ups by tag run every frame in some systems and must not
    // allocate.
    for (size_t i = 0; i < roots.size(); ++i) walk(roots[i], fn);
}

void Scene::forEachObject(const std::function<void(Object&)>& fn) const { walkRoots(roots_, fn); }

Object* Scene::findByName(std::string_view name, bool includeInactive) const {
    Object* found = nullptr;
    walkRoots(roots_, [&](Object& o) {
        if (!found && o.name_ == name && (includeInactive || o.activeInHierarchy_)) found = &o;
    });
    return found;
}

Object* Scene::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    walkRoots(roots_, [&](Object& o) {
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    walkRoots(roots_, [&](Object& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// [SECTION] the one X of the scene ----------------------------------------------------------------
void Scene::noteEnabled(Component& c, bool on) {
    const TypeInfo* t = &c.type();
    auto it = std::find_if(enabled_.begin(), enabled_.end(), [t](const auto& e) { return e.first == t; });
    if (on) {
        if (it == enabled_.end()) {
            enabled_.push_back({t, {}});
            it = enabled_.end() - 1;
        }
        if (std::find(it->second.begin(), it->second.end(), &c) == it->second.end()) it->second.push_back(&c);
    } else if (it != enabled_.end()) {
        std::erase(it->second, &c);
    }
}

const std::vector<Component*>& Scene::enabledOf(const TypeInfo& type) const {
    static const std::vector<Component*> kNone;
    for (const auto& e : enabled_)
        if (e.first == &type) return e.second;
    return kNone;
}

static int depthOf(const Object* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

bool Scene::precedes(const Object* a, const Object* b) const {
    if (a == b) return false;
    int da = depthOf(a), db = depthOf(b);
    // An ancestor comes before everything below it.
    while (da > db) { a = a->parent(); --da; if (a == b) return false; }
    while (db > da) { b = b->parent(); --db; if (a == b) return true; }
    while (a->parent() != b->parent()) { a = a->parent(); b = b->parent(); }
    const std::vector<Object*>& sib = a->parent() ? a->parent()->children() : roots_;
    for (const Object* o : sib) {
        if (o == a) return true;
        if (o == b) return false;
    }
    return false;
}

// [SECTION] dispatch -------------------------------------------------------------------------------
void Scene::queueStart(Behaviour* b) {
    if (b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.push_back(b->handle());
}

void Scene::enlist(Behaviour* b) {
    uint32_t hooks = b->type().hooks;
    static constexpr uint32_t kBits[kLists] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate, kHookGui};
    for (int l = 0; l < kLists; ++l) {
        if (!(hooks & kBits[l]) || b->listSlot_[l] != ~0u) continue;
        b->listSlot_[l] = uint32_t(lists_[l].size());
        lists_[l].push_back(b);
    }
}

void Scene::delist(Behaviour* b) {
    for (int l = 0; l < kLists; ++l) {
        uint32_t s = b->listSlot_[l];
        if (s == ~0u) continue;
        if (s < lists_[l].size() && lists_[l][s] == b) {
            lists_[l][s] = nullptr;
            listHoles_[l] = true;
        }
        b->listSlot_[l] = ~0u;
    }
}

void Scene::compactLists() {
    for (int l = 0; l < kLists; ++l) {
        if (!listHoles_[l]) continue;
        auto& v = lists_[l];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r)
            if (v[r]) {
                v[r]->listSlot_[l] = uint32_t(w);
                v[w++] = v[r];
            }
        v.resize(w);
        listHoles_[l] = false;
    }
}

void Scene::runStarts() {
    if (startQueue_.empty()) return;
    startBatch_.swap(startQueue_);
    startQueue_.clear();
    for (Handle h : startBatch_) {
        auto* b = static_cast<Behaviour*>(HandleTable::lookup(h));
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        enlist(b);
        b->onStart();
    }
    startBatch_.clear();
}

void Scene::dispatch(List l, void (Behaviour::*hook)()) {
    auto& v = lists_[l];
    // Behaviours that join during the walk start next frame.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = v[i];
        if (b) (b->*hook)();
    }
}

void Scene::dispatchUpdate() { dispatch(kUpdate, &Behaviour::update); }
void Scene::dispatchLateUpdate() { dispatch(kLate, &Behaviour::lateUpdate); }
void Scene::dispatchFixedUpdate() { dispatch(kFixed, &Behaviour::fixedUpdate); }
void Scene::dispatchGui() { dispatch(kGui, &Behaviour::onGUI); }

}  // namespace nr
