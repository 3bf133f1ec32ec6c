// The aggressive NPC against the edge cases a level meets: peaceful beside the player, provoked
// only once its hit reaction is over, alerting enemies and its own kind (an enemy alerts only
// enemies), the wider blow, its log lines, and a death that changes nothing around it.
#include <string>

#include "ai/AdvancedAiNpcAggressive.h"
#include "ai/AiSteps.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "tests/ai/AiFixture.h"

namespace nr::test {

namespace {
std::string npcAt(const char* name, Vec3 p, const std::string& fields = "", float yaw = 0) {
    return aiAt("ai_npc_aggressive", "AdvancedAiNpcAggressive", name, p, fields, yaw);
}
size_t fieldIndex(const TypeInfo& t, const std::string& name) {
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name) return i;
    return t.fields.size();
}
}  // namespace

class AggressiveTest : public AiTest {
protected:
    AdvancedAiNpcAggressive& npc(const char* path) { return comp<AdvancedAiNpcAggressive>(path); }
};

TEST_F(AggressiveTest, ItsOwnDefaultsAndDeclarationOrder) {
    std::unique_ptr<Component> c(Registry::get().require("AdvancedAiNpcAggressive").create());
    auto& a = static_cast<AdvancedAiNpcAggressive&>(*c);
    EXPECT_TRUE(a.isNpc);
    EXPECT_EQ(a.navigationMovement.arrivalDistance, 1);
    EXPECT_EQ(a.rangedAttack.projectileDestructionTime, 2);
    EXPECT_TRUE(a.isDetected && a.isExited && a.startSwitch && a.wanderingSwitch && a.waypointSwitch);
    const TypeInfo& t = Registry::get().require("AdvancedAiNpcAggressive");
    EXPECT_EQ(t.fields[0].name, "aggressives");
    EXPECT_EQ(fieldIndex(t, "isNpc"), fieldIndex(t, "isIdle") + 1);
    EXPECT_LT(fieldIndex(t, "nav"), fieldIndex(t, "navigationMovement.AiAcceleration"));
    EXPECT_LT(fieldIndex(t, "navigationMovement.wanderingRadius"), fieldIndex(t, "onetimecheck"));
    // The enemy's ally-fight fields are not this kind's.
    for (const char* f : {"companionGo", "comHealth", "dist2", "goCompanion", "mainTarget", "dPositionn",
                          "rotateUpdateFromDefender", "navigationRanges.arrivalDistance",
                          // nor are its death messages and the layer it would find allies on
                          "generalParameters.MessageAiOnDeath", "generalParameters.MessageTargetOnDeath",
                          "layers.CompanionUniqueLayer"}) {
        const TypeInfo& e = Registry::get().require("AdvancedAiEnemy");
        EXPECT_LT(fieldIndex(e, f), e.fields.size()) << f;  // the enemy's, spelt as the enemy has it
        EXPECT_EQ(fieldIndex(t, f), t.fields.size()) << f;
    }
}

TEST_F(AggressiveTest, AHitAggressiveNpcStaysPeacefulUntilItsHitReactionEnds) {
    openText(arena(npcAt("Calm", {12, 0, 5}, R"("patrolMode": 0)") + "," + npcAt("Near", {12, 0, -5}, R"("patrolMode": 0)") +
                   "," + enemyAt("Guard", {4, 0, 0}) + "," + npcAt("Far", {-8, 0, -8}, R"("patrolMode": 0)")));
    frames(2);
    auto& a = npc("Calm");
    EXPECT_EQ(a.aggressives.size(), 3u);
    EXPECT_EQ(a.enemies.size(), 1u);
    // In plain sight inside its view sphere: a peaceful one does not react.
    place("Player", {12, 0, 8});
    seconds(1);
    EXPECT_TRUE(a.isNpc);
    EXPECT_FALSE(a.cancheck);
    EXPECT_FALSE(a.gosearch);
    Vec3 atHit = obj("Player").position();
    sendMessage(&obj("Calm"), "Damage", Value::of(10.0f));
    frames(1);
    EXPECT_TRUE(a.isHit);
    EXPECT_EQ(a.generalParameters.botHealth, 70);  // the prefab's 80
    // The hit alerts the enemy and the aggressive NPC within 12 units, not the one 24 away.
    EXPECT_FALSE(npc("Near").isNpc);
    EXPECT_TRUE(npc("Near").alerted);
    EXPECT_TRUE(enemy("Guard").alerted);
    EXPECT_TRUE(npc("Far").isNpc);
    // Peaceful for as long as the hit clip plays and it turns; provoked the frame after.
    const float clip = ai::clipLength(a.animations.gotHitAnim[0]);
    ASSERT_GT(clip, 0.2f);
    float t = 0;
    while (a.isHit && t < 5) {
        EXPECT_TRUE(a.isNpc) << "at " << t;
        EXPECT_FALSE(a.cancheck) << "at " << t;
        frames(1);
        t += kDt;
    }
    EXPECT_FALSE(a.isHit);
    EXPECT_GE(t, clip - 0.05f);
    EXPECT_FALSE(a.isNpc);
    // Smart: it goes for where the player stood when it was hit.
    EXPECT_NEAR(distance(a.nav->destination(), atHit), 0, 1.0f);
    frames(3);
    EXPECT_TRUE(a.cancheck);  // and now it hunts the player it sees
}

TEST_F(AggressiveTest, AProvokedOneAlertsEnemiesAndItsKindAnEnemyOnlyEnemies) {
    // A provoked NPC sees the player: the enemy and the peaceful NPC near it are alerted.
    openText(arena(npcAt("Seer", {12, 0, 5}, R"("patrolMode": 0)") + "," + npcAt("Near", {12, 0, -5}, R"("patrolMode": 0)") +
                   "," + enemyAt("Guard", {4, 0, 0})));
    frames(2);
    npc("Seer").AlertOnSight();
    EXPECT_FALSE(npc("Seer").isNpc);
    EXPECT_TRUE(npc("Near").isNpc);
    place("Player", {12, 0, 8});
    frames(2);
    EXPECT_TRUE(npc("Seer").cancheck);
    EXPECT_FALSE(npc("Near").isNpc);
    EXPECT_TRUE(npc("Near").gosearch);
    EXPECT_TRUE(enemy("Guard").gosearch);
    // An enemy that sees the player leaves the aggressive NPC beside it peaceful.
    openText(arena(enemyAt("Guard", {12, 0, 5}) + "," + npcAt("Near", {12, 0, -5}, R"("patrolMode": 0)")));
    frames(2);
    place("Player", {12, 0, 8});
    frames(2);
    EXPECT_TRUE(enemy("Guard").cancheck);
    EXPECT_TRUE(npc("Near").isNpc);
    EXPECT_FALSE(npc("Near").gosearch);
}

// A sighting passed on by another one provokes a peaceful NPC at once, unless it is reeling from a
// hit: then the alert is lost and it stays peaceful until its hit reaction is over.
TEST_F(AggressiveTest, AnAlertOnSightIsLostOnOneWhoseHitClipPlays) {
    for (bool reeling : {false, true}) {
        SCOPED_TRACE(reeling ? "reeling" : "calm");
        openText(arena(npcAt("Calm", {12, 0, 5}, R"("patrolMode": 0, "generalParameters": {"canAlert": false})")));
        frames(2);
        auto& a = npc("Calm");
        if (reeling) {
            a.GotHit(10);
            frames(1);
            ASSERT_TRUE(a.isHit);
        }
        a.AlertOnSight();
        EXPECT_EQ(a.isNpc, reeling);
        EXPECT_EQ(a.gosearch, !reeling);
    }
}

TEST_F(AggressiveTest, AnIdlePeacefulOneTurnsToFootstepsAndStaysPut) {
    openText(arena(npcAt("Calm", {5, 0, 3}, R"("patrolMode": 0, "generalParameters": {"canHear": true})")));
    frames(2);
    place("Player", {9, 0, 3});  // 4 units east, outside its view sphere ahead (north)
    frames(3);
    Object& o = obj("Calm");
    Vec3 start = o.position();
    auto facing = [&] { return dot(o.forward(), (obj("Player").position() - o.position()).normalized()); };
    float before = facing();
    comp<AudioSource>("Player").play();
    frames(1);
    float one = facing();
    EXPECT_GT(one, before);  // one step toward the player
    EXPECT_LT(one, 0.99f);   // not at once
    frames(60);
    EXPECT_GT(facing(), 0.9f);
    EXPECT_TRUE(npc("Calm").isNpc);
    EXPECT_FALSE(npc("Calm").gosearch);
    EXPECT_LT(distance(o.position(), start), 0.05f);
}

TEST_F(AggressiveTest, ItsBlowStartsWithinThreeArrivalDistancesAnEnemysWithinTwo) {
    struct Case {
        bool aggressive;
        float dist;
        bool starts;
    } cases[] = {{true, 4.0f, true}, {true, 4.7f, false}, {false, 2.9f, true}, {false, 4.0f, false}};
    for (const Case& c : cases) {
        std::string who = c.aggressive ? npcAt("A", {0, 0, 0}, R"("navigationMovement": {"arrivalDistance": 1.5})")
                                       : enemyAt("A", {0, 0, 0}, R"("navigationRanges": {"arrivalDistance": 1.5})");
        openText(arena(who, false));
        frames(2);
        place("Player", {0, 0, -c.dist});  // behind it: unseen, so nothing else starts a blow
        frames(1);
        bool started;
        if (c.aggressive) {
            npc("A").GoMelee();
            started = !npc("A").meleeAttacksSwitch;
        } else {
            enemy("A").GoMelee();
            started = !enemy("A").meleeAttacksSwitch;
        }
        EXPECT_EQ(started, c.starts) << (c.aggressive ? "aggressive" : "enemy") << " at " << c.dist;
    }
}

TEST_F(AggressiveTest, AfterAChaseItsCircuitGoesOnToTheWaypointItWasHeadingFor) {
    std::string wps = R"({"name": "WP_Group1", "children": [
        {"name": "A", "position": [-10, 0, -10]}, {"name": "B", "position": [-10, 0, 0]}, {"name": "C", "position": [0, 0, -10]}]})";
    openText(arena(wps + "," + npcAt("Walker", {-8, 0, -8}, R"("patrolMode": 2, "isNpc": false, "intelligenceMode": 0)")));
    frames(2);
    place("Player", {-16, 0, 6});  // inside the trigger, off its way to A
    auto& a = npc("Walker");
    for (int i = 0; i < 60 * 20 && a.waypointCount != 1; ++i) frames(1);
    ASSERT_EQ(a.waypointCount, 1);
    // Seen and chased, then lost: the circuit resumes toward B, not A.
    a.targetSeen();
    EXPECT_TRUE(a.cancheck);
    EXPECT_EQ(a.waypointCount, 1);
    a.targetHidden();
    EXPECT_NEAR(distance(a.nav->destination(), obj("WP_Group1/B").position()), 0, 0.5f);
}

// The small rules in which the two hunters differ, each kind side by side.
TEST_F(AggressiveTest, WhereTheEnemyAndTheAggressiveNpcDifferStepByStep) {
    std::string wps = R"({"name": "WP_Group1", "children": [{"name": "A", "position": [-10, 0, -10]}]})";
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "enemy");
        std::string who = aggressive ? npcAt("H", {0, 0, 0}, R"("patrolMode": 2, "isNpc": false)")
                                     : enemyAt("H", {0, 0, 0}, R"("patrolMode": 2)");
        openText(arena(wps + "," + who, false));
        frames(2);
        ai::Hunter<AdvancedAiEnemy, ai::EnemyRules>* e = aggressive ? nullptr : &enemy("H");
        AdvancedAiNpcAggressive* n = aggressive ? &npc("H") : nullptr;
        NavMeshAgent& agent = comp<NavMeshAgent>("H");
        // Walking to a waypoint: the enemy resumes a stopped agent, the aggressive NPC leaves it stopped.
        agent.stop();
        if (e) e->PatrolWayPoint(); else n->PatrolWayPoint();
        EXPECT_EQ(agent.isStopped(), aggressive);
        // Wandering: only the aggressive NPC stops counting as idle.
        if (e) e->isIdle = true; else n->isIdle = true;
        if (e) e->Wandering(); else n->Wandering();
        EXPECT_EQ(e ? e->isIdle : n->isIdle, !aggressive);
        // Turned toward the target: the enemy stops its agent, the aggressive NPC walks on.
        place("Player", {0, 0, 15});  // straight ahead beyond its view sphere: the turn ends at once, unseen
        agent.resume();
        if (e) e->rotateUpdate = true; else n->rotateUpdate = true;
        frames(1);
        EXPECT_FALSE(e ? e->rotateUpdate : n->rotateUpdate);
        EXPECT_EQ(agent.isStopped(), !aggressive);
    }
}

TEST_F(AggressiveTest, ItsRagdollTakesUpTheDeathClipInAFixedThreeTenthsOfASecond) {
    const std::string rag = R"("generalParameters": {"ragdollifyOnDeath": true, "ragdollPrefab": "ai_ragdoll",
        "ragdollPlayDieAnim": true, "botHealth": 100}, "animationParameters": {"deathBlendingTime": 2})";
    for (bool aggressive : {false, true}) {
        openText(arena(aggressive ? npcAt("H", {0, 0, 0}, rag) : enemyAt("H", {0, 0, 0}, rag), false));
        frames(2);
        sendMessage(&obj("H"), "GotHit", Value::of(100.0f));  // exactly to 0: dead at once
        Object* r = engine->scene()->findByName("Ragdoll(Clone)");
        ASSERT_NE(r, nullptr);
        const AnimationState* st = r->get<Animation>()->player().state("DeathAnimation");
        ASSERT_NE(st, nullptr);
        EXPECT_NEAR(st->fadeRate, aggressive ? 1 / 0.3f : 1 / 2.0f, 0.01f) << (aggressive ? "aggressive" : "enemy");
    }
}

TEST_F(AggressiveTest, GoingIdleLetsItsHitClipPlayOutTheEnemyCutsIt) {
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "enemy");
        // The hit clip at half speed: 0.9 s of it.
        const char* slow = R"(, "animationParameters": {"gotHitAnimSpeed": 0.5})";
        openText(arena(aggressive ? npcAt("H", {0, 0, 0}, std::string(R"("patrolMode": 0, "isNpc": false)") + slow)
                                  : enemyAt("H", {0, 0, 0}, std::string(R"("patrolMode": 0)") + slow), false));
        frames(2);
        Animation* a = ai::modelPlayer(ObjectRef(&obj("H/Model")));
        ASSERT_NE(a, nullptr);
        const ClipRef& hit = aggressive ? npc("H").animations.gotHitAnim[0] : enemy("H").animations.gotHitAnim[0];
        ASSERT_GT(ai::clipLength(hit) / 0.5f, 0.6f);
        sendMessage(&obj("H"), "GotHit", Value::of(1.0f));
        frames(1);
        ASSERT_TRUE(ai::playing(a, hit));
        if (aggressive) {
            npc("H").isIdle = false;
            npc("H").GoIdle();
        } else {
            enemy("H").isIdle = false;
            enemy("H").GoIdle();
        }
        seconds(0.4f);  // past the idle clip's 0.3 s cross-fade, within the hit clip
        EXPECT_EQ(ai::playing(a, hit), aggressive);
    }
}

TEST_F(AggressiveTest, AClipLessBlowSoundsAtFullVolumeTheEnemysAtItsMeleeVolume) {
    // No melee clips: the blow's sound at once, the aggressive NPC's at full volume.
    const char* noClips = R"("patrolMode": 0, "animations": {"meleeAttackAnim": []},
        "sounds": {"meleeAttackSfx": ["hit_thud"]}, "soundsVolume": {"meleeAttackVolume": 0.25})";
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "enemy");
        openText(arena(aggressive ? npcAt("H", {0, 0, 0}, std::string(noClips) + R"(, "isNpc": false)")
                                  : enemyAt("H", {0, 0, 0}, noClips), false));
        frames(2);
        auto& s = comp<AudioSource>("H");
        s.volume = 1;
        place("Player", {0, 0, -1});  // behind it, within reach
        frames(1);
        if (aggressive) npc("H").GoMelee(); else enemy("H").GoMelee();
        ASSERT_GT(s.oneShotCount(), 0);
        EXPECT_NEAR(s.oneShotVolume(), aggressive ? 1.0f : 0.25f, 1e-4f);
    }
}

TEST_F(AggressiveTest, GoingIdleMidJumpHoldsTheAggressiveNpcOnTheLinkTheEnemyLands) {
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "enemy");
        // Two floors with a 3-unit gap and a jump link across; the player far outside every trigger.
        std::string who = aggressive ? npcAt("H", {-5, 0, 0}, R"("patrolMode": 0, "isNpc": false)")
                                     : enemyAt("H", {-5, 0, 0}, R"("patrolMode": 0)");
        openText(R"({"scene": "Test", "objects": [
          {"name": "West", "position": [-5.5, -0.1, 0], "components": [{"type": "BoxCollider", "size": [9, 0.2, 6]}, {"type": "NavMeshSource"}]},
          {"name": "East", "position": [5.5, -0.1, 0], "components": [{"type": "BoxCollider", "size": [9, 0.2, 6]}, {"type": "NavMeshSource"}]},
          {"name": "Jump", "components": [{"type": "OffMeshLink", "startPoint": [-1.5, 0, 0], "endPoint": [1.5, 0, 0], "radius": 0.6}]},
          {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, 60],
           "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}]},
          )" + who + "]}");
        frames(2);
        NavMeshAgent& agent = comp<NavMeshAgent>("H");
        ASSERT_TRUE(agent.setDestination({6, 0, 0}));
        agent.resume();
        for (int i = 0; i < 600 && !agent.isOnOffMeshLink(); ++i) frames(1);
        ASSERT_TRUE(agent.isOnOffMeshLink());
        frames(3);  // well onto the link, short of its far end
        ASSERT_TRUE(agent.isOnOffMeshLink());
        if (aggressive) {
            npc("H").isIdle = false;
            npc("H").GoIdle();
        } else {
            enemy("H").isIdle = false;
            enemy("H").GoIdle();
        }
        EXPECT_EQ(agent.isStopped(), aggressive);
        Vec3 there = obj("H").position();
        seconds(2);  // the crossing takes about 1.5 s at the jump speed
        EXPECT_EQ(agent.isOnOffMeshLink(), aggressive);
        if (aggressive) EXPECT_LT(distance(obj("H").position(), there), 0.01f);
        else EXPECT_GT(obj("H").position().x, 1.4f);  // landed on the far floor
    }
}

TEST_F(AggressiveTest, AShotDropsAQueuedChaseClipForTheAggressiveNpcTheEnemyKeepsIt) {
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "enemy");
        // Outside the player's reach and sight (the player is 35 units away), so only the shot runs.
        openText(arena(aggressive ? npcAt("H", {10, 0, 10}, R"("patrolMode": 0, "isNpc": false)")
                                  : enemyAt("H", {10, 0, 10}, R"("patrolMode": 0)"), false));
        frames(2);
        Animation* a = ai::modelPlayer(ObjectRef(&obj("H/Model")));
        ASSERT_NE(a, nullptr);
        const auto& m = aggressive ? npc("H").animations.chasingAnim : enemy("H").animations.chasingAnim;
        const ClipRef& shot = aggressive ? npc("H").animations.rangedAttackAnim : enemy("H").animations.rangedAttackAnim;
        ASSERT_EQ(m.size(), 1u);
        ASSERT_TRUE(shot);
        // The chase clip waits behind the idle clip: chosen, not playing.
        ASSERT_TRUE(a->crossFadeQueued(m[0]->clipName(), 0.1f));
        ASSERT_FALSE(ai::playing(a, m[0]));
        if (aggressive) {
            npc("H").chosenChase = 0;
            npc("H").GoRanged();
        } else {
            enemy("H").chosenChase = 0;
            enemy("H").GoRanged();
        }
        frames(2);
        // The aggressive NPC's shot clip plays at once; the enemy's waits behind the looping chase clip.
        EXPECT_EQ(ai::playing(a, shot), aggressive);
        EXPECT_EQ(ai::playing(a, m[0]), !aggressive);
    }
}

TEST_F(AggressiveTest, ItsLogLinesAndADeathThatLeavesItsLayer) {
    openText(R"({"scene": "Test", "objects": [{"name": "Lone", "components": [{"type": "AdvancedAiNpcAggressive"}]}]})");
    frames(3);
    EXPECT_EQ(logLines("You forgot to assign a target transform to your AI: Lone"), 1);
    EXPECT_EQ(logLines("You did not assign view's obstruction layer to AI: )Lone"), 1);
    EXPECT_EQ(logLines("You did not assign the target's unique layer for AI: Lone"), 1);
    // The obstruction layer is named before the target's layer.
    size_t obstruction = 0, unique = 0;
    const auto& h = log().history();
    for (size_t i = 0; i < h.size(); ++i) {
        if (h[i].text.find("view's obstruction layer to AI: )Lone") != std::string::npos) obstruction = i + 1;
        if (h[i].text.find("target's unique layer for AI: Lone") != std::string::npos) unique = i + 1;
    }
    EXPECT_TRUE(obstruction > 0 && obstruction < unique);
    npc("Lone").AddWay();
    EXPECT_EQ(logLines("You have to be in Waypoints mode first!"), 1);
    EXPECT_EQ(logLines("Static_Waypoints"), 0);
    // Death by clip: the body stays on its layer.
    openText(arena(npcAt("Calm", {5, 0, 3}, R"("patrolMode": 0)")));
    frames(2);
    int layer = obj("Calm").layer();
    EXPECT_EQ(layer, Physics::nameToLayer("NPC"));
    npc("Calm").GotHit(80);
    frames(2);
    EXPECT_EQ(obj("Calm").layer(), layer);
    EXPECT_EQ(obj("Calm").get<NavMeshAgent>(), nullptr);  // the corpse is stripped
}

}  // namespace nr::test
