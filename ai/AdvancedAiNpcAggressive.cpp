/*
 * Fits the shared hunter to this kind of AI: registers its scene fields, checks its layer
 * settings, and finds and alerts the AIs around it. gatherOthers fills the two lists, aggressives
 * and enemies, and both alert methods read those lists, so an alert reaches only what the latest
 * gathering found. Each alert is measured from this object's current position, with alertDistance
 * from navigationMovement as its reach.
 */
#include "ai/AdvancedAiNpcAggressive.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiNpcAggressive;
// Initialising this constant does the registration, so no function has to call it. The joined list
// mixes plain fields, settings groups and operations, and showHide goes through showHideProp
// instead of a plain field. A new member needs an entry here at its place in the order.
const TypeInfo& kRegistered = reg::registerType<AdvancedAiNpcAggressive>("GameBehaviour", ai::join({
    {NR_FIELD(aggressives), NR_FIELD(alerted)},
    ai::record<&Self::animationParameters>("animationParameters"),
    ai::record<&Self::animations>("animations"),
    {NR_FIELD(attackMode), NR_FIELD(audioC), NR_FIELD(audioS), NR_FIELD(bot), NR_FIELD(canMesure), NR_FIELD(cancheck),
     NR_FIELD(chosenChase), NR_FIELD(chosenDie), NR_FIELD(chosenHit), NR_FIELD(chosenMelee), NR_FIELD(chosenWander),
     NR_FIELD(dist), NR_FIELD(enemies), NR_FIELD(fx)},
    ai::record<&Self::generalParameters>("generalParameters"),
    {NR_FIELD(gosearch), NR_FIELD(hitfx), NR_FIELD(intelligenceMode), NR_FIELD(isDead), NR_FIELD(isDetected),
     NR_FIELD(isExited), NR_FIELD(isHit), NR_FIELD(isIdle), NR_FIELD(isNpc), NR_FIELD(isretreat),
     NR_FIELD(lastTargetPos), NR_FIELD(latestPos), NR_FIELD(latestWp)},
    ai::record<&Self::layers>("layers"),
    {NR_FIELD(linesColor)},
    ai::record<&Self::meleeAttack>("meleeAttack"),
    {NR_FIELD(meleeAttacksSwitch), NR_FIELD(nav)},
    ai::record<&Self::navigationMovement>("navigationMovement"),
    {NR_FIELD(onetimecheck), NR_FIELD(pathStat), NR_FIELD(patrolMode), NR_FIELD(played), NR_FIELD(playedJump),
     NR_FIELD(previous), NR_FIELD(pro), NR_FIELD(projectileOrigin), NR_FIELD(rPosition)},
    ai::record<&Self::rangedAttack>("rangedAttack"),
    {NR_FIELD(rangedAttacksSwitch), NR_FIELD(reloadCount), NR_FIELD(rotateUpdate), NR_FIELD(shCollider),
     NR_PROP("showHide", showHideProp)},
    ai::record<&Self::sounds>("sounds"),
    ai::record<&Self::soundsVolume>("soundsVolume"),
    {NR_FIELD(startSwitch), NR_FIELD(wanderingSwitch), NR_FIELD(wayPoints), NR_FIELD(waypointCount),
     NR_FIELD(waypointSwitch), NR_FIELD(waypointsGroup), NR_FIELD(wptransforms), NR_OP(AlertOnSight),
     NR_OP(AlertOnHit), NR_OP(GotHit), NR_OP(Damage), NR_OP(AddWay), NR_OP(DeleteWP), NR_OP(IniWP), NR_OP(ShowHide),
     NR_OP(ChangeName), NR_OP(IdleInWandering), NR_OP(MeleeDelay), NR_OP(RangedDelay), NR_OP(Reload)},
}));
}  // namespace

void AdvancedAiNpcAggressive::layerWarnings(Object*) {
    const std::string& me = object().name();
    if (layers.viewObstructionLayer.bits == 0) log().warn("You did not assign view's obstruction layer to AI: )" + me);
    if (layers.targetUniqueLayer.bits == 0) log().warn("You did not assign the target's unique layer for AI: " + me);
}

void AdvancedAiNpcAggressive::gatherOthers() {
    // Both lists are emptied first, so a repeated call doesn't enter anyone twice. This object
    // lands in aggressives too, which makes hasOthers() true even for a lone NPC.
    aggressives.clear();
    enemies.clear();
    object().scene().forEachObject([&](Object& o) {
        if (o.isDestroyed()) return;
        for (AdvancedAiNpcAggressive* a : o.getAll<AdvancedAiNpcAggressive>()) aggressives.emplace_back(a);
        for (AdvancedAiEnemy* e : o.getAll<AdvancedAiEnemy>()) enemies.emplace_back(e);
    });
}

// The enemies first, then the other aggressive NPCs, each within alertDistance.
void AdvancedAiNpcAggressive::alertOthersOnSight() {
    Vec3 me = object().position();
    float reach = navigationMovement.alertDistance;
    ai::alertNear(enemies, this, me, reach, [](AdvancedAiEnemy& e) { e.AlertOnSight(); });
    ai::alertNear(aggressives, this, me, reach, [](AdvancedAiNpcAggressive& a) { a.AlertOnSight(); });
}

// Uses the same lists and reach as the sight alert, but passes this object along, so that each
// receiver's AlertOnHit learns who was hit.
void AdvancedAiNpcAggressive::alertOthersOnHit() {
    Vec3 me = object().position();
    float reach = navigationMovement.alertDistance;
    ai::alertNear(enemies, this, me, reach, [&](AdvancedAiEnemy& e) { e.AlertOnHit(&object()); });
    ai::alertNear(aggressives, this, me, reach, [&](AdvancedAiNpcAggressive& a) { a.AlertOnHit(&object()); });
}

}  // namespace nr
