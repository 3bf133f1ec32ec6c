// glTF models: what the loader reads (hierarchy, skins, clips, materials), how a model's own
// clips play through the clip player and the state machine, and what the pictures show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "RenderTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/render/Gltf.h"
#include "engine/render/Presenter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/EngineTest.h"
#include "tools/modelgen/ModelKit.h"

namespace nr {

// Counts calls to Halfway, so a test can tell whether and how often a clip event fired.
class GltfProbe : public Behaviour {
    NR_TYPE(GltfProbe)
public:
    int halfway = 0;
    void Halfway() { ++halfway; }
};
// Registration lets scene text create the probe by type name and lets a clip event reach Halfway
// by name. The name must match the event string in writeSkinnedCube.
NR_REGISTER(GltfProbe, "Behaviour", NR_FIELD(halfway), NR_OP(Halfway))

namespace {

using modelkit::rotX;
using modelkit::rotZ;

// [SECTION] Fixtures ----------------------------------------------------------------------------

// One folder a process: CTest runs each test as a process of its own, side by side, and a shared
// folder would let one process read a model another is rewriting.
std::string fixtureRoot() {
    // The lambda runs on the first call and its result is kept, so later calls in this process get
    // the same path.
    static const std::string root = [] {
        std::string dir = ::testing::TempDir() + "nr_gltf_fixture_" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/models");
        std::filesystem::create_directories(dir + "/animators");
        return dir;
    }();
    return root;
}

// Two stacked blocks, the top one on its own bone, with three clips: "Bend" (once, 1 s, the top
// bends 90 degrees about Z, an event at 0.5 s), "Sway" and "Lean" (loops holding a tilt).
void writeSkinnedCube() {
    modelkit::Model m;
    // Bones are numbered in the order they are added: Root is 0 and Top is 1. The boxes and the
    // r[1] in the clips below rely on these numbers.
    m.addBone("Root", "", {0, 0, 0});
    m.addBone("Top", "Root", {0, 1, 0});
    m.box({0, 0.5f, 0}, {0.5f, 1, 0.5f}, 0, 0);
    m.box({0, 1.5f, 0}, {0.5f, 1, 0.5f}, 1, 1);
    m.bands = 2;
    m.paintBand(0, Color{0.8f, 0.2f, 0.2f});
    m.paintBand(1, Color{0.2f, 0.2f, 0.8f});
    // The clip is 1 s long, so the top has turned 45 degrees when the event comes at 0.5 s and 90
    // at the end.
    modelkit::Clip bend{"Bend", 1, false, 30, [](float t, std::vector<Quat>& r, Vec3&) { r[1] = rotZ(90 * t); }, {{0.5f, "Halfway"}}};
    modelkit::Clip sway{"Sway", 1, true, 10, [](float, std::vector<Quat>& r, Vec3&) { r[1] = rotZ(30); }, {}};
    // Lean turns about X while Sway turns about Z, so a blend of the two can be told from either
    // one.
    modelkit::Clip lean{"Lean", 1, true, 10, [](float, std::vector<Quat>& r, Vec3&) { r[1] = rotX(40); }, {}};
    m.clips = {bend, sway, lean};
    std::string err;
    // A fatal failure returns from this function alone: the animator file below is then not
    // written, but SetUpTestSuite still goes on to writeBoxes.
    ASSERT_TRUE(m.writeGlb(fixtureRoot() + "/models/skinned_cube.glb", &err)) << err;
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it. Clips are named "model#clip", and the zero duration makes the switch to Lean
    // immediate.
    std::ofstream(fixtureRoot() + "/animators/cube_states.json") << R"({
      "parameters": [ { "name": "lean", "type": "trigger" } ],
      "states": [ { "name": "Sway", "clip": "skinned_cube#Sway" }, { "name": "Lean", "clip": "skinned_cube#Lean" } ],
      "transitions": [ { "from": "Sway", "to": "Lean", "conditions": [ { "parameter": "lean" } ], "duration": 0 } ] })";
}

// Boxes of one colour each: by base colour, by texture, by glow.
void writeBoxes() {
    std::string err;
    modelkit::Model red;
    // The -1 stands where the skinned cube gives a bone number; these models have no bones.
    red.box({0, 0, 0}, {1, 1, 1}, -1, 0);
    red.baseColor = Color{1, 0, 0};
    ASSERT_TRUE(red.writeGlb(fixtureRoot() + "/models/red_box.glb", &err)) << err;
    modelkit::Model textured;
    textured.bands = 1;
    textured.box({0, 0, 0}, {1, 1, 1}, -1, 0);
    textured.paintBand(0, Color{0.1f, 0.3f, 1.0f}, 0);
    ASSERT_TRUE(textured.writeGlb(fixtureRoot() + "/models/blue_box.glb", &err)) << err;
    // Copied after the blue box is built, so it starts with the same geometry and band count. The
    // blue texture is cleared before the band is painted green.
    modelkit::Model glow = textured;
    glow.texture.clear();
    glow.paintBand(0, Color{0.1f, 1.0f, 0.1f}, 0);
    // With a black base colour the surface has nothing to reflect, so green in the picture must
    // come from the glow.
    glow.baseColor = Color{0, 0, 0};
    glow.glowBands = {0};
    ASSERT_TRUE(glow.writeGlb(fixtureRoot() + "/models/glow_box.glb", &err)) << err;
    // The same textured box as a text .gltf whose buffer and picture are data URIs.
    ASSERT_TRUE(textured.writeGltf(fixtureRoot() + "/models/blue_box_text.gltf", &err)) << err;
}

// Opens scenes against models written to the process's own folder. The tests get at them in two
// ways: loadModel by file path, or scenes and Assets by name, which works through the extra data
// root.
class GltfScene : public test::EngineTest {
protected:
    // Runs once for a test suite. GltfPictures inherits it, so the models are written again when
    // both suites run in one process.
    static void SetUpTestSuite() {
        writeSkinnedCube();
        writeBoxes();
    }
    std::vector<std::string> extraDataRoots() const override { return {fixtureRoot()}; }
    // Advances the engine by whole frames of kDt. Rounding rather than truncating keeps a quotient
    // such as 11.9999 from losing a frame.
    void seconds(float s) {
        for (int i = 0, n = int(std::lround(s / kDt)); i < n; ++i) engine->frame(kDt);
    }
    // Opens a scene with one cube. The extra text is pasted into the component array after the
    // Animation entry, so it must begin with a comma. Automatic play is off, so the clip player
    // leaves the bones alone until a test plays a clip.
    Scene& cube(const char* extra = "") {
        return openText(std::string(R"({"scene": "Test", "objects": [ { "name": "Cube", "components": [
            { "type": "SkinnedMeshRenderer", "mesh": "skinned_cube" }, { "type": "Animation", "playAutomatically": false } )") +
                        extra + "] } ] }");
    }
};

float degreesBetween(Quat a, Quat b) { return angleBetween(a, b); }

// [SECTION] Loader ------------------------------------------------------------------------------

TEST_F(GltfScene, SkinnedCubeLoadsItsHierarchySkinAndClips) {
    std::string err;
    gfx::ModelData m;
    ASSERT_TRUE(gfx::loadModel(fixtureRoot() + "/models/skinned_cube.glb", m, &err)) << err;
    // The two bones and the node "Mesh", which carries the geometry.
    ASSERT_EQ(m.nodes.size(), 3u);
    EXPECT_EQ(m.nodes[m.node("Top")].path, "Root/Top");
    EXPECT_EQ(m.nodes[m.node("Top")].parent, m.node("Root"));
    ASSERT_EQ(m.skins.size(), 1u);
    EXPECT_EQ(m.skins[0].joints.size(), 2u);
    ASSERT_EQ(m.clips.size(), 3u);
    const AnimationClip* bend = m.clip("Bend");
    ASSERT_TRUE(bend);
    EXPECT_NEAR(bend->length, 1.0f, 1e-5f);
    EXPECT_EQ(bend->wrapMode, WrapMode::Once);
    EXPECT_EQ(m.clip("Sway")->wrapMode, WrapMode::Loop);
    ASSERT_EQ(bend->events.size(), 1u);
    EXPECT_EQ(bend->events[0].function, "Halfway");
    const gfx::MeshData& mesh = m.meshes[m.nodes[m.node("Mesh")].mesh];
    // Skinning data runs parallel to the vertices, one entry for each.
    EXPECT_EQ(mesh.skin.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.subMeshes.size(), 1u);
    ASSERT_TRUE(mesh.subMeshes[0].baseColorImage);
    EXPECT_EQ(mesh.subMeshes[0].baseColorImage->width, 128) << "the .glb's embedded picture is decoded";
}

// Builds a small model around which a case changes one thing. The extra text goes after the
// accessors array, so it must begin with a comma; nodes replaces the whole node array, whose entry
// 0 is the scene's root. The buffer holds three positions of 12 bytes (36), three 16-bit indices
// (6) and two bytes of padding, 44 together.
std::string tinyGltf(const std::string& extra, const std::string& nodes = R"([{"mesh":0}])") {
    // One triangle in a data URI buffer, plus whatever a case adds at the top level.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":)" + nodes + R"(,
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
      "buffers":[{"byteLength":44,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}])" + extra + "}";
}

TEST_F(GltfScene, BrokenModelsAreRefusedWithTheFileAndTheReason) {
    // Node 0 carries the mesh and lists nodes 1 to 70 as children; 70 empty nodes follow, 71 in
    // total. The scene names node 0 alone, so the joints have to hang below it.
    std::string joints70 = R"([{"mesh":0,"children":[)";
    for (int i = 1; i <= 70; ++i) joints70 += (i > 1 ? "," : "") + std::to_string(i);
    joints70 += "]}";
    for (int i = 1; i <= 70; ++i) joints70 += ",{}";
    joints70 += "]";
    // The skin lists nodes 1 to 70 as joints, six more than the limit of 64.
    std::string skin70 = R"(,"skins":[{"joints":[)";
    for (int i = 1; i <= 70; ++i) skin70 += (i > 1 ? "," : "") + std::to_string(i);
    skin70 += "]}]";
    std::vector<std::uint8_t> glb;
    {
        // Read in binary mode so that the bytes stay as they are; half of them become the
        // truncated case.
        std::ifstream in(fixtureRoot() + "/models/skinned_cube.glb", std::ios::binary);
        glb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The field what labels the failure message, and expect is a piece of text the loader's error
    // must contain.
    struct Case { const char* what; std::string text; const char* expect; };
    const Case cases[] = {
        {"70 joints", tinyGltf(skin70, joints70), "at most 64"},
        {"picture outside", tinyGltf(R"(,"images":[{"uri":"../../secret.png"}])"), "leaves the model's folder"},
        {"picture that is no picture", tinyGltf(R"(,"images":[{"uri":"data:image/png;base64,AAAA"}],"textures":[{"source":0}])"), "images[0]"},
        {"event without a function", tinyGltf(R"(,"animations":[{"channels":[],"samplers":[],"extras":{"events":[{"time":1}]}}])"),
         "needs a \"time\" and a \"function\""},
        {"wrap mode unknown", tinyGltf(R"(,"animations":[{"channels":[],"samplers":[],"extras":{"wrap":"sideways"}}])"), "not a wrap mode"},
        {"truncated .glb", std::string(glb.begin(), glb.begin() + long(glb.size() / 2)), "skinned_cube"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index, giving names like broken_0.gltf. Text that
        // starts with a brace is JSON; otherwise the file gets the binary extension.
        std::string path = fixtureRoot() + "/models/broken_" + std::to_string(&c - cases) + (c.text[0] == '{' ? ".gltf" : ".glb");
        // This name carries "skinned_cube", the text the case expects to find in the error.
        if (std::string(c.what) == "truncated .glb") path = fixtureRoot() + "/models/skinned_cube_truncated.glb";
        std::ofstream(path, std::ios::binary) << c.text;
        gfx::ModelData m;
        std::string err;
        EXPECT_FALSE(gfx::loadModel(path, m, &err)) << c.what;
        // Eight characters are enough to tell the files apart: "broken_" has seven and the eighth
        // is the index. This holds while the index has one digit.
        EXPECT_NE(err.find(path.substr(path.find_last_of('/') + 1, 8)), std::string::npos) << c.what << ": names the file: " << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
        EXPECT_TRUE(m.nodes.empty() && m.meshes.empty()) << c.what << ": nothing half-read is kept";
    }
}

TEST_F(GltfScene, ClipOfAModelByAssetNameAndAMissingOneSaysWhatThereIs) {
    std::string err;
    auto bend = Assets::get().load<AnimClip>("skinned_cube#Bend", err);
    ASSERT_TRUE(bend) << err;
    EXPECT_EQ(bend->clipName(), "Bend");
    EXPECT_FALSE(Assets::get().load<AnimClip>("skinned_cube#Fly", err));
    // The message lists the clips in the order writeSkinnedCube stored them.
    EXPECT_NE(err.find("Bend, Sway, Lean"), std::string::npos) << err;
}

// [SECTION] Playing a model's clips -------------------------------------------------------------

TEST_F(GltfScene, SkinnedPoseAtGivenTimes) {
    cube();
    auto& sk = comp<SkinnedMeshRenderer>("Cube");
    auto& anim = comp<Animation>("Cube");
    ASSERT_EQ(sk.nodeCount(), 3);
    EXPECT_TRUE(anim.hasClip("Bend")) << "the model hands its clips to the player";
    Object* top = sk.bone("Top");
    ASSERT_TRUE(top);
    EXPECT_EQ(top, engine->scene()->find("Cube/Root/Top")) << "bones are plain child objects";
    // glTF's rotation about +Z turns the other way once mirrored into our frame.
    const gfx::ModelData& model = *sk.model();
    const gfx::MeshData& mesh = model.meshes[model.nodes[model.node("Mesh")].mesh];
    // Finds the highest vertex of the unposed mesh. It lies on the top block, at the far end from
    // the bone's head, where an error in the rotation moves a vertex furthest.
    size_t tip = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        if (mesh.vertices[i].position.y > mesh.vertices[tip].position.y) tip = i;
    ASSERT_TRUE(anim.play("Bend"));
    // The clip keeps playing from one pass to the next, so t is the total time after this pass's
    // quarter second.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        seconds(0.25f);  // to 0.25, 0.5, 0.75 s
        // At 0.25 s this is -22.5 degrees, at 0.5 s -45 and at 0.75 s -67.5.
        Quat expect = Quat::axisAngle({0, 0, 1}, -90 * t);
        EXPECT_LT(degreesBetween(top->localRotation(), expect), 1.0f) << "at " << t;
        std::vector<gfx::Mat4> poses, joints;
        // The order matters: node poses come first, the joint matrices of skin 0 are made from
        // them, and the vertices are then skinned with those matrices.
        sk.nodePoses(poses);
        sk.jointMatrices(0, poses, joints);
        std::vector<Vec3> skinned;
        gfx::skinVertices(mesh, joints, skinned);
        Vec3 head{0, 1, 0};
        // Works out the same position without matrices: take the vertex's offset from the bone's
        // head, turn it by the expected rotation and add the head back.
        Vec3 want = head + expect * (mesh.vertices[tip].position - head);
        EXPECT_LT(distance(skinned[tip], want), 0.02f) << "at " << t;
        EXPECT_LT(distance(top->position(), head), 1e-4f) << "the bend pivots at the bone's head";
    }
    // Brings the total to 1.15 s, past the clip's 1 s end.
    seconds(0.4f);
    EXPECT_FALSE(anim.isPlaying("Bend")) << "a once clip stops at its end";
    EXPECT_LT(degreesBetween(top->localRotation(), Quat::axisAngle({0, 0, 1}, -90)), 0.5f) << "holding its last pose";
}

TEST_F(GltfScene, CrossFadeBetweenTwoModelClipsAndEvents) {
    cube(R"(, { "type": "GltfProbe" })");
    auto& anim = comp<Animation>("Cube");
    auto& probe = comp<GltfProbe>("Cube");
    Object* top = comp<SkinnedMeshRenderer>("Cube").bone("Top");
    // Written as +30 about Z and +40 about X. The mirroring on load reverses the turn about Z and
    // keeps the one about X, so only the first sign changes.
    const Quat sway = Quat::axisAngle({0, 0, 1}, -30), lean = Quat::axisAngle({1, 0, 0}, 40);
    ASSERT_TRUE(anim.play("Sway"));
    seconds(0.2f);
    EXPECT_LT(degreesBetween(top->localRotation(), sway), 0.5f);
    ASSERT_TRUE(anim.crossFade("Lean", 1.0f));
    seconds(0.5f);
    float toSway = degreesBetween(top->localRotation(), sway), toLean = degreesBetween(top->localRotation(), lean);
    // Compares the two distances with each other instead of with a fixed angle, so an even blend
    // passes whatever path the rotation takes between the poses.
    EXPECT_NEAR(toSway, toLean, 3.0f) << "half-way through the fade, half of each";
    EXPECT_TRUE(anim.isPlaying("Sway"));
    // 1.1 s since the fade began, so its 1 s has run out.
    seconds(0.6f);
    EXPECT_LT(degreesBetween(top->localRotation(), lean), 0.5f);
    EXPECT_FALSE(anim.isPlaying("Sway")) << "the faded-out clip stops";
    // The event in the model's clip runs the operation on the object's behaviours.
    anim.setSpeed("Bend", 2);
    ASSERT_TRUE(anim.play("Bend"));
    // 0.2 s at double speed is 0.4 s of clip time, just short of the event at 0.5 s.
    seconds(0.2f);
    EXPECT_EQ(probe.halfway, 0);
    // Now 0.6 s of clip time, past the event; the count must be exactly 1, so firing twice would
    // fail too.
    seconds(0.1f);
    EXPECT_EQ(probe.halfway, 1) << "at 0.5 s of clip time, 0.25 s at double speed";
    // The length stays in clip time and is not halved by the speed.
    EXPECT_NEAR(anim.length("Bend"), 1.0f, 1e-5f);
}

TEST_F(GltfScene, StateMachinePlaysModelClipsByAssetName) {
    cube(R"(, { "type": "Animator", "controller": "cube_states" })");
    auto& animator = comp<Animator>("Cube");
    Object* top = comp<SkinnedMeshRenderer>("Cube").bone("Top");
    // No trigger has been set yet. The controller names no start state, and the test expects the
    // first one listed, Sway.
    seconds(0.2f);
    EXPECT_EQ(animator.currentState(), "Sway");
    EXPECT_LT(degreesBetween(top->localRotation(), Quat::axisAngle({0, 0, 1}, -30)), 0.5f);
    animator.setTrigger("lean");
    // The transition has no blend time, so the pose must already be fully Lean and not a mixture.
    seconds(0.1f);
    EXPECT_EQ(animator.currentState(), "Lean");
    EXPECT_LT(degreesBetween(top->localRotation(), Quat::axisAngle({1, 0, 0}, 40)), 0.5f);
}

// [SECTION] Pictures ------------------------------------------------------------------------------

class GltfPictures : public GltfScene {};

TEST_F(GltfPictures, ModelsShowTheirOwnColoursTexturesAndGlow) {
    auto& g = gfx::testing::gpu();
    ASSERT_NE(g.renderer, nullptr) << g.error;
    // r, g and b are shares of the brightest channel, not absolute values. The blue box expects
    // 0.1 : 0.3 : 1 at whatever brightness the light gives it.
    struct Case { const char* model; const char* shader; double r, g, b; };
    const Case cases[] = {
        {"red_box", "Diffuse", 1, 0, 0},
        {"blue_box", "Diffuse", 0.1, 0.3, 1},
        {"blue_box_text", "Diffuse", 0.1, 0.3, 1},  // its picture from a data URI
        {"glow_box", "Diffuse", 0.1, 1, 0.1},  // black base colour under no light: only its glow shows
    };
    for (const Case& c : cases) {
        // The glow box gets no sun, and the ambient colour is black in these scenes, so light from
        // outside cannot colour it.
        bool lit = std::string(c.model) != "glow_box";
        openText(std::string(R"({"scene": "Test", "objects": [
            { "name": "Env", "components": [ { "type": "RenderEnvironment", "fog": false, "ambientColor": [0, 0, 0] } ] },
            { "name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [ { "type": "Camera" } ] },)") +
                 (lit ? R"({ "name": "Sun", "rotation": [0, 0, 0], "components": [ { "type": "Light", "kind": "Directional", "intensity": 1 } ] },)" : "") +
                 R"({ "name": "Box", "rotation": [0, 0, 0], "components": [ { "type": "SkinnedMeshRenderer", "mesh": ")" + c.model +
                 R"(", "shader": ")" + c.shader + R"(" } ] } ] })");
        engine->setDisplay(160, 90);
        engine->frame(kDt);
        // A new presenter for each case, so the statistics checked below belong to this one draw.
        Presenter p(*g.renderer);
        p.draw(*engine);
        gfx::Image img = g.renderer->readPixels();
        std::string err;
        gfx::savePng(gfx::testing::outDir() + "/gltf_" + c.model + ".png", img, &err);
        // A 20 by 14 patch whose middle is (80, 45), the centre of the 160 by 90 picture, where
        // the box stands.
        gfx::PixelStats mid = gfx::measure(img, 70, 38, 20, 14);
        double top = std::max({mid.r, mid.g, mid.b});
        // Fatal, so the divisions below do not run on a black or nearly black patch.
        ASSERT_GT(top, 80) << c.model << " shows";
        EXPECT_NEAR(mid.r / top, c.r, 0.12) << c.model;
        EXPECT_NEAR(mid.g / top, c.g, 0.12) << c.model;
        EXPECT_NEAR(mid.b / top, c.b, 0.12) << c.model;
        // The top left corner lies outside the box and must stay black, so the colour measured
        // above is the model's and not the background's.
        EXPECT_LT(gfx::measure(img, 0, 0, 20, 20).maxLuma, 5) << c.model << ": nothing around it";
        EXPECT_GT(p.stats().drawCalls, 0);
        // 12 triangles without a shadow map, 24 with one.
        EXPECT_EQ(p.stats().triangles, 12 * (1 + p.stats().shadowMaps)) << "a box is twelve triangles, again for each shadow map";
    }
}

}  // namespace
}  // namespace nr
