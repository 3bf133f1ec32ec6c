#pragma once
// Objects that come and go many times a second (shots, their impact effects, decals, sprays,
// silk threads) are kept by the scene and used again instead of made and destroyed each time.
// Making an object allocates (its components, name, asset paths, physics body); showing a kept
// one does not, so a steady frame that fires, sprays and lays decals allocates nothing.
//
// A kept object is of a kind (its template, or any stable address its maker chooses). Taking one
// places the first free object of that kind, lets each of its components (and those below it)
// undo its last use (Component::onReuse) and shows it; when none is free the caller makes a new
// one and keeps it. Putting one away hides it and gives it a new handle, so whoever still holds
// it sees it gone, exactly as after a destroy.
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"

namespace nr {

class Object;
class Scene;

// A free kept object of that kind, placed, made as new and shown; null when none is free.
Object* takeKept(Scene& scene, const void* kind, Vec3 position, Quat rotation);
// Puts o in the scene's pool as an object of that kind, out for use.
void keep(Object& o, const void* kind);
// A kept copy of the template, or a new copy that is kept from now on (the pool holds the
// template while it keeps copies of it, so no later template is taken for it). Null without one.
Object* instantiateKept(Scene& scene, const AssetRef<Prefab>& templ, Vec3 position, Quat rotation);
// Hides a kept object until it is taken again; any other object is destroyed (at the frame's end).
void putAway(Object& o);
bool isKept(Object& o);

}  // namespace nr
