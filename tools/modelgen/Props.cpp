// The props of the houses, offices and outdoor places: furniture, doors and windows with their
// frames, fences, trees and graves, and the small animals (the raven, the spider). Each prop
// stands on its origin (the floor under its middle), faces +Z, and is measured in metres.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "tools/modelgen/ModelKit.h"

using namespace nr;
using namespace nr::modelkit;

// Builds low-poly models in code and registers each builder under a string key, so a caller
// holding the table can make a model by name. A builder paints the texture bands, adds shapes that
// refer to those bands by number, and returns the finished Model by value. The furniture and
// outdoor pieces start from propBase and bind their shapes to bone -1, which leaves them without a
// skeleton. The raven and the spider paint their own bands, add bones before the shapes bound to
// them, and finish with clips whose pose functions find bones by name. Registration runs while
// namespace-scope objects are being initialised, so modelTable() has to return a usable map that
// early.
std::map<std::string, std::function<Model()>>& modelTable();

namespace {

constexpr float kTau = 6.2831853f;

// Smoothstep: clamps x to 0..1, then eases with zero slope at both ends, so motion starts and
// stops without a jerk. For example 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
// Eased progress of t from a (0) to b (1), held flat outside that span: ramp(0.2, 0.1, 0.3) is
// ease(0.5) = 0.5. The floor of 1e-4 on the divisor keeps a span of zero length from dividing by
// zero; it then acts as a near-instant step.
float ramp(float t, float a, float b) { return ease((t - a) / std::max(1e-4f, b - a)); }

// Name-to-index lookup that owns its bone list, so a clip's pose function can keep a copy and
// still work after the builder's local model is gone. Make it after the last addBone, since bones
// added later are not in the copy.
struct BoneFinder {
    std::vector<Bone> bones;
    int operator()(const std::string& n) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == n) return int(i);
        // An unknown name falls back to index 0. In both animated models here that is Body, so a
        // misspelt bone name in a clip turns the whole creature instead of raising an error.
        return 0;
    }
};

// Paints shared by the props: bands 0 dark wood, 1 pale wood, 2 fabric, 3 metal, 4 stone,
// 5 paper and pages, 6 glass and screens, 7 black.
Model propBase(Color fabric = {0.35f, 0.12f, 0.1f}, Color wood = {0.28f, 0.17f, 0.09f}) {
    // The arguments reach bands 0, 1 and 2 only; the other five look the same in each prop that
    // starts from here. The band count is set first because shapes and paint count their bands out
    // of it.
    Model m;
    m.bands = 8;
    m.paintBand(0, wood, 0.12f, 9, 0.22f, 31);
    // Pale wood is derived from the dark wood, with blue raised a little less so that it stays
    // warm: the default 0.28, 0.17, 0.09 becomes 0.448, 0.272, 0.135. A wood colour with a channel
    // above 0.625 would pass 1 here.
    m.paintBand(1, Color{wood.r * 1.6f, wood.g * 1.6f, wood.b * 1.5f}, 0.1f, 12, 0.15f, 32);
    m.paintBand(2, fabric, 0.16f, 20, 0.1f, 33);
    m.paintBand(3, Color{0.35f, 0.36f, 0.38f}, 0.06f, 0, 0, 34);
    m.paintBand(4, Color{0.42f, 0.42f, 0.4f}, 0.22f, 3, 0.3f, 35);
    m.paintBand(5, Color{0.78f, 0.74f, 0.62f}, 0.08f, 24, 0.3f, 36);
    m.paintBand(6, Color{0.12f, 0.16f, 0.2f}, 0.04f, 0, 0, 37);
    m.paintBand(7, Color{0.04f, 0.04f, 0.04f}, 0.03f, 0, 0, 38);
    return m;
}

Model chair() {
    Model m = propBase();
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.2f, 0.2f}) m.box({x, 0.22f, z}, {0.045f, 0.44f, 0.045f}, -1, 0);
    // The seat spans 0.435 to 0.485 m and the legs end at 0.44, so the parts overlap by 5 mm and
    // no gap shows at the joint. The other furniture uses similar small overlaps.
    m.box({0, 0.46f, 0}, {0.48f, 0.05f, 0.46f}, -1, 1);
    m.box({0, 0.5f, 0.01f}, {0.42f, 0.04f, 0.4f}, -1, 2);  // a worn cushion
    for (float x : {-0.2f, 0.2f}) m.box({x, 0.72f, -0.21f}, {0.045f, 0.5f, 0.045f}, -1, 0);
    for (float y : {0.7f, 0.86f}) m.box({0, y, -0.21f}, {0.44f, 0.07f, 0.03f}, -1, 0);
    return m;
}

Model table() {
    Model m = propBase();
    m.box({0, 0.74f, 0}, {1.4f, 0.05f, 0.8f}, -1, 1);
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.32f, 0.32f}) m.box({x, 0.36f, z}, {0.06f, 0.72f, 0.06f}, -1, 0);
    m.box({0, 0.66f, 0.36f}, {1.2f, 0.1f, 0.03f}, -1, 0);
    m.box({0, 0.66f, -0.36f}, {1.2f, 0.1f, 0.03f}, -1, 0);
    return m;
}

Model bed() {
    Model m = propBase({0.6f, 0.58f, 0.52f});
    m.box({0, 0.25f, 0}, {1.0f, 0.2f, 2.0f}, -1, 0);
    // The sheet borrows the paper band because the fabric band is already taken by the pillow and
    // blanket.
    m.box({0, 0.42f, 0.05f}, {0.95f, 0.16f, 1.9f}, -1, 5);    // mattress and sheet
    m.box({0, 0.52f, -0.78f}, {0.6f, 0.1f, 0.3f}, -1, 2);     // pillow
    // Slightly wider than the mattress (0.98 against 0.95), so the blanket covers its long edges
    // instead of sharing a surface with them.
    m.box({0, 0.5f, 0.3f}, {0.98f, 0.06f, 1.2f}, -1, 2);      // blanket
    m.box({0, 0.55f, -1.0f}, {1.06f, 1.1f, 0.06f}, -1, 0);    // headboard
    m.box({0, 0.35f, 1.0f}, {1.06f, 0.7f, 0.06f}, -1, 0);
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.98f, 0.98f}) m.box({x, 0.15f, z}, {0.07f, 0.3f, 0.07f}, -1, 0);
    return m;
}

Model sofa() {
    Model m = propBase({0.22f, 0.28f, 0.2f});
    m.box({0, 0.25f, 0}, {1.9f, 0.3f, 0.85f}, -1, 2);
    m.box({0, 0.45f, 0.05f}, {1.6f, 0.12f, 0.7f}, -1, 2);
    m.box({0, 0.7f, -0.35f}, {1.9f, 0.6f, 0.2f}, -1, 2);
    for (float x : {-0.88f, 0.88f}) m.box({x, 0.5f, 0}, {0.18f, 0.4f, 0.85f}, -1, 2);
    for (float x : {-0.85f, 0.85f}) m.box({x, 0.05f, 0.35f}, {0.06f, 0.1f, 0.06f}, -1, 0);
    return m;
}

Model wardrobe() {
    Model m = propBase();
    m.box({0, 1.0f, 0}, {1.1f, 2.0f, 0.6f}, -1, 0);
    // The doors run from 0.01 to 0.53 either side of the middle, leaving a 2 cm gap that shows as
    // the line between them. Their front face is at z = 0.315, 1.5 cm ahead of the carcass at
    // 0.30, which avoids two coplanar surfaces flickering.
    m.box({-0.27f, 1.05f, 0.305f}, {0.52f, 1.7f, 0.02f}, -1, 1);
    m.box({0.27f, 1.05f, 0.305f}, {0.52f, 1.7f, 0.02f}, -1, 1);
    for (float x : {-0.05f, 0.05f}) m.box({x, 1.05f, 0.33f}, {0.02f, 0.12f, 0.03f}, -1, 3);
    m.box({0, 2.03f, 0}, {1.2f, 0.06f, 0.65f}, -1, 0);
    m.box({0, 0.1f, 0.31f}, {1.1f, 0.2f, 0.02f}, -1, 7);
    return m;
}

Model bookshelf() {
    Model m = propBase();
    m.box({-0.48f, 0.95f, 0}, {0.04f, 1.9f, 0.32f}, -1, 0);
    m.box({0.48f, 0.95f, 0}, {0.04f, 1.9f, 0.32f}, -1, 0);
    m.box({0, 0.95f, -0.15f}, {1.0f, 1.9f, 0.02f}, -1, 0);
    unsigned seed = 7;
    // A small linear congruential generator: unsigned arithmetic wraps by definition, and bits 16
    // to 30 give a value from 0 to 1 inclusive. The fixed seed makes the same shelf on each run.
    // The draws form one sequence, so adding, removing or moving a call changes every book after
    // it.
    auto rnd = [&] { seed = seed * 1103515245u + 12345u; return ((seed >> 16) & 0x7FFF) / 32767.0f; };
    const int bookBands[] = {2, 5, 7, 1, 2, 5};
    for (int shelf = 0; shelf < 5; ++shelf) {
        float y = 0.05f + shelf * 0.44f;
        m.box({0, y, 0}, {0.94f, 0.03f, 0.3f}, -1, 0);
        // The fifth board, at 0.05 + 4 * 0.44 = 1.81 m, is the top of the case and carries no
        // books.
        if (shelf == 4) break;
        // Books of random heights, some leaning, a gap here and there.
        float x = -0.44f;
        // A book may start just short of 0.42 and be up to 0.065 wide, so an upright one ends by
        // 0.485 at the latest. That is inside the side board, which spans 0.46 to 0.50, and does
        // not come out on the far side.
        while (x < 0.42f) {
            // The tallest book is 0.36 m; standing 0.015 above the board's centre it reaches
            // 0.375, below the next board's underside at 0.425.
            float w = 0.025f + rnd() * 0.04f, h = 0.22f + rnd() * 0.14f;
            // Width and height are drawn before this test, so a gap uses three random draws and a
            // book five. Both branches advance x, which is what ends the loop.
            if (rnd() < 0.1f) { x += 0.08f; continue; }
            Quat lean = rnd() < 0.12f ? rotZ(12) : Quat{};
            // The remainder matters when rnd() returns exactly 1: the index would be 6, one past
            // the end, and wraps to 0. Bands 2 and 5 are listed twice, so each is picked about a
            // third of the time.
            m.box({x + w * 0.5f, y + 0.015f + h * 0.5f, 0.01f}, {w, h, 0.22f}, -1, bookBands[int(rnd() * 6) % 6], lean);
            x += w + 0.004f;
        }
    }
    return m;
}

Model fireplace() {
    Model m = propBase();
    m.box({-0.62f, 0.55f, 0}, {0.36f, 1.1f, 0.5f}, -1, 4);
    m.box({0.62f, 0.55f, 0}, {0.36f, 1.1f, 0.5f}, -1, 4);
    m.box({0, 1.2f, 0}, {1.6f, 0.2f, 0.55f}, -1, 4);
    m.box({0, 1.33f, 0.04f}, {1.8f, 0.06f, 0.65f}, -1, 0);  // mantel
    // The opening between the jambs is 0.88 m wide; the back is 0.9 m, so its edges are buried 1
    // cm in the stone on each side.
    m.box({0, 0.55f, -0.2f}, {0.9f, 1.1f, 0.1f}, -1, 7);   // soot-black back
    m.box({0, 0.04f, 0.15f}, {1.9f, 0.08f, 0.8f}, -1, 4);  // hearth
    // Three logs, each 0.3 m long and slightly askew, with ends that overlap along X. The axis at
    // 0.12 less the radius of 0.045 sets them about on the hearth, whose top is at 0.08.
    for (float x : {-0.2f, 0.05f, 0.25f}) m.tube({x - 0.15f, 0.12f, 0}, {x + 0.15f, 0.12f, 0.05f}, 0.045f, 0.04f, -1, 0, 6);
    m.box({0, 2.1f, -0.1f}, {0.9f, 1.6f, 0.3f}, -1, 4);   // chimney breast
    return m;
}

Model television() {
    Model m = propBase();
    m.box({0, 0.3f, 0}, {0.9f, 0.6f, 0.45f}, -1, 0);       // cabinet
    m.box({0, 0.86f, -0.04f}, {0.62f, 0.5f, 0.48f}, -1, 7); // the set's cabinet
    m.box({0, 0.88f, 0.205f}, {0.46f, 0.36f, 0.02f}, -1, 6); // screen
    m.box({0.24f, 0.78f, 0.2f}, {0.05f, 0.05f, 0.03f}, -1, 3);
    // Both aerials start at y = 1.11, the top of the set, so they have to move with it if its
    // height changes.
    m.tube({0, 1.11f, -0.1f}, {-0.18f, 1.45f, -0.15f}, 0.006f, 0.004f, -1, 3, 4);
    m.tube({0, 1.11f, -0.1f}, {0.2f, 1.42f, -0.12f}, 0.006f, 0.004f, -1, 3, 4);
    return m;
}

Model computerDesk() {
    Model m = propBase({0.2f, 0.2f, 0.22f}, {0.35f, 0.3f, 0.25f});
    m.box({0, 0.74f, 0}, {1.3f, 0.04f, 0.7f}, -1, 1);
    m.box({-0.6f, 0.37f, 0}, {0.04f, 0.74f, 0.66f}, -1, 1);
    m.box({0.45f, 0.37f, 0}, {0.4f, 0.74f, 0.66f}, -1, 0);  // drawers
    // Each front is centred 5 mm ahead of the drawer block's face at z = 0.33 and is 1 cm thick,
    // so its back lies on that face.
    for (float y : {0.2f, 0.45f, 0.65f}) m.box({0.45f, y, 0.335f}, {0.34f, 0.16f, 0.01f}, -1, 1);
    m.box({-0.1f, 0.98f, -0.15f}, {0.42f, 0.36f, 0.36f}, -1, 5);  // a beige CRT monitor
    m.box({-0.1f, 1.0f, 0.035f}, {0.32f, 0.25f, 0.01f}, -1, 6);
    m.box({-0.1f, 0.77f, 0.18f}, {0.44f, 0.02f, 0.15f}, -1, 5);   // keyboard
    m.box({0.15f, 0.9f, -0.1f}, {0.18f, 0.3f, 0.38f}, -1, 5);     // tower
    return m;
}

Model telephone() {
    Model m = propBase({0.1f, 0.1f, 0.1f});
    m.box({0, 0.04f, 0}, {0.2f, 0.08f, 0.22f}, -1, 7);
    m.box({0, 0.085f, 0.04f}, {0.12f, 0.01f, 0.1f}, -1, 3);   // dial plate
    m.tube({-0.09f, 0.115f, -0.04f}, {0.09f, 0.115f, -0.04f}, 0.022f, 0.022f, -1, 7, 6);  // handset
    for (float x : {-0.09f, 0.09f}) m.blob({x, 0.11f, -0.04f}, {0.03f, 0.02f, 0.035f}, -1, 7, 3, 6);
    return m;
}

Model coffin() {
    Model m = propBase({0.45f, 0.08f, 0.08f}, {0.2f, 0.12f, 0.07f});
    // Six-sided: wide at the shoulders, narrow at head and feet.
    const Vec2 outline[6] = {{0, 1.0f}, {0.22f, 0.92f}, {0.32f, 0.45f}, {0.22f, -1.0f}, {-0.22f, -1.0f}, {-0.32f, 0.45f}};
    (void)outline;
    // The body is stepped from three boxes meeting end to end along Z: foot from -0.80 to 0.30,
    // shoulders to 0.60, head to 0.96, with widths 0.56, 0.64 and 0.44. The lid boxes repeat these
    // spans 2 cm wider, so a change to one set needs the same change in the other.
    m.box({0, 0.22f, 0.45f}, {0.64f, 0.44f, 0.3f}, -1, 0);
    m.box({0, 0.22f, -0.25f}, {0.56f, 0.44f, 1.1f}, -1, 0);
    m.box({0, 0.22f, 0.78f}, {0.44f, 0.44f, 0.36f}, -1, 0);
    m.box({0, 0.46f, 0.45f}, {0.66f, 0.05f, 0.3f}, -1, 1);
    m.box({0, 0.46f, -0.25f}, {0.58f, 0.05f, 1.1f}, -1, 1);
    m.box({0, 0.46f, 0.78f}, {0.46f, 0.05f, 0.36f}, -1, 1);
    m.box({0, 0.5f, 0.1f}, {0.05f, 0.02f, 0.6f}, -1, 3);   // a brass cross on the lid
    m.box({0, 0.5f, 0.25f}, {0.3f, 0.02f, 0.05f}, -1, 3);
    for (float z : {-0.6f, 0.0f, 0.5f})
        for (float x : {-0.3f, 0.3f}) m.box({x * 1.05f, 0.25f, z}, {0.03f, 0.03f, 0.16f}, -1, 3);
    return m;
}

// A door leaf in its frame; the leaf is the separate "door_leaf" so a door can swing.
Model doorFrame() {
    Model m = propBase();
    // The posts' inner faces are at x = -0.45 and 0.45, an opening of 0.9 m that equals the width
    // of doorLeaf. Since the leaf's origin is its hinge edge, it fills the opening when placed at
    // x = -0.45.
    m.box({-0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f}, -1, 0);
    m.box({0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f}, -1, 0);
    m.box({0, 2.15f, 0}, {1.1f, 0.12f, 0.16f}, -1, 0);
    return m;
}

Model doorLeaf() {
    Model m = propBase();
    // Hinged at its left edge (x = 0), 0.9 m wide.
    m.box({0.45f, 1.02f, 0}, {0.9f, 2.04f, 0.045f}, -1, 1);
    // Raised panels on both faces: the leaf's surface is at 0.0225 from its middle and the panels
    // reach 0.031, so they stand out 8.5 mm on either side.
    for (float y : {0.55f, 1.45f})
        for (float z : {-0.026f, 0.026f}) m.box({0.45f, y, z}, {0.62f, 0.62f, 0.01f}, -1, 0);
    for (float z : {-0.05f, 0.05f}) m.blob({0.8f, 1.0f, z}, {0.03f, 0.03f, 0.02f}, -1, 3, 3, 6);
    return m;
}

Model window() {
    Model m = propBase();
    m.box({0, 0.03f, 0}, {1.1f, 0.06f, 0.2f}, -1, 0);
    m.box({0, 1.27f, 0}, {1.1f, 0.06f, 0.16f}, -1, 0);
    for (float x : {-0.52f, 0.52f}) m.box({x, 0.65f, 0}, {0.06f, 1.3f, 0.16f}, -1, 0);
    m.box({0, 0.65f, 0}, {0.04f, 1.2f, 0.06f}, -1, 0);
    m.box({0, 0.65f, 0}, {1.0f, 0.04f, 0.06f}, -1, 0);
    // The pane spans 1.0 by 1.2 m, so its edges end inside the surrounding frame. Being flat at z
    // = 0, it lies in the middle of the glazing bars, which show on both sides.
    m.panel({0, 0.65f, 0}, {0.5f, 0, 0}, {0, 0.6f, 0}, -1, 6);
    // The sill is centred on y = 0, so this model's origin is the bottom of the window opening and
    // it has to be raised to its height in the wall.
    m.box({0, 0.0f, 0.12f}, {1.2f, 0.04f, 0.14f}, -1, 1);  // sill
    return m;
}

Model fence() {
    Model m = propBase({0.2f, 0.2f, 0.2f}, {0.3f, 0.26f, 0.2f});
    // Two metres of weathered pickets, some missing, some crooked.
    for (int i = 0; i < 11; ++i) {
        // The missing and crooked pickets are fixed by index, so each section looks the same.
        // Sections set 2 m apart line up, as the end posts stand at x = -1 and 1.
        if (i == 3 || i == 8) continue;
        float x = -1.0f + i * 0.2f;
        Quat lean = i == 6 ? rotZ(9) : i == 1 ? rotZ(-5) : Quat{};
        m.box({x, 0.55f, 0}, {0.09f, 1.1f, 0.025f}, -1, 1, lean);
    }
    for (float y : {0.3f, 0.85f}) m.box({0, y, -0.03f}, {2.0f, 0.08f, 0.03f}, -1, 0);
    for (float x : {-1.0f, 1.0f}) m.box({x, 0.6f, -0.05f}, {0.1f, 1.2f, 0.1f}, -1, 0);
    return m;
}

Model tree() {
    Model m = propBase({0.1f, 0.14f, 0.08f}, {0.2f, 0.16f, 0.12f});
    // A dead tree: a crooked trunk and bare branches.
    Vec3 a{0, 0, 0}, b{0.1f, 1.6f, 0.05f}, c{-0.1f, 3.2f, 0.0f}, d{0.15f, 4.4f, -0.1f};
    // Each trunk piece starts with the radius at which the one below ended (0.2, then 0.13), which
    // keeps the joints closed. Keep these pairs equal when changing the thickness.
    m.tube(a, b, 0.28f, 0.2f, -1, 0, 8);
    m.tube(b, c, 0.2f, 0.13f, -1, 0, 7);
    m.tube(c, d, 0.13f, 0.04f, -1, 0, 6);
    struct Branch { Vec3 from, to; float r; };
    // Branches that start at b, c or d follow the trunk if those points move. The two with literal
    // starts grow from about halfway along the first two branches and have to be moved by hand
    // with them.
    const Branch br[] = {{b, {1.2f, 2.6f, 0.3f}, 0.08f}, {b, {-1.0f, 2.3f, -0.4f}, 0.07f}, {c, {0.9f, 4.0f, -0.5f}, 0.05f},
                         {c, {-1.1f, 3.9f, 0.4f}, 0.05f}, {{0.6f, 2.2f, 0.2f}, {0.9f, 3.0f, 0.9f}, 0.03f},
                         {{-0.5f, 2.0f, -0.2f}, {-1.3f, 2.8f, -0.1f}, 0.03f}, {d, {0.5f, 4.9f, 0.2f}, 0.02f}};
    for (const Branch& x : br) m.tube(x.from, x.to, x.r, x.r * 0.25f, -1, 0, 5);
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.3 radians put the five roots at 0 to 5.2, nearly a full circle but unevenly
        // spaced, so they don't look like spokes.
        float ang = i * 1.3f;
        m.tube({0, 0.15f, 0}, {std::cos(ang) * 0.6f, 0.0f, std::sin(ang) * 0.6f}, 0.1f, 0.03f, -1, 0, 5);  // roots
    }
    return m;
}

Model grave() {
    Model m = propBase({0.16f, 0.2f, 0.12f});
    // The lean is about Z, within the plane of the stone, so its front stays at z = -0.84 and the
    // upright carved lines at -0.83 are not swallowed by it.
    m.box({0, 0.5f, -0.9f}, {0.6f, 0.9f, 0.12f}, -1, 4, rotZ(4));  // a headstone, leaning
    m.blob({0.0f, 0.95f, -0.9f}, {0.3f, 0.12f, 0.06f}, -1, 4, 3, 8);
    m.box({0, 0.05f, 0}, {0.8f, 0.1f, 1.8f}, -1, 4);   // kerb
    m.box({0, 0.12f, 0}, {0.66f, 0.1f, 1.66f}, -1, 2);  // sunken earth with moss
    m.box({0, 0.52f, -0.83f}, {0.3f, 0.04f, 0.01f}, -1, 7);  // carved lines
    m.box({0, 0.44f, -0.83f}, {0.36f, 0.03f, 0.01f}, -1, 7);
    return m;
}

Model cross() {
    Model m = propBase({0.16f, 0.2f, 0.12f}, {0.22f, 0.18f, 0.14f});
    m.box({0, 0.7f, 0}, {0.1f, 1.4f, 0.08f}, -1, 0, rotZ(-6));
    // Takes the same tilt as the upright, so the two stay square to each other, and is shifted
    // along X to follow the lean.
    m.box({0.06f, 1.05f, 0}, {0.6f, 0.09f, 0.08f}, -1, 0, rotZ(-6));
    m.box({0, 0.05f, 0.6f}, {0.5f, 0.1f, 1.4f}, -1, 2);
    return m;
}

// [Raven] ----------------------------------------------------------------------------------------

Model raven() {
    Model m;
    m.bands = 4;
    m.paintBand(0, Color{0.05f, 0.05f, 0.07f}, 0.2f, 16, 0.3f, 41);  // feathers with a blue sheen
    m.paintBand(1, Color{0.15f, 0.14f, 0.13f}, 0.05f, 0, 0, 42);      // beak and feet
    m.paintBand(2, Color{0.7f, 0.55f, 0.1f}, 0.05f, 0, 0, 43);        // eyes
    m.paintBand(3, Color{0.02f, 0.02f, 0.02f}, 0.02f, 0, 0, 44);
    // Body is added first and so has index 0, and each later bone names a parent that is already
    // in the list. The same order is kept in the loop below, where a wing comes before its tip.
    m.addBone("Body", "", {0, 0.18f, 0});
    m.addBone("Neck", "Body", {0, 0.23f, 0.1f});
    m.addBone("Head", "Neck", {0, 0.27f, 0.14f});
    m.addBone("Tail", "Body", {0, 0.17f, -0.1f});
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left, at +X, because the figure faces +Z with Y up. Multiplying X offsets
        // and the turns about Y and Z by sx mirrors them for the right side.
        float sx = side == 0 ? 1.0f : -1.0f;
        std::string S = side == 0 ? ".L" : ".R";
        m.addBone("Wing" + S, "Body", {sx * 0.06f, 0.22f, 0.04f});
        m.addBone("WingTip" + S, "Wing" + S, {sx * 0.22f, 0.22f, 0.0f});
        m.addBone("Leg" + S, "Body", {sx * 0.03f, 0.12f, 0.0f});
    }
    auto b = [&](const char* n) { return m.bone(n); };
    m.blob({0, 0.18f, 0}, {0.07f, 0.07f, 0.13f}, b("Body"), 0, 4, 8);
    m.blob({0, 0.26f, 0.15f}, {0.045f, 0.045f, 0.055f}, b("Head"), 0, 4, 7);
    m.tube({0, 0.255f, 0.19f}, {0, 0.245f, 0.27f}, 0.018f, 0.002f, b("Head"), 1, 5);  // a heavy beak
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        std::string S = side == 0 ? ".L" : ".R";
        m.blob({sx * 0.03f, 0.27f, 0.18f}, {0.008f, 0.008f, 0.008f}, b("Head"), 2, 3, 5);
        // Folded wings lie along the body; the skeleton opens them for flight.
        m.panel({sx * 0.14f, 0.22f, 0.0f}, {sx * 0.08f, 0, 0}, {0, 0, 0.08f}, m.bone("Wing" + S), 0);
        // The wings are modelled spread out: the inner panel covers 0.06 to 0.22 m from the middle
        // and this one 0.22 to 0.38, each beginning at its bone's pivot. A clip that leaves the
        // wing bones unrotated therefore shows them open.
        m.panel({sx * 0.3f, 0.22f, -0.02f}, {sx * 0.08f, 0, 0}, {0, 0, 0.06f}, m.bone("WingTip" + S), 0);
        m.tube({sx * 0.03f, 0.12f, 0.0f}, {sx * 0.03f, 0.0f, 0.02f}, 0.006f, 0.005f, m.bone("Leg" + S), 1, 4);
    }
    m.panel({0, 0.17f, -0.2f}, {0.05f, 0, 0}, {0, -0.02f, 0.08f}, b("Tail"), 0);
    // Clips look bones up in a copy of the list: the model itself is returned by value.
    BoneFinder B{m.bones};
    // At rest the wings fold back against the body.
    auto folded = [B](std::vector<Quat>& r, float open) {
        // Turns the wings back by the share that is not open: 0 gives 75 degrees at the shoulder
        // and 90 at the tip, 0.5 gives 37.5 and 45, and 1 leaves the modelled spread. It
        // multiplies onto the rotation already in r instead of replacing it.
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? 1.0f : -1.0f;
            std::string S = side == 0 ? ".L" : ".R";
            r[B("Wing" + S)] = rotY(sx * -75 * (1 - open)) * r[B("Wing" + S)];
            r[B("WingTip" + S)] = rotY(sx * -90 * (1 - open)) * r[B("WingTip" + S)];
        }
    };
    m.clips.push_back({"Idle", 3.0f, true, 12, [B, folded](float t, std::vector<Quat>& r, Vec3&) {
        folded(r, 0);
        // The head jerks between looks, as birds do: held poses, quick turns.
        float step = std::floor(t / 0.6f);
        // The step number changes every 0.6 s, giving looks of 0, 37, -50, 29 and 11 degrees in
        // turn. With linear keys at 12 per second, the turn between two held looks takes one key
        // interval, about 0.08 s.
        float look = std::sin(step * 2.3f) * 50;
        // During the fourth look the head also tips down by 35 degrees, like a peck. The
        // comparison with 3 is exact because floor returns a whole number.
        r[B("Head")] = rotY(look) * rotX(step == 3 ? 35 : 0);
        r[B("Tail")] = rotX(5 * std::sin(t * 2));
    }, {}});
    m.clips.push_back({"TakeOff", 0.8f, false, 20, [B, folded](float t, std::vector<Quat>& r, Vec3& root) {
        // Rises to 1 at 0.15 s and is back to 0 at 0.3 s. The phases overlap on purpose of timing:
        // the wings open from 0.1 to 0.3 s, and the climb starts at 0.25 s, before the crouch has
        // fully gone.
        float crouch = ramp(t, 0, 0.15f) * (1 - ramp(t, 0.15f, 0.3f));
        float open = ramp(t, 0.1f, 0.3f);
        folded(r, open);
        float flap = std::sin(t * kTau * 4);
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? 1.0f : -1.0f;
            std::string S = side == 0 ? ".L" : ".R";
            // Multiplies the flap onto the fold, so folded() has to run first in this pose.
            // Scaling by open keeps the wings still while they are closed; sx makes both rise
            // together.
            r[B("Wing" + S)] = rotZ(sx * 50 * flap * open) * r[B("Wing" + S)];
        }
        r[B("Body")] = rotX(-25 * ramp(t, 0.2f, 0.6f));
        // Adds to the root offset: at most 3 cm down in the crouch, then up to 0.6 m of climb,
        // with 0.3 m of forward travel on the next line.
        root.y += -0.03f * crouch + 0.6f * ramp(t, 0.25f, 0.8f);
        root.z += 0.3f * ramp(t, 0.3f, 0.8f);
    }, {}});
    m.clips.push_back({"Flight", 0.45f, true, 20, [B](float t, std::vector<Quat>& r, Vec3& root) {
        // One full beat takes exactly the clip's 0.45 s, so the loop closes. This clip assigns the
        // wing rotations outright and doesn't call folded(), since the modelled pose is already
        // spread.
        float flap = std::sin(t / 0.45f * kTau);
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? 1.0f : -1.0f;
            std::string S = side == 0 ? ".L" : ".R";
            r[B("Wing" + S)] = rotZ(sx * 55 * flap);
            // The tip runs 0.8 radians behind the wing, about 0.06 s, which makes the wing bend
            // like a whip instead of moving as a board.
            r[B("WingTip" + S)] = rotZ(sx * 25 * std::sin(t / 0.45f * kTau - 0.8f));
            r[B("Leg" + S)] = rotX(60);
        }
        r[B("Body")] = rotX(-8);
        // The body sinks as the wings rise and lifts as they beat down, opposite to the flap.
        root.y -= 0.02f * flap;
    }, {}});
    return m;
}

// [Spider] ---------------------------------------------------------------------------------------

Model spider() {
    Model m;
    m.bands = 4;
    m.paintBand(0, Color{0.09f, 0.07f, 0.06f}, 0.3f, 22, 0.35f, 51);  // bristled
    m.paintBand(1, Color{0.2f, 0.12f, 0.08f}, 0.25f, 6, 0.5f, 52);    // a banded abdomen
    m.paintBand(2, Color{0.9f, 0.1f, 0.05f}, 0.05f, 0, 0, 53);        // eyes
    m.paintBand(3, Color{0.03f, 0.03f, 0.03f}, 0.02f, 0, 0, 54);
    // Band 2 is painted on the eyes alone, so nothing else on the spider glows.
    m.glowBands = {2};
    m.emissive = Color{0.8f, 0.2f, 0.1f};
    m.addBone("Body", "", {0, 0.18f, 0});
    m.addBone("Abdomen", "Body", {0, 0.2f, -0.08f});
    // Degrees measured from the sideways X axis, since x takes the cosine and z the sine below: 50
    // points a leg mostly forward, 0 would point it straight out, and -40 points it backward.
    const float angles[4] = {50, 20, -10, -40};  // from forward, each side
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 4; ++i) {
            // Produces 1.L to 4.R, numbered from front to back. The clips rebuild these same
            // strings to find the bones, so both have to change together.
            std::string n = std::to_string(i + 1) + (side == 0 ? ".L" : ".R");
            float a = angles[i] * kTau / 360;
            // Hip, knee and foot lie on one ray from the body's middle, at 0.05, 0.26 and 0.46 m.
            // The knee is the highest point at 0.32 and the foot is on the floor, giving the
            // arched leg.
            Vec3 hip{sx * 0.05f * std::cos(a), 0.18f, 0.05f * std::sin(a)};
            Vec3 knee{sx * 0.26f * std::cos(a), 0.32f, 0.26f * std::sin(a)};
            Vec3 foot{sx * 0.46f * std::cos(a), 0.0f, 0.46f * std::sin(a)};
            int up = m.addBone("Leg" + n, "Body", hip);
            int low = m.addBone("Shin" + n, "Leg" + n, knee);
            // Each segment is bound wholly to the bone that pivots at its upper end, and the radii
            // agree at the knee (0.016).
            m.tube(hip, knee, 0.02f, 0.016f, up, 0, 5);
            m.tube(knee, foot, 0.016f, 0.004f, low, 0, 5);
        }
    }
    m.blob({0, 0.19f, 0.02f}, {0.08f, 0.06f, 0.09f}, m.bone("Body"), 0, 4, 8);
    m.blob({0, 0.23f, -0.18f}, {0.13f, 0.11f, 0.16f}, m.bone("Abdomen"), 1, 5, 9);
    // Four eyes in a row at x = -0.033, -0.011, 0.011 and 0.033, with every second one 12 mm
    // higher.
    for (int i = 0; i < 4; ++i)
        m.blob({(i - 1.5f) * 0.022f, 0.22f + (i % 2) * 0.012f, 0.1f}, {0.009f, 0.009f, 0.007f}, m.bone("Body"), 2, 3, 5);
    for (float x : {-0.02f, 0.02f}) m.tube({x, 0.17f, 0.1f}, {x * 0.5f, 0.12f, 0.14f}, 0.012f, 0.003f, m.bone("Body"), 3, 4);
    BoneFinder B{m.bones};
    m.clips.push_back({"Walk", 0.6f, true, 20, [B](float t, std::vector<Quat>& r, Vec3& root) {
        // Alternating tetrapods: legs 1 and 3 of one side with 2 and 4 of the other.
        float ph = t / 0.6f * kTau;
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? 1.0f : -1.0f;
            for (int i = 0; i < 4; ++i) {
                std::string n = std::to_string(i + 1) + (side == 0 ? ".L" : ".R");
                // Legs with an even i + side start at phase 0 and the others half a cycle later.
                // On the left that puts legs 1 and 3 in the first group, on the right legs 2 and
                // 4.
                float phase = ph + ((i + side) % 2 ? kTau / 2 : 0);
                // Lift is above zero only in the half cycle where swing is increasing, so a leg is
                // raised for the sweep one way and down for the return. The groups being half a
                // cycle apart, one is down while the other is up.
                float swing = std::sin(phase), lift = std::max(0.0f, std::cos(phase));
                r[B("Leg" + n)] = rotY(sx * 18 * swing) * rotZ(sx * 20 * lift);
                r[B("Shin" + n)] = rotZ(sx * -10 * lift);
            }
        }
        // Runs at twice the leg rate, one sway for each group's step, and still completes whole
        // cycles within the clip.
        r[B("Abdomen")] = rotX(4 * std::sin(ph * 2));
        root.y += 0.008f * std::sin(ph * 2);
    }, {}});
    m.clips.push_back({"Idle", 2.0f, true, 15, [B](float t, std::vector<Quat>& r, Vec3&) {
        // Still, but for a leg that tests the air now and then.
        float tap = std::max(0.0f, std::sin(t / 2.0f * kTau * 2)) * (t > 1 ? 1.0f : 0.0f);
        // The tap is a one-second sine cut off below zero and muted for the first second, so the
        // leg lifts once, between 1.0 and 1.5 s, peaking at 35 degrees at 1.25 s.
        r[B("Leg1.L")] = rotZ(35 * tap);
        r[B("Abdomen")] = rotX(3 * std::sin(t * 1.5f));
    }, {}});
    // The turn about Y covers a quarter circle over the clip: 45 degrees at 0.8 s, nearing 90 at
    // the end. Flipping Body carries the legs and abdomen with it, as they all descend from it.
    m.clips.push_back({"Descent", 1.6f, true, 15, [B](float t, std::vector<Quat>& r, Vec3&) {
        // Hanging from its thread: upside down, legs drawn in and twitching, turning slowly.
        r[B("Body")] = rotY(360 * t / 1.6f * 0.25f) * rotX(180);
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? 1.0f : -1.0f;
            for (int i = 0; i < 4; ++i) {
                std::string n = std::to_string(i + 1) + (side == 0 ? ".L" : ".R");
                // A twitch of up to 6 degrees around the 30-degree draw. The offsets by leg and
                // side keep the legs from moving in step.
                float tw = std::sin(t * 9 + i * 1.7f + side) * 6;
                r[B("Leg" + n)] = rotZ(sx * (30 + tw));
                r[B("Shin" + n)] = rotZ(sx * -35);
            }
        }
    }, {}});
    return m;
}

// The initialiser runs the lambda for its side effect of filling the table; the bool only gives it
// something to initialise. The entries are the builders themselves, so a model is made when its
// entry is called. Keys are not always the function name: computerDesk is computer_desk and cross
// is grave_cross. The builders have internal linkage, so other files reach them through this
// table. In a static library a linker may leave the object out, because nothing outside refers to
// a symbol in it.
const bool gProps = [] {
    auto& t = modelTable();
    t["chair"] = chair;
    t["table"] = table;
    t["bed"] = bed;
    t["sofa"] = sofa;
    t["wardrobe"] = wardrobe;
    t["bookshelf"] = bookshelf;
    t["fireplace"] = fireplace;
    t["television"] = television;
    t["computer_desk"] = computerDesk;
    t["telephone"] = telephone;
    t["coffin"] = coffin;
    t["door_frame"] = doorFrame;
    t["door_leaf"] = doorLeaf;
    t["window"] = window;
    t["fence"] = fence;
    t["tree"] = tree;
    t["grave"] = grave;
    t["grave_cross"] = cross;
    t["raven"] = raven;
    t["spider"] = spider;
    return true;
}();

}  // namespace
