#pragma once
// The aggressive NPC: the hunter (ai/Hunter.h) that goes about its business peacefully (idling,
// wandering or walking waypoints, blind to the player) until it is provoked: once its own hit
// reaction is over, or when another aggressive NPC that saw the player or was hit nearby alerts
// it. From then on it hunts the player as an enemy does, and alerts the enemies and the
// aggressive NPCs around it. It never fights defenders or companions, no defender takes it for
// an opponent, and it sends no death messages.
//
// Scene data: as the enemy's, with this kind's records (`navigationMovement` in place of
// `navigationRanges`), e.g.
//   {"type": "AdvancedAiNpcAggressive", "patrolMode": 1,
//    "layers": {"targetUniqueLayer": ["Player"], "viewObstructionLayer": ["Walls"]}}
// attackMode: 0 Melee, 1 Ranged, 2 Melee_Ranged; intelligenceMode: 0 Stupid, 1 Smart;
// patrolMode: 0 In_Place, 1 Dynamic_Wandering, 2 Waypoints.
//
// [INDEX] fields of its own · the hunter's hooks
#include <vector>

#include "ai/AdvancedAiEnemy.h"
#include "ai/Hunter.h"

namespace nr {

class AdvancedAiNpcAggressive : public ai::Hunter<AdvancedAiNpcAggressive, ai::AggressiveRules> {
    NR_TYPE(AdvancedAiNpcAggressive)
public:
    enum attackM { Melee = 0, Ranged = 1, Melee_Ranged = 2 };
    enum intelmode { Stupid = 0, Smart = 1 };
    enum patmode { In_Place = 0, Dynamic_Wandering = 1, Waypoints = 2 };

    // [SECTION] fields of its own (the shared ones are the hunter's; the registration lists all
    // in declaration order)
    std::vector<Ref<AdvancedAiNpcAggressive>> aggressives;  // every one in the scene, itself included
    std::vector<Ref<AdvancedAiEnemy>> enemies;              // every enemy in the scene
    bool isNpc = true;                                      // peaceful: not provoked yet
    navigmovi navigationMovement;

    // [SECTION] the hunter's hooks
    navigmovi& navRecord() { return navigationMovement; }
    const navigmovi& navRecord() const { return navigationMovement; }
    void layerWarnings(Object* target);
    void gatherOthers();
    bool hasOthers() const { return !enemies.empty() || !aggressives.empty(); }
    void alertOthersOnSight();
    void alertOthersOnHit();
    Object* opponent() const { return generalParameters.target.get(); }
};

}  // namespace nr
