// Navigation mesh over Recast (building) and Detour (queries).
//
// [SECTION] input helpers and hashing
// [SECTION] build
// [SECTION] serialize / deserialize
// [SECTION] queries
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/nav/NavMeshImpl.h"

namespace nr::nav {

// Turns triangle soup into a single-tile Detour mesh, stores it as bytes, and answers
// nearest-point, path and reachability queries on it. Building and loading both end in attachTile,
// which checks the tile bytes, hands Detour its own copy and derives the link and doorway lists
// from the polygons. Settings and doorway count must therefore be in Impl before that call. After
// that, run-time changes touch only area costs and polygon flags, and each real change raises a
// revision number. The reachability cache compares that number to know when its answers are stale.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 is handed to Detour as float[3]");

namespace {

// It goes into both contentHash and the file header, so a bump changes the cache key and also
// makes deserialize refuse older files.
constexpr uint32_t kFormatVersion = 1;     // bump when the built bytes change for the same input
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxQueryNodes = 4096;
constexpr float kMaxDoorwayHalf = 100.0f;   // metres: a doorway is a door, not a level
constexpr long long kMaxGridCells = 2048LL * 2048LL;  // refuses absurd levels instead of exhausting memory

// Returns false so that bool functions can return it directly. Functions that return a pointer
// write `return fail(...), nullptr`, where the comma operator drops the false. The error pointer
// may be null.
bool fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

// A running 64-bit hash in which order matters. It feeds contentHash and the file checksum, so
// changing any step here invalidates every stored cache file. Words are read in the machine's own
// byte order.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void word(uint64_t w) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // The length goes in first, so bytes cannot move from the end of one array to the start of
        // the next and still give the same hash.
        word(n);
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
            p += 8;
            n -= 8;
        }
        uint64_t tail = 0;
        if (n) std::memcpy(&tail, p, n);  // an empty input may come with no pointer at all
        word(tail);
    }
    void f(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and 0 build the same mesh
        uint32_t u;
        std::memcpy(&u, &v, 4);
        word(u);
    }
};

// Hashes the settings as given, not the effective cell sizes: cellSize 0 and an explicit
// agentRadius / 3 build the same grid but get different hashes. A new setting has to be added
// here, in validSettings, and in the pack and unpack pair.
void hashSettings(Hasher& h, const BuildSettings& s) {
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.f(v);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zero means automatic. With agentRadius 0.6 and both sizes 0, cells are 0.2 m across and, through
// the function below, 0.1 m high.
float effectiveCellSize(const BuildSettings& s) { return s.cellSize > 0 ? s.cellSize : s.agentRadius / 3.0f; }
float effectiveCellHeight(const BuildSettings& s) {
    return s.cellHeight > 0 ? s.cellHeight : effectiveCellSize(s) * 0.5f;
}

}  // namespace

// =====================================================================================================
// [SECTION] input helpers and hashing
// =====================================================================================================

const char* toString(PathStatus s) {
    switch (s) {
        case PathStatus::Complete: return "complete";
        case PathStatus::Partial: return "partial";
        case PathStatus::Invalid: return "invalid";
    }
    // Reached only when the value is none of the enumerators, for example after a cast from an
    // integer.
    return "invalid";
}

// Appends three fresh vertices without looking for shared ones; a mesh made this way has three
// vertices per triangle.
void BuildInput::addTriangle(Vec3 a, Vec3 b, Vec3 c, uint8_t area) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    // The new triangle's indices are already in, hence the minus one. If four triangles were
    // written by hand without areas, the count is now 5, the list is padded to 4 zeros and the
    // push below makes it 5.
    if (areas.size() < triangleCount() - 1) areas.resize(triangleCount() - 1, 0);
    areas.push_back(area);
}

// Adds 8 corners and 12 triangles. The outward winding matters, because build accepts a triangle
// as floor only when its normal points upward, so of an upright box only the top can become
// walkable.
void BuildInput::addBox(Vec3 center, Vec3 he, Quat rot, uint8_t area) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        Vec3 local{(i & 1) ? he.x : -he.x, (i & 2) ? he.y : -he.y, (i & 4) ? he.z : -he.z};
        vertices.push_back(center + rot * local);
    }
    // Corner i has x from bit 0, y from bit 1, z from bit 2. Each face as two triangles wound so
    // that cross(b - a, c - a) points out of the box.
    static const uint32_t faces[6][4] = {
        {2, 6, 7, 3},  // +Y
        {0, 1, 5, 4},  // -Y
        {1, 3, 7, 5},  // +X
        {0, 4, 6, 2},  // -X
        {4, 5, 7, 6},  // +Z
        {0, 2, 3, 1},  // -Z
    };
    // Pads before the indices go in, so unlike addTriangle it needs no minus one. Triangles added
    // earlier without an area count as area 0.
    if (areas.size() < triangleCount()) areas.resize(triangleCount(), 0);
    for (const auto& q : faces) {
        // Splits the quad along its 0-2 diagonal. The two area pushes that follow keep one area
        // per triangle, which build requires.
        indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
        areas.push_back(area);
        areas.push_back(area);
    }
}

// Identifies a build by its input. It depends on order: the same triangles listed in another
// sequence give another hash. Any input that can change the built bytes must be included, or an
// outdated cache file would match.
uint64_t contentHash(const BuildInput& in, const BuildSettings& s) {
    Hasher h;
    h.word(kFormatVersion);
    h.word(DT_NAVMESH_VERSION);
    hashSettings(h, s);
    h.word(in.vertices.size());
    for (Vec3 v : in.vertices) {
        h.f(v.x);
        h.f(v.y);
        h.f(v.z);
    }
    h.bytes(in.indices.data(), in.indices.size() * sizeof(uint32_t));
    // A missing area list means "all area 0": hash it as such so both spellings share a cache file.
    if (in.areas.empty()) {
        std::vector<uint8_t> zeros(in.triangleCount(), 0);
        h.bytes(zeros.data(), zeros.size());
    } else {
        h.bytes(in.areas.data(), in.areas.size());
    }
    // Written even when it is zero, unlike the doorway part further down.
    h.word(in.offMeshConnections.size());
    for (const auto& c : in.offMeshConnections) {
        for (float v : {c.start.x, c.start.y, c.start.z, c.end.x, c.end.y, c.end.z, c.radius}) h.f(v);
        h.word(c.bidirectional);
        h.word(static_cast<uint64_t>(c.area));
        h.word(c.userId);
    }
    // Only when there are any, so the meshes of levels without doors keep their cache files.
    if (!in.doorways.empty()) {
        // A tag word in front of the count marks where the doorway part begins, as this part is
        // optional.
        h.word(0xD0025u);
        h.word(in.doorways.size());
        for (const auto& d : in.doorways)
            for (float v : {d.center.x, d.center.y, d.center.z, d.halfExtents.x, d.halfExtents.y, d.halfExtents.z,
                            d.rotation.x, d.rotation.y, d.rotation.z, d.rotation.w})
                h.f(v);
    }
    return h.h;
}

// Sums the straight pieces between neighbouring corners, starting at index 1, so a path with no
// corner or just one has length 0.
float Path::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

// =====================================================================================================
// [SECTION] build
// =====================================================================================================

NavMesh::Impl::Impl() {
    // A cost of 1 makes an area as expensive as its plain distance; setAreaCost keeps 1 as the
    // lower limit.
    for (float& c : areaCost) c = 1.0f;
}

// The query holds a pointer to the mesh, so it goes first. Both Detour functions accept null,
// which covers an Impl whose attachTile failed half way.
NavMesh::Impl::~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Returns 0 when there is no query, when Detour reports failure, and when no polygon passing the
// filter lies in the box. Detour counts the last case as success and leaves onMesh unset, so
// callers must test the result before they read the point.
dtPolyRef NavMesh::Impl::nearest(const float* p, const float* ext, const dtQueryFilter& f, float* onMesh) const {
    dtPolyRef ref = 0;
    if (!query) return 0;
    if (dtStatusFailed(query->findNearestPoly(p, ext, &f, &ref, onMesh))) return 0;
    return ref;
}

bool attachTile(NavMesh::Impl& impl, const std::vector<uint8_t>& blob, std::string* error);

// Leaves mesh and query null, while most members use them without a check. build and deserialize
// therefore hand out an object only after attachTile has succeeded.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

namespace {

// Owns the intermediate Recast objects, so each early return in build frees whatever exists by
// then. The free functions accept null; a member freed early must be set to null to avoid a second
// free.
struct RecastScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Used for fresh settings and again for those read from a file, so both obey the same limits.
bool validSettings(const BuildSettings& s, std::string* error) {
    auto bad = [&](const char* what) { return fail(error, std::string("navmesh settings: ") + what); };
    // Has to come first: a comparison with NaN is false, so the range checks below would let one
    // through.
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        if (!std::isfinite(v)) return bad("a value is not a finite number");
    if (s.agentRadius <= 0 || s.agentRadius > 10) return bad("agent radius must be in (0, 10] m");
    if (s.agentHeight <= 0 || s.agentHeight > 20) return bad("agent height must be in (0, 20] m");
    if (s.agentClimb < 0 || s.agentClimb > s.agentHeight) return bad("agent climb must be in [0, height]");
    if (s.agentSlope < 0 || s.agentSlope > 89) return bad("agent slope must be in [0, 89] degrees");
    if (s.cellSize < 0 || s.cellHeight < 0) return bad("cell sizes must not be negative");
    float cs = effectiveCellSize(s), ch = effectiveCellHeight(s);
    // Tests the effective sizes, so automatic ones count too: an agent radius of 0.02 with
    // cellSize 0 gives cells of about 0.0067 m and is refused.
    if (cs < 0.01f || ch < 0.005f) return bad("cells smaller than 1 cm across or 5 mm high");
    if (s.minRegionArea < 0 || s.mergeRegionArea < 0 || s.maxEdgeLength < 0) return bad("negative area or length");
    return true;
}

}  // namespace

// Checks everything first, then runs the Recast chain: heightfield, compact field, regions,
// contours, polygons, detail mesh. Each stage reads the one before it, so the order is fixed.
// Detour then packs the result into tile bytes. Any failure returns null, with a message if error
// is given.
std::unique_ptr<NavMesh> NavMesh::build(const BuildInput& in, const BuildSettings& s, std::string* error) {
    if (!validSettings(s, error)) return nullptr;
    const size_t ntris = in.triangleCount();
    if (in.indices.size() % 3 != 0) return fail(error, "navmesh input: index count is not a multiple of 3"), nullptr;
    if (!in.areas.empty() && in.areas.size() != ntris)
        return fail(error, "navmesh input: " + std::to_string(in.areas.size()) + " areas for " +
                               std::to_string(ntris) + " triangles"), nullptr;
    // Recast and Detour take counts and indices as int, so anything above the int range would turn
    // negative in the casts below.
    if (in.vertices.size() > 0x7FFFFFFF || ntris > 0x7FFFFFFF) return fail(error, "navmesh input: too large"), nullptr;
    // Later code indexes the vertices without further checks, and Recast follows these indices
    // too.
    for (uint32_t i : in.indices)
        if (i >= in.vertices.size()) return fail(error, "navmesh input: index " + std::to_string(i) + " out of range"), nullptr;
    for (Vec3 v : in.vertices)
        if (!finite(v)) return fail(error, "navmesh input: a vertex is not finite"), nullptr;
    // kNotWalkable is a marker outside the normal range, so it is let through here and handled
    // when the triangles are marked.
    for (uint8_t a : in.areas)
        if (a != kNotWalkable && a >= kMaxAreas)
            return fail(error, "navmesh input: area " + std::to_string(a) + " (areas are 0.." +
                                   std::to_string(kMaxAreas - 1) + ")"), nullptr;
    if (in.offMeshConnections.size() > 0xFFFF) return fail(error, "navmesh input: too many off-mesh connections"), nullptr;
    for (const auto& c : in.offMeshConnections) {
        if (!finite(c.start) || !finite(c.end) || !std::isfinite(c.radius) || c.radius <= 0 || c.radius > 10)
            return fail(error, "navmesh input: off-mesh connection with bad points or radius"), nullptr;
        if (c.area < 0 || c.area >= kMaxAreas) return fail(error, "navmesh input: off-mesh connection area out of range"), nullptr;
    }
    if (in.doorways.size() > static_cast<size_t>(kMaxDoorways))
        return fail(error, "navmesh input: " + std::to_string(in.doorways.size()) + " doorways (at most " +
                               std::to_string(kMaxDoorways) + ")"), nullptr;
    // Half extents of zero are allowed because the agent radius is added later. The rotation is
    // only checked for being finite, not for unit length.
    for (const auto& d : in.doorways)
        if (!finite(d.center) || !finite(d.halfExtents) ||
            !(std::isfinite(d.rotation.x) && std::isfinite(d.rotation.y) && std::isfinite(d.rotation.z) &&
              std::isfinite(d.rotation.w)) ||
            !(d.halfExtents.x >= 0 && d.halfExtents.y >= 0 && d.halfExtents.z >= 0) ||
            std::fabs(d.halfExtents.x) > kMaxDoorwayHalf || std::fabs(d.halfExtents.y) > kMaxDoorwayHalf ||
            std::fabs(d.halfExtents.z) > kMaxDoorwayHalf)
            return fail(error, "navmesh input: a doorway with a bad box"), nullptr;
    // Together with the index check this guarantees at least one vertex, which the bounds code
    // relies on when it takes vertices[0].
    if (ntris == 0) return fail(error, "navmesh input: no triangles"), nullptr;

    rcConfig cfg{};
    cfg.cs = effectiveCellSize(s);
    cfg.ch = effectiveCellHeight(s);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast works in whole cells, so height and radius round up and climb rounds down, each
    // towards the stricter side. With cells 0.2 m wide and 0.1 m high, height 1.85 gives 19, climb
    // 0.45 gives 4, and radius 0.5 gives 3 cells, which is 0.6 m. Recast needs a height of at
    // least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Metres to cells, rounded down. Recast takes 0 as no limit on edge length.
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Square metres to a number of cells: with 0.25 m cells an area of 2 becomes 2 / 0.0625 = 32
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Recast accepts either 0, which turns height sampling off, or at least 0.9 cells, so smaller
    // values become 0. The setting counts cells: 6 with 0.2 m cells means a sample every 1.2 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    // Bounds: the geometry, widened to hold every off-mesh end (Detour drops links starting outside).
    const float* verts = ptr(in.vertices[0]);
    const int nverts = static_cast<int>(in.vertices.size());
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    for (const auto& c : in.offMeshConnections)
        for (Vec3 p : {c.start, c.end}) {
            const float* q = ptr(p);
            for (int k = 0; k < 3; ++k) {
                // The link's radius is added on all three axes, so the whole area around each end
                // lies inside, not just the point.
                cfg.bmin[k] = std::min(cfg.bmin[k], q[k] - c.radius);
                cfg.bmax[k] = std::max(cfg.bmax[k], q[k] + c.radius);
            }
        }
    // The added headroom also counts towards the height check below.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The cast comes before the multiplication, since 50,000 x 50,000 cells would overflow an int.
    // The limit is on the product, so a long narrow level of 4096 x 1024 cells still passes.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells || cfg.width <= 0 || cfg.height <= 0)
        return fail(error, "navmesh input: level is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                               " cells, beyond what one mesh holds; raise cellSize"), nullptr;
    // Recast stores span heights in 13 bits, at most 8191 cells. With 0.1 m cells the limit here
    // is 800 m.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > 8000)
        return fail(error, "navmesh input: level too tall for the cell height; raise cellHeight"), nullptr;

    // False turns off Recast's logging and timers; failures are reported through the return values
    // instead.
    rcContext ctx(false);
    RecastScratch sc;

    // Per-triangle Recast area: our area + 1 where the slope allows walking (0 is Recast's "null").
    std::vector<unsigned char> triAreas(ntris, RC_NULL_AREA);
    const float walkableCos = std::cos(s.agentSlope * kDeg2Rad);
    std::vector<int> tris(in.indices.begin(), in.indices.end());
    for (size_t t = 0; t < ntris; ++t) {
        uint8_t area = in.areas.empty() ? 0 : in.areas[t];
        // The triangle keeps the null area but is still rasterized, so it blocks the way and takes
        // headroom from floors below it.
        if (area == kNotWalkable) continue;
        Vec3 a = in.vertices[in.indices[t * 3]], b = in.vertices[in.indices[t * 3 + 1]], c = in.vertices[in.indices[t * 3 + 2]];
        Vec3 n = cross(b - a, c - a);
        float len = n.length();
        // The length test skips degenerate triangles, whose normal would divide by zero. With a 45
        // degree limit the cosine is 0.707: a 30 degree ramp has n.y / len = 0.866 and passes,
        // while a triangle wound downwards has a negative value and does not.
        if (len > 0 && n.y / len > walkableCos) triAreas[t] = static_cast<unsigned char>(area + 1);
    }

    sc.hf = rcAllocHeightfield();
    if (!sc.hf || !rcCreateHeightfield(&ctx, *sc.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail(error, "navmesh build: out of memory for the heightfield"), nullptr;
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), triAreas.data(), static_cast<int>(ntris), *sc.hf,
                              cfg.walkableClimb))
        return fail(error, "navmesh build: rasterizing failed"), nullptr;
    // Only the rasterizer needs this int copy of the indices; shrink_to_fit asks for its memory
    // back before the larger stages start.
    tris.clear();
    tris.shrink_to_fit();

    // Order matters. The first pass makes low obstacles such as kerbs walkable when they rise no
    // more than the climb from walkable floor. The ledge pass then removes cells beside a drop,
    // and the last removes cells without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *sc.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *sc.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *sc.hf);

    sc.chf = rcAllocCompactHeightfield();
    if (!sc.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *sc.hf, *sc.chf))
        return fail(error, "navmesh build: compacting the heightfield failed"), nullptr;
    rcFreeHeightField(sc.hf);
    // Set to null because the destructor of sc would otherwise free it again.
    sc.hf = nullptr;
    // Takes a strip as wide as the agent radius off all walkable edges, so the agent can later be
    // treated as a point. It runs before the doorways are marked, and marking skips null cells, so
    // a doorway cannot bring back floor removed beside a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *sc.chf)) return fail(error, "navmesh build: erosion failed"), nullptr;
    // Doorways: the floor round each box (widened by the radius, so a leaf a few cm thick still
    // covers a strip an agent cannot step over) gets its own Recast area, kMaxAreas + 1 + index:
    // regions, hence polygons, never straddle it.
    for (size_t d = 0; d < in.doorways.size(); ++d) {
        const Doorway& dw = in.doorways[d];
        // Widens both horizontal axes: a leaf with a half thickness of 0.03 m and an agent radius
        // of 0.5 m marks a strip 1.06 m deep.
        const float hx = dw.halfExtents.x + s.agentRadius, hz = dw.halfExtents.z + s.agentRadius;
        float poly[12];
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            // Recast uses only x and z of this outline and takes the height range separately, so
            // the corners are rotated at the height of the centre.
            Vec3 c = dw.center + dw.rotation * Vec3{sx[k] * hx, 0, sz[k] * hz};
            poly[k * 3] = c.x;
            poly[k * 3 + 1] = c.y;
            poly[k * 3 + 2] = c.z;
        }
        // The range starts one climb below the box, so a door that hangs slightly above its floor,
        // or over a low step, still marks that floor.
        const float hmin = dw.center.y - dw.halfExtents.y - s.agentClimb, hmax = dw.center.y + dw.halfExtents.y;
        // Where two doorways overlap, the later one in the list takes the shared cells.
        rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax, static_cast<unsigned char>(kMaxAreas + 1 + d), *sc.chf);
    }
    if (!rcBuildDistanceField(&ctx, *sc.chf)) return fail(error, "navmesh build: distance field failed"), nullptr;
    // The border size is 0 because the level is one tile with no neighbours to join. The watershed
    // split uses the distance field built just before.
    if (!rcBuildRegions(&ctx, *sc.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(error, "navmesh build: regions failed"), nullptr;

    sc.cset = rcAllocContourSet();
    if (!sc.cset || !rcBuildContours(&ctx, *sc.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *sc.cset))
        return fail(error, "navmesh build: contours failed"), nullptr;
    if (sc.cset->nconts == 0) return fail(error, "navmesh build: nothing is walkable"), nullptr;
    sc.pmesh = rcAllocPolyMesh();
    if (!sc.pmesh || !rcBuildPolyMesh(&ctx, *sc.cset, cfg.maxVertsPerPoly, *sc.pmesh))
        return fail(error, "navmesh build: polygon mesh failed (too many vertices?)"), nullptr;
    sc.dmesh = rcAllocPolyMeshDetail();
    // Reads floor heights from the compact heightfield, which is why that one is kept until now
    // while the first heightfield was freed early.
    if (!sc.dmesh || !rcBuildPolyMeshDetail(&ctx, *sc.pmesh, *sc.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *sc.dmesh))
        return fail(error, "navmesh build: detail mesh failed"), nullptr;
    // Contours alone are no guarantee: they may yield no polygon, and Detour needs at least one.
    if (sc.pmesh->npolys == 0) return fail(error, "navmesh build: nothing is walkable"), nullptr;

    // Recast area a+1 becomes Detour area a, flag bit a: the area mask is the include-flag filter.
    // A doorway's floor keeps its own Detour area (which door) and walks as area 0.
    std::vector<unsigned short> flags(sc.pmesh->npolys);
    // For example, input area 2 was rasterized as 3, becomes Detour area 2 again and gets flag 1
    // << 2 = 4. A mask with bit 2 set lets it through.
    for (int i = 0; i < sc.pmesh->npolys; ++i) {
        unsigned char a = sc.pmesh->areas[i];
        if (a > kMaxAreas && a <= kMaxAreas + kMaxDoorways) {
            // The first doorway arrives as kMaxAreas + 1 and is stored as kMaxAreas, just past the
            // normal areas. attachTile later uses this number to find which polygons belong to
            // which doorway.
            sc.pmesh->areas[i] = static_cast<unsigned char>(a - 1);
            flags[i] = 1u;
            continue;
        }
        a = a > 0 && a <= kMaxAreas ? static_cast<unsigned char>(a - 1) : 0;
        sc.pmesh->areas[i] = a;
        flags[i] = static_cast<unsigned short>(1u << a);
    }

    const size_t nlinks = in.offMeshConnections.size();
    // Detour wants links as parallel arrays, with six floats for start and end.
    // dtCreateNavMeshData reads them through plain pointers, so they must live until that call
    // returns.
    std::vector<float> linkVerts(nlinks * 6), linkRad(nlinks);
    std::vector<unsigned short> linkFlags(nlinks);
    std::vector<unsigned char> linkAreas(nlinks), linkDir(nlinks);
    std::vector<unsigned int> linkIds(nlinks);
    for (size_t i = 0; i < nlinks; ++i) {
        const auto& c = in.offMeshConnections[i];
        std::memcpy(&linkVerts[i * 6], ptr(c.start), 3 * sizeof(float));
        std::memcpy(&linkVerts[i * 6 + 3], ptr(c.end), 3 * sizeof(float));
        linkRad[i] = c.radius;
        // Links use the same one-bit-per-area flags as floor polygons, so one mask governs both.
        linkFlags[i] = static_cast<unsigned short>(1u << c.area);
        linkAreas[i] = static_cast<unsigned char>(c.area);
        linkDir[i] = c.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        linkIds[i] = c.userId;
    }

    // Zeroing leaves the tile's x, y and layer at 0, which validTile insists on.
    dtNavMeshCreateParams p{};
    p.verts = sc.pmesh->verts;
    p.vertCount = sc.pmesh->nverts;
    p.polys = sc.pmesh->polys;
    p.polyAreas = sc.pmesh->areas;
    p.polyFlags = flags.data();
    p.polyCount = sc.pmesh->npolys;
    p.nvp = sc.pmesh->nvp;
    p.detailMeshes = sc.dmesh->meshes;
    p.detailVerts = sc.dmesh->verts;
    p.detailVertsCount = sc.dmesh->nverts;
    p.detailTris = sc.dmesh->tris;
    p.detailTriCount = sc.dmesh->ntris;
    p.offMeshConVerts = nlinks ? linkVerts.data() : nullptr;
    p.offMeshConRad = nlinks ? linkRad.data() : nullptr;
    p.offMeshConFlags = nlinks ? linkFlags.data() : nullptr;
    p.offMeshConAreas = nlinks ? linkAreas.data() : nullptr;
    p.offMeshConDir = nlinks ? linkDir.data() : nullptr;
    p.offMeshConUserID = nlinks ? linkIds.data() : nullptr;
    p.offMeshConCount = static_cast<int>(nlinks);
    // These are in metres, unlike the cell counts in cfg, because Detour works in world units.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // The bounds come from the polygon mesh, not from cfg, because its vertices are stored as cell
    // offsets from that origin.
    rcVcopy(p.bmin, sc.pmesh->bmin);
    rcVcopy(p.bmax, sc.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The bounding-volume tree speeds up box queries such as findNearestPoly.
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail(error, "navmesh build: Detour refused the mesh data"), nullptr;

    // Copied into a vector so that build and deserialize can pass the same kind of blob to
    // attachTile, which makes its own copy for Detour.
    std::vector<uint8_t> blob(data, data + size);
    dtFree(data);
    std::string err;
    auto result = std::unique_ptr<NavMesh>(new NavMesh());
    // Must be set before attachTile, which sizes the query box from the settings and the doorway
    // list from the count.
    result->impl_->settings = s;
    result->impl_->sourceHash = contentHash(in, s);
    result->impl_->doorwayCount = static_cast<uint32_t>(in.doorways.size());
    if (!attachTile(*result->impl_, blob, error)) return nullptr;
    return result;
}

// =====================================================================================================
// [SECTION] serialize / deserialize
// =====================================================================================================

namespace {

constexpr char kMagic[8] = {'N', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};

// Written and read as raw memory, so field order, sizes and byte order are the file format. The
// fields add up to 88 bytes without padding, so no undefined bytes enter the checksum over the
// first 80. A new field belongs before the checksum, together with a version bump.
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t detourVersion;
    uint64_t sourceHash;
    float settings[12];
    uint32_t blobSize;
    uint32_t doorways;  // how many the mesh was built with (files without any wrote 0 here)
    uint64_t blobChecksum;
};

// This order is part of the file format and must match unpackSettings index by index.
void packSettings(const BuildSettings& s, float* out) {
    float v[12] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                   s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                   s.detailSampleDistance, s.detailSampleMaxError};
    std::memcpy(out, v, sizeof v);
}

BuildSettings unpackSettings(const float* v) {
    BuildSettings s;
    s.agentRadius = v[0]; s.agentHeight = v[1]; s.agentClimb = v[2]; s.agentSlope = v[3];
    s.cellSize = v[4]; s.cellHeight = v[5]; s.minRegionArea = v[6]; s.mergeRegionArea = v[7];
    s.maxEdgeLength = v[8]; s.maxSimplificationError = v[9]; s.detailSampleDistance = v[10];
    s.detailSampleMaxError = v[11];
    return s;
}

// Covers the header too (all of it before the checksum field), so settings cannot change unseen.
uint64_t checksum(const FileHeader& header, const uint8_t* data, size_t n) {
    Hasher h;
    h.bytes(&header, offsetof(FileHeader, blobChecksum));
    h.bytes(data, n);
    return h.h;
}

// Rounds up to a multiple of 4: 13 becomes 16 and 16 stays 16.
long long align4(long long x) { return (x + 3) & ~3LL; }

// Where each array of a tile starts, in 64-bit arithmetic so no count can wrap it.
struct TileLayout {
    // Repeats the order and padding in which Detour lays out a tile. It must agree with the Detour
    // in use, or validTile's size comparison fails. serialize uses it too, to find the polygons in
    // its copy.
    long long verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
    explicit TileLayout(const dtMeshHeader& h) {
        verts = align4(static_cast<long long>(sizeof(dtMeshHeader)));
        polys = verts + align4(12LL * h.vertCount);
        links = polys + align4(static_cast<long long>(sizeof(dtPoly)) * h.polyCount);
        detailMeshes = links + align4(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount);
        detailVerts = detailMeshes + align4(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount);
        detailTris = detailVerts + align4(12LL * h.detailVertCount);
        bvTree = detailTris + align4(4LL * h.detailTriCount);
        offMesh = bvTree + align4(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount);
        end = offMesh + align4(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    }
};

// Copies the element out, because a byte vector cannot simply be read as another type. It checks
// no bounds; callers rely on validTile having matched the layout to the blob size first.
template <class T> T at(const std::vector<uint8_t>& blob, long long offset, long long index) {
    T v;
    std::memcpy(&v, blob.data() + offset + index * static_cast<long long>(sizeof(T)), sizeof v);
    return v;
}

// A cache file is written outside the data folder and its checksum is anyone's to recompute:
// every coordinate a query will measure must be an ordinary number inside the world (a NaN
// distance makes Detour's search revisit its nodes for ever), and far from the float range's end.
constexpr float kMaxCoordinate = 1.0e6f;
// Limits both setQueryExtents and the extents passed to nearestPoint; attachTile makes its grid
// cells at least twice this, 2000 m.
constexpr float kMaxQueryReach = 1000.0f;  // half extents of a query box, at most
bool plausible(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool plausible(Vec3 v) { return plausible(v.x) && plausible(v.y) && plausible(v.z); }
bool plausible(const float* v) { return plausible(v[0]) && plausible(v[1]) && plausible(v[2]); }

// Detour trusts tile bytes completely; check every count, index and coordinate it will follow
// before it sees them, so a damaged or crafted cache file is a rebuild and never a crash or a hang.
bool validTile(const std::vector<uint8_t>& blob, std::string* error) {
    if (blob.size() < sizeof(dtMeshHeader)) return fail(error, "navmesh data: truncated header");
    dtMeshHeader h;
    std::memcpy(&h, blob.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return fail(error, "navmesh data: not Detour tile data of this version");
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // With each count at most 4,194,304, the layout sums stay far inside 64 bits.
    for (int c : counts)
        if (c < 0 || c > (1 << 22)) return fail(error, "navmesh data: implausible counts");
    // Floor polygons come first and links after them, split at offMeshBase, and only floor has
    // detail meshes. With 10 polygons of which 2 are links, offMeshBase and detailMeshCount must
    // both be 8.
    if (h.offMeshBase < 1 || h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase ||
        h.detailMeshCount != h.offMeshBase || h.vertCount < 3 || h.maxLinkCount < 1)
        return fail(error, "navmesh data: inconsistent counts");
    // One tile at the origin of its own grid, as the builder writes it.
    if (h.x != 0 || h.y != 0 || h.layer != 0) return fail(error, "navmesh data: not a single tile");
    // The comparisons are written as negated conditions so that a NaN fails them. Height may be
    // zero for a perfectly flat mesh, but width and depth may not.
    if (!plausible(h.bmin) || !plausible(h.bmax) || !(h.bmin[0] < h.bmax[0]) || !(h.bmin[1] <= h.bmax[1]) ||
        !(h.bmin[2] < h.bmax[2]))
        return fail(error, "navmesh data: bounds out of range");
    if (!(h.walkableHeight >= 0 && h.walkableHeight <= kMaxCoordinate) || !(h.walkableRadius >= 0 && h.walkableRadius <= kMaxCoordinate) ||
        !(h.walkableClimb >= 0 && h.walkableClimb <= kMaxCoordinate))
        return fail(error, "navmesh data: agent sizes out of range");
    // The bv-tree quantizes positions inside the bounds to 16 bits.
    for (int k = 0; k < 3; ++k)
        if (!(h.bvQuantFactor > 0) || !(h.bvQuantFactor * (h.bmax[k] - h.bmin[k]) <= 65535.0f))
            return fail(error, "navmesh data: bv-tree scale out of range");
    const TileLayout L(h);
    // From here on, reads at indices below the header's counts stay inside the blob. The loops
    // below depend on this exact match.
    if (L.end != static_cast<long long>(blob.size())) return fail(error, "navmesh data: size does not match its header");

    for (int i = 0; i < h.vertCount; ++i) {
        float v[3];
        std::memcpy(v, blob.data() + L.verts + 12LL * i, sizeof v);
        if (!plausible(v)) return fail(error, "navmesh data: vertex out of range");
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        float v[3];
        std::memcpy(v, blob.data() + L.detailVerts + 12LL * i, sizeof v);
        if (!plausible(v)) return fail(error, "navmesh data: detail vertex out of range");
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = at<dtPoly>(blob, L.polys, i);
        const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (poly.getType() != DT_POLYTYPE_GROUND && !offMesh) return fail(error, "navmesh data: bad polygon kind");
        // A link is a segment with two ends; floor needs at least a triangle and at most Detour's
        // maximum.
        if (offMesh ? poly.vertCount != 2 : (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON))
            return fail(error, "navmesh data: bad polygon");
        for (int j = 0; j < poly.vertCount; ++j)
            if (poly.verts[j] >= h.vertCount) return fail(error, "navmesh data: polygon vertex out of range");
        for (int j = 0; j < poly.vertCount; ++j) {
            unsigned short n = poly.neis[j];
            // Neighbours are stored as index plus one, with 0 for an open edge, so a value equal
            // to polyCount is still valid. Values with the DT_EXT_LINK bit mark tile borders and
            // hold no index.
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) return fail(error, "navmesh data: neighbour out of range");
        }
        if (offMesh ? i < h.offMeshBase : i >= h.offMeshBase) return fail(error, "navmesh data: polygon kinds out of order");
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const auto pd = at<dtPolyDetail>(blob, L.detailMeshes, i);
        // Base and count are added in 64 bits, so a base near the top of its range cannot wrap
        // round to a small sum.
        if (static_cast<long long>(pd.vertBase) + pd.vertCount > h.detailVertCount ||
            static_cast<long long>(pd.triBase) + pd.triCount > h.detailTriCount)
            return fail(error, "navmesh data: detail mesh out of range");
        // Detour's closest-point query needs at least one triangle under every floor polygon.
        if (pd.triCount < 1) return fail(error, "navmesh data: a polygon without detail triangles");
        // Detail triangle indices address the polygon's own vertices, then its detail vertices.
        const auto poly = at<dtPoly>(blob, L.polys, i);
        bool outline = false;
        for (long long t = 0; t < pd.triCount; ++t) {
            // Each detail triangle takes four bytes: three corner indices, then flags with two
            // bits per edge.
            const uint8_t* tri = blob.data() + L.detailTris + (pd.triBase + t) * 4;
            for (int k = 0; k < 3; ++k) {
                // For a polygon with 5 corners and 2 detail vertices, the valid indices are 0 to
                // 6.
                if (tri[k] >= poly.vertCount + pd.vertCount) return fail(error, "navmesh data: detail triangle out of range");
                outline = outline || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
            }
        }
        // Detour's closest point outside a polygon walks the detail edges on its outline; a
        // polygon has some, and without them the walk follows a null pointer.
        if (!outline) return fail(error, "navmesh data: a polygon's detail mesh has no outline");
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto n = at<dtBVNode>(blob, L.bvTree, i);
        // Leaves hold a polygon index; inner nodes a negative escape that must stay inside the tree.
        if (n.i >= 0 ? n.i >= h.polyCount : static_cast<long long>(i) - n.i > h.bvNodeCount)
            return fail(error, "navmesh data: bv-tree out of range");
        for (int k = 0; k < 3; ++k)
            if (n.bmin[k] > n.bmax[k]) return fail(error, "navmesh data: bv-tree box inside out");
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const auto c = at<dtOffMeshConnection>(blob, L.offMesh, i);
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount) return fail(error, "navmesh data: off-mesh link out of range");
        // pos holds both end points one after the other, six floats in all.
        if (!plausible(c.pos) || !plausible(c.pos + 3) || !(c.rad >= 0 && c.rad <= kMaxCoordinate))
            return fail(error, "navmesh data: off-mesh link out of range");
    }
    return true;
}

}  // namespace

// Shared last step of build and deserialize. When it returns false, impl may be partly filled;
// both callers then drop the whole NavMesh, and the destructor frees what was made.
bool attachTile(NavMesh::Impl& impl, const std::vector<uint8_t>& blob, std::string* error) {
    if (!validTile(blob, error)) return false;
    // Comes from Detour's allocator because DT_TILE_FREE_DATA makes the mesh release it with
    // dtFree once the tile is added.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return fail(error, "navmesh: out of memory");
    std::memcpy(data, blob.data(), blob.size());
    // Detour walks every grid cell a query box touches. Its own single-tile set-up makes the cell
    // as small as the mesh, so a crafted sliver of a tile turns one query into billions of cells;
    // our cell is never smaller than the widest query box, so a query touches at most four.
    dtMeshHeader header;
    std::memcpy(&header, blob.data(), sizeof header);
    dtNavMeshParams params{};
    dtVcopy(params.orig, header.bmin);
    // A level 300 m wide gets a 2000 m cell and one 5000 m wide gets 5000 m, so the single tile
    // always covers the whole mesh.
    params.tileWidth = std::max(header.bmax[0] - header.bmin[0], 2 * kMaxQueryReach);
    params.tileHeight = std::max(header.bmax[2] - header.bmin[2], 2 * kMaxQueryReach);
    params.maxTiles = 1;
    params.maxPolys = header.polyCount;
    impl.mesh = dtAllocNavMesh();
    if (!impl.mesh || dtStatusFailed(impl.mesh->init(&params)) ||
        dtStatusFailed(impl.mesh->addTile(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        if (!impl.mesh) dtFree(data);  // a failed add frees nothing: the tile was never added
        else {
            dtFreeNavMesh(impl.mesh);
            impl.mesh = nullptr;
            dtFree(data);
        }
        return fail(error, "navmesh: Detour refused the tile");
    }
    impl.query = dtAllocNavMeshQuery();
    if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, kMaxQueryNodes))) return fail(error, "navmesh: query init failed");

    const float r = impl.settings.agentRadius;
    // Half sizes of the default search box, at least 1 m each way. A radius of 0.5 and a height of
    // 2 give 1 x 2 x 1, so a point up to 2 m above the floor can still snap to it.
    impl.extents[0] = std::max(1.0f, r * 2);
    impl.extents[1] = std::max(1.0f, impl.settings.agentHeight);
    impl.extents[2] = impl.extents[0];

    impl.links.clear();
    // The cast picks the const overload of getTile, as Detour keeps the other one private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl.mesh)->getTile(0);
    // A polygon reference is this base with the polygon's index in the low bits, so references can
    // be formed below with a plain OR.
    const dtPolyRef base = impl.mesh->getPolyRefBase(tile);
    // One entry per doorway even if no floor lies under it; such a doorway keeps an empty list and
    // still has a valid id.
    impl.doorways.assign(impl.doorwayCount, {});
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const int a = poly.getArea();
        if (a < kDoorwayAreaBase) continue;
        // Tiles are stored with every doorway open, so any flag other than 1 means the bytes do
        // not fit, as does a doorway number beyond the stored count.
        if (a - kDoorwayAreaBase >= static_cast<int>(impl.doorwayCount) || poly.flags != 1u) {
            impl.doorways.clear();
            return fail(error, "navmesh data: a polygon of an unknown doorway");
        }
        impl.doorways[a - kDoorwayAreaBase].refs.push_back(base | static_cast<dtPolyRef>(i));
    }
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
        const dtOffMeshConnection& c = tile->offMeshCons[i];
        // Keeps the link's built flags, because switching a link off overwrites them with 0 in the
        // mesh and switching it on must put them back.
        impl.links.push_back({c.userId, base | static_cast<dtPolyRef>(c.poly), tile->polys[c.poly].flags, true});
    }
    return true;
}

// Works on a copy of the live tile. Polygon flags are the part that run-time switches change, so
// they are put back to their built values in the copy while the mesh in use stays as it is.
std::vector<uint8_t> NavMesh::serialize() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    // Off-mesh links switched off at run time are saved as built.
    std::vector<uint8_t> blob(tile->data, tile->data + tile->dataSize);
    {
        const long long polysAt = TileLayout(*tile->header).polys;
        for (const auto& l : impl_->links) {
            unsigned int salt, it, ip;
            // Only ip, the index in the tile's polygon array, is needed here; the other two
            // outputs are required by the call.
            impl_->mesh->decodePolyId(l.ref, salt, it, ip);
            auto* poly = reinterpret_cast<dtPoly*>(blob.data() + polysAt) + ip;
            unsigned short f = l.flags;
            std::memcpy(&poly->flags, &f, sizeof f);
        }
        // Doorways too: saved open, as built.
        for (const auto& d : impl_->doorways)
            for (dtPolyRef ref : d.refs) {
                unsigned int salt, it, ip;
                impl_->mesh->decodePolyId(ref, salt, it, ip);
                auto* poly = reinterpret_cast<dtPoly*>(blob.data() + polysAt) + ip;
                unsigned short f = 1u;
                std::memcpy(&poly->flags, &f, sizeof f);
            }
    }
    FileHeader h{};
    std::memcpy(h.magic, kMagic, 8);
    h.version = kFormatVersion;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.sourceHash = impl_->sourceHash;
    packSettings(impl_->settings, h.settings);
    h.blobSize = static_cast<uint32_t>(blob.size());
    h.doorways = impl_->doorwayCount;
    // Has to come after every other header field is filled, as the checksum covers them all.
    h.blobChecksum = checksum(h, blob.data(), blob.size());
    std::vector<uint8_t> out(sizeof h + blob.size());
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, blob.data(), blob.size());
    return out;
}

size_t cacheFileHeaderBytes() { return sizeof(FileHeader); }

// Recomputes the checksum for a file whose bytes were edited, so that deserialize goes on to judge
// the content itself. Other fields stay as they are, blobSize included, and a file shorter than
// the header is left alone.
void resealCacheFile(std::vector<uint8_t>& file) {
    if (file.size() < sizeof(FileHeader)) return;
    FileHeader h;
    std::memcpy(&h, file.data(), sizeof h);
    h.blobChecksum = checksum(h, file.data() + sizeof h, file.size() - sizeof h);
    std::memcpy(file.data(), &h, sizeof h);
}

// Checks from cheap to deep: size, magic, versions, blob length and checksum, then settings,
// doorway count and finally the tile. It returns null on the first mismatch, with a message if
// error is given.
std::unique_ptr<NavMesh> NavMesh::deserialize(const uint8_t* data, size_t size, std::string* error) {
    FileHeader h;
    if (!data || size < sizeof h) return fail(error, "navmesh data: truncated"), nullptr;
    std::memcpy(&h, data, sizeof h);
    if (std::memcmp(h.magic, kMagic, 8) != 0) return fail(error, "navmesh data: not a navmesh file"), nullptr;
    if (h.version != kFormatVersion || h.detourVersion != DT_NAVMESH_VERSION)
        return fail(error, "navmesh data: written by another version"), nullptr;
    if (h.blobSize != size - sizeof h) return fail(error, "navmesh data: size mismatch"), nullptr;
    std::vector<uint8_t> blob(data + sizeof h, data + size);
    if (checksum(h, blob.data(), blob.size()) != h.blobChecksum) return fail(error, "navmesh data: checksum mismatch"), nullptr;
    BuildSettings s = unpackSettings(h.settings);
    if (!validSettings(s, error)) return nullptr;
    // Bounds the list that attachTile allocates from this number.
    if (h.doorways > static_cast<uint32_t>(kMaxDoorways)) return fail(error, "navmesh data: too many doorways"), nullptr;
    auto result = std::unique_ptr<NavMesh>(new NavMesh());
    result->impl_->settings = s;
    // Taken over from the file as build stored it; the original triangles are not in the file, so
    // it cannot be recomputed here.
    result->impl_->sourceHash = h.sourceHash;
    result->impl_->doorwayCount = h.doorways;
    if (!attachTile(*result->impl_, blob, error)) return nullptr;
    return result;
}

// =====================================================================================================
// [SECTION] queries
// =====================================================================================================

uint64_t NavMesh::sourceHash() const { return impl_->sourceHash; }
const BuildSettings& NavMesh::settings() const { return impl_->settings; }
// Goes up whenever a cost is set or a link or doorway really changes state, so results kept by a
// caller can be recognised as outdated.
uint32_t NavMesh::revision() const { return impl_->revision; }

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    // offMeshBase is the number of floor polygons, since links are stored after them; links are
    // not counted.
    return tile->header->offMeshBase;
}

int NavMesh::offMeshConnectionCount() const { return static_cast<int>(impl_->links.size()); }

Bounds NavMesh::bounds() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    return {vec(tile->header->bmin), vec(tile->header->bmax)};
}

Vec3 NavMesh::queryExtents() const { return vec(impl_->extents); }
void NavMesh::setQueryExtents(Vec3 e) {
    // A box with a zero, negative, NaN or too large side is ignored without notice and the old one
    // stays.
    if (!(e.x > 0 && e.y > 0 && e.z > 0) || !(e.x <= kMaxQueryReach && e.y <= kMaxQueryReach && e.z <= kMaxQueryReach)) return;
    impl_->extents[0] = e.x;
    impl_->extents[1] = e.y;
    impl_->extents[2] = e.z;
}

// Finds the closest mesh point within a box around p. Extents that are not all positive select the
// mesh's own box, and extents over the limit give false instead of being clamped. out may be null
// and is written only on success.
bool NavMesh::nearestPoint(Vec3 p, Vec3* out, uint32_t mask, Vec3 extents) const {
    if (!plausible(p)) return false;  // nowhere in any world; Detour would overflow its grid
    dtQueryFilter f;
    impl_->filter(mask, f);
    const bool own = extents.x > 0 && extents.y > 0 && extents.z > 0;
    if (own && !(extents.x <= kMaxQueryReach && extents.y <= kMaxQueryReach && extents.z <= kMaxQueryReach)) return false;
    const float* ext = own ? ptr(extents) : impl_->extents;
    float q[3];
    if (!impl_->nearest(ptr(p), ext, f, q)) return false;
    if (out) *out = vec(q);
    return true;
}

// Works out which polygons can reach which under a mask, so a yes-or-no path question needs no
// search. Up to four results are kept, the most recently used at the back. The reference is good
// only until the next call, which may move or drop entries.
const NavMesh::Impl::Reach& NavMesh::Impl::reachFor(uint32_t areaMask) const {
    // Polygon flags are 16 bits wide, so higher mask bits cannot matter; dropping them lets equal
    // masks share an entry.
    const uint32_t mask = areaMask & 0xFFFFu;
    for (size_t i = 0; i < reach.size(); ++i)
        if (reach[i].mask == mask && reach[i].revision == revision) {
            if (i + 1 != reach.size()) std::rotate(reach.begin() + long(i), reach.begin() + long(i) + 1, reach.end());
            return reach.back();
        }
    // Drops the entry unused for longest. Entries of an older revision no longer match and leave
    // by this route too.
    if (reach.size() >= 4) reach.erase(reach.begin());
    reach.emplace_back();
    Reach& r = reach.back();
    r.mask = mask;
    r.revision = revision;

    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    const int n = tile->header->polyCount;
    auto passes = [&](int i) {
        unsigned short f = tile->polys[i].flags;
        return (f & mask) != 0;  // the query filter's include test; nothing is ever excluded
    };
    auto neighbours = [&](int i, auto&& visit) {
        for (unsigned k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
            unsigned salt, it, ip;
            mesh->decodePolyId(tile->links[k].ref, salt, it, ip);
            if (static_cast<int>(ip) < n && passes(static_cast<int>(ip))) visit(static_cast<int>(ip));
        }
    };

    // Tarjan's strongly connected components, without recursion. Components come out in reverse
    // topological order: everything a component reaches is finished before it.
    r.comp.assign(n, -1);
    // work is the current depth-first path, which replaces the call stack; stack holds visited
    // polygons not yet given to a component. An index of -1 means not visited.
    std::vector<int> index(n, -1), low(n, 0), stack, work;
    std::vector<unsigned> nextLink(n);
    std::vector<char> onStack(n, 0);
    int counter = 0, ncomp = 0;
    std::vector<std::vector<int>> members;
    for (int root = 0; root < n; ++root) {
        if (!passes(root) || index[root] >= 0) continue;
        work.push_back(root);
        index[root] = low[root] = counter++;
        nextLink[root] = tile->polys[root].firstLink;
        stack.push_back(root);
        onStack[root] = 1;
        while (!work.empty()) {
            int v = work.back();
            bool descended = false;
            while (nextLink[v] != DT_NULL_LINK) {
                unsigned k = nextLink[v];
                // The position is moved on before descending, so when v is on top of work again it
                // resumes with its next link.
                nextLink[v] = tile->links[k].next;
                unsigned salt, it, ip;
                mesh->decodePolyId(tile->links[k].ref, salt, it, ip);
                int w = static_cast<int>(ip);
                if (w >= n || !passes(w)) continue;
                if (index[w] < 0) {
                    index[w] = low[w] = counter++;
                    nextLink[w] = tile->polys[w].firstLink;
                    stack.push_back(w);
                    onStack[w] = 1;
                    work.push_back(w);
                    descended = true;
                    break;
                }
                // Only polygons still on the stack count. Others belong to a finished component,
                // and taking their index would wrongly merge two components.
                if (onStack[w]) low[v] = std::min(low[v], index[w]);
            }
            if (descended) continue;
            work.pop_back();
            // Does what a recursive version does on return: the parent takes over the lowest index
            // its child could reach.
            if (!work.empty()) low[work.back()] = std::min(low[work.back()], low[v]);
            // Nothing below v leads further back, so v is the first polygon of its component, and
            // everything above it on the stack belongs with it.
            if (low[v] == index[v]) {
                members.emplace_back();
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    r.comp[w] = ncomp;
                    members.back().push_back(w);
                } while (w != v);
                ++ncomp;
            }
        }
    }
    constexpr int kMaxComponents = 4096;  // 2 MB of reach sets; beyond that, search
    // The entry stays cached with usable unset, so the next question goes straight to the path
    // search without repeating this work.
    if (ncomp > kMaxComponents) return r;
    // One bit per component, rounded up to whole words: 70 components need 2 words per row.
    r.words = (ncomp + 63) / 64;
    r.reaches.assign(static_cast<size_t>(ncomp) * r.words, 0);
    // Rows are filled in ascending order, so a neighbouring component's row is complete when it is
    // merged. Take floor A with a one-way jump down to B: B becomes component 0 with row 01, A
    // component 1 with row 11. A reaches B, but B does not reach A.
    for (int c = 0; c < ncomp; ++c) {
        uint64_t* row = &r.reaches[static_cast<size_t>(c) * r.words];
        row[c / 64] |= 1ull << (c % 64);
        for (int v : members[c])
            neighbours(v, [&](int w) {
                int d = r.comp[w];
                if (d == c) return;
                const uint64_t* other = &r.reaches[static_cast<size_t>(d) * r.words];
                for (int k = 0; k < r.words; ++k) row[k] |= other[k];
            });
    }
    r.usable = true;
    return r;
}

// Invalid means an end is off the mesh or the search failed, Partial that the path stops short of
// the goal, Complete that it arrives. With out null only the status is worked out, normally from
// the reach sets without a search.
PathStatus NavMesh::calculatePath(Vec3 from, Vec3 to, uint32_t mask, Path* out) const {
    // Cleared first, so every early return leaves an empty, invalid path and no corners from an
    // earlier call.
    if (out) {
        out->status = PathStatus::Invalid;
        out->corners.clear();
    }
    if (!plausible(from) || !plausible(to)) return PathStatus::Invalid;
    dtQueryFilter f;
    impl_->filter(mask, f);
    float spos[3], epos[3];
    dtPolyRef sref = impl_->nearest(ptr(from), impl_->extents, f, spos);
    if (!sref) return PathStatus::Invalid;
    dtPolyRef eref = impl_->nearest(ptr(to), impl_->extents, f, epos);
    if (!eref) return PathStatus::Invalid;

    if (!out) {
        const Impl::Reach& r = impl_->reachFor(mask);
        if (r.usable) {
            unsigned salt, it, is, ie;
            impl_->mesh->decodePolyId(sref, salt, it, is);
            impl_->mesh->decodePolyId(eref, salt, it, ie);
            int cs = r.comp[is], ce = r.comp[ie];
            if (cs < 0 || ce < 0) return PathStatus::Invalid;
            // Row of the start's component, bit of the goal's: goal component 70 is bit 6 of word
            // 1.
            bool reached = (r.reaches[static_cast<size_t>(cs) * r.words + ce / 64] >> (ce % 64)) & 1u;
            return reached ? PathStatus::Complete : PathStatus::Partial;
        }
    }
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    dtStatus st = impl_->query->findPath(sref, eref, spos, epos, &f, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return PathStatus::Invalid;
    // When the goal cannot be reached, Detour returns the way to the polygon it found closest to
    // the goal, so the last polygon tells the two cases apart.
    PathStatus status = polys[n - 1] == eref ? PathStatus::Complete : PathStatus::Partial;
    if (out) {
        out->status = status;
        float end[3];
        if (status == PathStatus::Partial)
            impl_->query->closestPointOnPoly(polys[n - 1], epos, end, nullptr);
        else
            dtVcopy(end, epos);
        constexpr int kMaxCorners = 256;
        float corners[kMaxCorners * 3];
        int nc = 0;
        // Pulls the polygon chain tight into corner points, start and end included. It stops when
        // the corner array is full, so a path with more than 256 corners is cut there.
        impl_->query->findStraightPath(spos, end, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners);
        out->corners.reserve(nc);
        for (int i = 0; i < nc; ++i) out->corners.push_back(vec(&corners[i * 3]));
    }
    return status;
}

void NavMesh::setAreaCost(int area, float cost) {
    if (area < 0 || area >= kMaxAreas || !std::isfinite(cost)) return;
    // Detour estimates the remaining way by straight distance, and costs below 1 would make that
    // estimate too high and the found paths no longer the cheapest. Unknown areas and values that
    // are not finite were ignored above.
    impl_->areaCost[area] = std::max(1.0f, cost);
    ++impl_->revision;
}

float NavMesh::areaCost(int area) const { return area >= 0 && area < kMaxAreas ? impl_->areaCost[area] : 1.0f; }

// Switches every link with this id, since several may share it. The result says whether one
// exists, not whether anything changed.
bool NavMesh::setOffMeshConnectionActive(uint32_t userId, bool active) {
    bool found = false;
    for (auto& l : impl_->links) {
        if (l.userId != userId) continue;
        found = true;
        if (l.active == active) continue;
        l.active = active;
        // With flags 0 no area mask matches, so queries pass the link by; the stored flags bring
        // it back.
        impl_->mesh->setPolyFlags(l.ref, active ? l.flags : 0);
        ++impl_->revision;
    }
    return found;
}

// Ids start at 1 in the order of the build input, and 0 is no doorway. Returns true for any valid
// id, even if the door already was in that state.
bool NavMesh::setDoorwayOpen(uint32_t id, bool open) {
    if (id == 0 || id > impl_->doorways.size()) return false;
    auto& d = impl_->doorways[id - 1];
    // Leaves the revision alone, so repeated calls do not throw away the reach sets.
    if (d.open == open) return true;
    d.open = open;
    // Open floor walks as area 0, whose flag is 1; a flag of 0 shuts it to every mask.
    for (dtPolyRef ref : d.refs) impl_->mesh->setPolyFlags(ref, open ? 1u : 0u);
    ++impl_->revision;
    return true;
}

bool NavMesh::doorwayOpen(uint32_t id) const {
    return id != 0 && id <= impl_->doorways.size() && impl_->doorways[id - 1].open;
}

// Gives 0 for an unknown id and also for a doorway whose box touched no walkable floor; opening or
// closing that one changes no polygon.
int NavMesh::doorwayPolygonCount(uint32_t id) const {
    return id != 0 && id <= impl_->doorways.size() ? static_cast<int>(impl_->doorways[id - 1].refs.size()) : 0;
}

// The first match speaks for all links with this id, because they are switched together. An
// unknown id gives false.
bool NavMesh::offMeshConnectionActive(uint32_t userId) const {
    for (const auto& l : impl_->links)
        if (l.userId == userId) return l.active;
    return false;
}

}  // namespace nr::nav
