/*
 * Casts a ray between two points and judges by the first hit that is not the striker's own.
 */
#include "monsters/Reach.h"

#include "engine/physics/Physics.h"

namespace nr {

namespace {
bool within(const Object* o, const Object* root) {
    // Starts at `o` itself, so an object counts as within itself.
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

bool clearReach(const Object& self, Vec3 from, const Object& victim, Vec3 to, std::vector<phys::RayHit>& hits) {
    phys::PhysicsWorld* w = Physics::world();
    if (!w) return true;
    Vec3 d = to - from;
    float len = d.length();
    // Points this close count as touching. The negated test also catches a NaN length before the
    // division.
    if (!(len > 1e-4f)) return true;
    hits.clear();
    w->raycastAll(from, d / len, len, Physics::kDefaultLayers, hits, phys::QueryTriggers::Ignore);
    for (const phys::RayHit& h : hits) {
        const auto* col = static_cast<const Collider*>(h.user);
        if (!col || within(&col->object(), &self)) continue;
        return within(&col->object(), &victim);  // the first other thing met: the victim, or a wall
    }
    return true;
}

}  // namespace nr
