#pragma once
// The enemy: the hunter (ai/Hunter.h) that also fights the defenders and companions it sees,
// alerts only enemies, and sends its death messages.
//
// Scene data: the nine settings groups (ai/AiRecords.h) nested or flat, e.g.
//   {"type": "AdvancedAiEnemy", "patrolMode": 2, "attackMode": 0,
//    "layers": {"targetUniqueLayer": ["Player"], "viewObstructionLayer": ["Walls"]},
//    "navigationRanges": {"goIdleRadius": 15}, "animations": {"idleAnim": ["ai_idle"]}}
// attackMode: 0 Melee, 1 Ranged, 2 Melee_Ranged; intelligenceMode: 0 Stupid, 1 Smart;
// patrolMode: 0 In_Place, 1 Dynamic_Wandering, 2 Waypoints.
//
// [INDEX] fields of its own · operations · the hunter's hooks · companion fight
#include <vector>

#include "ai/Hunter.h"

namespace nr {

class AdvancedAiEnemy : public ai::Hunter<AdvancedAiEnemy, ai::EnemyRules> {
    NR_TYPE(AdvancedAiEnemy)
public:
    enum attackM { Melee = 0, Ranged = 1, Melee_Ranged = 2 };
    enum intelMode { Stupid = 0, Smart = 1 };
    enum patmode { In_Place = 0, Dynamic_Wandering = 1, Waypoints = 2 };

    // [SECTION] fields of its own (the shared ones are the hunter's; the registration lists all
    // in declaration order)
    float comHealth = 0;
    ObjectRef companionGo;
    Vec3 dPositionn;
    float dist2 = 0;
    std::vector<Ref<AdvancedAiEnemy>> enemies;
    bool goCompanion = false;
    bool mainTarget = true;
    navmov navigationRanges;
    bool rotateUpdateFromDefender = false;

    // [SECTION] operations of its own
    void GotHitFromDefender(float healthAmount);
    void GetPosition(Vec3 dPosition) { dPositionn = dPosition; }
    int enemyCount() const { return int(enemies.size()); }

    // [SECTION] the hunter's hooks
    navmov& navRecord() { return navigationRanges; }
    const navmov& navRecord() const { return navigationRanges; }
    void layerWarnings(Object* target);
    void gatherOthers();  // every enemy of the scene, this one included
    bool hasOthers() const { return !enemies.empty(); }
    void alertOthersOnSight();
    void alertOthersOnHit();
    Object* opponent() const;
    void dropLostCompanion();
    void measureCompanion();
    void companionStep();
    void turnFromDefender(float dt);
    void meleeCompanion();
    void strikeCompanion(float damage);

private:
    void dropCompanion();
};

}  // namespace nr
