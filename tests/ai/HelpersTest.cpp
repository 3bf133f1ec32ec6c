// Projectiles, the player's health, a shooter's model and origin, and the demo helpers, against
// their edge cases.
#include <string>

#include "ai/AiBody.h"
#include "ai/AiSteps.h"
#include "ai/ExampleShoot.h"
#include "ai/FPS.h"
#include "ai/Projectile.h"
#include "ai/StepsHandlerExample.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/kit/DamageHandler.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Widgets.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"
#include "tests/ai/AiFixture.h"

namespace nr::test {

namespace {
template <class T> AssetRef<T> asset(const char* name) {
    std::string err;
    return AssetRef<T>(Assets::get().load<T>(name, err));
}
// A wall at z 5 across the floor, the player at the origin and what the test adds.
std::string range(const std::string& objects) {
    std::string s = R"({"scene": "Test", "objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [30, 0.2, 30]}, {"type": "NavMeshSource"}]},
      {"name": "Wall", "layer": "Walls", "position": [0, 1.5, 5], "components": [{"type": "BoxCollider", "size": [10, 3, 0.4]}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, -5],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "CharacterMotor"}, {"type": "PlayerHealth"}]})";
    if (!objects.empty()) s += "," + objects;
    return s + "]}";
}
// A shot fired now from p along +z with the given projectile fields.
Object* fire(Scene& s, Vec3 p, const std::string& name, float speed = 20) {
    Object* o = s.createObject(name);
    o->setPosition(p);
    o->setLocalScale({0.1f, 0.1f, 0.1f});
    o->add<SphereCollider>();
    auto* rb = o->add<Rigidbody>();
    rb->useGravity = false;
    o->add<Projectile>();
    rb->setVelocity({0, 0, speed});
    return o;
}
}  // namespace

TEST_F(AiTest, AProjectileOnAWallWithNothingToLeaveGoesTheNextFrame) {
    Scene& s = openText(range(""));
    Object* p = fire(s, {0, 1, 3}, "Shot");
    ObjectRef ref(p);
    for (int i = 0; i < 30 && ref; ++i) frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.findByName("Plane(Clone)"), nullptr);
    EXPECT_NE(s.findByName("Decals"), nullptr);  // made by the projectile's first frame
}

TEST_F(AiTest, AProjectileWithASoundPlaysItQuietlyAndWaitsInvisible) {
    Scene& s = openText(range(""));
    Object* p = fire(s, {0, 1, 3}, "Shot");
    p->add<MeshRenderer>();
    auto& pr = *p->get<Projectile>();
    pr.projectileImpactSfx = asset<AudioClip>("door_slam");
    ASSERT_TRUE(pr.projectileImpactSfx);
    frames(1);  // its start adds the source
    ObjectRef ref(p);
    for (int i = 0; i < 30 && !pr.playSwitch; ++i) frames(1);
    ASSERT_TRUE(pr.playSwitch);
    frames(2);
    ASSERT_TRUE(ref);
    EXPECT_FLOAT_EQ(p->get<AudioSource>()->volume, 0.01f);
    EXPECT_FALSE(p->get<Collider>()->enabled());
    EXPECT_FALSE(p->get<MeshRenderer>()->enabled());
    seconds(3);  // the sound ends, or the lifetime (2.5 s) does
    EXPECT_FALSE(ref);
}

TEST_F(AiTest, ProjectilesDeliverSubtractHealthToTheirTargetAndGotHitToAnAi) {
    Scene& s = openText(range(R"({"prefab": "ai_enemy", "name": "Guard", "position": [4, 0, 0]})"));
    frames(2);
    Object* p = fire(s, {0, 1, -8}, "AtPlayer");
    auto& pr = *p->get<Projectile>();
    pr.playerTarget = &obj("Player");
    pr.damageMethodName = "SubtractHealth";
    pr.damage = 10;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(health(), 90);
    Object* q = fire(s, {4, 1, -3}, "AtGuard");
    q->get<Projectile>()->damage = 10;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(enemy().generalParameters.botHealth, 90);
}

// A shot keeps its muzzle's heading unless the opponent is much higher or lower (its height x 1.3
// above the muzzle, or under half of it); an opponent with a body is measured at its middle.
TEST_F(AiTest, AShotTurnsToItsOpponentOnlyWhenMuchHigherOrLower) {
    struct Case { float muzzle, opponent; bool body, turns; };
    const Case cases[] = {
        {1, 1.2f, false, false}, {1, 1.4f, false, true}, {1.4f, 0.6f, false, true},
        {1.4f, 0, true, false},  // a player standing on its feet, its middle at 0.9: straight ahead
    };
    for (const Case& c : cases) {
        Scene& s = openText(range(""));
        Object* shooter = s.createObject("Shooter");
        Object* muzzle = s.createObject("Muzzle");
        muzzle->setPosition({0, c.muzzle, 0});
        Object* o = &obj("Player");
        if (!c.body) {
            o = s.createObject("Mark");
        }
        o->setPosition({0, c.opponent, 6});
        frames(1);
        ai::Shot shot;
        shot.prefab = asset<Prefab>("ai_projectile");
        ASSERT_TRUE(shot.prefab);
        shot.origin = muzzle;
        shot.opponent = o;
        Object* p = ai::fireProjectile(*shooter, shot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::fabs(p->forward().y) > 1e-3f, c.turns) << c.muzzle << " at " << c.opponent;
    }
}

// Shots, impact effects and decals are kept and reused: a second use starts exactly as a new
// copy would, and whoever held the first use sees it gone.
TEST_F(AiTest, AKeptShotEffectAndDecalStartAfreshWhenUsedAgain) {
    Scene& s = openText(range(""));
    Object* shooter = s.createObject("Shooter");
    Object* muzzle = s.createObject("Muzzle");
    muzzle->setPosition({0, 1, 3});
    frames(1);
    ai::Shot first;
    first.prefab = asset<Prefab>("ai_projectile");
    first.origin = muzzle;
    first.damage = 5;
    first.damageMethodName = "Hurt";
    first.impactSfx = asset<AudioClip>("door_slam");
    first.impactFx = asset<Prefab>("ai_muzzle_flash");  // a looping effect: the shot fades it
    first.decal = asset<Texture>("black");
    first.decalLifetime = 0.5f;
    ASSERT_TRUE(first.prefab && first.impactSfx && first.impactFx && first.decal);
    Object* p = ai::fireProjectile(*shooter, first);
    ASSERT_NE(p, nullptr);
    ObjectRef firstUse(p);
    auto& pr = *p->get<Projectile>();
    for (int i = 0; i < 30 && !pr.impactFxSwitch; ++i) frames(1);
    ASSERT_TRUE(pr.impactFxSwitch && pr.playSwitch && pr.decalSwitch);
    ObjectRef fx = pr.impact;
    ASSERT_TRUE(fx);
    Object* fxObject = fx.get();
    Object* decal = s.findByName("decal");
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->parent(), s.findByName("Decals"));
    seconds(3);
    EXPECT_FALSE(firstUse) << "the shot is gone for whoever held it";
    EXPECT_FALSE(fx) << "the faded effect is gone";
    EXPECT_FALSE(decal->activeSelf()) << "the decal's time is up";

    ai::Shot second;
    second.prefab = first.prefab;
    second.origin = muzzle;
    second.damage = 7;
    second.lifetime = 0.5f;
    muzzle->setRotation(Quat::axisAngle(Vec3::up(), 180));  // away from the wall, into the open
    Object* q = ai::fireProjectile(*shooter, second);
    ASSERT_EQ(q, p) << "the kept shot is used again";
    auto& qr = *q->get<Projectile>();
    EXPECT_TRUE(q->activeSelf());
    EXPECT_TRUE(q->get<Collider>()->enabled());
    EXPECT_TRUE(q->get<MeshRenderer>()->enabled());
    EXPECT_FALSE(q->get<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(qr.damage, 7);
    EXPECT_TRUE(qr.damageMethodName.empty());
    EXPECT_FALSE(qr.playSwitch || qr.decalSwitch || qr.impactFxSwitch || qr.destroySwitch);
    EXPECT_FALSE(qr.impact || qr.projectileImpactSfx || qr.projectileImpactFx || qr.projectileDecal);
    EXPECT_NEAR(distance(q->position(), muzzle->position()), 0, 1e-4f);
    frames(1);
    EXPECT_NEAR(q->get<Rigidbody>()->velocity().z, -20, 0.01f) << "the new heading, nothing of the old flight";
    ObjectRef secondUse(q);
    seconds(0.3f);
    EXPECT_TRUE(secondUse) << "its own lifetime, counted from this shot";
    seconds(0.4f);
    EXPECT_FALSE(secondUse);

    // The effect, shown again, loops and bursts as its template says; the decal lives its new time.
    Object* again = instantiateKept(s, first.impactFx, {0, 1, 0}, Quat::identity());
    ASSERT_EQ(again, fxObject);
    auto* ps = again->get<ParticleSystem>();
    EXPECT_TRUE(ps->loop);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), ps->burst);
    Object* d = ai::takeDecal(s);
    ASSERT_EQ(d, decal);
    EXPECT_EQ(d->name(), "Plane(Clone)");
    EXPECT_EQ(d->parent(), nullptr);
    d->get<DecalsAutoDestruct>()->rearm();
    seconds(0.3f);
    EXPECT_TRUE(d->activeSelf());
    seconds(0.4f);
    EXPECT_FALSE(d->activeSelf());
}

// A kept copy belongs to its template for as long as it is kept: a template that left the asset
// cache is not mistaken for another loaded after it (at the same address).
TEST_F(AiTest, AKeptCopyIsNeverHandedOutForAnotherTemplate) {
    Scene& s = openText(range(""));
    Object* first = nullptr;
    {
        auto shot = asset<Prefab>("ai_projectile");
        ASSERT_TRUE(shot);
        first = instantiateKept(s, shot, {0, 1, 0}, Quat::identity());
        ASSERT_NE(first, nullptr);
        putAway(*first);
    }
    Assets::get().clearCache();
    auto flash = asset<Prefab>("ai_muzzle_flash");
    ASSERT_TRUE(flash);
    Object* second = instantiateKept(s, flash, {0, 1, 0}, Quat::identity());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(second->get<ParticleSystem>(), nullptr) << "a copy of the flash, not the kept shot";
}

// A ranged enemy facing a player who stands on a motor-moved capsule hits it.
TEST_F(AiTest, ARangedEnemyHurtsThePlayerItSees) {
    openText(range(R"({"prefab": "ai_enemy_ranged", "name": "Guard", "position": [0, 0, -11]})"));
    frames(2);
    for (int i = 0; i < 240 && health() == 100; ++i) frames(1);
    EXPECT_FLOAT_EQ(health(), 90) << "the first shot struck";
    EXPECT_GE(enemy().reloadCount, 1);
}

TEST_F(AiTest, PlayerHealthGoesBelowZeroUntilItsFrameThenDiesThroughTheDeathExit) {
    openText(range(R"({"name": "DeathExit", "tag": "DeathExit", "active": false, "components": [{"type": "ExitLevel3"}]})"));
    obj("Player").add<DamageHandler>();
    auto& h = comp<PlayerHealth>("Player");
    h.health = 5;
    sendMessage(&obj("Player"), "SubtractHealth", Value::of(10.0f));
    EXPECT_FLOAT_EQ(h.health, -5);
    frames(1);
    EXPECT_FLOAT_EQ(h.health, 0);
    EXPECT_EQ(obj("Player").layer(), 9);
    EXPECT_FALSE(comp<CharacterMotor>("Player").canControl);
    EXPECT_TRUE(obj("DeathExit").activeSelf());
}

TEST_F(AiTest, LeftShiftWalksThreeSlowerAndSilently) {
    openText(range(""));
    Object& p = obj("Player");
    auto& m = comp<CharacterMotor>("Player");
    m.maxForwardSpeed = m.maxSidewaysSpeed = m.maxBackwardsSpeed = 6;
    auto* src = p.add<AudioSource>();
    src->playOnAwake = false;
    src->clip = asset<AudioClip>("footstep_1");
    p.add<StepsHandlerExample>();
    frames(1);
    engine->input().keyEvent(304, true);
    frames(1);
    EXPECT_EQ(m.maxForwardSpeed, 3);
    EXPECT_EQ(m.maxSidewaysSpeed, 3);
    EXPECT_EQ(m.maxBackwardsSpeed, 3);
    p.setPosition({0, 0, -4});
    frames(1);
    EXPECT_FALSE(src->isPlaying());
    engine->input().keyEvent(304, false);
    frames(1);
    EXPECT_EQ(m.maxForwardSpeed, 6);
    p.setPosition({0, 0, -3});
    frames(1);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AiTest, ThePlayersGunHitsAnEnemyWithGotHit) {
    openText(range(R"({"prefab": "ai_enemy", "name": "Guard", "position": [0, 0, 0]},
        {"name": "Gun", "position": [0, 1.2, -4], "components": [{"type": "ExampleShoot", "bulletPrefab": "ai_projectile", "damageAmount": 20}]})"));
    frames(2);
    sendMessage(&obj("Gun"), "Shoot");
    seconds(0.5f);
    EXPECT_FLOAT_EQ(enemy().generalParameters.botHealth, 80);
    EXPECT_EQ(comp<ExampleShoot>("Gun").playerHealth, 100);
}

// The screen fader's tint is its own: the overlay drawn after it in the same pass stays readable
// once the scene has faded in, at its own depth, while the fader's texture is drawn clear.
TEST_F(AiTest, TheOverlayStaysReadableUnderAFadedInScreen) {
    openText(R"({"scene": "Test", "objects": [
      {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "PlayerHealth"}]},
      {"name": "Overlay", "components": [{"type": "ExampleGUI"}]}]})");
    seconds(6);
    int labels = 0, faders = 0;
    for (const GuiCommand& c : engine->gui().commands()) {
        if (c.kind == GuiCommand::Kind::Label) {
            ++labels;
            EXPECT_EQ(c.color.a, 1) << c.text;
            EXPECT_EQ(c.depth, 0) << c.text;
        } else if (c.kind == GuiCommand::Kind::Texture) {
            ++faders;
            EXPECT_EQ(c.color.a, 0);
        }
    }
    EXPECT_GE(labels, 2);  // "Your Health: 100", "Press left mouse button to shoot!"
    EXPECT_EQ(faders, 1);
}

TEST_F(AiTest, TheFrameRateReadoutUsesTwoDecimalsAndItsColours) {
    openText(R"({"scene": "Test", "objects": [{"name": "Fps", "components": [{"type": "UILabel"}, {"type": "FPS"}]}]})");
    seconds(0.6f);
    auto& l = comp<UILabel>("Fps");
    EXPECT_EQ(l.text, "60.00 FPS");
    EXPECT_EQ(l.color, (Color{0, 1, 0, 1}));
}

// A shooting AI's model and shot origin are its first two children, whichever comes first.
TEST_F(AiTest, AShooterFindsItsModelAndOriginInEitherOrder) {
    openText(range(""));
    Scene& sc = *engine->scene();
    for (bool originFirst : {false, true}) {
        SCOPED_TRACE(originFirst ? "origin first" : "model first");
        Object* ai = sc.createObject("Shooter");
        Object* model = sc.createObject("Model");
        Object* origin = sc.createObject("_ProjectileOrigin");
        (originFirst ? origin : model)->setParent(ai, false);
        (originFirst ? model : origin)->setParent(ai, false);
        ObjectRef m, o;
        ai::modelAndOrigin(*ai, m, o);
        EXPECT_EQ(m.get(), model);
        EXPECT_EQ(o.get(), origin);
    }
}

}  // namespace nr::test
