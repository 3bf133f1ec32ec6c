#pragma once
// Small levels for the navigation tests and benchmarks, built from boxes. Floors have their top at
// y = 0 unless said otherwise; walls are 3 m high.
#include "engine/nav/NavMesh.h"

namespace nr::navtest {

using nav::BuildInput;

inline void floorRect(BuildInput& in, float x0, float z0, float x1, float z1, uint8_t area = 0, float top = 0) {
    in.addBox({(x0 + x1) * 0.5f, top - 0.1f, (z0 + z1) * 0.5f}, {(x1 - x0) * 0.5f, 0.1f, (z1 - z0) * 0.5f},
              Quat::identity(), area);
}

inline void wall(BuildInput& in, float x0, float z0, float x1, float z1) {
    in.addBox({(x0 + x1) * 0.5f, 1.5f, (z0 + z1) * 0.5f}, {(x1 - x0) * 0.5f, 1.5f, (z1 - z0) * 0.5f},
              Quat::identity(), nav::kNotWalkable);
}

// An L: a leg 20 m along +X (z 0..3), then a leg 20 m along +Z at its far end (x 17..20), walled.
// Start near (1.5, 0, 1.5), end near (18.5, 0, 18.5): the straight line between them leaves the floor.
inline BuildInput lCorridor() {
    BuildInput in;
    floorRect(in, 0, 0, 20, 3);
    floorRect(in, 17, 3, 20, 20);
    wall(in, -0.2f, -0.2f, 20.2f, 0);     // south
    wall(in, -0.2f, 0, 0, 3);             // west end
    wall(in, 0, 3, 17, 3.2f);             // inner side of the bend
    wall(in, 16.8f, 3.2f, 17, 20.2f);     // inner side of the north leg
    wall(in, 20, 0, 20.2f, 20.2f);        // outer east
    wall(in, 17, 20, 20, 20.2f);          // north end
    return in;
}

// True when (x, z) stands on the L's floor.
inline bool onLFloor(Vec3 p, float margin = 0.0f) {
    bool legA = p.x >= -margin && p.x <= 20 + margin && p.z >= -margin && p.z <= 3 + margin;
    bool legB = p.x >= 17 - margin && p.x <= 20 + margin && p.z >= -margin && p.z <= 20 + margin;
    return legA || legB;
}

// Room A (x 0..8) and room B (x 12..20), z 0..8, apart. A bridge of area 2 joins them along
// z 3..5; with `bridge` false they are islands. Room C (x 0..8, z 20..28) is always an island.
inline BuildInput rooms(bool bridge) {
    BuildInput in;
    floorRect(in, 0, 0, 8, 8);
    floorRect(in, 12, 0, 20, 8);
    floorRect(in, 0, 20, 8, 28);
    if (bridge) floorRect(in, 7.5f, 3, 12.5f, 5, 2);
    return in;
}

// Two platforms, x 0..8 and x 11..19 (z 0..6), with a 3 m gap and no floor between. An off-mesh
// link crosses the gap at z 3 from (7, 0, 3) to (12, 0, 3).
inline BuildInput gap(bool bidirectional, int area = 0) {
    BuildInput in;
    floorRect(in, 0, 0, 8, 6);
    floorRect(in, 11, 0, 19, 6);
    nav::OffMeshConnection c;
    c.start = {7, 0, 3};
    c.end = {12, 0, 3};
    c.radius = 0.6f;
    c.bidirectional = bidirectional;
    c.area = area;
    c.userId = 7;
    in.offMeshConnections.push_back(c);
    return in;
}

// A level of about 60 x 60 m: a 4 x 4 grid of walled 11 m rooms 15 m apart, joined by 2 m
// corridors through doorways in a snake with a few short cuts, crates and tables inside.
// Far rooms: room (0, 0) centred at (5.5, 0, 5.5) and room (3, 3) at (50.5, 0, 50.5).
inline Vec3 roomCenter(int i, int j) { return {i * 15.0f + 5.5f, 0, j * 15.0f + 5.5f}; }

inline BuildInput level60() {
    BuildInput in;
    const float room = 11, pitch = 15, door = 2, t = 0.25f;
    // Which neighbours are joined: all east-west links on even rows' ends make a snake, plus cuts.
    auto joinedX = [](int i, int j) { return (j % 2 == 0) ? true : (i != 1); };  // (i,j)-(i+1,j)
    auto joinedZ = [](int i, int j) { return (j % 2 == 0) ? i == 3 || i == 0 : i == 0; };  // (i,j)-(i,j+1)
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float x0 = i * pitch, z0 = j * pitch, x1 = x0 + room, z1 = z0 + room;
            float mid = room * 0.5f;
            floorRect(in, x0, z0, x1, z1);
            bool eastDoor = i < 3 && joinedX(i, j);
            bool westDoor = i > 0 && joinedX(i - 1, j);
            bool northDoor = j < 3 && joinedZ(i, j);
            bool southDoor = j > 0 && joinedZ(i, j - 1);
            auto wallWithDoor = [&](bool alongX, float fixed, float a0, float a1, bool hasDoor) {
                float d0 = a0 + mid - door * 0.5f, d1 = a0 + mid + door * 0.5f;
                auto seg = [&](float s0, float s1) {
                    if (alongX) wall(in, s0, fixed - t, s1, fixed + t);
                    else wall(in, fixed - t, s0, fixed + t, s1);
                };
                if (hasDoor) {
                    seg(a0 - t, d0);
                    seg(d1, a1 + t);
                } else {
                    seg(a0 - t, a1 + t);
                }
            };
            wallWithDoor(true, z0, x0, x1, southDoor);
            wallWithDoor(true, z1, x0, x1, northDoor);
            wallWithDoor(false, x0, z0, z1, westDoor);
            wallWithDoor(false, x1, z0, z1, eastDoor);
            if (eastDoor) {
                floorRect(in, x1, z0 + mid - 1.5f, x1 + pitch - room, z0 + mid + 1.5f);
                wall(in, x1, z0 + mid - 1.5f - t, x1 + pitch - room, z0 + mid - 1.5f);
                wall(in, x1, z0 + mid + 1.5f, x1 + pitch - room, z0 + mid + 1.5f + t);
            }
            if (northDoor) {
                floorRect(in, x0 + mid - 1.5f, z1, x0 + mid + 1.5f, z1 + pitch - room);
                wall(in, x0 + mid - 1.5f - t, z1, x0 + mid - 1.5f, z1 + pitch - room);
                wall(in, x0 + mid + 1.5f, z1, x0 + mid + 1.5f + t, z1 + pitch - room);
            }
            // Furniture: a crate (too tall to climb) and a table top, off the room's middle line.
            in.addBox({x0 + 2.5f, 0.5f, z0 + 2.5f}, {0.5f, 0.5f, 0.5f}, Quat::euler({0, 30, 0}), nav::kNotWalkable);
            in.addBox({x0 + 8.0f, 0.75f, z0 + 8.5f}, {1.0f, 0.05f, 0.6f}, Quat::identity(), nav::kNotWalkable);
            in.addBox({x0 + 8.0f, 0.35f, z0 + 8.5f}, {0.9f, 0.35f, 0.5f}, Quat::identity(), nav::kNotWalkable);
        }
    return in;
}

}  // namespace nr::navtest
