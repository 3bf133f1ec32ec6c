#pragma once
// Whether a monster's blow can land: its reach (a trigger box, a distance) cannot tell a wall from
// air, so a blow also needs a clear line to the one it hits. One rule for every monster that strikes.
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace nr {

// A ray from `from` to `to` (a point of `victim`): true when the first solid thing it meets belongs
// to `victim` (or its children), or it meets nothing at all. Everything under `self` (the striker's
// own body and volumes), trigger volumes and "Ignore Raycast" are left out. `hits` is the caller's
// kept buffer, so a blow allocates nothing. With no physics world there is nothing in the way.
bool clearReach(const Object& self, Vec3 from, const Object& victim, Vec3 to, std::vector<phys::RayHit>& hits);

}  // namespace nr
