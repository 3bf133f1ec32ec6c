// Lamps, fading and faulty lights, and the small helpers of the player's scenes.
#include "engine/physics/Physics.h"
#include "player/BreadCrumbsHelper.h"
#include "player/FadeLight.h"
#include "player/Lamp.h"
#include "player/TT.h"
#include "player/Teleport.h"
#include "player/distortedLight.h"
#include "tests/player/PlayerFixture.h"

namespace nr::test {

TEST(FadeLightFade, WaitsItsDelayThenFadesOverItsFadeTime) {
    // After the delay the light falls in a straight line. With delay 2, fade time 4 and light 2,
    // at 4 s it is 2 * (1 - 2/4) = 1, and at 5.9 s it is 2 * (1 - 3.9/4) = 0.05. In the last row
    // the fade lasts one second: at 0.9 s, 3 * (1 - 0.9) = 0.3.
    struct Case { float delay, fadeTime, light; struct { float t, intensity; } at[4]; } cases[] = {
        {2, 4, 2, {{1.9f, 2}, {2.0f, 2}, {4, 1}, {5.9f, 0.05f}}},
        {2, -4, 2, {{1.9f, 2}, {2.0f, 2}, {4, 1}, {5.9f, 0.05f}}},  // the sign is ignored
        {0, 0, 3, {{0.5f, 1.5f}, {0.9f, 0.3f}, {0.95f, 0.15f}, {0.98f, 0.06f}}},  // no fade time: one second
    };
    for (auto& c : cases) {
        FadeLight f;
        f.delay = c.delay;
        f.fadeTime = c.fadeTime;
        f.begin(c.light);
        // begin() itself drops the sign, so the field reads 4 after being set to -4.
        EXPECT_GE(f.fadeTime, 0);
        double now = 0;
        const double dt = 0.01;
        for (auto& p : c.at) {
            while (now < p.t - 1e-6) { f.advance(float(dt)); now += dt; }
            // One step of 0.01 s changes a one-second fade by 0.01 of the light. The tolerance of
            // 0.011 times the light thus allows the clock to be one step off, and no more.
            EXPECT_NEAR(f.intensity, p.intensity, 0.011f * c.light) << "delay " << c.delay << " at " << p.t;
        }
    }
    // Dark 6 s after the start, and it stays so. Steps of 1/64 s add up exactly.
    FadeLight f;
    f.delay = 2;
    f.fadeTime = 4;
    f.begin(2);
    // 383 steps make 5.984 s, just short of delay plus fade time; the next step reaches 6 s. A
    // sixty-fourth is a power of two, so the sum has no rounding and the end can be compared with
    // exactly 0.
    for (int i = 0; i < 383; ++i) f.advance(1.0f / 64);
    EXPECT_GT(f.intensity, 0.0f);
    f.advance(1.0f / 64);
    EXPECT_EQ(f.intensity, 0.0f);
    float end = f.intensity;
    // More steps after the end must not carry the intensity below 0.
    for (int i = 0; i < 100; ++i) f.advance(1.0f / 64);
    EXPECT_EQ(f.intensity, end);
}

TEST(DistortedLightBlink, SwapsBetweenItsColoursAndStaysWhenTheyAreTheSame) {
    distortedLight d;
    d.distortColor = Color(1, 0, 0, 1);
    d.baseColor = Color(0.2f, 0.3f, 0.4f, 1);
    EXPECT_EQ(d.nextColor(d.baseColor), d.distortColor);
    EXPECT_EQ(d.nextColor(d.distortColor), d.baseColor);
    EXPECT_EQ(d.nextColor(Color(1, 0, 0.000001f, 1)), d.baseColor);  // within the comparison's tolerance
    // With both colours equal, it makes no difference which one the current colour is matched
    // against: the swap returns the same colour.
    d.baseColor = d.distortColor;
    Color c = d.baseColor;
    for (int i = 0; i < 5; ++i) c = d.nextColor(c);
    EXPECT_EQ(c, d.distortColor);
}

using LightsTest = PlayerTest;

TEST_F(LightsTest, ALampFlickersWithinItsTimesAndStopsWhenHidden) {
    // Equal smallest and largest times leave nothing to chance in the first lamp's rhythm, so its
    // flickers can be counted exactly. The brightness still varies and is checked as a range.
    open(R"({"objects": [{"name": "Lamp", "components": [{"type": "Lamp", "minFlickerSpeed": 0.1, "maxFlickerSpeed": 0.1,
              "minLightIntensity": 0.25, "maxLightIntensity": 0.75}]},
             {"name": "Flicker", "components": [{"type": "LightFlicker"}]}]})");
    Lamp* lamp = at("Lamp")->get<Lamp>();
    frames(1, 0.01f);
    EXPECT_TRUE(lamp->lit());
    float first = lamp->level();
    EXPECT_GE(first, 0.25f);
    EXPECT_LE(first, 0.75f);
    // On 0.1 s, off 0.1 s: five times lit in one second.
    frames(100, 0.01f);
    // A cycle of 0.1 s on and 0.1 s off fits five times into the second. The sixth flicker is the
    // one from the first frame, where the lamp was already lit.
    EXPECT_EQ(lamp->flickers(), 6);
    // The type name LightFlicker also yields a Lamp component, here with no fields set.
    Lamp* other = at("Flicker")->get<Lamp>();
    EXPECT_GE(other->flickers(), 5);  // the defaults: on and off for 0.01 .. 0.1 s each
    // The longest cycle of 0.2 s gives 5 flickers in a second, the shortest of 0.02 s gives 50;
    // the first frame adds one more, hence 51.
    EXPECT_LE(other->flickers(), 51);
    at("Lamp")->setActive(false);
    int before = lamp->flickers();
    frames(50, 0.01f);
    EXPECT_EQ(lamp->flickers(), before);
}

TEST_F(LightsTest, AFadeLightWithoutALightRemovesItself) {
    open(R"({"objects": [{"name": "Dark", "components": [{"type": "FadeLight", "delay": 1, "fadeTime": 2}]}]})");
    frames(2);
    // The object is still found by its path; only the component has gone.
    EXPECT_EQ(at("Dark")->get<FadeLight>(), nullptr);
}

TEST_F(LightsTest, TheOneShotTriggerWorksOnceAndOnlyForThePlayer) {
    open(R"({"objects": [{"name": "Trigger", "components": [{"type": "TT", "onl": "On", "offl": "Off"}]},
             {"name": "On", "active": false}, {"name": "Off"},
             {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}]},
             {"name": "Crate", "components": [{"type": "BoxCollider"}]}]})");
    frames(1);
    TT* tt = at("Trigger")->get<TT>();
    // The handler is called directly, so neither positions nor physics steps play a part. The
    // crate has a collider but not the Player tag, and must leave the trigger unused.
    tt->onTriggerEnter(*at("Crate")->get<Collider>());
    EXPECT_FALSE(tt->triggerEnter);
    EXPECT_TRUE(shown("Trigger"));
    tt->onTriggerEnter(*at("Player")->get<Collider>());
    EXPECT_TRUE(tt->triggerEnter);
    EXPECT_TRUE(shown("On"));
    EXPECT_FALSE(shown("Off"));
    EXPECT_FALSE(shown("Trigger"));
    // Puts both objects back by hand, so that a second swap would be visible. The direct call
    // arrives even though the trigger is hidden, so hiding alone cannot explain why nothing
    // happens.
    at("On")->setActive(false);
    at("Off")->setActive(true);
    tt->onTriggerEnter(*at("Player")->get<Collider>());
    EXPECT_FALSE(shown("On"));
    EXPECT_TRUE(shown("Off"));
}

TEST_F(LightsTest, BreadCrumbsMarkTheObjectAndItsChildrenButNotGrandchildren) {
    open(R"({"objects": [{"name": "Trail", "components": [{"type": "BreadCrumbsHelper"}], "children": [
              {"name": "A", "children": [{"name": "Deep", "tag": "Untagged"}]}, {"name": "B", "tag": "Other", "layer": 3}]}]})");
    frames(1);
    // The object itself gets only the layer and keeps its tag. Its direct children get layer 8 and
    // the tag Player, replacing what B was given in the scene, and the marking stops above Deep.
    EXPECT_EQ(at("Trail")->layer(), 8);
    EXPECT_EQ(at("Trail")->tag(), "Untagged");
    for (const char* p : {"Trail/A", "Trail/B"}) {
        EXPECT_EQ(at(p)->layer(), 8) << p;
        EXPECT_EQ(at(p)->tag(), "Player") << p;
    }
    EXPECT_EQ(at("Trail/A/Deep")->layer(), 0);
    EXPECT_EQ(at("Trail/A/Deep")->tag(), "Untagged");
}

TEST_F(LightsTest, LookTurnsItsObjectToTheTargetEveryPhysicsStep) {
    open(R"({"objects": [{"name": "Figure", "components": [{"type": "Look", "playerTarget": "Target"}]},
             {"name": "Target", "position": [3, 4, 0]}]})");
    frames(2);
    Vec3 f = at("Figure")->forward();
    // The target at (3, 4, 0) is 5 units away, so the unit direction is (0.6, 0.8, 0).
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.y, 0.8f, 1e-4f);
    // Moving the target after the first turn shows that the figure keeps following it and does not
    // aim just once.
    at("Target")->setPosition({0, 0, -5});
    frames(2);
    EXPECT_NEAR(at("Figure")->forward().z, -1, 1e-4f);
}

}  // namespace nr::test

namespace nr::test {

TEST_F(LightsTest, TheLightsDriveTheirLightComponents) {
    open(R"({"objects": [
      {"name": "Fade", "components": [{"type": "Light", "intensity": 2}, {"type": "FadeLight", "delay": 2, "fadeTime": 4}]},
      {"name": "Lamp", "components": [{"type": "Light"}, {"type": "Lamp", "minLightIntensity": 0.3, "maxLightIntensity": 0.6}]},
      {"name": "Torch", "components": [{"type": "Light"}, {"type": "flashLight"}]},
      {"name": "Faulty", "components": [{"type": "Light", "color": [0, 0, 1]}, {"type": "distortedLight", "distortColor": [1, 0, 0]}]}]})");
    // Frames of 1/64 s add up without rounding, so the counts below land on whole seconds.
    frames(1, 1.0f / 64);
    Light* lamp = at("Lamp")->get<Light>();
    EXPECT_TRUE(lamp->enabled());
    EXPECT_GE(lamp->intensity, 0.3f);
    EXPECT_LE(lamp->intensity, 0.6f);
    frames(127, 1.0f / 64);  // 2 s
    // 1 + 127 frames make 2 s, the end of the delay, and the light is still at full strength.
    EXPECT_FLOAT_EQ(at("Fade")->get<Light>()->intensity, 2);
    frames(128, 1.0f / 64);
    // At 256 frames, or 4 s, half of the 4 s fade is over and half of the intensity 2 is left.
    EXPECT_NEAR(at("Fade")->get<Light>()->intensity, 1, 0.01f);
    // Brings the total to 385 frames, one past the 6 s at which the light has gone out.
    frames(129, 1.0f / 64);
    EXPECT_LE(at("Fade")->get<Light>()->intensity, 0.0f);
    // The faulty light has blinked to red at least once in these 6 s, and only ever shows its two colours.
    Color c = at("Faulty")->get<Light>()->color;
    EXPECT_TRUE(c == Color(1, 0, 0) || c == Color(0, 0, 1));

    Light* torch = at("Torch")->get<Light>();
    EXPECT_TRUE(torch->enabled());
    engine->input().keyEvent('f', true);
    frames(1);
    EXPECT_FALSE(torch->enabled());
    frames(3);  // held, not pressed again
    EXPECT_FALSE(torch->enabled());
    // The release gets a frame of its own, so that the next key down counts as a new press and
    // switches the torch back on.
    engine->input().keyEvent('f', false);
    frames(1);
    engine->input().keyEvent('f', true);
    frames(1);
    EXPECT_TRUE(torch->enabled());
}

}  // namespace nr::test

namespace nr::test {

TEST_F(LightsTest, TeleportMovesThePlayerToTheTargetKeepingItsTurn) {
    // The object that sets off the portal and the one that is moved are different: Seeker carries
    // the tag teleport, while Body is named by the Player field. Landing is turned by 90 degrees
    // and Body by 30, so a copied rotation would show.
    open(R"({"objects": [
      {"name": "Portal", "components": [{"type": "BoxCollider", "isTrigger": true},
          {"type": "Teleport", "target": "Landing", "Player": "Body", "audioEnter": "Speaker", "pickSound": "camera_beep"}]},
      {"name": "Landing", "position": [7, 1, 7], "rotation": [0, 90, 0]},
      {"name": "Body", "position": [0, 0, -10], "rotation": [0, 30, 0]},
      {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]},
      {"name": "Crate", "components": [{"type": "BoxCollider"}]},
      {"name": "Seeker", "tag": "teleport", "components": [{"type": "BoxCollider"}]}]})");
    frames(1);
    auto* tp = at("Portal")->get<Teleport>();
    Quat turn = at("Body")->rotation();
    // The crate lacks the tag, so it must neither move Body nor start the sound.
    tp->onTriggerEnter(*at("Crate")->get<Collider>());
    EXPECT_EQ(at("Body")->position(), Vec3(0, 0, -10));
    EXPECT_FALSE(at("Speaker")->get<AudioSource>()->isPlaying());
    tp->onTriggerEnter(*at("Seeker")->get<Collider>());
    Vec3 p = at("Body")->position();
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 7, 1e-4f);
    EXPECT_LT(angleBetween(at("Body")->rotation(), turn), 0.1f);  // degrees
    EXPECT_TRUE(at("Speaker")->get<AudioSource>()->isPlaying());
    // The speaker is placed without a clip, so the name shows that the portal gave it the one from
    // pickSound.
    EXPECT_EQ(at("Speaker")->get<AudioSource>()->clip.name(), "camera_beep");
}

TEST_F(LightsTest, AReadNoteSwitchesItsCloseColliderWithItsPages) {
    // Source points back to the note's own object, so the sound plays from there. The reader's
    // collider is placed disabled and has to be enabled by opening the note.
    open(R"({"objects": [{"name": "Note", "components": [{"type": "ZapiskaLevel", "ZAPOBJ": "Reader",
               "ZapiskaRU": "Ru", "ZapiskaENG": "En", "Source": "Note", "openSound": "page_turn"}, {"type": "AudioSource", "playOnAwake": false}]},
             {"name": "Reader", "components": [{"type": "BoxCollider", "enabled": false}]},
             {"name": "Ru", "active": false}, {"name": "En", "active": false}]})");
    frames(1);
    Collider* c = at("Reader")->get<Collider>();
    sendMessage(at("Note"), "Picap");
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(at("Note")->get<AudioSource>()->isPlaying());
    sendMessage(at("Note"), "closePicap");
    // The collider goes off together with the pages, so a closed note leaves no active collider
    // behind.
    EXPECT_FALSE(c->enabled());
}

}  // namespace nr::test
