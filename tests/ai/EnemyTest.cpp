// The enemy against the edge cases a level meets: its defaults, sight through a doorway and not
// through a wall, hearing, alerting, the waypoint circuit and its pause, the jump clip's speed,
// leaving the trigger, the waypoint-editing operations, melee, reloads, retreat and each death.
#include <cmath>
#include <string>

#include "ai/AiSteps.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SkeletonRagdoll.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "tests/ai/AiFixture.h"

namespace nr {
// Counts the death messages its object receives.
class AiDeathProbe : public Behaviour {
    NR_TYPE(AiDeathProbe)
public:
    int downs = 0;
    void EnemyDown() { ++downs; }
};
NR_REGISTER(AiDeathProbe, "Behaviour", NR_OP(EnemyDown))
}  // namespace nr

namespace nr::test {


TEST_F(AiTest, AFreshEnemyHasTheDefaults) {
    std::unique_ptr<Component> c(Registry::get().require("AdvancedAiEnemy").create());
    auto& e = static_cast<AdvancedAiEnemy&>(*c);
    EXPECT_EQ(e.navigationRanges.viewSphereCenter, Vec3(0, 0, 5));
    EXPECT_EQ(e.navigationRanges.viewSphereRadius, 5);
    EXPECT_EQ(e.navigationRanges.goIdleRadius, 20);
    EXPECT_EQ(e.navigationRanges.arrivalDistance, 1.5f);
    EXPECT_EQ(e.rangedAttack.reloadTimes, 10);
    EXPECT_EQ(e.rangedAttack.projectileDestructionTime, 2.5f);
    EXPECT_EQ(e.meleeAttack.damageMethodName, "SubtractHealth");
    EXPECT_EQ(e.generalParameters.botHealth, 100);
    EXPECT_TRUE(e.generalParameters.canAlert);
    EXPECT_EQ(e.generalParameters.leaveGoOffset, Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(e.soundsVolume._maxDistance, 10);
    EXPECT_EQ(e.layers.targetUniqueLayer.bits, 0u);
    EXPECT_EQ(e.wayPoints.size(), 1u);
    EXPECT_EQ(e.waypointsGroup, "WP_Group1");
    EXPECT_TRUE(e.isDetected && e.isExited && e.mainTarget && e.startSwitch && e.wanderingSwitch && e.waypointSwitch);
    // The aggressive NPC's record differs where the tables say.
    navigmovi a;
    rang ra;
    EXPECT_EQ(a.arrivalDistance, 1);
    EXPECT_EQ(ra.projectileDestructionTime, 2);
    // The perception trigger is made at start with the trigger radius.
    openText(arena(enemyAt("Guard", {5, 0, 5})));
    frames(2);
    auto* sc = obj("Guard").get<SphereCollider>();
    ASSERT_NE(sc, nullptr);
    EXPECT_TRUE(sc->isTrigger);
    EXPECT_EQ(sc->radius, 20);
    EXPECT_EQ(comp<NavMeshAgent>("Guard").speed, 2.5f);
    EXPECT_EQ(comp<AudioSource>("Guard").maxDistance, 12);  // the prefab's _maxDistance
    EXPECT_TRUE(comp<AudioSource>("Guard").linearRolloff());
}

TEST_F(AiTest, RecordsReadNestedOrFlatAndKeepTheirDeclarationOrder) {
    openText(arena(R"({"name": "E", "components": [{"type": "AdvancedAiEnemy",
        "navigationRanges": {"goIdleRadius": 7}, "soundsVolume._maxDistance": 40}]})"));
    EXPECT_EQ(enemy("E").navigationRanges.goIdleRadius, 7);
    EXPECT_EQ(enemy("E").soundsVolume._maxDistance, 40);
    // Declaration order within a record: the byte order of the names.
    const TypeInfo& t = Registry::get().require("navmov");
    ASSERT_EQ(t.fields.size(), 15u);
    for (size_t i = 1; i < t.fields.size(); ++i) EXPECT_LT(t.fields[i - 1].name, t.fields[i].name);
    EXPECT_EQ(Registry::get().require("soundvol").fields[0].name, "AlertVolume");
}

TEST_F(AiTest, SeenThroughTheDoorwayChasesAndStrikesAtTheBlowsTime) {
    openText(arena(enemyAt("Guard", {12, 0, 5}, R"("animations": {"meleeAttackAnim": ["ai_attack"]},
        "meleeAttack": {"meleeAttackDamage": [25], "damageTimeNormalized": 0.5})")));
    frames(2);
    place("Player", {12, 0, 8});  // beside the wall's end: nothing in between
    frames(3);
    auto& e = enemy();
    EXPECT_TRUE(e.cancheck);
    EXPECT_EQ(e.nav->speed, 5);
    // The blow starts once r <= 1.5 and the straight distance <= 3; its damage (25) lands 0.6 s later.
    float t = 0;
    while (e.meleeAttacksSwitch && t < 5) { frames(1); t += kDt; }
    ASSERT_FALSE(e.meleeAttacksSwitch);
    EXPECT_EQ(health(), 100);
    seconds(0.55f);
    EXPECT_EQ(health(), 100);
    seconds(0.1f);
    EXPECT_EQ(health(), 75);
    // The next blow starts 1 s after the first landed.
    seconds(0.9f);
    EXPECT_EQ(health(), 75);
    seconds(0.9f);
    EXPECT_EQ(health(), 50);
}

TEST_F(AiTest, BehindTheWallItPatrolsAndOnlyHearing) {
    openText(arena(enemyAt("Guard", {5, 0, 7}, R"("patrolMode": 1)")));
    frames(2);
    place("Player", {5, 0, 13});  // inside the 20-unit trigger and the view sphere, behind the wall
    seconds(3);
    auto& e = enemy();
    EXPECT_FALSE(e.cancheck);
    EXPECT_FALSE(e.gosearch);
    EXPECT_FALSE(e.isExited);
    // Heard: the footsteps play within 12 units.
    openText(arena(enemyAt("Guard", {5, 0, 7}, R"("patrolMode": 0, "generalParameters": {"canHear": true})")));
    frames(2);
    place("Player", {5, 0, 13});
    frames(3);
    EXPECT_FALSE(enemy().gosearch);
    comp<AudioSource>("Player").play();
    frames(3);
    EXPECT_TRUE(enemy().gosearch);
    EXPECT_FALSE(enemy().cancheck);
    EXPECT_NEAR(distance(enemy().nav->destination(), obj("Player").position()), 0, 1.0f);
}

TEST_F(AiTest, TheFirstSightingAlertsOnceAndOnlyEnemiesWithinTwelve) {
    openText(arena(enemyAt("Guard", {12, 0, 5}) + "," + enemyAt("Near", {12, 0, -5}) + "," +
                   enemyAt("Far", {-6, 0, 0})));
    frames(2);
    EXPECT_EQ(enemy().enemyCount(), 3);
    place("Player", {12, 0, 8});
    frames(2);
    EXPECT_TRUE(enemy().played);
    EXPECT_TRUE(enemy("Near").gosearch);   // 10 units away
    EXPECT_FALSE(enemy("Far").gosearch);   // 18.7 units away
    EXPECT_TRUE(enemy("Guard").isDetected);  // without a detection sound the flag waits for one
}

TEST_F(AiTest, WaypointCircuitRunsInOrderPausesTwoSecondsAndRestartsAfterASighting) {
    std::string wps = R"({"name": "WP_Group1", "children": [
        {"name": "A", "position": [-10, 0, -10]}, {"name": "B", "position": [-10, 0, 0]}, {"name": "C", "position": [0, 0, -10]}]})";
    openText(arena(wps + "," + enemyAt("Guard", {-8, 0, -8}, R"("patrolMode": 2)")));
    frames(2);
    place("Player", {-14, 0, -14});  // inside the trigger, behind the enemy's back
    auto& e = enemy();
    frames(2);
    ASSERT_EQ(e.wptransforms.size(), 3u);
    std::vector<int> order;
    int last = -1;
    // The pause: from the arrival at a waypoint to the next leg.
    float pausedFor = 0, longest = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        if (!e.waypointSwitch && e.remaining() <= e.navigationRanges.arrivalDistance) pausedFor += kDt;
        if (e.waypointCount != last) {
            order.push_back(last = e.waypointCount);
            longest = std::max(longest, pausedFor);
            pausedFor = 0;
        }
        if (order.size() >= 5) break;
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 1);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(order[3], 0);
    EXPECT_NEAR(longest, 2.0f, 0.1f);
    // A sighting resets the circuit to waypoint 0.
    while (e.waypointCount != 1) frames(1);
    e.targetSeen();
    EXPECT_EQ(e.waypointCount, 0);
}

// A pause starts a run of the idle sequence in every frame it lasts; the runs overlap and the first
// ends them all. The later runs' only effect, replaying the start (the idle clip and sound), still
// happens every frame, but the pause holds one waiting run, not one for each of its frames.
TEST_F(AiTest, APauseHoldsOneIdleRunAndReplaysItsStartInEachOfItsFrames) {
    std::string wps = R"({"name": "WP_Group1", "children": [
        {"name": "A", "position": [-10, 0, -10]}, {"name": "B", "position": [-10, 0, 0]}]})";
    openText(arena(wps + "," + enemyAt("Guard", {-8, 0, -8}, R"("patrolMode": 2, "sounds": {"idleSfx": "switch_click"})")));
    frames(2);
    auto& e = enemy();
    auto& src = comp<AudioSource>("Guard");
    auto paused = [&] { return !e.waypointSwitch && e.remaining() <= e.navigationRanges.arrivalDistance; };
    for (int i = 0; i < 60 * 20 && !paused(); ++i) frames(1);
    ASSERT_TRUE(paused());
    const int at = e.waypointCount;
    frames(1);
    const size_t running = engine->scheduler().runningCount();
    for (int i = 0; i < 60; ++i) {  // one second of the two-second pause
        frames(1);
        ASSERT_EQ(engine->scheduler().runningCount(), running) << "frame " << i << " of the pause";
    }
    src.stop();
    frames(1);
    EXPECT_TRUE(src.isPlaying()) << "the next frame's start plays the idle sound again";
    EXPECT_EQ(src.clip.name(), "switch_click");
    EXPECT_EQ(e.waypointCount, at) << "still paused";
    for (int i = 0; i < 90 && e.waypointCount == at; ++i) frames(1);
    EXPECT_NE(e.waypointCount, at) << "the pause ends once, after its interval";
    EXPECT_LT(engine->scheduler().runningCount(), running) << "and its run with it";
}

TEST_F(AiTest, TheJumpClipPlaysAtLengthOverCrossingTime) {
    openText(R"({"scene": "Test", "objects": [
      {"name": "West", "position": [-5.5, -0.1, 0], "components": [{"type": "BoxCollider", "size": [9, 0.2, 6]}, {"type": "NavMeshSource"}]},
      {"name": "East", "position": [5.5, -0.1, 0], "components": [{"type": "BoxCollider", "size": [9, 0.2, 6]}, {"type": "NavMeshSource"}]},
      {"name": "Jump", "components": [{"type": "OffMeshLink", "startPoint": [-1.5, 0, 0], "endPoint": [1.5, 0, 0], "radius": 0.6}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [8, 0, 0],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}]},
      )" + enemyAt("Guard", {-5, 0, 0}, R"("animations": {"jumpAnim": "ai_jump"})") + "]}");
    frames(2);
    auto& e = enemy();
    ASSERT_TRUE(e.nav->setDestination({6, 0, 0}));
    e.nav->resume();
    bool sawLink = false;
    for (int i = 0; i < 600 && !sawLink; ++i) {
        frames(1);
        sawLink = e.nav->isOnOffMeshLink();
    }
    ASSERT_TRUE(sawLink);
    frames(1);
    EXPECT_EQ(e.nav->speed, 2);
    const AnimationState* s = comp<Animation>("Guard/Model").player().state("ai_jump");
    ASSERT_NE(s, nullptr);
    auto link = e.nav->currentOffMeshLinkData();
    // The mesh snaps the link's ends to its cells (1/6 unit): a 3-unit gap is crossed in about 3.
    float d = distance(link.start, link.end);
    EXPECT_NEAR(d, 3, 0.2f);
    EXPECT_NEAR(s->speed, 1.0f / (d / 2.0f), 1e-4f);
    EXPECT_NEAR(s->speed, 0.667f, 0.04f);
}

TEST_F(AiTest, LeavingTheTriggerMidChaseStopsAndIdles) {
    openText(arena(enemyAt("Guard", {12, 0, 0}, R"("patrolMode": 1)")));
    frames(2);
    place("Player", {12, 0, 4});
    frames(10);
    auto& e = enemy();
    ASSERT_TRUE(e.cancheck);
    place("Player", {-19, 0, -19});  // 35 units: outside the 20-unit trigger
    frames(3);
    EXPECT_TRUE(e.isExited);
    EXPECT_TRUE(e.nav->isStopped());
    EXPECT_TRUE(e.wanderingSwitch);
    EXPECT_TRUE(comp<Animation>("Guard/Model").isPlaying("Idle"));
    EXPECT_TRUE(comp<AudioSource>("Guard").isPlaying());  // the idle growl
}

TEST_F(AiTest, AddWayThreeTimesBuildsACircuitAheadAndTheOtherEditsUndoIt) {
    openText(arena(R"({"name": "E", "position": [0, 0, 0], "components": [{"type": "AdvancedAiEnemy", "patrolMode": 2}]})"));
    Object& e = obj("E");
    for (int i = 0; i < 3; ++i) sendMessage(&e, "AddWay");
    Object* grp = engine->scene()->findByName("WP_Group1");
    ASSERT_NE(grp, nullptr);
    ASSERT_EQ(grp->children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Object* wp = grp->child("WP" + std::to_string(i));
        ASSERT_NE(wp, nullptr) << i;
        EXPECT_NEAR(distance(wp->position(), {0, 0, float(i + 1)}), 0, 1e-4f) << i;
    }
    EXPECT_EQ(enemy("E").wayPoints.size(), 4u);
    sendMessage(&e, "DeleteWP");
    EXPECT_EQ(grp->child("WP2"), nullptr);
    EXPECT_EQ(enemy("E").wayPoints.size(), 3u);
    sendMessage(&e, "ShowHide");
    EXPECT_FALSE(enemy("E").showHide);
    enemy("E").waypointsGroup = "Route";
    sendMessage(&e, "ChangeName");
    EXPECT_EQ(grp->name(), "Route");
    sendMessage(&e, "IniWP");
    EXPECT_EQ(engine->scene()->findByName("Route"), nullptr);
    EXPECT_EQ(enemy("E").wayPoints.size(), 1u);
    // Outside waypoint mode AddWay only says so.
    enemy("E").patrolMode = AdvancedAiEnemy::In_Place;
    sendMessage(&e, "AddWay");
    EXPECT_EQ(logLines("You have to be in Static_Waypoints mode first!"), 1);
    EXPECT_EQ(engine->scene()->findByName("WP_Group1"), nullptr);
}

TEST_F(AiTest, TheBlowsDamageComesFromTheMatchingListIndex) {
    openText(arena(enemyAt("Guard", {12, 0, 5}, R"("meleeAttack": {"meleeAttackDamage": [5, 11, 17]},
        "animations": {"meleeAttackAnim": ["ai_attack", "ai_hit", "ai_shoot"]})")));
    frames(2);
    place("Player", {12, 0, 7.2f});
    auto& e = enemy();
    float before = health();
    int blows = 0;
    for (int i = 0; i < 60 * 12 && blows < 4; ++i) {
        frames(1);
        if (health() != before) {
            EXPECT_FLOAT_EQ(before - health(), e.meleeAttack.meleeAttackDamage[size_t(e.chosenMelee)]);
            before = health();
            ++blows;
        }
    }
    EXPECT_EQ(blows, 4);
}

TEST_F(AiTest, ThreeShotsThenAReloadOfTheClipsLength) {
    openText(arena(enemyAt("Guard", {12, 0, 5}, R"("attackMode": 1, "rangedAttack": {"reloadTimes": 3, "shootDistance": 8})")));
    frames(2);
    place("Player", {12, 0, 9});
    auto& e = enemy();
    int maxCount = 0;
    bool reloaded = false;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        maxCount = std::max(maxCount, e.reloadCount);
        if (maxCount == 3 && e.reloadCount == 0) reloaded = true;
    }
    EXPECT_EQ(maxCount, 3);
    EXPECT_TRUE(reloaded);
}

TEST_F(AiTest, RetreatStartsAfterTheHitAtRetreatHealthAndEndsWounded) {
    openText(arena(enemyAt("Guard", {0, 0, 0}, R"("generalParameters": {"canRetreat": true, "botHealth": 15})")));
    frames(2);
    auto& e = enemy();
    sendMessage(&obj("Guard"), "GotHit", Value::of(5.0f));
    EXPECT_TRUE(e.isHit);
    EXPECT_FALSE(e.isretreat);  // not while the hit reaction runs
    seconds(1);
    EXPECT_TRUE(e.isretreat);
    EXPECT_FALSE(obj("Guard").get<SphereCollider>()->enabled());
    seconds(8);
    EXPECT_FALSE(e.canMesure);
    EXPECT_TRUE(comp<Animation>("Guard/Model").isPlaying("WoundedIdle"));
    EXPECT_NEAR(distance(obj("Guard").position(), e.rPosition), 0, 1.6f);
}

TEST_F(AiTest, DeathByClipExactlyZeroAndBelowZeroAtTheNextFrame) {
    openText(arena(enemyAt("A", {0, 0, 0}) + "," + enemyAt("B", {-8, 0, 0})));
    frames(2);
    sendMessage(&obj("A"), "GotHit", Value::of(100.0f));  // exactly 0: at once
    EXPECT_TRUE(enemy("A").isDead);
    frames(1);
    EXPECT_EQ(obj("A").get<AdvancedAiEnemy>(), nullptr);
    EXPECT_EQ(obj("A").get<NavMeshAgent>(), nullptr);
    auto& model = comp<Animation>("A/Model");
    EXPECT_TRUE(model.isPlaying("Death") || model.isPlaying("Death2"));
    EXPECT_EQ(obj("A").layer(), 0);
    auto& b = enemy("B");
    sendMessage(&obj("B"), "GotHit", Value::of(105.0f));  // below 0: no hit sound, death next frame
    EXPECT_FALSE(b.isDead);
    EXPECT_EQ(comp<AudioSource>("B").oneShotCount(), 0);
    frames(1);
    EXPECT_EQ(obj("B").get<AdvancedAiEnemy>(), nullptr);
}

// The shipped enemy's effects: a spray of blood at each hit (gone two seconds later), and at its
// death the death messages to the target and to itself with everything below each, a pool of
// blood laid on the floor below it, and what it leaves behind, at its place plus the offset.
TEST_F(AiTest, HitsAndDeathLeaveTheirEffectsAndSendTheDeathMessages) {
    openText(arena(enemyAt("A", {2, 0, 3}, R"("generalParameters": {"MessageTargetOnDeath": "EnemyDown",
        "MessageAiOnDeath": "EnemyDown", "leaveGoOnDeath": "ai_left_behind", "leaveGoOffset": [0.5, 0.5, 0.5]})")));
    Object& player = obj("Player");
    Object* eye = engine->scene()->createObject("Eye");
    eye->setParent(&player, false);
    for (Object* o : {&player, eye, &obj("A"), &obj("A/Model")}) o->add<AiDeathProbe>();
    frames(2);
    ASSERT_EQ(enemy("A").generalParameters.target.get(), &player);
    Scene& sc = *engine->scene();
    sendMessage(&obj("A"), "GotHit", Value::of(30.0f));
    frames(2);
    Object* spray = sc.findByName("HitFx(Clone)");
    ASSERT_NE(spray, nullptr) << "a hit sprays blood";
    EXPECT_GT(spray->get<ParticleSystem>()->particleCount(), 0);
    EXPECT_NEAR(spray->position().y, comp<NavMeshAgent>("A").height * 0.5f, 0.05f);
    EXPECT_EQ(sc.findByName("BloodDecal(Clone)"), nullptr) << "no pool before the death";
    ObjectRef sprayRef(spray);
    seconds(2.2f);
    EXPECT_FALSE(sprayRef) << "the spray goes";
    for (Object* o : {&player, eye, &obj("A"), &obj("A/Model")}) EXPECT_EQ(o->get<AiDeathProbe>()->downs, 0);

    const Vec3 at = obj("A").position();
    sendMessage(&obj("A"), "GotHit", Value::of(70.0f));
    for (Object* o : {&player, eye, &obj("A"), &obj("A/Model")})
        EXPECT_EQ(o->get<AiDeathProbe>()->downs, 1) << o->name() << " hears of the death once";
    Object* pool = sc.findByName("BloodDecal(Clone)");
    ASSERT_NE(pool, nullptr);
    EXPECT_NEAR(pool->position().x, at.x, 1e-3f);
    EXPECT_NEAR(pool->position().z, at.z, 1e-3f);
    EXPECT_NEAR(pool->position().y, 0.05f, 0.01f) << "on the floor's top";
    Object* left = sc.findByName("LeftBehind(Clone)");
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(distance(left->position(), at + Vec3(0.5f, 0.5f, 0.5f)), 0, 1e-3f);
    EXPECT_NE(sc.findByName("HitFx(Clone)"), nullptr) << "the death sprays blood too";
    seconds(2);
    EXPECT_LT(left->position().y, 0.3f) << "it dropped to the floor";
    EXPECT_GT(left->position().y, 0.1f);
    ObjectRef poolRef(pool);
    seconds(29);
    EXPECT_FALSE(poolRef) << "the pool goes after its thirty seconds";
}

// A shooting enemy lights its muzzle flash at the projectile origin as it fires, and lets it fade
// once it stops shooting.
TEST_F(AiTest, AShooterFlashesAtItsMuzzleAndLetsTheFlashFade) {
    openText(arena(R"({"prefab": "ai_enemy_ranged", "name": "S", "position": [0, 0, 0]})"));
    frames(2);
    place("Player", {0, 0, 6});
    Object* flash = nullptr;
    for (int i = 0; i < 180 && !flash; ++i) {
        frames(1);
        flash = engine->scene()->findByName("MuzzleFlash(Clone)");
    }
    ASSERT_NE(flash, nullptr) << "it shot with a flash";
    EXPECT_NEAR(distance(flash->position(), obj("S/_ProjectileOrigin").position()), 0, 0.3f);
    EXPECT_GT(flash->get<ParticleSystem>()->particleCount(), 0);
    ObjectRef ref(flash);
    place("Player", {-15, 0, -15});  // gone from sight: the enemy stops shooting
    seconds(6);
    EXPECT_FALSE(ref) << "the flash faded and went";
}

// Death as a ragdoll on the figure's own skeleton: the enemy is replaced by the humanoid in the
// pose it died in; with a death clip it plays the clip through and then falls, without one it falls
// at once; either way its bones come to rest on the floor in one piece.
TEST_F(AiTest, DeathAsARagdollReplacesTheEnemyByItsFigure) {
    for (bool withClip : {true, false}) {
        openText(arena(enemyAt("A", {0, 0, 0}, std::string(R"("generalParameters": {"ragdollifyOnDeath": true, "ragdollPrefab": "ai_ragdoll",
            "ragdollPlayDieAnim": )") + (withClip ? "true" : "false") + "}")));
        frames(20);
        Object& arm = *comp<SkinnedMeshRenderer>("A/Model").bone("UpperArm.L");
        const Quat armBefore = arm.localRotation();
        sendMessage(&obj("A"), "GotHit", Value::of(100.0f));
        Object* r = engine->scene()->findByName("Ragdoll(Clone)");
        ASSERT_NE(r, nullptr) << withClip;
        auto& sk = *r->get<SkinnedMeshRenderer>();
        auto& rag = *r->get<SkeletonRagdoll>();
        Quat q = sk.bone("UpperArm.L")->localRotation();
        EXPECT_GT(std::fabs(q.x * armBefore.x + q.y * armBefore.y + q.z * armBefore.z + q.w * armBefore.w), 0.9999f)
            << "it starts in the pose the enemy died in (" << withClip << ")";
        frames(1);
        EXPECT_EQ(engine->scene()->find("A"), nullptr);
        if (withClip) {
            auto& a = *r->get<Animation>();
            ASSERT_TRUE(a.hasClip("DeathAnimation"));
            EXPECT_TRUE(a.isPlaying("DeathAnimation"));
            EXPECT_FALSE(rag.isLimp()) << "the clip plays first";
            seconds(a.length("DeathAnimation") + 0.1f);
        }
        EXPECT_TRUE(rag.isLimp()) << withClip;
        EXPECT_EQ(rag.limbCount(), 11) << withClip;
        EXPECT_FALSE(r->get<Animation>()->enabled()) << withClip;
        Object* hips = sk.bone("Hips");
        Object* chest = sk.bone("Chest");
        float span = distance(hips->position(), chest->position());
        seconds(3);
        EXPECT_LT(sk.bone("Head")->position().y, 0.6f) << "the head is down (" << withClip << ")";
        for (const char* b : {"Hips", "Head", "Foot.L", "Hand.R"})
            EXPECT_GT(sk.bone(b)->position().y, -0.12f) << b << " rests on the floor (" << withClip << ")";
        EXPECT_NEAR(distance(hips->position(), chest->position()), span, span * 0.25f) << "the joints held";
    }
}

TEST_F(AiTest, MissingReferencesAreSkippedWithTheirLogLines) {
    openText(R"({"scene": "Test", "objects": [{"name": "Lone", "components": [{"type": "AdvancedAiEnemy"}]}]})");
    frames(30);
    EXPECT_EQ(logLines("You forgot to assign a target transform to your AI: Lone"), 1);
    EXPECT_EQ(logLines("You did not assign the view's obstruction layer for AI: Lone"), 1);
    openText(arena(R"({"name": "E", "components": [{"type": "AdvancedAiEnemy", "patrolMode": 2}]})"));
    place("Player", {0, 0, 3});
    frames(30);
    EXPECT_EQ(logLines("You did not assign a unique layer for the target: Player, in AI: E"), 1);
    EXPECT_FALSE(enemy("E").cancheck);  // the view sphere never finds the player
    EXPECT_EQ(logLines("patrols waypoints but the object \"WP_Group1\" is missing"), 1);
}

}  // namespace nr::test
