/*
 * Keeps each scene's reusable objects in one list, with an out flag for those in use.
 * instantiateKept asks takeKept for a free object first, and instantiates and keeps a new one only
 * when none is free; putAway makes it free again. Entries whose object is gone are dropped as
 * takeKept scans.
 */
#include "engine/scene/Pool.h"

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
struct Kept {
    ObjectRef object;
    const void* kind;
    bool out;  // in use (shown), not free
    std::shared_ptr<const void> holds;  // the template, alive while copies of it are kept
};
struct Pool {
    std::vector<Kept> kept;
};

Kept* keptOf(Pool& p, const Object& o) {
    for (Kept& k : p.kept)
        if (k.object.get() == &o) return &k;
    return nullptr;
}

void reuse(Object& o) {
    for (const auto& c : o.components())
        if (!c->isDestroyed()) c->onReuse();
    for (Object* child : o.children()) reuse(*child);
}
}  // namespace

Object* takeKept(Scene& scene, const void* kind, Vec3 position, Quat rotation) {
    Pool& pool = scene.local<Pool>();
    for (size_t i = 0; i < pool.kept.size();) {
        Kept& k = pool.kept[i];
        Object* o = k.object.get();
        if (!o) {  // destroyed by someone else: forgotten
            // The last entry fills the gap, so i stays to examine it.
            k = pool.kept.back();
            pool.kept.pop_back();
            continue;
        }
        if (!k.out && k.kind == kind) {
            k.out = true;
            // Placed and reset while still hidden, so enable hooks see the new pose.
            o->setPosition(position);
            o->setRotation(rotation);
            reuse(*o);
            o->setActive(true);
            return o;
        }
        ++i;
    }
    return nullptr;
}

void keep(Object& o, const void* kind) {
    Pool& pool = o.scene().local<Pool>();
    if (Kept* k = keptOf(pool, o)) {
        // Already listed: its kind is replaced rather than a second entry added.
        k->kind = kind;
        k->out = true;
        return;
    }
    pool.kept.push_back({&o, kind, true, {}});
}

Object* instantiateKept(Scene& scene, const AssetRef<Prefab>& templ, Vec3 position, Quat rotation) {
    const Prefab* t = templ.get();
    if (!t) return nullptr;
    if (Object* o = takeKept(scene, t, position, rotation)) return o;
    Object* o = scene.instantiate(*t, position, rotation);
    if (!o) return nullptr;
    keep(*o, t);
    if (Kept* k = keptOf(scene.local<Pool>(), *o)) k->holds = templ.shared();
    return o;
}

void putAway(Object& o) {
    Kept* k = keptOf(o.scene().local<Pool>(), o);
    if (!k) {
        o.scene().destroy(&o);
        return;
    }
    // A repeated call leaves the free object as it is.
    if (!k->out) return;
    k->out = false;
    // Disable hooks run under the old handle. Renewing it makes the pool's own reference stale
    // too, hence the reassignment.
    o.setActive(false);
    o.renewHandle();
    k->object = &o;
}

bool isKept(Object& o) { return keptOf(o.scene().local<Pool>(), o) != nullptr; }

}  // namespace nr
