// Render-state components as scene data sets them and scripts read them: no GPU needed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {
namespace {

// Opens small scenes in a fresh Engine and checks the state that lights, cameras, mesh renderers
// and particle systems end up in, after loading and after changes made in code. A scene test finds
// an object by path, takes its component with get<T>() and reads fields directly or by name
// through readField. The pointers lead into the engine's scene, so they are used only while the
// local Engine lives. Particle tests advance time by calling frame(1/60), so ages and counts
// follow from the number of calls. Screen coordinates in the camera tests refer to the 1280 x 720
// display set here.
EngineConfig fixtureConfig() {
    EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_TEST_DIR) + "/render/scenes", std::string(NR_SOURCE_DIR) + "/data"};
    cfg.displayWidth = 1280;
    cfg.displayHeight = 720;
    return cfg;
}

TEST(RenderComponents, SceneDataFillsTheFields) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    Scene& s = *e.scene();
    Light* lamp = s.find("Lamp")->get<Light>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->lightKind(), Light::Kind::Point);
    EXPECT_FLOAT_EQ(lamp->intensity, 2.2f);
    EXPECT_FLOAT_EQ(lamp->range, 7);
    EXPECT_EQ(s.find("Spot")->get<Light>()->lightKind(), Light::Kind::Spot);

    Value v;
    ASSERT_TRUE(readField(*lamp, "intensity", v));
    EXPECT_FLOAT_EQ(v.f, 2.2f);
    auto* bloom = s.find("PlayerCamera")->get<BloomEffect>();
    ASSERT_NE(bloom, nullptr);
    ASSERT_TRUE(readField(*bloom, "enabled", v));
    EXPECT_FALSE(v.b);
    auto* noise = s.find("PlayerCamera")->get<NoiseAndScratches>();
    EXPECT_FLOAT_EQ(noise->grainIntensityMin, 0.5f);
    EXPECT_FLOAT_EQ(noise->grainIntensityMax, 1.0f);

    auto* ghost = s.find("Room/Ghost")->get<MeshRenderer>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->material().shader, "Custom/Dissolve");
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    EXPECT_EQ(ghost->material().color(), (Color{0.7f, 0.7f, 0.75f, 1}));
    // The value is written to the material after loading and read back through the component, so a
    // field that only kept the loaded number would fail here.
    ghost->material().setFloat("_DissolvePower", 0.42f);
    ASSERT_TRUE(readField(*ghost, "dissolvePower", v));
    EXPECT_FLOAT_EQ(v.f, 0.42f);
    ASSERT_TRUE(readField(*ghost, "materialShader", v));
    EXPECT_EQ(v.s, "Custom/Dissolve");
}

TEST(RenderComponents, MaterialInstancesAreTheirOwn) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    auto* back = e.scene()->find("Room/Back")->get<MeshRenderer>();
    auto* left = e.scene()->find("Room/Left")->get<MeshRenderer>();
    // Only Back is changed. Left must keep its own grey and gain no dissolve texture, which would
    // fail if the two renderers shared one material.
    back->material().setColor({1, 0, 0, 1});
    back->material().setTexture("_DissolveTex", "#noise");
    back->material().setTextureOffset("_DissolveTex", {3, 7});
    EXPECT_EQ(left->material().color(), (Color{0.55f, 0.55f, 0.6f, 1}));
    EXPECT_EQ(left->material().getTexture("_DissolveTex"), "");
    EXPECT_EQ(back->material().getTextureOffset("_DissolveTex"), (Vec2{3, 7}));
}

TEST(RenderComponents, BadValuesAreReportedAndReplaced) {
    // Cleared before the scene opens, so that a message left by an earlier test can't satisfy the
    // contains() checks below.
    log().clearHistory();
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("BadRender"));
    Scene& s = *e.scene();
    auto* cam = s.find("Cam")->get<Camera>();
    // The scene gives a field of view of 0 and clip planes 5 .. 1, as the expected messages show.
    // The planes are replaced as a pair, by 0.3 and 1000, since it is their order that is wrong.
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 1000);
    EXPECT_EQ(s.find("Laser")->get<Light>()->lightKind(), Light::Kind::Point);
    struct Expect { const char* text; };
    for (Expect x : {Expect{"object \"Cam\", Camera: fieldOfView 0"}, Expect{"object \"Cam\", Camera: clip planes 5 .. 1"},
                     Expect{"object \"Laser\", Light: light kind \"Laser\""}, Expect{"object \"Chair\", MeshRenderer: mesh \"../../etc/passwd\""},
                     Expect{"object \"Stool\", MeshRenderer: mesh \"no_such_model\""}})
        EXPECT_TRUE(log().contains(x.text)) << x.text;
}

TEST(RenderComponents, MainAndViewingCameras) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    Scene& s = *e.scene();
    Camera* player = s.find("PlayerCamera")->get<Camera>();
    Camera* ui = s.find("UICamera")->get<Camera>();
    EXPECT_EQ(Camera::main(), player) << "tagged MainCamera";
    EXPECT_EQ(Camera::viewing(), player) << "an interface camera never takes the world view, whatever its depth";
    ui->isMain = true;
    EXPECT_EQ(Camera::main(), ui) << "the main flag wins over the tag";
    // With the player's camera off nothing views the world, because the interface camera doesn't
    // qualify, yet that camera is still main() through its flag.
    player->setEnabled(false);
    EXPECT_EQ(Camera::viewing(), nullptr);
    EXPECT_EQ(Camera::main(), ui);
    // Now neither camera qualifies: the player's has the tag but is disabled, and the interface
    // camera has lost its flag.
    ui->isMain = false;
    EXPECT_EQ(Camera::main(), nullptr) << "a disabled camera is not the main one";
}

// The scene keeps its enabled cameras as they switch; the answer is still the first in scene order,
// whatever order the cameras were switched on in.
TEST(RenderComponents, MainCameraFollowsSwitchesAndSceneOrder) {
    Engine e(fixtureConfig());
    e.openLoadedScene(std::make_unique<Scene>("Cameras"));
    Scene& s = *e.scene();
    Object* a = s.createObject("A");
    Object* holder = s.createObject("Holder");
    Object* b = s.createObject("B", holder);
    // Both objects carry the tag, so it can't decide between the cameras and scene order has to: A
    // comes before Holder and its child B.
    for (Object* o : {a, b}) o->setTag("MainCamera");
    Camera* cb = b->add<Camera>();  // switched on first, but later in scene order
    EXPECT_EQ(Camera::main(), cb);
    Camera* ca = a->add<Camera>();
    EXPECT_EQ(Camera::main(), ca) << "first in scene order, not first switched on";
    // A null pointer skips that action, and each step starts from the state the one before it
    // left. After step two A and Holder are both hidden, so step three brings back B alone and
    // step four lets A win again.
    struct Step { Object* hide; Object* show; Camera* off; Camera* on; Camera* main; const char* what; };
    const Step steps[] = {
        {a, nullptr, nullptr, nullptr, cb, "hiding A's object leaves B"},
        {holder, nullptr, nullptr, nullptr, nullptr, "hiding B's parent leaves none"},
        {nullptr, holder, nullptr, nullptr, cb, "showing the parent brings B back"},
        {nullptr, a, nullptr, nullptr, ca, "showing A again puts it first"},
        {nullptr, nullptr, ca, nullptr, cb, "switching A off"},
        {nullptr, nullptr, nullptr, ca, ca, "switching A on"},
    };
    for (const Step& st : steps) {
        if (st.hide) st.hide->setActive(false);
        if (st.show) st.show->setActive(true);
        if (st.off) st.off->setEnabled(false);
        if (st.on) st.on->setEnabled(true);
        EXPECT_EQ(Camera::main(), st.main) << st.what;
    }
    cb->isMain = true;
    EXPECT_EQ(Camera::main(), cb) << "the main flag wins over scene order";
    // main() is asked again after a frame has run, once the destruction has had its turn. cb must
    // not be dereferenced past this point.
    s.destroy(b);
    e.frame(1.0f / 60);
    EXPECT_EQ(Camera::main(), ca) << "a destroyed camera leaves the list";
}

TEST(RenderComponents, ScreenPointRaysAndTheirInverse) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    Object* o = e.scene()->find("PlayerCamera");
    o->setPosition({1, 2, 3});
    o->setRotation(Quat::euler({0, 90, 0}));  // looking along +X
    Camera* cam = o->get<Camera>();
    // (640, 360) is the middle of the display, so this ray follows the view axis, which the 90
    // degree yaw has turned onto +X.
    Ray centre = cam->screenPointToRay({640, 360});
    EXPECT_NEAR(centre.direction.x, 1, 1e-4f);
    EXPECT_NEAR(centre.direction.y, 0, 1e-4f);
    EXPECT_NEAR(centre.origin.x, 1 + cam->nearClipPlane, 1e-4f) << "rays start on the near plane";
    // The top edge of the screen is half the field of view above the axis.
    Ray top = cam->screenPointToRay({640, 720});
    // This angle is the ray's pitch only because the camera looks level along +X; 30 is half of a
    // 60 degree vertical field of view.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.x) * kRad2Deg, 30, 0.01);
    // GUI points have their origin at the top left.
    Ray guiTop = cam->guiPointToRay({640, 0});
    EXPECT_NEAR(guiTop.direction.y, top.direction.y, 1e-5f);
    // Round trip: a point 7 units along each ray must project back to the pixel it came from, two
    // opposite corners included. A positive z means the point lies in front of the camera.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{100, 600}, Vec2{900, 33}}) {
        Ray r = cam->screenPointToRay(p);
        Vec3 back = cam->worldToScreenPoint(r.at(7));
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        EXPECT_GT(back.z, 0);
    }
}

TEST(RenderComponents, QualityLevelsRiseWithTheLevel) {
    // Starts at 1 because each level is compared with the one below it. Equal neighbours pass: a
    // value may stay the same but not fall.
    for (int l = 1; l <= 5; ++l) {
        EXPECT_GE(qualityLevel(l).pixelLights, qualityLevel(l - 1).pixelLights);
        EXPECT_GE(qualityLevel(l).particleShare, qualityLevel(l - 1).particleShare);
    }
    // Comparing addresses shows that an out-of-range level gets the very entry of the nearest end:
    // -3 that of 0, and 99 that of 5.
    EXPECT_EQ(&qualityLevel(-3), &qualityLevel(0));
    EXPECT_EQ(&qualityLevel(99), &qualityLevel(5));
}

// [SECTION] Particles -------------------------------------------------------------------------

std::vector<ParticleSystem::Particle> runSparks(float seconds) {
    // Each call builds its own engine and returns the particles by value, as the engine is gone
    // once the function returns. The check below is EXPECT_TRUE because gtest's ASSERT macros
    // can't be used in a function that returns a value.
    Engine e(fixtureConfig());
    EXPECT_TRUE(e.openScene("RenderRoom"));
    for (int i = 0; i < int(seconds * 60); ++i) e.frame(1.0f / 60);
    return e.scene()->find("Sparks")->get<ParticleSystem>()->particles();
}

TEST(Particles, SameSceneSameParticles) {
    auto a = runSparks(1.5f), b = runSparks(1.5f);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared without tolerance, and index by index, so the random draws and the storage
        // order must both repeat exactly.
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].life, b[i].life) << i;
    }
}

TEST(Particles, RateLifetimeAndEmissionOff) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    auto* sparks = e.scene()->find("Sparks")->get<ParticleSystem>();
    // 120 frames are 2 s, longer than the longest life of 1.2 s, so births and deaths balance by
    // now: 40 a second times a mean life of 1 s gives 40.
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
    // 40 a second living 0.8 .. 1.2 s: about 40 alive at any time after the first second.
    EXPECT_NEAR(sparks->particleCount(), 40, 10);
    Value v;
    ASSERT_TRUE(readField(*sparks, "particleCount", v));
    EXPECT_EQ(v.i, sparks->particleCount());
    for (const auto& p : sparks->particles()) EXPECT_GT(p.position.y, 0.3f - 1.0f) << "emitted upwards (rotated -90 about X)";
    sparks->emission = false;
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_TRUE(sparks->isAlive(false)) << "live particles keep it alive";
    // 80 frames are 1.33 s, just past the longest life, so even a particle born right before the
    // switch is gone.
    for (int i = 0; i < 80; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(sparks->particleCount(), 0) << "every particle lived out its 1.2 s at most";
    EXPECT_FALSE(sparks->isAlive(false));
    EXPECT_TRUE(sparks->isAlive(true)) << "the smoke below still lives";
}

TEST(Particles, LoopOffInChildrenLetsTheEffectDie) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    Object* fx = e.scene()->find("Sparks");
    for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);
    ParticleSystem::setLoopInChildren(*fx, false);
    EXPECT_FALSE(fx->get<ParticleSystem>()->loop);
    EXPECT_FALSE(fx->child("Smoke")->get<ParticleSystem>()->loop);
    int frames = 0;
    // The limit of 1800 frames, or 30 s, makes an effect that won't die fail the checks below
    // instead of hanging the run.
    while (ParticleSystem::aliveInChildren(*fx) && frames < 60 * 30) {
        e.frame(1.0f / 60);
        ++frames;
    }
    // The 5 s cycle ends about 4.5 s on, then the smoke's 3.6 s at most play out.
    EXPECT_GT(frames, 60 * 4);
    // 4.5 s plus 3.6 s is 8.1 s, or 486 frames, under the 540 allowed here. The lower bound of 240
    // catches an effect cut short as soon as looping is turned off.
    EXPECT_LT(frames, 60 * 9);
    EXPECT_EQ(ParticleSystem::particleCountInChildren(*fx), 0);
}

TEST(Particles, CapAndHiddenObjectsStandStill) {
    Engine e(fixtureConfig());
    ASSERT_TRUE(e.openScene("RenderRoom"));
    auto* sparks = e.scene()->find("Sparks")->get<ParticleSystem>();
    sparks->maxParticles = 7;
    sparks->rate = 1000;
    // 1000 a second is about 16 births a frame, so the cap is what holds the count at 7.
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(sparks->particleCount(), 7);
    e.scene()->find("Sparks")->setActive(false);
    // auto makes a copy, so the ages kept here can't change along with the system during the next
    // ten frames.
    auto before = sparks->particles();
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(sparks->particles().size(), before.size());
    EXPECT_EQ(sparks->particles()[0].age, before[0].age) << "an inactive system is not simulated";
}

}  // namespace
}  // namespace nr
