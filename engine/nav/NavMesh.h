#pragma once
// Navigation mesh: built from a triangle soup with an area per triangle, saved and loaded as bytes,
// and asked where one can walk. Recast builds it and Detour answers the questions; neither library
// shows through this header.
//
// Areas. A walkable triangle carries an area index 0..15 (0 is the plain "Walkable" area). A query
// takes an area mask, bit n letting it cross area n, so mask 1 walks only area 0. Detour keeps 16
// polygon flag bits, hence 16 areas: bits 16..31 of a mask are ignored. A triangle marked
// kNotWalkable never becomes floor but still blocks (a table top, a wall's top face).
//
// Single-threaded: queries share one search object inside the mesh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nr::nav {

constexpr int kMaxAreas = 16;
constexpr uint32_t kAllAreas = 0xFFFFFFFFu;
constexpr uint8_t kNotWalkable = 0xFF;

enum class PathStatus : int { Complete = 0, Partial = 1, Invalid = 2 };
const char* toString(PathStatus s);

// What the walking character is like and how finely the level is sampled. Cell sizes of 0 are
// derived from the radius (a third of it across, half that in height), which is what keeps
// doorways one agent wide open.
struct BuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;      // highest step walked up or down
    float agentSlope = 45.0f;     // steepest walkable slope, degrees
    float cellSize = 0.0f;        // metres across; 0: agentRadius / 3
    float cellHeight = 0.0f;      // metres up;     0: cellSize / 2
    float minRegionArea = 1.0f;   // m²: walkable islands smaller than this are dropped
    float mergeRegionArea = 20.0f;  // m²: regions smaller than this merge into neighbours
    float maxEdgeLength = 12.0f;  // metres, 0: unlimited
    float maxSimplificationError = 1.3f;  // cells
    float detailSampleDistance = 6.0f;    // cells; 0 keeps the polygon heights only
    float detailSampleMaxError = 1.0f;    // cell heights

    bool operator==(const BuildSettings&) const = default;
};

// A hand-placed link the mesh cannot find itself: a jump down, a gap, a ladder. Its ends must lie
// within `radius` across and agentClimb in height of walkable floor to be joined to it.
struct OffMeshConnection {
    Vec3 start, end;
    float radius = 0.5f;
    bool bidirectional = true;
    int area = 0;
    uint32_t userId = 0;  // handed back when an agent takes the link
};

// The floor under a door: a box (usually the door leaf's) whose walkable floor, widened by the
// agent's radius so that a thin leaf still covers a full strip, is cut into polygons of its own.
// Shutting the doorway (NavMesh::setDoorwayOpen) takes those polygons out of every query, so a
// closed door splits the rooms it joins; they are walkable again once it opens. The floor keeps
// area 0 for masks and costs. Built open.
struct Doorway {
    Vec3 center;
    Vec3 halfExtents{0.5f, 1.0f, 0.05f};
    Quat rotation = Quat::identity();
};
constexpr int kMaxDoorways = 48;  // Detour's 64 polygon areas, less our 16

struct BuildInput {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<uint8_t> areas;      // one per triangle (area index or kNotWalkable); empty: all 0
    std::vector<OffMeshConnection> offMeshConnections;
    std::vector<Doorway> doorways;  // id n + 1 for doorways[n]; at most kMaxDoorways

    size_t triangleCount() const { return indices.size() / 3; }
    // Triangles face the side from which a, b, c run counter-clockwise when looking down at the
    // floor with +X right and +Z away (cross(b - a, c - a) points up for floor).
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, uint8_t area = 0);
    // A solid box, every face outward; its top is walkable with `area` if flat enough.
    void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(), uint8_t area = 0);
};

// Stable over releases of the build: the key of the disk cache.
uint64_t contentHash(const BuildInput& input, const BuildSettings& settings);

struct Path {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vec3> corners;  // from the start to the reachable end, straightened
    float length() const;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null with a reason in *error for bad input (broken indices, NaNs, absurd sizes) or a level
    // with no walkable floor.
    static std::unique_ptr<NavMesh> build(const BuildInput& input, const BuildSettings& settings,
                                          std::string* error = nullptr);
    // Bytes that deserialize() turns back into the same mesh. They include a checksum: damaged or
    // foreign bytes are refused, never trusted.
    std::vector<uint8_t> serialize() const;
    static std::unique_ptr<NavMesh> deserialize(const uint8_t* data, size_t size,
                                                std::string* error = nullptr);

    uint64_t sourceHash() const;  // contentHash() of what it was built from
    const BuildSettings& settings() const;
    int polygonCount() const;
    int offMeshConnectionCount() const;
    Bounds bounds() const;

    // Half size of the box searched around a point that should lie on the mesh.
    Vec3 queryExtents() const;
    void setQueryExtents(Vec3 halfExtents);

    // The closest mesh point within `extents` (default queryExtents()) over areas in `areaMask`.
    bool nearestPoint(Vec3 p, Vec3* out, uint32_t areaMask = kAllAreas, Vec3 extents = {}) const;
    // Does a path exist from `from` to `to` over areas in `areaMask`? Complete: it reaches `to`'s
    // polygon. Partial: it ends at the reachable place closest to `to`. Invalid: either end is off
    // the mesh, or nothing at all is walkable from the start. `out` (optional) gets the corners.
    PathStatus calculatePath(Vec3 from, Vec3 to, uint32_t areaMask = kAllAreas, Path* out = nullptr) const;

    // Relative cost of walking a metre through an area (default 1, at least 1).
    void setAreaCost(int area, float cost);
    float areaCost(int area) const;
    // Switches an off-mesh connection (by userId) on or off. Counts in revision().
    bool setOffMeshConnectionActive(uint32_t userId, bool active);
    bool offMeshConnectionActive(uint32_t userId) const;
    // Opens or shuts a doorway (id n + 1 for BuildInput::doorways[n]). False for an unknown id.
    // Counts in revision(), so walking agents plan again round a door that shut in their way.
    bool setDoorwayOpen(uint32_t id, bool open);
    bool doorwayOpen(uint32_t id) const;
    // Polygons a doorway covers: 0 when its box lies on no walkable floor (a misplaced door).
    int doorwayPolygonCount(uint32_t id) const;
    // Bumped whenever something changes what is walkable, so agents can replan.
    uint32_t revision() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    NavMesh();
    std::unique_ptr<Impl> impl_;
};

}  // namespace nr::nav
