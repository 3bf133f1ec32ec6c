// The game's figures and props, generated as glTF (.glb) models at build time, like the sounds.
//
//   modelgen OUTDIR            writes every model into OUTDIR (data/models)
//   modelgen --list            prints each model with its clips
//
// Index
//   [SECTION] Pose helpers
//   [SECTION] Humanoids        the NPC humanoid, the mannequin, the pale woman, the hunched chaser
//   [SECTION] Quadrupeds       the hound, the dog
//   [SECTION] Raven, spider
//   [SECTION] Props            furniture, doors, windows, fences, trees, graves
//   [SECTION] main
//
// Low-poly on purpose: a phone draws a dozen of them, and at a phone's size the silhouette and
// how a thing moves say more than detail does. Colours are painted into one small texture each.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/modelgen/ModelKit.h"

using namespace nr;
using namespace nr::modelkit;

namespace {

// [SECTION] Pose helpers ------------------------------------------------------------------------

constexpr float kTau = 6.2831853f;

// Smoothstep: the curve starts and stops with zero slope, so joints driven by it don't snap into
// motion. Input outside 0 to 1 is clamped first, which is what makes ramp and bump hold their end
// values. For example 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
// 0 -> 1 over [a, b].
float ramp(float t, float a, float b) { return ease((t - a) / std::max(1e-4f, b - a)); }
// Up over [a, b], down over [b, c].
float bump(float t, float a, float b, float c) { return t < b ? ramp(t, a, b) : 1 - ramp(t, b, c); }

// Clips keep a copy of the bone list: the model they belong to is returned by value.
struct Pose {
    // Both members are references, so a Pose is valid only during the clip call that builds it.
    // Entry b of rot belongs to entry b of bones, so the two must have the same order and rot must
    // be at least as long.
    const std::vector<Bone>& bones;
    std::vector<Quat>& rot;
    // Multiplies onto the rotation already there instead of replacing it, so repeated calls for
    // one bone add up. On the same axis the angles simply sum; on different axes the order of the
    // calls changes the result. A name that matches no bone does nothing and gives no error, so a
    // misspelt bone shows up only as a joint that doesn't move.
    void set(const char* bone, Quat q) {
        for (size_t b = 0; b < bones.size(); ++b)
            if (bones[b].name == bone) rot[b] = q * rot[b];
    }
    // Angles are in degrees. For figures facing +Z, a negative x angle carries a hanging limb
    // forward and tips an upright spine back; a positive one does the reverse.
    void x(const char* bone, float deg) { set(bone, rotX(deg)); }
    void y(const char* bone, float deg) { set(bone, rotY(deg)); }
    void z(const char* bone, float deg) { set(bone, rotZ(deg)); }
};

using PoseFn = std::function<void(Pose&, float t, Vec3& root)>;
// Takes its snapshot of the bones at the moment of the call, so the skeleton has to be complete
// before the first clip is added. A bone added afterwards would be unknown to the pose function,
// and setting it would silently do nothing.
void addClip(Model& m, const std::string& name, float length, bool loop, PoseFn fn) {
    Clip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    // Loops are sampled more coarsely than one-shots, whose strikes and recoils rise within 0.05
    // to 0.2 seconds and would lose their peak at a low rate.
    c.fps = loop ? 12 : 20;
    // The pose function gets root by reference and the clips here only add to or subtract from it,
    // so a move is an offset from whatever value the caller passes in.
    c.pose = [bones = m.bones, fn](float t, std::vector<Quat>& rot, Vec3& root) {
        Pose p{bones, rot};
        fn(p, t, root);
    };
    m.clips.push_back(std::move(c));
}

// [SECTION] Humanoids -------------------------------------------------------------------------

// Proportions and paint of one humanoid kind. Bands: 0 skin, 1 upper clothes, 2 lower clothes,
// 3 shoes, 4 eyes, 5 hair, 6 extra (dress, plastic joints).
struct HumanStyle {
    float height = 1.75f;
    // Unlike limb, torso and headSize, this is not scaled by height: humanoidBody cancels the
    // scale, so the number given is the final half width.
    float shoulder = 0.19f;   // half width
    float limb = 0.055f;      // limb radius
    float torso = 0.15f;      // torso half depth/width scale
    float headSize = 0.11f;
    // Lengthens the arm by lowering the elbow, wrist and fingers; the shoulder stays put. At 1.25
    // the wrist sits at 1.47 - 0.55 * 1.25 = 0.78 instead of 0.92, before the height scale.
    float armLength = 1.0f;   // multiple of normal
    float hunch = 0;          // degrees the spine bows forward at rest
    bool dress = false;
    bool longHair = false;
    bool shortHair = true;
    bool jointBalls = false;  // the mannequin's ball joints
    Color skin{0.78f, 0.7f, 0.64f}, upper{0.2f, 0.21f, 0.24f}, lower{0.15f, 0.14f, 0.13f}, shoes{0.06f, 0.05f, 0.05f};
    Color eyes{0.05f, 0.03f, 0.03f}, hair{0.08f, 0.07f, 0.06f}, extra{0.5f, 0.5f, 0.5f};
    bool glowingEyes = false;
    float grain = 0.1f;
};

// Builds skeleton, paint and mesh in that order, because each later step leans on the one before:
// the mesh calls look bones up by name, take limb ends from their positions and pick colours by
// band number. It adds no clips; the caller passes the result to humanoidClips.
Model humanoidBody(const HumanStyle& s) {
    Model m;
    // The proportions below are written for a figure 1.75 tall and P scales them. A height of 1.9
    // gives k = 1.086, which puts the hips at 0.95 * 1.086 = 1.03.
    float k = s.height / 1.75f;
    auto P = [&](float x, float y, float z) { return Vec3{x * k, y * k, z * k}; };
    float arm = s.armLength;
    m.addBone("Hips", "", P(0, 0.95f, 0));
    m.addBone("Spine", "Hips", P(0, 1.12f, 0));
    m.addBone("Chest", "Spine", P(0, 1.32f, 0));
    m.addBone("Neck", "Chest", P(0, 1.52f, 0));
    m.addBone("Head", "Neck", P(0, 1.6f, 0));
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;  // glTF: a figure facing +Z has its left at +X
        std::string L = side == 0 ? ".L" : ".R";
        // Divided by k because P multiplies by k again. With shoulder 0.16 and k = 1.086, sh is
        // 0.147 and the bone lands back at 0.16.
        float sh = s.shoulder / k;
        // These names, with their .L and .R endings, are what the clips use to address the joints.
        // Renaming one here without changing the clips leaves that joint still.
        m.addBone("UpperArm" + L, "Chest", P(sx * sh, 1.47f, 0));
        m.addBone("LowerArm" + L, "UpperArm" + L, P(sx * (sh + 0.03f), 1.47f - 0.28f * arm, 0));
        m.addBone("Hand" + L, "LowerArm" + L, P(sx * (sh + 0.05f), 1.47f - 0.55f * arm, 0.01f));
        m.addBone("UpperLeg" + L, "Hips", P(sx * 0.1f, 0.92f, 0));
        m.addBone("LowerLeg" + L, "UpperLeg" + L, P(sx * 0.105f, 0.5f, 0.01f));
        m.addBone("Foot" + L, "LowerLeg" + L, P(sx * 0.11f, 0.08f, 0));
    }
    // Covers the indices 0 to 7 painted below. The band argument of the tube, blob and box calls
    // refers to these same numbers.
    m.bands = 8;
    m.paintBand(0, s.skin, s.grain, 0, 0, 3);
    m.paintBand(1, s.upper, s.grain * 1.4f, 5, 0.2f, 4);
    m.paintBand(2, s.lower, s.grain * 1.2f, 3, 0.15f, 5);
    m.paintBand(3, s.shoes, 0.05f, 0, 0, 6);
    m.paintBand(4, s.eyes, 0.02f, 0, 0, 7);
    m.paintBand(5, s.hair, 0.25f, 9, 0.4f, 8);
    m.paintBand(6, s.extra, s.grain, 0, 0, 9);
    m.paintBand(7, Color{0.03f, 0.02f, 0.02f}, 0.02f, 0, 0, 10);  // the inside of mouths and sockets
    // Band 4 is used by the eye blobs alone, so nothing else on the body lights up. The glow also
    // needs the emissive colour set at the end of this function.
    if (s.glowingEyes) m.glowBands = {4};

    auto b = [&](const char* n) { return m.bone(n); };
    // Torso: pelvis, belly, chest; a slight taper reads as a person, not a box.
    float t = s.torso;
    // The three torso tubes overlap by 0.02 in height (0.9 to 1.12, 1.1 to 1.32, 1.3 to 1.5), so
    // no gap opens where they meet. The trailing bone argument blends a tube into the next joint,
    // which lets the waist bend without a crease. With a dress they all take its band, so no
    // trousers or shirt show beneath it.
    m.tube(P(0, 0.9f, 0), P(0, 1.12f, 0), t * 0.95f * k, t * 0.85f * k, b("Hips"), s.dress ? 6 : 2, 7, b("Spine"));
    m.tube(P(0, 1.1f, 0), P(0, 1.32f, 0), t * 0.85f * k, t * 1.0f * k, b("Spine"), s.dress ? 6 : 1, 7, b("Chest"));
    m.tube(P(0, 1.3f, 0), P(0, 1.5f, 0), t * 1.05f * k, t * 0.7f * k, b("Chest"), s.dress ? 6 : 1, 7);
    // The width uses shoulder without k, to match the arm bones, which also sit at the unscaled
    // shoulder width.
    m.box(P(0, 1.45f, 0), Vec3{s.shoulder * 2.1f, 0.09f * k, t * 1.2f * k}, b("Chest"), s.dress ? 6 : 1);
    m.tube(P(0, 1.5f, 0), P(0, 1.62f, 0), 0.045f * k, 0.04f * k, b("Neck"), 0, 5);
    // Head: a long skull, dark sockets, a slit of a mouth.
    float hs = s.headSize * k;
    // Face and hair are placed as offsets from hc in multiples of hs, so changing headSize scales
    // the whole head together and keeps the eyes on the skull's surface.
    Vec3 hc = P(0, 1.7f, 0.01f);
    m.blob(hc, {hs * 0.85f, hs * 1.1f, hs * 0.95f}, b("Head"), 0, 5, 8);
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        m.blob(hc + Vec3{sx * hs * 0.36f, hs * 0.12f, hs * 0.8f}, {hs * 0.2f, hs * 0.13f, hs * 0.1f}, b("Head"), 4, 3, 6);
    }
    m.box(hc + Vec3{0, -hs * 0.5f, hs * 0.82f}, {hs * 0.5f, hs * 0.06f, hs * 0.1f}, b("Head"), 7);
    // Shifted up and back from the skull's centre, so it covers the crown and leaves the face
    // open. The two hair flags are independent: a style with long hair has to turn shortHair off
    // or it gets both.
    if (s.shortHair) m.blob(hc + Vec3{0, hs * 0.3f, -hs * 0.1f}, {hs * 0.9f, hs * 0.85f, hs * 0.95f}, b("Head"), 5, 4, 8);
    if (s.longHair) {
        m.blob(hc + Vec3{0, hs * 0.25f, -hs * 0.05f}, {hs * 0.95f, hs * 0.95f, hs * 1.0f}, b("Head"), 5, 4, 8);
        // Lank hair down the back and over the face's sides.
        m.box(hc + Vec3{0, -hs * 1.8f, -hs * 0.7f}, {hs * 1.7f, hs * 3.2f, hs * 0.25f}, b("Head"), 5);
        // The hanging hair is bound wholly to the Head bone, so it swings stiffly with each nod or
        // tilt and doesn't bend over the shoulders.
        m.box(hc + Vec3{hs * 0.8f, -hs * 1.2f, hs * 0.2f}, {hs * 0.2f, hs * 2.4f, hs * 1.2f}, b("Head"), 5);
        m.box(hc + Vec3{-hs * 0.8f, -hs * 1.2f, hs * 0.2f}, {hs * 0.2f, hs * 2.4f, hs * 1.2f}, b("Head"), 5);
    }
    // Limbs, each blended into the next bone at the joint.
    for (int side = 0; side < 2; ++side) {
        std::string L = side == 0 ? ".L" : ".R";
        // Reads the limb ends back from the skeleton, so moving a bone above moves the mesh with
        // it and the joints stay aligned with their pivots.
        auto head = [&](const std::string& n) { return m.bones[m.bone(n)].head; };
        int ua = m.bone("UpperArm" + L), la = m.bone("LowerArm" + L), ha = m.bone("Hand" + L);
        int ul = m.bone("UpperLeg" + L), ll = m.bone("LowerLeg" + L), ft = m.bone("Foot" + L);
        float r = s.limb * k;
        // Sleeves and trousers are only paint: the same tubes take band 1 or 2 when clothed, and
        // skin when the figure wears a dress. Each segment starts about as thick as the previous
        // one ended, so the elbow has no step.
        m.tube(head("UpperArm" + L), head("LowerArm" + L), r * 1.1f, r * 0.9f, ua, s.dress ? 0 : 1, 6, la);
        m.tube(head("LowerArm" + L), head("Hand" + L), r * 0.9f, r * 0.7f, la, s.dress ? 0 : 1, 6);
        m.blob(head("Hand" + L) + Vec3{0, -0.06f * k, 0}, {r * 0.8f, r * 1.6f, r * 0.5f}, ha, 0, 3, 6);
        // Long fingers, for the hand that reaches.
        m.box(head("Hand" + L) + Vec3{0, -0.13f * k * s.armLength, 0.005f}, {r * 1.1f, 0.08f * k * s.armLength, r * 0.35f}, ha, 0);
        m.tube(head("UpperLeg" + L), head("LowerLeg" + L), r * 1.5f, r * 1.15f, ul, s.dress ? 0 : 2, 6, ll);
        m.tube(head("LowerLeg" + L), head("Foot" + L), r * 1.1f, r * 0.8f, ll, s.dress ? 0 : 2, 6);
        m.box(head("Foot" + L) + Vec3{0, -0.035f * k, 0.06f * k}, {r * 1.8f, 0.07f * k, 0.24f * k}, ft, 3);
        // Each ball is centred on the bone's pivot, so it stays in place however the joint turns.
        // At 1.25 r it stands proud of the elbow, where the tubes are 0.9 r.
        if (s.jointBalls)
            for (const char* j : {"LowerArm", "Hand", "LowerLeg", "Foot", "UpperArm", "UpperLeg"})
                m.blob(head(std::string(j) + L), Vec3{r, r, r} * 1.25f, m.bone(std::string(j) + L), 6, 3, 6);
    }
    if (s.dress) {
        // A long shift from the chest to the shins, hanging from the hips.
        m.tube(P(0, 1.25f, 0), P(0, 0.88f, 0), t * 1.05f * k, t * 1.25f * k, b("Spine"), 6, 9);
        // Follows the hips only, so the legs swing inside the skirt without bending it. It starts
        // at 0.9, above the upper tube's end at 0.88, and has the same radius there, which closes
        // the seam.
        m.tube(P(0, 0.9f, 0), P(0, 0.3f, 0), t * 1.25f * k, t * 1.9f * k, b("Hips"), 6, 9);
    }
    if (s.glowingEyes) m.emissive = Color{1.2f, 1.1f, 0.9f};
    return m;
}

// The clips every humanoid kind shares; each kind adds or bends them.
struct Gait {
    // Stride, armSwing, knee and lean are degrees; bob is a distance. Stiffness works as a switch,
    // since only whether it is above 0 is tested. The kinds fill this struct by position, so
    // reordering the fields would silently change their gaits.
    float stride = 30, armSwing = 25, knee = 45, bob = 0.03f, lean = 0, stiffness = 0;
};

// Poses one moment of a step cycle; phase runs through one full turn per two steps. Everything
// depends on sines of phase, so a clip covering a whole turn joins at the loop. Its rotations are
// added to what base has already set. A direction of -1 reverses the swing of legs and arms, as
// Retreat uses.
void walkPose(Pose& p, float phase, const Gait& g, Vec3& root, float direction = 1) {
    // With stiffness on, s is rounded to thirds: 0.4 becomes 0.333, and a stride of 28 then gives
    // 9.3 degrees instead of 11.2. Knees and bob are computed from phase directly, so they stay
    // smooth.
    float s = std::sin(phase) * direction, c = std::cos(phase);
    // Jerky joints for figures that should not move like people: quantised swing.
    if (g.stiffness > 0) s = std::round(s * 3) / 3;
    p.x("UpperLeg.L", -g.stride * s);
    p.x("UpperLeg.R", g.stride * s);
    // The max keeps the knee from bending the wrong way. In a forward walk the lead of 1.2 radians
    // puts the deepest bend near phase 0.37, while the leg is swinging forward, so the foot lifts
    // as it passes the other leg.
    p.x("LowerLeg.L", g.knee * std::max(0.0f, std::sin(phase + 1.2f * direction)));
    p.x("LowerLeg.R", g.knee * std::max(0.0f, std::sin(phase + kTau / 2 + 1.2f * direction)));
    p.x("Foot.L", -10 * s);
    p.x("Foot.R", 10 * s);
    // Opposite in sign to the leg on the same side, so the left arm goes back as the left leg goes
    // forward.
    p.x("UpperArm.L", g.armSwing * s);
    p.x("UpperArm.R", -g.armSwing * s);
    // The elbow holds 15 degrees and closes to 25 as its arm swings back. Clips that add their own
    // elbow angle get this on top.
    p.x("LowerArm.L", -15 - 10 * std::max(0.0f, s));
    p.x("LowerArm.R", -15 - 10 * std::max(0.0f, -s));
    p.x("Spine", g.lean);
    p.y("Chest", 6 * s);
    // The absolute value makes two dips per cycle, one for each step, deepest as the legs pass
    // each other and zero at full stride.
    root.y -= g.bob * std::fabs(c);
}

// Adds the shared clips to a finished skeleton; the kind's own clips come afterwards. The lambdas
// capture by value because they are stored in the model and run long after these arguments are
// gone.
void humanoidClips(Model& m, const HumanStyle& st, const Gait& walk, const Gait& run, float hunch) {
    // Bows the back and then lifts the face again. At 45 degrees spine and chest take 22.5 each,
    // while neck and head give back 27 and 13.5, leaving the face only 4.5 degrees down. It is
    // called first so that the clip's own angles add to it. Death, Death2, Flee, Retreat and
    // WoundedIdle don't call it and pose from the upright rest.
    auto base = [hunch](Pose& p) {
        if (hunch != 0) {
            p.x("Spine", hunch * 0.5f);
            p.x("Chest", hunch * 0.5f);
            p.x("Neck", -hunch * 0.6f);
            p.x("Head", -hunch * 0.3f);
        }
    };
    addClip(m, "Idle", 3.0f, true, [=](Pose& p, float t, Vec3& root) {
        base(p);
        float b = std::sin(t / 3.0f * kTau);
        p.x("Chest", 2 * b);
        p.y("Head", 6 * std::sin(t / 3.0f * kTau * 0.5f + 0.4f));
        p.x("Head", 3 + b);
        p.z("UpperArm.L", 4);
        p.z("UpperArm.R", -4);
        p.x("LowerArm.L", -8);
        p.x("LowerArm.R", -8);
        // Since b lies between -1 and 1, the body sinks by 0 to 0.01 and never rises above its
        // rest height.
        root.y -= 0.005f * (1 + b);
    });
    // The divisor in the phase must equal the clip length, so that exactly one step cycle fits and
    // the last frame leads into the first. Changing one number alone makes the walk jump at the
    // loop.
    addClip(m, "Walk", 1.1f, true, [=](Pose& p, float t, Vec3& root) {
        base(p);
        walkPose(p, t / 1.1f * kTau, walk, root);
    });
    addClip(m, "Run", 0.7f, true, [=](Pose& p, float t, Vec3& root) {
        base(p);
        walkPose(p, t / 0.7f * kTau, run, root);
        // Adds to the 15 to 25 degrees from walkPose, so the elbows are bent by 75 to 85 while
        // running.
        p.x("LowerArm.L", -60);
        p.x("LowerArm.R", -60);
    });
    // Melee: a jab with the right, a heavy overhead blow with both, a kick.
    addClip(m, "Punch", 0.6f, false, [=](Pose& p, float t, Vec3&) {
        base(p);
        // The wind-up fades over the same 0.15 to 0.25 seconds in which the hit grows, so one
        // flows into the other. The upper arm goes from -30 to -85 while the elbow opens from -90
        // to -10, which makes the fist shoot out straight.
        float wind = bump(t, 0, 0.15f, 0.25f), hit = bump(t, 0.15f, 0.25f, 0.55f);
        p.y("Chest", -20 * wind + 25 * hit);
        p.x("UpperArm.R", -30 * wind - 85 * hit);
        p.x("LowerArm.R", -90 * wind - 10 * hit);
        p.x("UpperArm.L", -40);
        p.x("LowerArm.L", -80);
        p.x("UpperLeg.R", -10 * hit);
    });
    addClip(m, "Swing", 0.9f, false, [=](Pose& p, float t, Vec3&) {
        base(p);
        // The arms are at -170, above the head, at 0.35 and have come down to -60 at 0.5. Spine
        // and chest bend back and then forward with them, so the weight of the body is in the
        // blow.
        float up = bump(t, 0, 0.35f, 0.45f), down = bump(t, 0.35f, 0.5f, 0.85f);
        for (const char* a : {"UpperArm.L", "UpperArm.R"}) p.x(a, -170 * up - 60 * down);
        for (const char* a : {"LowerArm.L", "LowerArm.R"}) p.x(a, -30 * up);
        p.x("Spine", -10 * up + 25 * down);
        p.x("Chest", -8 * up + 15 * down);
    });
    addClip(m, "Kick", 0.8f, false, [=](Pose& p, float t, Vec3&) {
        base(p);
        // The knee is drawn up first, then straightens while the thigh stays high: at 0.2 the
        // thigh is at -70 with the shin folded 90, and at 0.35 it is at -80 with the shin
        // straight.
        float chamber = bump(t, 0, 0.2f, 0.35f), out = bump(t, 0.2f, 0.35f, 0.7f);
        p.x("UpperLeg.R", -70 * chamber - 80 * out);
        p.x("LowerLeg.R", 90 * chamber);
        p.x("Spine", -10 * out);
        p.x("UpperArm.L", -30 * out);
        p.x("UpperArm.R", 20 * out);
    });
    addClip(m, "Shoot", 0.5f, false, [=](Pose& p, float t, Vec3&) {
        base(p);
        // The aiming pose is held from the first frame to the last, and only the recoil comes and
        // goes: 0.05 seconds to its peak, then 0.25 to settle.
        float kick = bump(t, 0.05f, 0.1f, 0.35f);
        p.x("UpperArm.R", -85 + 15 * kick);
        p.x("UpperArm.L", -75 + 10 * kick);
        p.z("UpperArm.L", -25);
        p.x("LowerArm.L", -20);
        p.x("Chest", -6 * kick);
        p.x("Head", 5);
    });
    addClip(m, "Reload", 1.6f, false, [=](Pose& p, float t, Vec3&) {
        base(p);
        // The left arm makes its trip while the right is still lowered. At 0.7 its upper arm has
        // reached 0 and its elbow has opened from -70 to -30; both hands are back in their
        // starting pose by 1.3, before the clip ends.
        float down = bump(t, 0, 0.3f, 1.3f), reach = bump(t, 0.3f, 0.7f, 1.1f);
        p.x("UpperArm.R", -50 * (1 - down * 0.4f));
        p.x("LowerArm.R", -40);
        p.x("UpperArm.L", -40 + 40 * reach);
        p.z("UpperArm.L", 15 * reach);
        p.x("LowerArm.L", -70 + 40 * reach);
        p.x("Head", 20 * down);
    });
    addClip(m, "Hit", 0.45f, false, [=](Pose& p, float t, Vec3& root) {
        base(p);
        // A sharp rise over 0.08 seconds and a slow recovery, back to the starting pose exactly at
        // the clip's end.
        float j = bump(t, 0, 0.08f, 0.45f);
        p.x("Spine", -18 * j);
        p.x("Chest", -10 * j);
        p.x("Head", -25 * j);
        p.x("UpperArm.L", 20 * j);
        p.x("UpperArm.R", 25 * j);
        root.z -= 0.05f * j;
    });
    addClip(m, "Death", 1.4f, false, [=](Pose& p, float t, Vec3& root) {
        // Ramps, not bumps, so the figure stays down on the last frame. The fall begins at 0.3,
        // before the knees have finished buckling at 0.5, so it is one movement. It ends on the
        // back, with the root lowered by 0.25 + 0.55 = 0.8; from a hip height of 0.95 that leaves
        // 0.15. These offsets don't scale with height.
        float buckle = ramp(t, 0, 0.5f), fall = ramp(t, 0.3f, 1.1f);
        p.x("UpperLeg.L", -50 * buckle + 40 * fall);
        p.x("UpperLeg.R", -60 * buckle + 45 * fall);
        p.x("LowerLeg.L", 80 * buckle - 60 * fall);
        p.x("LowerLeg.R", 90 * buckle - 70 * fall);
        p.set("Hips", rotX(-85 * fall));
        p.x("Spine", 15 * buckle - 10 * fall);
        p.x("Head", 30 * buckle - 40 * fall);
        p.z("UpperArm.L", 50 * fall);
        p.z("UpperArm.R", -50 * fall);
        root.y -= 0.25f * buckle + 0.55f * fall;
        root.z -= 0.35f * fall;
    });
    addClip(m, "Death2", 1.6f, false, [=](Pose& p, float t, Vec3& root) {
        // Forward, onto the face, one arm under.
        float sag = ramp(t, 0, 0.6f), fall = ramp(t, 0.4f, 1.3f);
        p.x("UpperLeg.L", -40 * sag);
        p.x("UpperLeg.R", -30 * sag);
        p.x("LowerLeg.L", 70 * sag - 50 * fall);
        p.x("LowerLeg.R", 60 * sag - 50 * fall);
        // Positive pitch here, where Death has negative, so the body tips forward. The 10 degrees
        // of roll keep it from landing perfectly flat.
        p.set("Hips", rotX(80 * fall) * rotZ(10 * fall));
        p.x("Spine", 20 * sag);
        p.x("UpperArm.R", -30 * fall);
        p.z("UpperArm.L", 60 * fall);
        root.y -= 0.3f * sag + 0.5f * fall;
        root.z += 0.4f * fall;
    });
    addClip(m, "Jump", 0.9f, false, [=](Pose& p, float t, Vec3& root) {
        base(p);
        // Take-off and landing are two bumps that never overlap, so their sum stays at or below 1.
        // The landing dip is weaker: 0.7 * 0.25 = 0.175 against 0.25.
        float crouch = bump(t, 0, 0.2f, 0.35f) + bump(t, 0.7f, 0.8f, 0.9f) * 0.7f;
        float air = bump(t, 0.3f, 0.5f, 0.75f);
        for (const char* l : {"UpperLeg.L", "UpperLeg.R"}) p.x(l, -60 * crouch - 40 * air);
        for (const char* l : {"LowerLeg.L", "LowerLeg.R"}) p.x(l, 100 * crouch + 70 * air);
        for (const char* a : {"UpperArm.L", "UpperArm.R"}) p.x(a, 30 * crouch - 120 * air);
        p.x("Spine", 20 * crouch);
        // The clip itself lifts the body by 0.35 at its highest, at 0.5 seconds, and is back at
        // the start height by the end.
        root.y += -0.25f * crouch + 0.35f * air;
    });
    addClip(m, "Flee", 0.65f, true, [=](Pose& p, float t, Vec3& root) {
        walkPose(p, t / 0.65f * kTau, run, root);
        // Neck and head together turn 65 degrees, a look over the shoulder while the legs keep
        // running straight ahead.
        p.y("Neck", 35);
        p.y("Head", 30);
        // Twice the step rate, so the arms flail faster than the legs. The factor has to be a
        // whole number or the loop would jump.
        float f = std::sin(t / 0.65f * kTau * 2);
        p.x("UpperArm.L", -60 + 30 * f);
        p.x("UpperArm.R", -70 - 30 * f);
        p.z("UpperArm.L", 30);
        p.z("UpperArm.R", -30);
    });
    addClip(m, "Follow", 1.2f, true, [=](Pose& p, float t, Vec3& root) {
        base(p);
        // A copy, since the captured walk can't be changed inside the lambda. The default gait
        // comes out with a stride of 24 and an arm swing of 12.5.
        Gait g = walk;
        g.stride *= 0.8f;
        g.armSwing *= 0.5f;
        walkPose(p, t / 1.2f * kTau, g, root);
        p.y("Head", 10 * std::sin(t / 1.2f * kTau * 0.5f));
    });
    addClip(m, "Retreat", 1.2f, true, [=](Pose& p, float t, Vec3& root) {
        Gait g = walk;
        // No swing, so the raised arms stay steady in front of the body; walkPose would otherwise
        // add its motion to the -70 set below.
        g.armSwing = 0;
        walkPose(p, t / 1.2f * kTau, g, root, -1);
        for (const char* a : {"UpperArm.L", "UpperArm.R"}) p.x(a, -70);
        for (const char* a : {"LowerArm.L", "LowerArm.R"}) p.x(a, -60);
        p.x("Spine", -8);
        p.x("Head", -10);
    });
    addClip(m, "WoundedIdle", 2.6f, true, [=](Pose& p, float t, Vec3& root) {
        float b = std::sin(t / 2.6f * kTau);
        p.x("Spine", 22 + 3 * b);
        p.x("Chest", 10);
        p.x("Head", 18 + 4 * b);
        // The right arm is folded across the body and stays there, while the left one hangs and
        // sways with the breath. Only the left leg is bent, so the stance leans on the other.
        p.x("UpperArm.R", -35);
        p.z("UpperArm.R", 20);
        p.x("LowerArm.R", -95);
        p.z("UpperArm.L", 12 + 5 * b);
        p.x("UpperLeg.L", -12);
        p.x("LowerLeg.L", 20);
        p.z("Hips", 4 * b);
        root.y -= 0.06f;
    });
    (void)st;
}

Model npcHumanoid() {
    HumanStyle s;
    Model m = humanoidBody(s);
    Gait walk, run{45, 45, 80, 0.05f, 12};
    humanoidClips(m, s, walk, run, 0);
    return m;
}

Model mannequin() {
    HumanStyle s;
    // Assigned before the eyes copy s.skin; the colours are values, so a later change of skin
    // would not reach them.
    s.skin = s.upper = s.lower = s.shoes = Color{0.86f, 0.84f, 0.8f};
    s.extra = Color{0.62f, 0.58f, 0.54f};
    s.eyes = s.skin;  // no face at all
    s.shortHair = false;
    s.jointBalls = true;
    s.grain = 0.03f;
    s.limb = 0.045f;
    s.torso = 0.13f;
    Model m = humanoidBody(s);
    // The sixth value turns on stiffness in both gaits, and Follow, Flee and Retreat inherit it
    // because they build on these two.
    Gait walk{28, 18, 30, 0.01f, 0, 1}, run{40, 30, 60, 0.02f, 10, 1};
    humanoidClips(m, s, walk, run, 0);
    // A mannequin that is looked at stands frozen; when it moves it jerks.
    addClip(m, "Twitch", 0.6f, false, [](Pose& p, float t, Vec3&) {
        // No easing on purpose: the pose jumps at each tenth of a second. The head goes to 35, -21
        // and 28 degrees and then back to 0, each held for two frames at the 20 fps of a one-shot.
        float j = t < 0.1f ? 1 : t < 0.2f ? -0.6f : t < 0.3f ? 0.8f : 0;
        p.z("Head", 35 * j);
        p.x("Neck", 10 * j);
        p.z("UpperArm.R", -20 * j);
    });
    addClip(m, "Attack", 0.7f, false, [](Pose& p, float t, Vec3&) {
        float lunge = bump(t, 0.1f, 0.25f, 0.65f);
        p.x("UpperArm.L", -100 * lunge);
        p.x("UpperArm.R", -100 * lunge);
        p.x("Spine", 20 * lunge);
        p.z("Head", 25 * lunge);
    });
    return m;
}

Model paleWoman() {
    HumanStyle s;
    s.height = 1.9f;
    s.skin = Color{0.86f, 0.86f, 0.82f};
    s.shoes = Color{0.62f, 0.6f, 0.56f};  // barefoot, the soles grey with dirt
    s.extra = Color{0.72f, 0.7f, 0.66f};  // a greyed white dress
    s.hair = Color{0.03f, 0.03f, 0.035f};
    s.eyes = Color{0.0f, 0.0f, 0.0f};
    s.dress = true;
    s.longHair = true;
    s.shortHair = false;
    s.limb = 0.038f;
    s.torso = 0.11f;
    s.shoulder = 0.16f;
    s.armLength = 1.25f;
    s.headSize = 0.105f;
    // The style is read only during this call, so it has to be filled in completely before it.
    Model m = humanoidBody(s);
    Gait walk{18, 4, 20, 0.005f, 6}, run{35, 10, 50, 0.02f, 25};
    humanoidClips(m, s, walk, run, 10);
    addClip(m, "Attack", 0.8f, false, [](Pose& p, float t, Vec3& root) {
        float reach = bump(t, 0.05f, 0.3f, 0.75f);
        p.x("UpperArm.L", -95 * reach);
        p.x("UpperArm.R", -95 * reach);
        p.z("UpperArm.L", -10 * reach);
        p.z("UpperArm.R", 10 * reach);
        p.x("Spine", 15 * reach);
        p.x("Head", -20 * reach);
        p.z("Head", 15 * reach);
        // The forward lean of the body returns to 0 by 0.75, so the clip leaves the figure where
        // it started.
        root.z += 0.25f * reach;
    });
    addClip(m, "Scream", 1.5f, false, [](Pose& p, float t, Vec3&) {
        float s = bump(t, 0.1f, 0.35f, 1.4f);
        // About 9.5 shakes a second, up to 3 degrees either way. Multiplying by s makes the tremor
        // grow and fade with the scream, so the clip starts and ends still.
        float shake = std::sin(t * 60) * 3 * s;
        p.x("Head", -35 * s + shake);
        p.x("Neck", -15 * s);
        p.x("Chest", -10 * s);
        for (const char* a : {"UpperArm.L", "UpperArm.R"}) p.x(a, 15 * s);
        p.z("UpperArm.L", 25 * s);
        p.z("UpperArm.R", -25 * s);
    });
    // Her head hangs to one side at rest.
    for (Clip& c : m.clips) {
        // Copied by value, because c.pose is replaced on the next line and the new function has to
        // call the old one. This pass must come after the last addClip, or a clip added later
        // would miss the tilt.
        auto inner = c.pose;
        c.pose = [inner, h = m.bone("Head")](float t, std::vector<Quat>& rot, Vec3& root) {
            inner(t, rot, root);
            // Applied after the clip has posed the head, so it adds to the clip's own tilt: at the
            // peak of Attack 15 + 14 = 29 degrees.
            rot[h] = rotZ(14) * rot[h];
        };
    }
    return m;
}

Model chaser() {
    HumanStyle s;
    s.height = 1.85f;
    s.skin = Color{0.55f, 0.5f, 0.45f};
    s.upper = Color{0.32f, 0.27f, 0.24f};  // rags
    s.lower = Color{0.22f, 0.2f, 0.17f};
    s.eyes = Color{0.9f, 0.85f, 0.6f};
    s.glowingEyes = true;
    s.shortHair = false;
    s.limb = 0.05f;
    s.torso = 0.14f;
    s.armLength = 1.4f;
    s.shoulder = 0.22f;
    Model m = humanoidBody(s);
    // The lean is added to the hunch of 45 given below: while running the spine bows 22.5 + 20 =
    // 42.5 degrees, and the chest another 22.5.
    Gait walk{26, 30, 50, 0.04f, 0}, run{50, 60, 90, 0.06f, 20};
    humanoidClips(m, s, walk, run, 45);
    addClip(m, "Attack", 0.7f, false, [](Pose& p, float t, Vec3&) {
        float rake = bump(t, 0.1f, 0.3f, 0.65f);
        // The stoop is written out by hand here, close to the 22.5, 22.5 and -27 that the shared
        // clips use, because base exists only inside humanoidClips.
        p.x("Spine", 22);
        p.x("Chest", 22);
        p.x("Neck", -30);
        p.x("UpperArm.R", -140 * rake + 30);
        // The left arm follows 0.15 seconds behind the right, so the two rake one after the other.
        // Both start and end 30 degrees back, and reach -90 and -110 at their peaks.
        p.x("UpperArm.L", -120 * bump(t, 0.25f, 0.45f, 0.7f) + 30);
        p.x("LowerArm.R", -30 * rake);
    });
    return m;
}

// [SECTION] Quadrupeds ------------------------------------------------------------------------

struct DogStyle {
    // Length and height place the bones, while leg and body are thicknesses used as given. A
    // larger animal therefore needs its thicknesses raised too, or it comes out thinner.
    float length = 1.0f, height = 0.62f, leg = 0.045f, body = 0.15f;
    Color coat{0.18f, 0.16f, 0.15f}, belly{0.28f, 0.24f, 0.22f}, eyes{0.95f, 0.3f, 0.15f}, mouth{0.45f, 0.12f, 0.1f}, teeth{0.85f, 0.82f, 0.7f};
    // Gaunt narrows the waist and also strengthens the rib pattern painted on the belly band.
    bool gaunt = true, glowingEyes = true, ears = true;
    int ribs = 8;
};

// Same order as humanoidBody: bones, paint, mesh. The animal stands along z with its head toward
// +Z. Band numbers mean something different here: 0 coat, 1 belly, 2 eyes, 3 mouth, 4 teeth, 5
// paws.
Model quadruped(const DogStyle& s) {
    Model m;
    float L = s.length, H = s.height;
    m.addBone("Body", "", {0, H, 0});
    m.addBone("Chest", "Body", {0, H + 0.02f, L * 0.3f});
    m.addBone("Neck", "Chest", {0, H + 0.1f, L * 0.45f});
    m.addBone("Head", "Neck", {0, H + 0.2f, L * 0.55f});
    m.addBone("Jaw", "Head", {0, H + 0.16f, L * 0.6f});
    m.addBone("Tail", "Body", {0, H + 0.03f, -L * 0.38f});
    m.addBone("Tail2", "Tail", {0, H - 0.05f, -L * 0.6f});
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        std::string S = side == 0 ? ".L" : ".R";
        // The front legs hang from the chest and the back legs from the body, so a clip that turns
        // Chest carries the front legs, neck and head with it, but not the hind legs.
        m.addBone("FrontLeg" + S, "Chest", {sx * 0.11f, H - 0.04f, L * 0.32f});
        m.addBone("FrontShin" + S, "FrontLeg" + S, {sx * 0.11f, H * 0.45f, L * 0.34f});
        // A fixed height instead of a share of H, so the paws stay at ground level whatever the
        // height.
        m.addBone("FrontPaw" + S, "FrontShin" + S, {sx * 0.11f, 0.05f, L * 0.33f});
        m.addBone("BackLeg" + S, "Body", {sx * 0.12f, H - 0.02f, -L * 0.3f});
        m.addBone("BackShin" + S, "BackLeg" + S, {sx * 0.12f, H * 0.48f, -L * 0.36f});
        m.addBone("BackPaw" + S, "BackShin" + S, {sx * 0.12f, 0.05f, -L * 0.3f});
    }
    m.paintBand(0, s.coat, 0.25f, 14, 0.35f, 21);  // fur
    m.paintBand(1, s.belly, 0.2f, s.ribs, s.gaunt ? 0.5f : 0.1f, 22);  // ribs show through
    m.paintBand(2, s.eyes, 0.05f, 0, 0, 23);
    m.paintBand(3, s.mouth, 0.15f, 0, 0, 24);
    m.paintBand(4, s.teeth, 0.1f, 10, 0.6f, 25);
    m.paintBand(5, Color{0.04f, 0.03f, 0.03f}, 0.05f, 0, 0, 26);
    if (s.glowingEyes) {
        m.glowBands = {2};
        m.emissive = Color{1.5f, 1.2f, 1.0f};
    }
    auto bn = [&](const std::string& n) { return m.bone(n); };
    auto head = [&](const std::string& n) { return m.bones[m.bone(n)].head; };
    float b = s.body;
    // Body: a deep chest, a pinched waist.
    m.tube(head("Tail") + Vec3{0, 0, 0.05f}, head("Body"), b * 0.75f, b * (s.gaunt ? 0.7f : 0.9f), bn("Body"), 1, 8);
    // Begins at the waist radius where the rear tube ended, so both expressions must stay equal.
    // For a gaunt body of 0.15 the waist is 0.105 and the chest end 0.173.
    m.tube(head("Body"), head("Chest"), b * (s.gaunt ? 0.7f : 0.9f), b * 1.15f, bn("Body"), 1, 8, bn("Chest"));
    m.blob(head("Chest") + Vec3{0, 0, 0.03f}, {b * 1.0f, b * 1.2f, b * 1.1f}, bn("Chest"), 0, 4, 8);
    m.tube(head("Chest") + Vec3{0, 0.05f, 0}, head("Head"), b * 0.7f, b * 0.5f, bn("Neck"), 0, 6, bn("Head"));
    // Head: a skull and a long snout, with the lower jaw its own bone.
    Vec3 hc = head("Head");
    m.blob(hc + Vec3{0, 0.02f, 0}, {b * 0.6f, b * 0.55f, b * 0.65f}, bn("Head"), 0, 4, 7);
    m.tube(hc + Vec3{0, 0.0f, 0.05f}, hc + Vec3{0, -0.03f, L * 0.22f}, b * 0.4f, b * 0.22f, bn("Head"), 0, 6);
    m.tube(head("Jaw"), head("Jaw") + Vec3{0, -0.02f, L * 0.15f}, b * 0.22f, b * 0.14f, bn("Jaw"), 3, 5);
    // The teeth belong to the head, not the jaw, so they stay up and become visible when the jaw
    // opens.
    m.box(hc + Vec3{0, -0.055f, L * 0.14f}, {b * 0.5f, 0.025f, L * 0.14f}, bn("Head"), 4);
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        m.blob(hc + Vec3{sx * b * 0.32f, 0.05f, b * 0.45f}, {0.018f, 0.014f, 0.012f}, bn("Head"), 2, 3, 5);
        if (s.ears)
            m.tube(hc + Vec3{sx * b * 0.3f, 0.07f, -0.02f}, hc + Vec3{sx * b * 0.45f, 0.17f, -0.06f}, 0.03f, 0.005f, bn("Head"), 0, 4);
    }
    m.tube(head("Tail"), head("Tail2"), b * 0.25f, b * 0.15f, bn("Tail"), 0, 5, bn("Tail2"));
    m.tube(head("Tail2"), head("Tail2") + Vec3{0, -0.12f, -0.15f}, b * 0.15f, 0.01f, bn("Tail2"), 0, 5);
    for (int side = 0; side < 2; ++side) {
        std::string S = side == 0 ? ".L" : ".R";
        for (const char* leg : {"Front", "Back"}) {
            // Put together from the same parts as the bone names above, so one loop builds all
            // four legs. A changed name must be changed in both places.
            std::string up = std::string(leg) + "Leg" + S, shin = std::string(leg) + "Shin" + S, paw = std::string(leg) + "Paw" + S;
            m.tube(head(up), head(shin), s.leg * 1.5f, s.leg, bn(up), 0, 6, bn(shin));
            m.tube(head(shin), head(paw), s.leg, s.leg * 0.7f, bn(shin), 0, 5);
            m.box(head(paw) + Vec3{0, -0.025f, 0.03f}, {s.leg * 2, 0.04f, 0.09f}, bn(paw), 5);
        }
    }
    return m;
}

// Front left and back right share one phase, and the other pair runs half a turn behind. The dir
// value of -1 folds the hind shins the opposite way to the front ones, as a hock bends against a
// knee.
void legCycle(Pose& p, float phase, float swing, float knee) {
    // Diagonal pairs move together (a trot).
    const struct { const char* up; const char* shin; float off; float dir; } legs[] = {
        {"FrontLeg.L", "FrontShin.L", 0, 1}, {"BackLeg.R", "BackShin.R", 0, -1},
        {"FrontLeg.R", "FrontShin.R", kTau / 2, 1}, {"BackLeg.L", "BackShin.L", kTau / 2, -1}};
    for (const auto& l : legs) {
        float s = std::sin(phase + l.off);
        p.x(l.up, -swing * s);
        // The shin folds only during the half cycle in which the sine is positive and is straight
        // otherwise. The lead of 1.3 radians makes it fold while a front leg is swinging forward,
        // which lifts the paw.
        p.x(l.shin, l.dir * knee * std::max(0.0f, std::sin(phase + l.off + 1.3f)));
    }
}

// Idle, Walk and Run are common to both animals. The flag then picks either the fighting and dying
// clips or Sit, so code that plays a clip by name has to know which animal it has.
void quadrupedClips(Model& m, bool hound) {
    addClip(m, "Idle", 2.4f, true, [](Pose& p, float t, Vec3& root) {
        float b = std::sin(t / 2.4f * kTau);
        p.x("Chest", 2 * b);
        p.x("Head", 8 + 3 * b);
        p.y("Head", 12 * std::sin(t / 2.4f * kTau * 0.5f));
        p.y("Tail", 10 * b);
        p.x("Tail", 25);
        root.y -= 0.005f * b;
    });
    addClip(m, "Walk", 1.0f, true, [](Pose& p, float t, Vec3& root) {
        float ph = t / 1.0f * kTau;
        legCycle(p, ph, 22, 35);
        p.x("Head", 10);
        p.y("Tail", 15 * std::sin(ph));
        p.x("Tail", 30);
        root.y -= 0.015f * std::fabs(std::cos(ph));
    });
    addClip(m, "Run", 0.5f, true, [](Pose& p, float t, Vec3& root) {
        // A gallop: front and back pairs, the spine flexing.
        float ph = t / 0.5f * kTau, s = std::sin(ph);
        for (const char* l : {"FrontLeg.L", "FrontLeg.R"}) p.x(l, -45 * s);
        // Opposite in sign to the front pair, so the legs gather under the belly and then stretch
        // apart. That is why this clip doesn't use legCycle, which moves diagonal pairs.
        for (const char* l : {"BackLeg.L", "BackLeg.R"}) p.x(l, 40 * s);
        for (const char* l : {"FrontShin.L", "FrontShin.R"}) p.x(l, 50 * std::max(0.0f, std::sin(ph + 1.2f)));
        for (const char* l : {"BackShin.L", "BackShin.R"}) p.x(l, -50 * std::max(0.0f, std::sin(ph + kTau / 2 + 1.2f)));
        p.x("Chest", 8 * s);
        p.x("Head", -5 * s - 5);
        p.x("Tail", 10);
        root.y += 0.05f * s;
    });
    if (hound) {
        addClip(m, "Bite", 0.6f, false, [](Pose& p, float t, Vec3& root) {
            // The jaw is widest at 0.18, before the lunge peaks at 0.25, and has closed by 0.3, so
            // it snaps shut as the body arrives.
            float lunge = bump(t, 0.05f, 0.25f, 0.55f), open = bump(t, 0.05f, 0.18f, 0.3f);
            p.x("Jaw", 40 * open);
            p.x("Neck", -25 * lunge);
            p.x("Head", 15 * lunge - 15 * open);
            for (const char* l : {"BackLeg.L", "BackLeg.R"}) p.x(l, 30 * lunge);
            for (const char* l : {"FrontLeg.L", "FrontLeg.R"}) p.x(l, -30 * lunge);
            root.z += 0.25f * lunge;
        });
        addClip(m, "Hurt", 0.5f, false, [](Pose& p, float t, Vec3& root) {
            float j = bump(t, 0, 0.08f, 0.5f);
            p.x("Neck", 30 * j);
            p.y("Chest", 20 * j);
            p.x("Tail", -40 * j);
            root.z -= 0.12f * j;
            root.y -= 0.05f * j;
        });
        addClip(m, "Flee", 0.45f, true, [](Pose& p, float t, Vec3& root) {
            float ph = t / 0.45f * kTau, s = std::sin(ph);
            for (const char* l : {"FrontLeg.L", "FrontLeg.R"}) p.x(l, -50 * s);
            for (const char* l : {"BackLeg.L", "BackLeg.R"}) p.x(l, 45 * s);
            for (const char* l : {"FrontShin.L", "FrontShin.R"}) p.x(l, 50 * std::max(0.0f, std::sin(ph + 1.2f)));
            p.x("Tail", -50);  // tucked
            p.x("Head", 15);
            // Moves between 0.09 and 0.01 below rest, so the animal stays low through the whole
            // stride, where Run rises above it.
            root.y += 0.04f * s - 0.05f;
        });
        addClip(m, "Death", 1.2f, false, [](Pose& p, float t, Vec3& root) {
            float fold = ramp(t, 0, 0.5f), roll = ramp(t, 0.3f, 1.0f);
            for (const char* l : {"FrontLeg.L", "FrontLeg.R", "BackLeg.L", "BackLeg.R"}) p.x(l, 20 * fold);
            for (const char* l : {"FrontShin.L", "FrontShin.R"}) p.x(l, 60 * fold);
            // Body is the root bone, so the whole animal rolls onto its side. The ramps hold it
            // there, with the root 0.35 + 0.12 = 0.47 lower.
            p.set("Body", rotZ(85 * roll));
            p.x("Neck", 20 * roll);
            p.x("Jaw", 25 * roll);
            root.y -= 0.35f * fold + 0.12f * roll;
        });
        addClip(m, "Growl", 1.2f, true, [](Pose& p, float t, Vec3& root) {
            // Two whole cycles per clip, so the loop closes; the jaw trembles between 7 and 17
            // degrees open.
            float b = std::sin(t / 1.2f * kTau * 2);
            p.x("Neck", -15);
            p.x("Head", 20);
            p.x("Jaw", 12 + 5 * b);
            for (const char* l : {"FrontLeg.L", "FrontLeg.R"}) p.x(l, -15);
            for (const char* l : {"BackLeg.L", "BackLeg.R"}) p.x(l, 25);
            for (const char* l : {"BackShin.L", "BackShin.R"}) p.x(l, -30);
            p.x("Tail", -20);
            root.y -= 0.08f;
        });
    } else {
        addClip(m, "Sit", 1.0f, false, [](Pose& p, float t, Vec3& root) {
            float s = ramp(t, 0, 0.7f);
            // Tips the whole body nose-up, and the later lines correct for it. The front legs end
            // at -35 + 10 + 35 = 10 degrees, near vertical, and the head at -35 + 10 + 20 = -5,
            // nearly level. The ramp keeps the dog seated after 0.7 seconds.
            p.set("Body", rotX(-35 * s));
            p.x("Chest", 10 * s);
            p.x("Head", 20 * s);
            for (const char* l : {"BackLeg.L", "BackLeg.R"}) p.x(l, -60 * s);
            for (const char* l : {"BackShin.L", "BackShin.R"}) p.x(l, -80 * s);
            for (const char* l : {"FrontLeg.L", "FrontLeg.R"}) p.x(l, 35 * s);
            p.x("Tail", -10 * s);
            root.y -= 0.2f * s;
            root.z -= 0.05f * s;
        });
    }
}

Model hound() {
    // Fields not set here keep the DogStyle defaults, which already describe this animal: dark
    // coat, gaunt, glowing eyes. Changing those defaults changes it too.
    DogStyle s;
    s.length = 1.15f;
    s.height = 0.68f;
    s.leg = 0.04f;
    s.body = 0.15f;
    Model m = quadruped(s);
    quadrupedClips(m, true);
    return m;
}

Model dog() {
    DogStyle s;
    s.length = 0.85f;
    s.height = 0.5f;
    s.leg = 0.04f;
    s.body = 0.14f;
    s.coat = Color{0.42f, 0.3f, 0.2f};
    s.belly = Color{0.55f, 0.45f, 0.35f};
    s.eyes = Color{0.08f, 0.05f, 0.03f};
    s.gaunt = false;
    // Turned off explicitly because the default is on; without this the dark eyes would still be
    // given a glow.
    s.glowingEyes = false;
    s.ribs = 0;
    Model m = quadruped(s);
    quadrupedClips(m, false);
    return m;
}

}  // namespace

// Defined with the rest of the figures and the props below.
std::map<std::string, std::function<Model()>>& modelTable();

namespace {
// The variable exists only so that its initialiser runs, which fills the table before main reads
// it. Each key becomes the file name in main, and registering the same key twice keeps the later
// maker.
const bool gFigures = [] {
    auto& t = modelTable();
    t["humanoid"] = npcHumanoid;
    t["mannequin"] = mannequin;
    t["pale_woman"] = paleWoman;
    t["chaser"] = chaser;
    t["hound"] = hound;
    t["dog"] = dog;
    return true;
}();
}  // namespace

// The map is a local static, created on the first call. The registration above runs during static
// initialisation, when a global map defined further down would not have been constructed yet. It
// returns a reference so that all callers share one table.
std::map<std::string, std::function<Model()>>& modelTable() {
    static std::map<std::string, std::function<Model()>> t;
    return t;
}

// Returns 2 for a missing argument, 1 if a model could not be written and 0 otherwise, so a build
// step can stop on failure. Models come out in name order, because the table is a sorted map.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: modelgen OUTDIR | --list\n");
        return 2;
    }
    auto& table = modelTable();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (auto& [name, make] : table) {
            // The model is built in full just to list it, since clip names exist only once its
            // maker has run. Nothing is written to disk on this path.
            Model m = make();
            std::printf("%s", name.c_str());
            for (const Clip& c : m.clips) std::printf(" %s", c.name.c_str());
            std::printf("\n");
        }
        return 0;
    }
    std::string dir = argv[1];
    int failed = 0;
    for (auto& [name, make] : table) {
        Model m = make();
        std::string err;
        if (!m.writeGlb(dir + "/" + name + ".glb", &err)) {
            std::fprintf(stderr, "modelgen: %s\n", err.c_str());
            // Counts the failure and goes on, so one run reports all the models that failed and
            // still writes the others.
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
