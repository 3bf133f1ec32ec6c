// The defender, the companion and the passive NPC against the cases a level meets: their records'
// defaults and order, commands within and beyond range, a companion that keeps its place while an
// enemy strikes it, an enemy that gives up an ally that is no more, a defender that engages only an
// enemy in plain sight, a projectile on a defender, flight on sight and on hit; and the shared
// steps across the kinds: a hit and a death taken alike by every kind, the turn every turning kind
// ends at its own angle, what each kind sees through its view, and the reload every shooting kind
// makes after its shots.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "ai/AdvancedAiCompanion.h"
#include "ai/AdvancedAiDefender.h"
#include "ai/AdvancedAiNpcAggressive.h"
#include "ai/AdvancedAiNpcPassive.h"
#include "ai/AiSteps.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "tests/ai/AiFixture.h"

namespace nr::test {

namespace {
// A 40 x 40 floor, a wall at z 10 from x 0 to 10, the player at (-15, 0, -15), and the given objects.
std::string ground(const std::string& objects) {
    std::string s = R"({"scene": "Test", "objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40]}, {"type": "NavMeshSource"}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [-15, 0, -15],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "PlayerHealth"}]},
      {"name": "Wall", "layer": "Walls", "position": [5, 1.5, 10],
       "components": [{"type": "BoxCollider", "size": [10, 3, 0.4]}, {"type": "NavMeshSource", "walkable": false}]})";
    if (!objects.empty()) s += "," + objects;
    return s + "]}";
}
std::string companionAt(const char* n, Vec3 p, const std::string& f = "") { return aiAt("ai_companion", "AdvancedAiCompanion", n, p, f); }
std::string defenderAt(const char* n, Vec3 p, const std::string& f = "", float yaw = 0) {
    return aiAt("ai_defender", "AdvancedAiDefender", n, p, f, yaw);
}
std::string passiveAt(const char* n, Vec3 p, const std::string& f = "", float yaw = 0) {
    return aiAt("ai_npc_passive", "AdvancedAiNpcPassive", n, p, f, yaw);
}
}  // namespace

class AlliesTest : public AiTest {
protected:
    void press(char key) {
        engine->input().keyEvent(key, true);
        frames(1);
        engine->input().keyEvent(key, false);
        frames(1);
    }
};

TEST_F(AlliesTest, EachKindHasItsDefaultsAndItsOrder) {
    struct Row { const char* type; size_t fields; const char* first; const char* last; };
    // Behaviour fields as listed by `--types`: its own fields, records expanded in place.
    for (const Row& r : {Row{"AdvancedAiCompanion", 0, "animationParameters.deathAnimSpeed", "soundsVolume.jumpVolume"},
                         Row{"AdvancedAiDefender", 0, "animationParameters.chaseBlendingTime", "soundsVolume.reloadVolume"},
                         Row{"AdvancedAiNpcPassive", 0, "animationParameters.deathAnimSpeed", "wanderingSwitch"}}) {
        const TypeInfo& t = Registry::get().require(r.type);
        ASSERT_FALSE(t.fields.empty()) << r.type;
        EXPECT_EQ(t.fields.front().name, r.first) << r.type;
        EXPECT_EQ(t.fields.back().name, r.last) << r.type;
        // Top-level names in byte order (a record's fields share its name).
        std::string prev;
        for (const FieldInfo& f : t.fields) {
            std::string top = f.name.substr(0, f.name.find('.'));
            EXPECT_LE(prev, top) << r.type << " " << f.name;
            prev = top;
        }
    }
    AdvancedAiCompanion c;
    EXPECT_TRUE(c.followSwitch);  // a new companion stays
    EXPECT_EQ(c.navigationMovement.commandRange, 10);
    EXPECT_EQ(c.navigationMovement.arrivalDistance, 2);
    EXPECT_EQ(c.generalParameters.followCommandKey, 102);
    EXPECT_EQ(c.generalParameters.stopCommandKey, 103);
    AdvancedAiDefender d;
    EXPECT_FALSE(d.followSwitch);  // a new defender stays too, the other way round
    EXPECT_TRUE(d.canCommand && d.isExited && d.meleeAttacksSwitch && d.rangedAttacksSwitch);
    EXPECT_EQ(d.navigationMovement.commandRange, 3);
    EXPECT_EQ(d.navigationMovement.arrivalDistance, 1.5f);
    EXPECT_EQ(d.rangedAttack.projectileDestructionTime, 2.5f);
    EXPECT_EQ(d.attackMode, AdvancedAiDefender::Melee);
    AdvancedAiNpcPassive p;
    EXPECT_EQ(p.fleeMode, AdvancedAiNpcPassive::On_Sight);
    EXPECT_EQ(p.patrolMode, AdvancedAiNpcPassive::In_Place);
    EXPECT_EQ(p.navigationParameters.arrivalDistance, 0.5f);
    EXPECT_EQ(p.navigationParameters.fleeDistance, 15);
    EXPECT_EQ(p.navigationParameters.fleeSpeed, 5);
    EXPECT_TRUE(p.startSwitch && p.wanderingSwitch);
}

// Each kind names what its set-up lacks before its first frame, the defender its target first and
// then its two layers; placed from their prefabs beside a player, none says a word.
TEST_F(AlliesTest, EachKindNamesWhatItsSetUpLacks) {
    openText(ground(defenderAt("Guard", {5, 0, 0}) + "," + companionAt("Mate", {0, 0, 0}) + "," + passiveAt("Shy", {-5, 0, 0})));
    frames(3);
    EXPECT_EQ(logLines("You forgot"), 0);
    EXPECT_EQ(logLines("You did not assign"), 0);
    openText(R"({"scene": "Test", "objects": [
      {"name": "Guard", "components": [{"type": "AdvancedAiDefender"}]},
      {"name": "Mate", "components": [{"type": "AdvancedAiCompanion"}]},
      {"name": "Shy", "components": [{"type": "AdvancedAiNpcPassive"}]}]})");
    frames(3);
    const char* lines[] = {"You forgot to assign a target transform to your AI: Guard",
                           "You forgot to setup the Enemy layer for Defender AI: Guard",
                           "You did not assign the view's obstruction layer for Defender AI: Guard",
                           "You forgot to assign a target transform to your AI: Mate",
                           "You forgot to assign a target transform to your AI: Shy"};
    for (const char* line : lines) EXPECT_EQ(logLines(line), 1) << line;
    // The defender's three in the order it checks them.
    std::vector<size_t> at;
    const auto& h = log().history();
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < h.size(); ++i)
            if (h[i].text.find(lines[k]) != std::string::npos) at.push_back(i);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_TRUE(at[0] < at[1] && at[1] < at[2]);
}

TEST_F(AlliesTest, CommandsObeyedOnlyWithinRange) {
    openText(ground(companionAt("Mate", {0, 0, 0}) + "," + defenderAt("Guard", {10, 0, -10})));
    frames(3);
    auto& mate = comp<AdvancedAiCompanion>("Mate");
    auto& guard = comp<AdvancedAiDefender>("Guard");
    // The player 12 units from the companion and far from the defender: F does nothing.
    place("Player", {12, 0, 0});
    frames(3);
    press('f');
    EXPECT_TRUE(mate.followSwitch);
    EXPECT_FALSE(guard.followSwitch);
    // 8.5 units from the companion (range 10), 5.7 from the defender (range 3): only the companion follows.
    place("Player", {6, 0, -6});
    frames(3);
    press('f');
    EXPECT_FALSE(mate.followSwitch);
    EXPECT_FALSE(guard.followSwitch);
    // 2 units from the defender: it follows too, walks at 2.5 and stops 1.5 from the player.
    place("Player", {10, 0, -8});
    frames(3);
    press('f');
    EXPECT_TRUE(guard.followSwitch);
    place("Player", {10, 0, 0});
    seconds(1);
    EXPECT_EQ(guard.nav->speed, 2.5f);
    EXPECT_EQ(mate.nav->speed, 2.5f);
    seconds(5);
    EXPECT_NEAR(distance(obj("Guard").position(), obj("Player").position()), 1.5f, 0.4f);
    EXPECT_NEAR(distance(obj("Mate").position(), obj("Player").position()), 2.0f, 0.4f);
    // G: both stay where they stand when the player walks on.
    press('g');
    Vec3 matePlace = obj("Mate").position(), guardPlace = obj("Guard").position();
    place("Player", {-5, 0, 0});
    seconds(2);
    EXPECT_TRUE(mate.followSwitch);
    EXPECT_FALSE(guard.followSwitch);
    EXPECT_LT(distance(obj("Mate").position(), matePlace), 0.2f);
    EXPECT_LT(distance(obj("Guard").position(), guardPlace), 0.2f);
}

TEST_F(AlliesTest, AStayingCompanionKeepsItsPlaceWhileAnEnemyStrikesIt) {
    // The enemy faces the companion 3 units ahead; the player is far away.
    openText(ground(companionAt("Mate", {0, 0, 3}) + "," + enemyAt("Brute", {0, 0, 0})));
    frames(3);
    auto& mate = comp<AdvancedAiCompanion>("Mate");
    auto& brute = enemy("Brute");
    Vec3 at = obj("Mate").position();
    float t = 0;
    while (mate.generalParameters.botHealth == 100 && t < 8) { frames(1); t += kDt; }
    EXPECT_TRUE(brute.goCompanion);
    EXPECT_FALSE(brute.mainTarget);  // the player is left alone meanwhile
    EXPECT_EQ(brute.nav->stoppingDistance, 1.5f);
    EXPECT_EQ(brute.nav->speed, 5);  // at chasing speed
    EXPECT_LT(mate.generalParameters.botHealth, 100);  // "GetEnemyPosition" is dropped, "GotHit" hurts it
    seconds(2);
    EXPECT_TRUE(mate.followSwitch);
    EXPECT_LT(distance(obj("Mate").position(), at), 0.3f);
    // It dies of the blows, and the enemy stands down from a dead opponent. A dead companion's
    // object goes with its body, so it is looked up afresh rather than read through `mate`.
    bool dead = false;
    for (t = 0; t < 15 && !dead; t += kDt) {
        Object* o = engine->scene()->find("Mate");
        auto* c = o ? o->get<AdvancedAiCompanion>() : nullptr;
        dead = !c || c->isDead;
        if (!dead) frames(1);
    }
    EXPECT_TRUE(dead);
    seconds(15 - t);
    EXPECT_FALSE(brute.goCompanion);
    EXPECT_TRUE(brute.mainTarget);  // back to the player
}

// An enemy fighting an ally gives it up once it is no ally to fight any more: dead (a corpse or a
// ragdoll), no longer an ally, or gone from the level. It stands down from the fight and turns
// back to the player, whom it fights as before.
TEST_F(AlliesTest, AnEnemyGivesUpAnAllyThatIsNoMoreAndTurnsBackToThePlayer) {
    struct Row {
        const char* how;
        const char *prefab, *type, *fields;
        void (*lose)(Scene&, Object&);
    };
    static const Row rows[] = {
        // It keeps its behaviour while its body lingers: its health alone tells.
        {"a companion killed", "ai_companion", "AdvancedAiCompanion", R"("generalParameters": {"disappearOnDeath": true})",
         [](Scene&, Object& a) { sendMessage(&a, "GotHit", Value::of(1000.0f)); }},
        {"a defender killed as a ragdoll", "ai_defender", "AdvancedAiDefender",
         R"("generalParameters": {"ragdollifyOnDeath": true, "ragdollPrefab": "ai_ragdoll"})",
         [](Scene&, Object& a) { sendMessage(&a, "GotHit", Value::of(1000.0f)); }},
        {"a companion that is one no more", "ai_companion", "AdvancedAiCompanion", "",
         [](Scene& sc, Object& a) { sc.destroy(a.get<AdvancedAiCompanion>()); }},
        {"a defender gone from the level", "ai_defender", "AdvancedAiDefender", "",
         [](Scene& sc, Object& a) { sc.destroy(&a); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        // The ally 3 units ahead of the enemy; the player far away.
        openText(ground(aiAt(r.prefab, r.type, "Ally", {0, 0, 3}, r.fields) + "," +
                        enemyAt("Brute", {0, 0, 0}, R"("patrolMode": 0, "generalParameters": {"botHealth": 1000})")));
        frames(3);
        auto& brute = enemy("Brute");
        float t = 0;
        while (!brute.goCompanion && t < 3) { frames(1); t += kDt; }
        ASSERT_TRUE(brute.goCompanion);
        EXPECT_FALSE(brute.mainTarget);
        r.lose(*engine->scene(), obj("Ally"));
        frames(3);
        EXPECT_FALSE(brute.goCompanion) << "the fight is over";
        EXPECT_TRUE(brute.mainTarget);
        EXPECT_EQ(brute.companionGo.get(), nullptr);
        EXPECT_EQ(brute.nav->stoppingDistance, brute.navigationRanges.arrivalDistance);
        // The player to its side, in view: it turns to the player and comes to strike.
        place("Player", {4, 0, 4});
        seconds(3);
        EXPECT_EQ(brute.opponent(), &obj("Player"));
        EXPECT_LT(distance(obj("Brute").position(), obj("Player").position()), 2.5f);
    }
}

TEST_F(AlliesTest, ADefenderEngagesOnlyAnEnemyInPlainSight) {
    // Behind the wall: the enemy at (5, 0, 12), the defender at (5, 0, 7) facing it.
    openText(ground(defenderAt("Guard", {5, 0, 7}) + "," + enemyAt("Brute", {5, 0, 12}, R"("patrolMode": 0)", 180)));
    frames(5);
    auto& guard = comp<AdvancedAiDefender>("Guard");
    EXPECT_FALSE(guard.isAttacking);
    EXPECT_TRUE(guard.canCommand);
    // In clear view beyond the wall's end: engaged; the keys are ignored; it runs at 5.
    obj("Brute").setPosition({13, 0, 10});
    obj("Guard").setPosition({13, 0, 5});
    frames(3);
    EXPECT_TRUE(guard.isAttacking);
    EXPECT_FALSE(guard.canCommand);
    EXPECT_EQ(guard.nav->speed, 5);
    // The player steps up beside it and presses F: not obeyed while it fights.
    place("Player", obj("Guard").position() + Vec3{-1.5f, 0, -0.5f});
    frames(3);
    press('f');
    EXPECT_TRUE(guard.isAttacking);
    EXPECT_FALSE(guard.followSwitch);
    float t = 0;
    while (enemy("Brute").generalParameters.botHealth == 100 && t < 8) { frames(1); t += kDt; }
    EXPECT_LT(enemy("Brute").generalParameters.botHealth, 100);
    EXPECT_EQ(logLines("GetPosition"), 0);  // an enemy hears where the blow came from
    // The engaged enemy dead: the next frame stands the defender down.
    enemy("Brute").GotHit(enemy("Brute").generalParameters.botHealth);
    frames(2);
    EXPECT_FALSE(guard.isAttacking);
    EXPECT_TRUE(guard.canCommand);
    // Stood down, the same key beside it is obeyed.
    place("Player", obj("Guard").position() + Vec3{-1.5f, 0, -0.5f});
    frames(3);
    press('f');
    EXPECT_TRUE(guard.followSwitch);
}

// Neither side takes an aggressive NPC for an opponent: a provoked one facing a defender and a
// companion, on the very layer the defender looks for enemies on, fights neither and is not
// fought; an enemy in its place fights and is fought.
TEST_F(AlliesTest, AnAggressiveNpcNeitherFightsAlliesNorIsFoughtByThem) {
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive NPC" : "enemy");
        // The hunter faces the two allies 4 units ahead, inside the defender's view too; the player
        // is far outside every trigger.
        std::string hunter =
            aggressive ? aiAt("ai_npc_aggressive", "AdvancedAiNpcAggressive", "Hunter", {0, 0, 6}, R"("isNpc": false, "patrolMode": 0)", 180)
                       : enemyAt("Hunter", {0, 0, 6}, R"("patrolMode": 0)", 180);
        openText(ground(defenderAt("Guard", {1.5f, 0, 2}) + "," + companionAt("Mate", {-1.5f, 0, 2}) + "," + hunter));
        obj("Hunter").setLayer(Physics::nameToLayer("Enemy"));
        frames(3);
        auto& guard = comp<AdvancedAiDefender>("Guard");
        auto& mate = comp<AdvancedAiCompanion>("Mate");
        bool engaged = false, struck = false;
        for (float t = 0; t < 8 && !(engaged && struck); t += kDt) {
            frames(1);
            engaged = engaged || guard.isAttacking;
            struck = struck || guard.generalParameters.botHealth < 100 || mate.generalParameters.botHealth < 100;
        }
        EXPECT_EQ(engaged, !aggressive);
        EXPECT_EQ(struck, !aggressive);
        if (aggressive) {
            EXPECT_FALSE(comp<AdvancedAiNpcAggressive>("Hunter").isNpc);
            EXPECT_TRUE(guard.canCommand);
            EXPECT_LT(distance(obj("Hunter").position(), Vec3{0, 0, 6}), 0.1f);
        }
    }
}

// An enemy takes a defender's blow as its own kind of hit: it turns toward where the defender says
// it stands, with no hit effect, no alert to its neighbours and the player's last place kept;
// the same blow as a plain hit sprays, alerts and remembers the player.
TEST_F(AlliesTest, ADefendersBlowTurnsTheEnemyTowardItWithoutAlertOrHitEffect) {
    for (bool fromDefender : {true, false}) {
        SCOPED_TRACE(fromDefender ? "GotHitFromDefender" : "GotHit");
        openText(ground(enemyAt("Brute", {0, 0, 0}, R"("patrolMode": 0)") + "," + enemyAt("Near", {-5, 0, 0}, R"("patrolMode": 0)")));
        frames(3);
        auto& brute = enemy("Brute");
        const Vec3 last = brute.lastTargetPos;
        if (fromDefender) {
            sendMessage(&obj("Brute"), "GotHitFromDefender", Value::of(10.0f));
            sendMessage(&obj("Brute"), "GetPosition", Value::of(Vec3{5, 0, 0}));
        } else {
            sendMessage(&obj("Brute"), "GotHit", Value::of(10.0f));
        }
        EXPECT_EQ(brute.generalParameters.botHealth, 90);
        EXPECT_TRUE(brute.isHit);
        frames(1);
        EXPECT_EQ(engine->scene()->findByName("HitFx(Clone)", true) != nullptr, !fromDefender);
        EXPECT_EQ(enemy("Near").alerted, !fromDefender);
        EXPECT_EQ(distance(brute.lastTargetPos, last) < 1e-4f, fromDefender);
        EXPECT_EQ(brute.rotateUpdateFromDefender, fromDefender);
        if (fromDefender) {
            EXPECT_EQ(distance(brute.dPositionn, Vec3{5, 0, 0}), 0);
            seconds(2);
            EXPECT_FALSE(brute.rotateUpdateFromDefender);
            EXPECT_GT(obj("Brute").forward().x, 0.9f);  // faces the defender's place, east
        }
    }
}

// A defender's blow tells the struck enemy where the defender stands ("GetPosition"); unlike the
// blow's damage, that message must find a receiver: an object without one is named, once.
TEST_F(AlliesTest, ADefendersBlowOnAnObjectThatCannotHearWhereItStandsIsNamed) {
    openText(ground(defenderAt("Guard", {0, 0, 0}) + R"(, {"name": "Post", "position": [0, 0, 1]})"));
    frames(3);
    auto& guard = comp<AdvancedAiDefender>("Guard");
    guard.layers.enemyUniqueLayer.bits = 0;  // no scan to stand it down: it strikes what it is given
    for (int blow = 0; blow < 2; ++blow) {
        guard.enemy = &obj("Post");
        guard.dist = 1;
        guard.GoMelee();
        EXPECT_FALSE(guard.meleeAttacksSwitch);
        seconds(3);
        EXPECT_TRUE(guard.meleeAttacksSwitch);  // the blow ran its course
    }
    EXPECT_EQ(logLines("Guard: its blow struck \"Post\", which has no \"GetPosition\""), 1);
    EXPECT_EQ(logLines("GotHitFromDefender"), 0);
}

// In ranged mode the defender shoots from where it stands, at an enemy near the far side of its
// view sphere (centred 5 ahead, radius 5); its projectiles hurt the enemy with "GotHit".
TEST_F(AlliesTest, ARangedDefenderShootsFromWhereItStands) {
    openText(ground(defenderAt("Gunner", {-10, 0, -5}, R"("attackMode": 1)") + "," +
                    enemyAt("Brute", {-10, 0, 4}, R"("patrolMode": 0)")));
    frames(3);
    auto& gunner = comp<AdvancedAiDefender>("Gunner");
    const Vec3 at = obj("Gunner").position();
    float t = 0;
    while (enemy("Brute").generalParameters.botHealth == 100 && t < 6) { frames(1); t += kDt; }
    EXPECT_TRUE(gunner.isAttacking);
    EXPECT_EQ(enemy("Brute").generalParameters.botHealth, 90);  // one projectile's damage
    EXPECT_EQ(gunner.reloadCount, 1);
    EXPECT_LT(distance(obj("Gunner").position(), at), 0.1f);
}

TEST_F(AlliesTest, AProjectileTurnsADefenderTheOtherWayAndABlowTowardItsAttacker) {
    openText(ground(defenderAt("Guard", {0, 0, 0})));
    frames(3);
    auto& guard = comp<AdvancedAiDefender>("Guard");
    sendMessage(&obj("Guard"), "GotHit", Value::of(5.0f));
    frames(1);
    EXPECT_NEAR(obj("Guard").forward().z, -1, 1e-3f);
    EXPECT_FALSE(guard.rotateUpdate);
    // A blow from the east: turning step by step toward it.
    sendMessage(&obj("Guard"), "GetEnemyPosition", Value::of(Vec3{5, 0, 0}));
    sendMessage(&obj("Guard"), "GotHit", Value::of(5.0f));
    frames(1);
    EXPECT_TRUE(guard.rotateUpdate);
    seconds(2);
    EXPECT_FALSE(guard.rotateUpdate);
    EXPECT_GT(obj("Guard").forward().x, 0.9f);
    EXPECT_EQ(guard.generalParameters.botHealth, 90);
}

TEST_F(AlliesTest, PassiveNpcFleesAsItsModeSays) {
    // The player 4 units ahead of each, inside the sphere 5 ahead of radius 5.
    // The one that flees on sight has a perception trigger of 2: sight does not need the player inside it.
    openText(ground(passiveAt("Sight", {-10, 0, 0}, R"("fleeMode": 0, "patrolMode": 0, "navigationParameters": {"goIdleRadius": 2})") + "," +
                    passiveAt("Hit", {10, 0, 0}, R"("fleeMode": 1, "patrolMode": 0)")));
    frames(3);
    auto& sight = comp<AdvancedAiNpcPassive>("Sight");
    auto& hit = comp<AdvancedAiNpcPassive>("Hit");
    place("Player", {-10, 0, 4});
    frames(3);
    EXPECT_TRUE(sight.fleeSwitch);
    EXPECT_TRUE(sight.canMesure);
    EXPECT_EQ(sight.nav->speed, 5);
    // Its flight point: 15 units along one or both of its own axes (or its previous point, the origin).
    const Vec3 off = sight.rPosition - Vec3{-10, 0, 0};
    auto step = [](float v) { return std::abs(v) < 1e-3f || std::abs(std::abs(v) - 15) < 1e-3f; };
    const bool previous = distance(sight.rPosition, Vec3{}) < 1e-3f;
    EXPECT_TRUE(previous || (step(off.x) && step(off.z) && off.lengthSq() > 1)) << off.x << " " << off.z;
    seconds(1);
    EXPECT_GT(distance(obj("Sight").position(), Vec3{-10, 0, 0}), 2.0f);
    // On_Hit: seen, it stays; hit, it turns to face the player and then flees.
    place("Player", {10, 0, 4});
    seconds(1);
    EXPECT_FALSE(hit.fleeSwitch);
    EXPECT_LT(distance(obj("Hit").position(), Vec3{10, 0, 0}), 0.1f);
    place("Player", {14, 0, 0});  // to its east: a turn of 90 degrees
    sendMessage(&obj("Hit"), "GotHit", Value::of(10.0f));
    frames(1);
    EXPECT_TRUE(hit.isHit);
    float t = 0;
    while (!hit.canMesure && t < 5) { frames(1); t += kDt; }
    EXPECT_TRUE(hit.canMesure);
    EXPECT_TRUE(hit.fleeSwitch);
    EXPECT_GT(obj("Hit").forward().x, 0.85f);  // faced the player within 25 degrees before running
    // Arrived at its flight point, it is calm again.
    seconds(6);
    EXPECT_FALSE(hit.fleeSwitch);
    EXPECT_TRUE(hit.wanderingSwitch);
    EXPECT_EQ(hit.generalParameters.botHealth, 90);
}

// Footsteps within hearing turn an idle passive NPC that listens toward the player, a step a
// frame, and it stays where it is (it flees only when hit, so seeing the player once turned does
// not move it either); one that does not listen does not turn.
TEST_F(AlliesTest, AHeardPlayerTurnsAnIdlePassiveNpcWithoutMovingIt) {
    for (bool hears : {true, false}) {
        SCOPED_TRACE(hears ? "canHear" : "deaf");
        openText(arena(passiveAt("Npc", {0, 0, 0}, std::string(R"("fleeMode": 1, "patrolMode": 0, "generalParameters": {"canHear": )") +
                                                       (hears ? "true" : "false") + "}")));
        frames(2);
        place("Player", {0, 0, -8});  // behind it: out of its sight ahead, inside its trigger and hearing
        frames(3);
        comp<AudioSource>("Player").play();
        seconds(2);
        auto& npc = comp<AdvancedAiNpcPassive>("Npc");
        EXPECT_EQ(obj("Npc").forward().z < -0.9f, hears);
        EXPECT_FALSE(npc.fleeSwitch);
        EXPECT_LT(distance(obj("Npc").position(), Vec3{0, 0, 0}), 0.05f);
    }
}

// In On_Sight mode a hit makes the passive NPC turn toward the player but not flee (the player
// 15 units off, beyond the reach of its sight); in On_Hit mode the same hit ends in flight.
TEST_F(AlliesTest, AHitTurnsAnOnSightPassiveNpcWithoutMakingItFlee) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "On_Sight" : "On_Hit");
        openText(ground(passiveAt("Npc", {0, 0, 0}, R"("patrolMode": 0, "fleeMode": )" + std::to_string(mode))));
        frames(2);
        place("Player", {15, 0, 0});  // to its east, inside its 20-unit trigger
        frames(3);
        auto& npc = comp<AdvancedAiNpcPassive>("Npc");
        sendMessage(&obj("Npc"), "GotHit", Value::of(10.0f));
        bool turned = false;
        for (float t = 0; t < 4 && !turned; t += kDt) {
            frames(1);
            turned = !npc.isHit && !npc.rotateUpdate;
        }
        EXPECT_TRUE(turned);
        EXPECT_GT(obj("Npc").forward().x, 0.85f);  // within 25 degrees of the player
        frames(2);
        EXPECT_EQ(npc.fleeSwitch, mode == 1);
        EXPECT_EQ(npc.canMesure, mode == 1);
        if (mode == 0) {
            seconds(2);
            EXPECT_LT(distance(obj("Npc").position(), Vec3{0, 0, 0}), 0.05f);
        }
    }
}

TEST_F(AlliesTest, APassiveNpcDiesAndLeavesItsObject) {
    openText(ground(passiveAt("Npc", {0, 0, 0}, R"("generalParameters": {"leaveGoOnDeath": "battery_pickup"})")));
    frames(3);
    auto& npc = comp<AdvancedAiNpcPassive>("Npc");
    sendMessage(&obj("Npc"), "Damage", Value::of(100.0f));
    EXPECT_TRUE(npc.isDead);
    frames(2);
    // A corpse playing its death clip: no agent, and the behaviour gone with it.
    EXPECT_EQ(obj("Npc").get<NavMeshAgent>(), nullptr);
    EXPECT_EQ(obj("Npc").get<AdvancedAiNpcPassive>(), nullptr);
    Object* left = engine->scene()->findByName("Battery(Clone)", true);
    ASSERT_NE(left, nullptr);
    EXPECT_LT(distance(left->position(), obj("Npc").position() + Vec3{0.5f, 0.5f, 0.5f}), 1e-3f);
}

// Every kind takes a hit alike: the agent halts, the health falls, the hurt sound plays and the hit
// effect appears; a hit to exactly zero kills at once.
TEST_F(AlliesTest, EveryKindTakesAHitAlike) {
    auto hit = [&]<class T>(std::type_identity<T>, const char* prefab, const char* type) {
        SCOPED_TRACE(type);
        // 35 units from the player: outside every trigger, so the hit alone moves it.
        openText(ground(aiAt(prefab, type, "H", {10, 0, 10},
                             R"("generalParameters": {"botHealth": 30, "hitParticleFx": "ai_hit_fx"})")));
        frames(2);
        T& k = comp<T>("H");
        NavMeshAgent& agent = comp<NavMeshAgent>("H");
        AudioSource& s = comp<AudioSource>("H");
        agent.resume();
        int sounds = s.oneShotCount();
        sendMessage(&obj("H"), "GotHit", Value::of(10.0f));
        EXPECT_EQ(k.generalParameters.botHealth, 20);
        EXPECT_TRUE(agent.isStopped());
        EXPECT_TRUE(k.isHit);
        EXPECT_FALSE(k.isDead);
        EXPECT_GT(s.oneShotCount(), sounds);  // the hurt sound (a hunter may add its alert)
        EXPECT_NE(k.hitfx.get(), nullptr);
        sendMessage(&obj("H"), "GotHit", Value::of(20.0f));
        EXPECT_TRUE(k.isDead);
        EXPECT_EQ(k.generalParameters.botHealth, 0);
    };
    hit(std::type_identity<AdvancedAiEnemy>{}, "ai_enemy", "AdvancedAiEnemy");
    hit(std::type_identity<AdvancedAiNpcAggressive>{}, "ai_npc_aggressive", "AdvancedAiNpcAggressive");
    hit(std::type_identity<AdvancedAiDefender>{}, "ai_defender", "AdvancedAiDefender");
    hit(std::type_identity<AdvancedAiCompanion>{}, "ai_companion", "AdvancedAiCompanion");
    hit(std::type_identity<AdvancedAiNpcPassive>{}, "ai_npc_passive", "AdvancedAiNpcPassive");
}

// Every kind dies alike, by clip or by ragdoll: at once dead, health zero, agent halted; by clip the
// corpse keeps playing its death clip without its agent, by ragdoll the body gives way to one; either
// way a spray of blood, a pool below, and what the kind leaves behind. Only the enemy and the defender
// fall to the default layer.
TEST_F(AlliesTest, EveryKindDiesAlike) {
    struct Row {
        const char *prefab, *type;
        bool toDefault, leaves;
    };
    const Row rows[] = {
        {"ai_enemy", "AdvancedAiEnemy", true, true},
        {"ai_npc_aggressive", "AdvancedAiNpcAggressive", false, true},
        {"ai_defender", "AdvancedAiDefender", true, false},
        {"ai_companion", "AdvancedAiCompanion", false, false},
        {"ai_npc_passive", "AdvancedAiNpcPassive", false, true},
    };
    auto die = [&]<class T>(std::type_identity<T>, const Row& r, bool ragdoll) {
        SCOPED_TRACE(std::string(r.type) + (ragdoll ? " by ragdoll" : " by clip"));
        std::string f = R"("generalParameters": {"botHealth": 30, "hitParticleFx": "ai_hit_fx", "bloodDecalDead": "ai_blood_decal")";
        if (r.leaves) f += R"(, "leaveGoOnDeath": "ai_left_behind")";
        if (ragdoll) f += R"(, "ragdollifyOnDeath": true, "ragdollPrefab": "ai_ragdoll", "ragdollPlayDieAnim": true)";
        openText(ground(aiAt(r.prefab, r.type, "H", {10, 0, 10}, f + "}")));
        frames(2);
        T& k = comp<T>("H");
        NavMeshAgent& agent = comp<NavMeshAgent>("H");
        agent.resume();
        const int layer = obj("H").layer();
        const Vec3 at = obj("H").position();
        Scene& sc = *engine->scene();
        sendMessage(&obj("H"), "GotHit", Value::of(30.0f));
        EXPECT_TRUE(k.isDead);
        EXPECT_EQ(k.generalParameters.botHealth, 0);
        EXPECT_TRUE(agent.isStopped());
        EXPECT_NE(k.hitfx.get(), nullptr) << "the death sprays blood";
        Object* pool = sc.findByName("BloodDecal(Clone)");
        ASSERT_NE(pool, nullptr);
        EXPECT_NEAR(pool->position().x, at.x, 1e-3f);
        Object* left = sc.findByName("LeftBehind(Clone)");
        EXPECT_EQ(left != nullptr, r.leaves);
        if (left) {
            EXPECT_LT(distance(left->position(), at + Vec3{0.5f, 0.5f, 0.5f}), 1e-3f);
        }
        Object* rag = sc.findByName("Ragdoll(Clone)");
        if (ragdoll) {
            ASSERT_NE(rag, nullptr);
            EXPECT_NE(rag->get<Animation>()->player().state("DeathAnimation"), nullptr) << "it plays the death clip";
            frames(1);
            EXPECT_EQ(sc.findByName("H"), nullptr) << "the body gave way";
            return;
        }
        EXPECT_EQ(rag, nullptr);
        EXPECT_EQ(obj("H").layer(), r.toDefault ? Physics::nameToLayer("Default") : layer);
        frames(2);
        EXPECT_EQ(obj("H").get<NavMeshAgent>(), nullptr) << "the corpse is stripped";
        EXPECT_EQ(obj("H").get<T>(), nullptr);
        Animation* a = ai::modelPlayer(ObjectRef(&obj("H/Model")));
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->currentClip().find("Death"), std::string::npos) << a->currentClip();
    };
    for (bool ragdoll : {false, true}) {
        die(std::type_identity<AdvancedAiEnemy>{}, rows[0], ragdoll);
        die(std::type_identity<AdvancedAiNpcAggressive>{}, rows[1], ragdoll);
        die(std::type_identity<AdvancedAiDefender>{}, rows[2], ragdoll);
        die(std::type_identity<AdvancedAiCompanion>{}, rows[3], ragdoll);
        die(std::type_identity<AdvancedAiNpcPassive>{}, rows[4], ragdoll);
    }
}

// Every kind that turns does it alike, a step a frame, and stops turning once within its angle:
// 20 degrees for the hunters and the defender, 25 for the passive NPC.
TEST_F(AlliesTest, EveryTurningKindStopsWithinItsAngle) {
    auto turn = [&]<class T>(std::type_identity<T>, const char* prefab, const char* type, float within, const char* fields) {
        SCOPED_TRACE(type);
        // Idle in place (the defender stays), facing away from the player at (-15, 0, -15).
        openText(ground(aiAt(prefab, type, "H", {10, 0, 10}, fields)));
        frames(2);
        T& k = comp<T>("H");
        const Vec3 to = obj("Player").position();
        if constexpr (std::is_same_v<T, AdvancedAiDefender>) k.enemyPos = to;
        k.rotateUpdate = true;
        auto angle = [&] {
            Vec3 d = to - obj("H").position(), f = obj("H").forward();
            return std::acos(std::clamp(dot(d, f) / (d.length() * f.length()), -1.0f, 1.0f)) * 57.29578f;
        };
        float turning = angle();  // the angle at the last frame it was still turning
        ASSERT_GT(turning, 90);
        int steps = 0;
        while (k.rotateUpdate && steps < 600) {
            frames(1);
            ++steps;
            if (k.rotateUpdate) {
                turning = angle();
                EXPECT_GE(turning, within - 0.5f) << "still turning inside its angle";
            }
        }
        EXPECT_FALSE(k.rotateUpdate) << "the turn ends";
        EXPECT_GT(steps, 2) << "a step a frame, not at once";
        // Each step takes a share of what is left, so the turn ends on the first step that crosses
        // the kind's angle: from just above it.
        EXPECT_LT(turning, within / 0.85f) << "it stops at its own angle, not later";
    };
    turn(std::type_identity<AdvancedAiEnemy>{}, "ai_enemy", "AdvancedAiEnemy", 20, R"("patrolMode": 0)");
    turn(std::type_identity<AdvancedAiNpcAggressive>{}, "ai_npc_aggressive", "AdvancedAiNpcAggressive", 20, R"("patrolMode": 0)");
    turn(std::type_identity<AdvancedAiDefender>{}, "ai_defender", "AdvancedAiDefender", 20, "");
    turn(std::type_identity<AdvancedAiNpcPassive>{}, "ai_npc_passive", "AdvancedAiNpcPassive", 25, R"("patrolMode": 0)");
}

TEST_F(AlliesTest, EveryKindSeesOnlyWhatItsViewAllows) {
    // One watcher 5 units from what it looks for, facing it: once across the wall (x 5), once beyond
    // the wall's end (x 13). Each kind says what it looks for and what a sighting makes it do; the
    // passive NPC's view has no wall test, so it sees through the wall too.
    struct Row {
        const char* kind;
        std::string (*scene)(float x);
        const char* looksFor;
        bool (*sees)(Object&);
        bool throughWalls;
        void (*provoke)(Object&) = nullptr;  // a kind blind until provoked is provoked first
    };
    static const Row rows[] = {
        {"enemy sees the player",
         [](float x) { return ground(enemyAt("W", {x, 0, 7}, R"("patrolMode": 0)")); },
         "Player", [](Object& w) { return !w.get<AdvancedAiEnemy>()->isIdle; }, false},
        {"provoked aggressive NPC sees the player",
         [](float x) { return ground(aiAt("ai_npc_aggressive", "AdvancedAiNpcAggressive", "W", {x, 0, 7}, R"("patrolMode": 0)")); },
         "Player", [](Object& w) { return !w.get<AdvancedAiNpcAggressive>()->isIdle; }, false,
         [](Object& w) { w.get<AdvancedAiNpcAggressive>()->AlertOnSight(); }},
        {"enemy sees a companion",
         [](float x) { return ground(enemyAt("W", {x, 0, 7}, R"("patrolMode": 0)") + "," + companionAt("T", {-15, 0, 5})); },
         "T", [](Object& w) { return w.get<AdvancedAiEnemy>()->goCompanion; }, false},
        {"defender sees an enemy",
         [](float x) { return ground(defenderAt("W", {x, 0, 7}) + "," + enemyAt("T", {-15, 0, 5}, R"("patrolMode": 0)", 180)); },
         "T", [](Object& w) { return w.get<AdvancedAiDefender>()->isAttacking; }, false},
        {"passive NPC sees the player",
         [](float x) { return ground(passiveAt("W", {x, 0, 7}, R"("fleeMode": 0, "patrolMode": 0)")); },
         "Player", [](Object& w) { return w.get<AdvancedAiNpcPassive>()->fleeSwitch; }, true},
    };
    for (const Row& r : rows)
        for (float x : {5.0f, 13.0f}) {
            SCOPED_TRACE(std::string(r.kind) + (x == 5 ? " across the wall" : " in clear view"));
            openText(r.scene(x));
            frames(3);
            if (r.provoke) {
                r.provoke(obj("W"));
                frames(1);
            }
            EXPECT_FALSE(r.sees(obj("W"))) << "nothing in view yet";
            place(r.looksFor, {x, 0, 12});
            frames(3);
            EXPECT_EQ(r.sees(obj("W")), x == 13 || r.throughWalls);
        }
}

// Every kind that shoots counts its shots and reloads alike: `reloadTimes` shots, then the reload
// clip and sound for the clip's length with no shot fired, then the count starts again and it
// shoots; and none holds a shot while it reels from a hit.
TEST_F(AlliesTest, EveryShootingKindReloadsAfterItsShots) {
    const std::string gun = R"("attackMode": 1, "sounds": {"reloadSfx": "switch_click"}, "rangedAttack": {"reloadTimes": 3)";
    const std::string hunter = gun + R"(, "shootDistance": 8}, "patrolMode": 0)";
    auto fire = [&]<class T>(std::type_identity<T>, const char* kind, const std::string& scene, const char* target) {
        SCOPED_TRACE(kind);
        openText(scene);
        frames(2);
        T& k = comp<T>("W");
        Animation* a = ai::modelPlayer(k.bot);
        AudioSource* s = &comp<AudioSource>("W");
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(k.animations.reloadAnim);
        const float clip = ai::clipLength(k.animations.reloadAnim);
        ASSERT_GT(clip, 0.2f);
        place(target, {12, 0, 9});  // 4 units ahead, in plain sight
        int shots = 0, before = 0;
        bool reloaded = false;
        for (float t = 0; t < 20 && shots < 4; t += kDt) {
            frames(1);
            if (k.reloadCount != before) {
                EXPECT_EQ(k.reloadCount, before + 1) << "one shot counted at a time";
                EXPECT_FALSE(k.rangedAttacksSwitch) << "a shot under way";
                ++shots;
            }
            before = k.reloadCount;
            if (!reloaded && ai::playing(a, k.animations.reloadAnim)) {
                // The turn to shoot after the third shot reloads instead: the clip and its sound.
                reloaded = true;
                EXPECT_EQ(shots, 3);
                EXPECT_EQ(k.reloadCount, 3);
                EXPECT_FALSE(k.rangedAttacksSwitch);
                EXPECT_TRUE(ai::isClip(s, k.sounds.reloadSfx) && s->isPlaying());
                float took = 0;
                for (; k.reloadCount != 0 && took < clip + 1; took += kDt) frames(1);
                EXPECT_EQ(k.reloadCount, 0) << "the count starts again";
                EXPECT_TRUE(k.rangedAttacksSwitch) << "ready to shoot once reloaded";
                EXPECT_NEAR(took, clip, 2.5f * kDt) << "the reload lasts its clip";
                before = 0;
                t += took;
            }
        }
        EXPECT_TRUE(reloaded);
        EXPECT_EQ(shots, 4) << "and it shoots again after its reload";
        EXPECT_EQ(k.reloadCount, 1);
        // Ready again but reeling from a hit, it holds its fire; once recovered it shoots.
        for (float w = 0; !k.rangedAttacksSwitch && w < 5; w += kDt) frames(1);
        ASSERT_TRUE(k.rangedAttacksSwitch);
        for (float held = 0; held < 1; held += kDt) {
            k.isHit = true;
            frames(1);
        }
        EXPECT_EQ(k.reloadCount, 1) << "no shot while reeling";
        for (float w = 0; k.reloadCount == 1 && w < 2; w += kDt) frames(1);
        EXPECT_EQ(k.reloadCount, 2);
    };
    fire(std::type_identity<AdvancedAiEnemy>{}, "enemy", ground(enemyAt("W", {12, 0, 5}, hunter)), "Player");
    fire(std::type_identity<AdvancedAiNpcAggressive>{}, "aggressive NPC, provoked",
         ground(aiAt("ai_npc_aggressive", "AdvancedAiNpcAggressive", "W", {12, 0, 5}, hunter + R"(, "isNpc": false)")),
         "Player");
    // The defender's enemy stands idle and never strikes back (it looks for no allies).
    fire(std::type_identity<AdvancedAiDefender>{}, "defender",
         ground(defenderAt("W", {12, 0, 5}, gun + "}") + "," +
                enemyAt("T", {-15, 0, 5},
                        R"("patrolMode": 0, "generalParameters": {"botHealth": 1000}, "layers": {"CompanionUniqueLayer": []})")),
         "T");
}

}  // namespace nr::test
