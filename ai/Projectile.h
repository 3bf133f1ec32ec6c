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
    void rearm();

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
    void rearm();  // a kept object shown again: its time starts again

private:
    double dueAt_ = -1;
};

namespace ai {
// Shots, their impact effects, decals and hit sprays come and go many times a second. Their
// objects are kept in a pool of the scene, one list per template: taking one shows a kept copy
// made as new again (pose, velocity, particles, the behaviours above rearmed) or makes a copy
// when none is free; giving one back hides it until it is taken again. Making an object
// allocates; showing a kept one does not, so a fight's steady frame allocates nothing.
Object* takePooled(Scene& scene, const Prefab& templ, Vec3 position, Quat rotation);
// Back to the pool when it came from one, otherwise destroyed.
void removePooled(Object& o);
bool isPooled(Object& o);
// The decal plane a projectile lays on scenery (a plane, "Plane(Clone)"), from the same pool.
Object* takeDecal(Scene& scene);
}  // namespace ai

}  // namespace nr
