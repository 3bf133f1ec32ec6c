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

private:
    void hitTarget(Object& o);
};

// Removes its object `destructionTime` seconds after it starts.
class DecalsAutoDestruct : public GameBehaviour {
    NR_TYPE(DecalsAutoDestruct)
public:
    float destructionTime = 10;
    void onStart() override;
};

}  // namespace nr
