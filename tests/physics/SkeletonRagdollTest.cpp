// A figure's skeleton going limp: its bones become jointed bodies that fall and rest on the floor
// in one piece, headless, and the skinned mesh follows the bones.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/physics/SkeletonRagdoll.h"
#include "engine/render/Gltf.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace nr {
namespace {

// Each test loads a scene from JSON, steps the engine by whole frames and then reads the live
// objects back. Going limp is requested by calling GoLimp directly, so a test can measure the
// figure just before and some seconds after.
class SkeletonRagdollTest : public test::EngineTest {
protected:
    // The model name goes in twice, as the mesh and as the source of its Walk clip, so the bones
    // are moving before they go limp. The floor box is 1 high and centred at y = -0.5, which puts
    // its top at y = 0, the level the height checks are measured from. SkeletonRagdoll stands
    // after SkinnedMeshRenderer because it needs that component listed first.
    void figure(const char* model) {
        openText(std::string(R"({"scene": "Test", "objects": [
            { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
            { "name": "Npc", "components": [ { "type": "SkinnedMeshRenderer", "mesh": ")") + model + R"(" },
                { "type": "Animation", "clip": ")" + model + R"(#Walk", "wrapMode": "loop" }, { "type": "SkeletonRagdoll" } ] } ] })");
    }
    void seconds(float s) {
        // Rounded rather than cut off, since a quotient a hair below a whole number would
        // otherwise lose a frame.
        for (int i = 0, n = int(std::lround(s / kDt)); i < n; ++i) engine->frame(kDt);
    }
};

TEST_F(SkeletonRagdollTest, AHumanoidFallsInOnePieceAndRestsOnTheFloor) {
    figure("humanoid");
    seconds(0.3f);
    auto& sk = comp<SkinnedMeshRenderer>("Npc");
    auto& rag = comp<SkeletonRagdoll>("Npc");
    Object* head = sk.bone("Head");
    Object* hips = sk.bone("Hips");
    Object* chest = sk.bone("Chest");
    ASSERT_TRUE(head && hips && chest);
    // Taken while the joints are still driven by the clip, as the reference for the check after
    // the fall.
    float restSpan = distance(hips->position(), chest->position());
    EXPECT_GT(head->position().y, 1.4f) << "standing and walking first";
    rag.GoLimp();
    EXPECT_TRUE(rag.isLimp());
    // 3 + 2 * 2 + 2 * 2 = 11.
    EXPECT_EQ(rag.limbCount(), 11) << "hips, chest, head, two arms and two legs of two parts each";
    EXPECT_FALSE(comp<Animation>("Npc").enabled()) << "the clips let go of the bones";
    seconds(3);
    EXPECT_LT(head->position().y, 0.6f) << "the head fell";
    // With the floor top at y = 0, a bone may sink 0.08 at most, which leaves room for contact
    // error but not for a fall through the floor.
    for (const char* b : {"Hips", "Chest", "Head", "LowerLeg.L", "LowerArm.R", "Foot.R"})
        EXPECT_GT(sk.bone(b)->position().y, -0.08f) << b << " rests on the floor, not through it";
    // A quarter of the span is allowed for bending and joint slack; a body that came apart would
    // drift further.
    EXPECT_NEAR(distance(hips->position(), chest->position()), restSpan, restSpan * 0.25f) << "the joints held";
    // The skin follows: the highest vertex of the standing figure is now near the floor too.
    std::vector<gfx::Mat4> poses, joints;
    // The order matters: the node poses feed the joint matrices, and those feed the skinning
    // below.
    sk.nodePoses(poses);
    sk.jointMatrices(0, poses, joints);
    const gfx::ModelData& m = *sk.model();
    std::vector<Vec3> skinned;
    gfx::skinVertices(m.meshes[m.nodes[m.node("Mesh")].mesh], joints, skinned);
    float top = -1e9f;
    for (Vec3 v : skinned) top = std::max(top, v.y);
    EXPECT_LT(top, 0.9f) << "no part of the body is left standing";
}

TEST_F(SkeletonRagdollTest, AHoundGoesLimpWithItsOwnBones) {
    figure("hound");
    seconds(0.2f);
    auto& rag = comp<SkeletonRagdoll>("Npc");
    rag.GoLimp();
    // 3 + 4 * 2 = 11, the same total as the humanoid but from a different set of bones.
    EXPECT_EQ(rag.limbCount(), 11) << "body, chest, head and four legs of two parts";
    seconds(2);
    EXPECT_LT(comp<SkinnedMeshRenderer>("Npc").bone("Chest")->position().y, 0.45f);
}

TEST_F(SkeletonRagdollTest, WithoutBonesItSaysWhyAndStaysAsItWas) {
    // The object has an Animation but no SkinnedMeshRenderer, so there is no skeleton to build
    // from. GoLimp must refuse before it switches the clips off, or the figure would be left
    // frozen.
    openText(R"({"scene": "Test", "objects": [ { "name": "Npc", "components": [ { "type": "SkeletonRagdoll" },
        { "type": "Animation" } ] } ] })");
    auto& rag = comp<SkeletonRagdoll>("Npc");
    rag.GoLimp();
    EXPECT_FALSE(rag.isLimp());
    EXPECT_EQ(rag.limbCount(), 0);
    EXPECT_TRUE(comp<Animation>("Npc").enabled()) << "nothing was taken from it";
    EXPECT_TRUE(log().contains("list it after the object's SkinnedMeshRenderer"));
}

}  // namespace
}  // namespace nr
