// A figure whose clips are culled by its renderers: posed while the camera can see it, not while it
// is out of view or lost in the fog, and posed again the first frame it can be seen, exactly as a
// figure that never stopped.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace nr {
namespace {

// Both spiders are opened in the same frame with the same looping clip, so the twin's pose at any
// moment is the one the culled figure would have had without culling.
class Culling : public test::EngineTest {
protected:
    // Two spiders walking side by side 4 m ahead of the camera: "Culled" is culled by its
    // renderers, "Twin" always animates.
    void open(const char* camera = R"({"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 60}]},)",
              float fog = 0.07f) {
        // Writes one figure as scene JSON. Only its name, x and culling type differ, so a
        // difference in pose can come from nothing else.
        auto spider = [](const char* name, float x, const char* culling) {
            return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
                   R"(, 0, 4], "components": [{"type": "SkinnedMeshRenderer", "mesh": "spider"},
                   {"type": "Animation", "clip": "spider#Walk", "wrapMode": "loop", "cullingType": ")" + culling + R"("}]})";
        };
        // The camera text carries its own trailing comma, so passing an empty string leaves a
        // valid object list with no camera in it.
        openText(std::string(R"({"scene": "Test", "objects": [)") + camera +
                 R"({"name": "Fog", "components": [{"type": "RenderEnvironment", "fogDensity": )" + std::to_string(fog) + "}]}, " +
                 spider("Culled", -0.3f, "basedOnRenderers") + ", " + spider("Twin", 0.3f, "alwaysAnimate") + "]}");
        frames(1);
    }
    Quat leg(const char* figure) { return comp<SkinnedMeshRenderer>(figure).bone("Leg1.L")->localRotation(); }
    bool culled() { return comp<Animation>("Culled").culled(); }
    // Compares a bone's local rotation, which the figure's place in the world does not change, so
    // the step that moves it 46 m away does not disturb the check.
    bool samePose() {
        Quat a = leg("Culled"), b = leg("Twin");
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) + std::fabs(a.w - b.w) < 1e-6f;
    }
};

TEST_F(Culling, AFigureOutOfViewKeepsItsPoseAndTakesItUpAgainWhenSeen) {
    open();
    frames(5);
    EXPECT_FALSE(culled());
    EXPECT_TRUE(samePose());
    struct Step { const char* what; bool seen; };
    // The steps build on each other: "back" must face the camera forward again before the figure
    // is moved, so that distance in the fog is what hides it next.
    const Step steps[] = {{"turned away", false}, {"turned to the side, the figure at the view's edge", true},
                          {"back", true}, {"the figure deep in the fog", false}, {"out of the fog again", true}};
    for (const Step& st : steps) {
        std::string what = st.what;
        if (what == "turned away") obj("Eye").setEulerAngles({0, 180, 0});
        if (what == "turned to the side, the figure at the view's edge") obj("Eye").setEulerAngles({0, 60, 0});
        if (what == "back") obj("Eye").setEulerAngles({0, 0, 0});
        if (what == "the figure deep in the fog") obj("Culled").setPosition({-0.3f, 0, 50});
        if (what == "out of the fog again") obj("Culled").setPosition({-0.3f, 0, 4});
        // The change takes effect in this frame. Reading the first pose after it keeps the jump
        // that catches up with the clip from counting as walking.
        frames(1);
        Quat before = leg("Culled");
        frames(6);
        EXPECT_EQ(culled(), !st.seen) << what;
        Quat after = leg("Culled");
        bool moved = std::fabs(before.x - after.x) + std::fabs(before.y - after.y) + std::fabs(before.z - after.z) > 1e-5f;
        EXPECT_EQ(moved, st.seen) << what << ": the legs walk only while it can be seen";
        // Compared only when seen, because the twin walks on through the hidden steps and the two
        // poses are then meant to differ.
        if (st.seen) EXPECT_TRUE(samePose()) << what << ": time went on while it was not posed";
    }
    EXPECT_TRUE(comp<Animation>("Culled").isPlaying("Walk"));
}

TEST_F(Culling, WithNoCameraNobodySeesButTheFigureIsPosedOnce) {
    open("");  // one frame: the first pose is written
    Quat first = leg("Culled");
    EXPECT_NE(first.x, 0.0f) << "out of its rest pose";
    frames(10);
    EXPECT_TRUE(culled());
    // Exact equality holds because nothing writes the bone in these ten frames.
    EXPECT_EQ(leg("Culled").x, first.x) << "then left as it was";
    EXPECT_FALSE(samePose()) << "while the twin walked on";
}

TEST_F(Culling, AFigureInAThickFogIsNotPosed) {
    open(R"({"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 60}]},)", 2.0f);  // opaque past 1.5 m
    frames(10);
    EXPECT_TRUE(culled());
    // The twin stands as deep in the same fog, so only its culling type keeps it animating.
    EXPECT_FALSE(comp<Animation>("Twin").culled());
}

TEST_F(Culling, AnUnknownCullingTypeIsReportedAndAnimates) {
    openText(R"({"scene": "Test", "objects": [{"name": "S", "components": [{"type": "SkinnedMeshRenderer", "mesh": "spider"},
        {"type": "Animation", "clip": "spider#Walk", "cullingType": "sometimes"}]}]})");
    frames(3);
    // Three frames but one line: the report is not repeated per frame. The scene has no camera
    // either, so a figure culled by its renderers would be culled here.
    EXPECT_EQ(logLines("Animation.cullingType \"sometimes\" is not alwaysAnimate or basedOnRenderers"), 1);
    EXPECT_FALSE(comp<Animation>("S").culled());
}

}  // namespace
}  // namespace nr
