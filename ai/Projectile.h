#pragma once
// A shot in flight: flies on the velocity its shooter gave it, and on its first hit delivers its
// damage by message (to the player it was aimed at, "GotHit" to any AI) or, on scenery, lays a
// small decal, spawns its impact effect and plays its impact sound, then goes. It lives at most
// `destructionTime` seconds. Projectiles ignore one another and trigger volumes.
#include "ai/AiRecords.h"
#include "game/GameBehaviour.h"

namespace nr {

class Projectile : public GameBehaviour {
    NR_TYPE(Projectile)
public:
    float ImpactFxDestructionTime = 2;  // handed over by the shooters, not used here
    float damage = 0;
    std::string damageMethodName;
    bool decalSwitch = false;
    float decalsDestructionTime = 10;
    bool destroySwitch = false;
    float destructionTime = 2.5f;
    ObjectRef impact;
    bool impactFxSwitch = false;
    bool playSwitch = false;
    ObjectRef playerTarget;  // set by the shooter, not in the inspector
    TextureRef projectileDecal;
    TemplateRef projectileImpactFx;
    SoundRef projectileImpactSfx;

    void onStart() override;
    void update() override;
    void onCollisionEnter(const Collision& c) override;

    static bool carriesAi(Object& o);
    // A kept shot fired again: every field as a new one's, seen and colliding, its sound
    // stopped; its start (the sound's source, the lifetime) runs again on its first frame.
    void onReuse() override;

private:
    void launch();
    void hitTarget(Object& o);
    void remove();
    bool launched_ = false;
    double dueAt_ = -1;  // a kept shot's end of life (a made one is destroyed by the scene's timer)
};

// Removes its object `destructionTime` seconds after it starts.
class DecalsAutoDestruct : public GameBehaviour {
    NR_TYPE(DecalsAutoDestruct)
public:
    float destructionTime = 10;
    void onStart() override;
    void update() override;
    void onReuse() override;
    void rearm();  // its time starts again from now

private:
    double dueAt_ = -1;
};

namespace ai {
// The decal plane a projectile lays on scenery ("Plane(Clone)", a plane with its renderer and
// timer), a kept one when one is free (engine/scene/Pool.h).
Object* takeDecal(Scene& scene);
}  // namespace ai

}  // namespace nr
