#pragma once
// The player's gun for the AI arena: a click (the primary pointer button going down) fires a
// bullet from this object along its forward direction while the player lives. The bullets carry
// no target and no message name, so they deliver "GotHit" to AIs and leave decals elsewhere.
#include "ai/AiRecords.h"
#include "game/GameBehaviour.h"

namespace nr {

class ExampleShoot : public GameBehaviour {
    NR_TYPE(ExampleShoot)
public:
    TemplateRef bulletPrefab;
    float bulletSpeed = 15;
    float damageAmount = 10;
    float decalsDestructionTime = 10;
    float impactFxDestructionTime = 3;
    ObjectRef player;
    float playerHealth = 0;
    TemplateRef projecitleImpactFx;
    TextureRef projectileDecal;
    SoundRef projectileImpactSfx;

    void onStart() override;
    void update() override;
    // The shot itself, also for scene data and scripts.
    void Shoot();
};

}  // namespace nr
