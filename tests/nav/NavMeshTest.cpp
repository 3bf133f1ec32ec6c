/*
 * Builds small levels into navigation meshes and checks path statuses, corners, snapping to the
 * floor, refused input, serialization and the cache on disk. Most tests take a level from the
 * fixtures, build it with mustBuild and query the result, often both with a Path to fill and
 * without one, because the two calls are answered in different ways and must agree. The cache
 * tests call loadOrBuild several times on one temporary folder, so their order matters: an earlier
 * call writes the file that a later one reads. No test depends on another, as each makes its own
 * meshes and folders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "tests/nav/NavFixtures.h"

using namespace nr;
using namespace nr::nav;
using namespace nr::navtest;

namespace {

// A failed build is recorded here with its reason, but EXPECT does not stop the test and a null
// pointer still comes back. Callers therefore assert the result before using it.
std::unique_ptr<NavMesh> mustBuild(const BuildInput& in, const BuildSettings& s = {}) {
    std::string err;
    auto m = NavMesh::build(in, s, &err);
    EXPECT_TRUE(m) << err;
    return m;
}

// A fresh folder for one test, removed when the object goes out of scope, which also happens when
// an ASSERT leaves the test early.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp fills in the X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/nr-navtest-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // With an error code remove_all reports trouble without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

// Bit n of a mask allows area n. The rooms are area 0 and the bridge is area 2, so mask 1 keeps
// the rooms but loses the bridge (Partial), while 1 << 2 keeps only the bridge and leaves the
// start without a floor to stand on (Invalid). Partial means that both ends were found but not
// joined.
TEST(NavMesh, PathStatusTable) {
    auto open = mustBuild(rooms(true));
    auto apart = mustBuild(rooms(false));
    ASSERT_TRUE(open && apart);
    const Vec3 a{2, 0, 4}, b{18, 0, 4}, c{4, 0, 24}, nowhere{100, 0, 100}, aboveA{2, 30, 4};
    struct Case {
        const char* what;
        NavMesh* mesh;
        Vec3 from, to;
        uint32_t mask;
        PathStatus want;
    } cases[] = {
        {"same room", apart.get(), a, {6, 0, 6}, kAllAreas, PathStatus::Complete},
        {"across the bridge, all areas", open.get(), a, b, kAllAreas, PathStatus::Complete},
        {"across the bridge, its area allowed", open.get(), a, b, (1u << 0) | (1u << 2), PathStatus::Complete},
        {"bridge area masked out", open.get(), a, b, 1u, PathStatus::Partial},
        {"islands", apart.get(), a, b, kAllAreas, PathStatus::Partial},
        {"to the far island", open.get(), a, c, kAllAreas, PathStatus::Partial},
        {"goal off every mesh", open.get(), a, nowhere, kAllAreas, PathStatus::Invalid},
        {"start off every mesh", open.get(), nowhere, a, kAllAreas, PathStatus::Invalid},
        {"start high above the floor", open.get(), aboveA, b, kAllAreas, PathStatus::Invalid},
        {"start's own area masked out", open.get(), a, b, 1u << 2, PathStatus::Invalid},
        {"not a number", open.get(), {NAN, 0, 0}, b, kAllAreas, PathStatus::Invalid},
    };
    // Each query runs twice, once with a Path and once for the status alone, and the status stored
    // in the Path must match as well. An Invalid result must leave no corners behind.
    for (const auto& k : cases) {
        Path path;
        EXPECT_EQ(k.mesh->calculatePath(k.from, k.to, k.mask, &path), k.want) << k.what;
        EXPECT_EQ(path.status, k.want) << k.what;
        EXPECT_EQ(k.mesh->calculatePath(k.from, k.to, k.mask), k.want) << k.what << " (status only)";
        if (k.want == PathStatus::Invalid) {
            EXPECT_TRUE(path.corners.empty()) << k.what;
        }
    }
}

TEST(NavMesh, PartialPathEndsAtTheClosestReachablePlace) {
    auto apart = mustBuild(rooms(false));
    ASSERT_TRUE(apart);
    Path p;
    ASSERT_EQ(apart->calculatePath({2, 0, 4}, {18, 0, 4}, kAllAreas, &p), PathStatus::Partial);
    // Two corners at least: the path has to lead somewhere and not just repeat its start.
    ASSERT_GE(p.corners.size(), 2u);
    Vec3 end = p.corners.back();
    // Room A's east edge, shrunk by the agent radius, is the nearest it gets to (18, 0, 4).
    EXPECT_NEAR(end.x, 7.5f, 0.25f);
    EXPECT_NEAR(end.z, 4.0f, 0.25f);
}

TEST(NavMesh, CornersGoRoundTheBend) {
    auto m = mustBuild(lCorridor());
    ASSERT_TRUE(m);
    Path p;
    ASSERT_EQ(m->calculatePath({1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}, kAllAreas, &p), PathStatus::Complete);
    ASSERT_GE(p.corners.size(), 3u);  // start, the inside of the bend, the goal
    EXPECT_NEAR(p.corners.front().x, 1.5f, 0.1f);
    EXPECT_NEAR(p.corners.back().z, 18.5f, 0.1f);
    // Looks only at the corners between start and goal. The bend's inner corner is at (17, 3), so
    // a turning point belongs beyond x 16 and below z 4. Writing i + 1 < size keeps the unsigned
    // arithmetic from wrapping on an empty list.
    for (size_t i = 1; i + 1 < p.corners.size(); ++i) {
        EXPECT_GT(p.corners[i].x, 16.0f);
        EXPECT_LT(p.corners[i].z, 4.0f);
    }
    // Round the bend is longer than straight across, shorter than along the outer walls.
    EXPECT_GT(p.length(), distance({1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}));
    // Straight across is 17 * sqrt(2), about 24 m; along x and then along z it is 17 + 17 = 34 m.
    // The real path cuts the bend and falls between the two.
    EXPECT_LT(p.length(), 17.0f + 17.0f);
}

TEST(NavMesh, NearestPointSnapsToTheFloor) {
    auto m = mustBuild(rooms(false));
    ASSERT_TRUE(m);
    Vec3 p;
    // The point hangs 0.7 m above the floor. Snapping may change its height but must leave x and z
    // alone, and y gets some slack because the mesh only approximates the floor's height.
    ASSERT_TRUE(m->nearestPoint({4, 0.7f, 4}, &p));
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    ASSERT_TRUE(m->nearestPoint({8.3f, 0, 4}, &p));  // in the gap beside room A
    // The floor ends at x 8, but the mesh stops short of the edge by the agent's radius, so the
    // snapped point lies further in than the floor's own edge.
    EXPECT_LE(p.x, 7.6f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
    // The search box reaches only from x 9.7 to 10.3, while the floors end at 8 and begin again at
    // 12, so nothing lies within it.
    EXPECT_FALSE(m->nearestPoint({10, 0, 4}, &p, kAllAreas, {0.3f, 0.3f, 0.3f}));
    EXPECT_FALSE(m->nearestPoint({50, 0, 50}, &p));
}

TEST(NavMesh, NotWalkableGeometryBlocksButIsNoFloor) {
    BuildInput in;
    floorRect(in, 0, 0, 10, 10);
    // A table: its top (not walkable) must make no floor, and its body must cut a hole.
    in.addBox({5, 0.4f, 5}, {1.5f, 0.4f, 1.5f}, Quat::identity(), kNotWalkable);
    auto m = mustBuild(in);
    ASSERT_TRUE(m);
    Vec3 p;
    // Asks from the middle of the table top with a box wide enough to reach the floor around it.
    // If the top had become floor, it would be the nearest answer.
    ASSERT_TRUE(m->nearestPoint({5, 0.8f, 5}, &p, kAllAreas, {3, 3, 3}));
    EXPECT_NEAR(p.y, 0.0f, 0.15f);  // the floor beside the table, not its top
    // The larger of the two offsets tells whether a point is outside a square. At (6.4, 6.4) the
    // straight distance is almost 2 m, yet the larger offset is 1.4 and the point is still under
    // the table.
    EXPECT_GE(std::max(std::fabs(p.x - 5), std::fabs(p.z - 5)), 1.5f);
}

TEST(NavMesh, BadInputIsRefusedWithAReason) {
    // The cases that copy this floor change one thing in it, or pair it with one bad setting, so a
    // refusal can be traced to that change.
    BuildInput good;
    floorRect(good, 0, 0, 4, 4);
    struct Case {
        const char* what;
        BuildInput in;
        BuildSettings s;
    } cases[] = {
        {"index out of range", [] { BuildInput b; b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}; b.indices = {0, 1, 5}; return b; }(), {}},
        {"ragged indices", [] { BuildInput b; b.vertices = {{0, 0, 0}, {1, 0, 0}}; b.indices = {0, 1}; return b; }(), {}},
        {"area list of wrong length", [&] { BuildInput b = good; b.areas.pop_back(); return b; }(), {}},
        {"area too large", [&] { BuildInput b = good; b.areas[0] = 16; return b; }(), {}},
        {"NaN vertex", [&] { BuildInput b = good; b.vertices[0].x = NAN; return b; }(), {}},
        {"no triangles", BuildInput{}, {}},
        {"negative radius", good, [] { BuildSettings s; s.agentRadius = -1; return s; }()},
        {"cells of a micron", good, [] { BuildSettings s; s.cellSize = 1e-6f; return s; }()},
        {"a continent", [] { BuildInput b; floorRect(b, 0, 0, 100000, 100000); return b; }(), {}},
        {"nothing flat", [] { BuildInput b; b.addTriangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5}); return b; }(), {}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a reason left from the case before cannot pass for this
        // one's.
        std::string err;
        EXPECT_FALSE(NavMesh::build(c.in, c.s, &err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
    }
}

// Compares a mesh with its reloaded copy on 16 routes, one into each room of the level, with a
// slightly different start each time.
TEST(NavMesh, SerializedMeshAnswersExactlyAsTheBuiltOne) {
    auto built = mustBuild(level60());
    ASSERT_TRUE(built);
    auto bytes = built->serialize();
    std::string err;
    auto loaded = NavMesh::deserialize(bytes.data(), bytes.size(), &err);
    ASSERT_TRUE(loaded) << err;
    EXPECT_EQ(loaded->sourceHash(), built->sourceHash());
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    EXPECT_TRUE(loaded->settings() == built->settings());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            Vec3 from = roomCenter(0, 0) + Vec3{0.3f * i, 0, -0.2f * j};
            Vec3 to = roomCenter(i, j) + Vec3{1.0f, 0, 2.0f};
            Path a, b;
            EXPECT_EQ(built->calculatePath(from, to, 1, &a), loaded->calculatePath(from, to, 1, &b));
            ASSERT_EQ(a.corners.size(), b.corners.size());
            // Exact equality, with no tolerance: loading must bring back the same numbers, so the
            // same search gives the same corners to the last bit.
            for (size_t k = 0; k < a.corners.size(); ++k) EXPECT_EQ(a.corners[k], b.corners[k]);
            EXPECT_EQ(a.status, PathStatus::Complete) << i << "," << j;
        }
    // Saving the loaded mesh gives the same bytes again, so nothing is lost or reordered on the
    // way through.
    EXPECT_EQ(loaded->serialize(), bytes);
}

// Damages a good file in its length, its first byte, a setting and several places in the body. The
// checksum is not brought up to date, unlike in the crafted cache files, and each refusal must
// give a reason.
TEST(NavMesh, DamagedBytesAreRefusedNotTrusted) {
    auto built = mustBuild(gap(true));
    ASSERT_TRUE(built);
    const auto bytes = built->serialize();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    // An empty vector may hand over a null pointer with size 0, so the size has to be looked at
    // before the bytes.
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)});
    cases.push_back({"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)});
    cases.push_back({"one byte longer", [&] { auto b = bytes; b.push_back(0); return b; }()});
    cases.push_back({"wrong magic", [&] { auto b = bytes; b[0] ^= 0x20; return b; }()});
    // XOR with a value other than zero changes the byte whatever it held before, so each of these
    // copies really differs from the original.
    for (size_t at : {size_t(100), bytes.size() / 2, bytes.size() - 3})
        cases.push_back({"flipped byte", [&] { auto b = bytes; b[at] ^= 0x5A; return b; }()});
    cases.push_back({"flipped setting", [&] { auto b = bytes; b[25] ^= 0x7F; return b; }()});
    for (const auto& [what, b] : cases) {
        std::string err;
        EXPECT_FALSE(NavMesh::deserialize(b.data(), b.size(), &err)) << what;
        EXPECT_FALSE(err.empty()) << what;
    }
}

TEST(NavMesh, ContentHashFollowsEveryInput) {
    const BuildInput base = gap(true);
    const uint64_t h = contentHash(base, {});
    // A second input built from scratch gives the same hash, so the hash depends on the content
    // and not on addresses or on the object itself.
    EXPECT_EQ(h, contentHash(gap(true), {}));
    BuildInput noAreas = base;
    noAreas.areas.clear();  // "all area 0" spelt two ways
    EXPECT_EQ(h, contentHash(noAreas, {}));
    // Each entry differs from the base in a single respect. An input left out of the hash would
    // let a stale cache file be taken for a current one, and the failing entry names it.
    struct Case {
        const char* what;
        BuildInput in;
        BuildSettings s;
    } changed[] = {
        {"moved vertex", [&] { auto b = base; b.vertices[3].y += 0.01f; return b; }(), {}},
        {"area", [&] { auto b = base; b.areas[2] = 3; return b; }(), {}},
        {"link direction", gap(false), {}},
        {"link area", gap(true, 1), {}},
        {"radius", base, [] { BuildSettings s; s.agentRadius = 0.4f; return s; }()},
        {"slope", base, [] { BuildSettings s; s.agentSlope = 30; return s; }()},
    };
    for (const auto& c : changed) EXPECT_NE(h, contentHash(c.in, c.s)) << c.what;
}

TEST(NavMeshCache, SecondLoadComesFromDiskAndAnswersTheSame) {
    TempDir dir;
    const BuildInput in = level60();
    CacheResult first, second;
    std::string err;
    auto a = loadOrBuild(in, {}, dir.path.string(), &first, &err);
    ASSERT_TRUE(a) << err;
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(first.wroteCache) << first.note;
    EXPECT_TRUE(std::filesystem::exists(first.file));
    // The file is named after the hash of the input and settings, which is how a later load finds
    // it and why a changed level never picks up the old mesh.
    EXPECT_EQ(std::filesystem::path(first.file).filename().string(), cacheFileName(contentHash(in, {})));

    auto b = loadOrBuild(in, {}, dir.path.string(), &second, &err);
    ASSERT_TRUE(b) << err;
    EXPECT_TRUE(second.fromCache) << second.note;
    for (int i = 0; i < 4; ++i) {
        Vec3 from = roomCenter(i, 0), to = roomCenter(3 - i, 3);
        Path pa, pb;
        EXPECT_EQ(a->calculatePath(from, to, 1, &pa), b->calculatePath(from, to, 1, &pb));
        // Corners are compared exactly, as the mesh from disk must be the same one and not merely
        // a similar one.
        EXPECT_EQ(pa.corners, pb.corners);
    }

    // Other input: another file, built.
    BuildInput other = in;
    // The level ends at 56 m, so this extra floor touches none of it; the input still differs, and
    // that alone calls for another file.
    floorRect(other, 70, 70, 75, 75);
    CacheResult third;
    ASSERT_TRUE(loadOrBuild(other, {}, dir.path.string(), &third));
    EXPECT_FALSE(third.fromCache);
    EXPECT_NE(third.file, first.file);
}

TEST(NavMeshCache, DamagedFileIsRebuiltAndReplaced) {
    TempDir dir;
    const BuildInput in = rooms(true);
    CacheResult r;
    ASSERT_TRUE(loadOrBuild(in, {}, dir.path.string(), &r));
    {
        // Opening for both reading and writing keeps the contents; opening for output alone would
        // empty the file. The block closes the stream, so the change is on disk before the next
        // load.
        std::fstream f(r.file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x77');
    }
    CacheResult again;
    auto m = loadOrBuild(in, {}, dir.path.string(), &again);
    ASSERT_TRUE(m);
    // The damaged file costs a rebuild and not a failure: the note says why it was turned down,
    // and a good file takes its place.
    EXPECT_FALSE(again.fromCache);
    EXPECT_FALSE(again.note.empty());
    EXPECT_TRUE(again.wroteCache);
    CacheResult third;
    // Only a third load can show that the replacement is sound, since the second one answered from
    // the mesh it had just built.
    ASSERT_TRUE(loadOrBuild(in, {}, dir.path.string(), &third));
    EXPECT_TRUE(third.fromCache) << third.note;
    EXPECT_EQ(m->calculatePath({2, 0, 4}, {18, 0, 4}), PathStatus::Complete);
}

TEST(NavMeshCache, NoCacheFolderOnlyBuilds) {
    CacheResult r;
    auto m = loadOrBuild(rooms(false), {}, "", &r);
    ASSERT_TRUE(m);
    EXPECT_FALSE(r.fromCache);
    EXPECT_FALSE(r.wroteCache);
    // An unusable folder is a note, not a failure.
    CacheResult bad;
    // Folders cannot be created under /proc, not even by root, so the write fails whoever runs the
    // tests.
    ASSERT_TRUE(loadOrBuild(rooms(false), {}, "/proc/nr-no-such-place/x", &bad));
    EXPECT_FALSE(bad.wroteCache);
    EXPECT_FALSE(bad.note.empty());
}

TEST(NavMesh, OffMeshLinkJoinsTheGapOneWayOrBoth) {
    const Vec3 west{2, 0, 3}, east{17, 0, 3};
    struct Case {
        bool bidirectional;
        bool active;
        uint32_t mask;
        PathStatus there, back;
    } cases[] = {
        {true, true, kAllAreas, PathStatus::Complete, PathStatus::Complete},
        {false, true, kAllAreas, PathStatus::Complete, PathStatus::Partial},
        {true, false, kAllAreas, PathStatus::Partial, PathStatus::Partial},
        {true, true, 1u << 1, PathStatus::Invalid, PathStatus::Invalid},  // neither floor is area 1
    };
    for (const auto& c : cases) {
        auto m = mustBuild(gap(c.bidirectional));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->offMeshConnectionCount(), 1);
        uint32_t before = m->revision();
        ASSERT_TRUE(m->setOffMeshConnectionActive(7, c.active));
        // The link is built active, so switching it on changes nothing and keeps the revision;
        // only switching it off moves the revision on. The call returns true in both cases because
        // the link exists.
        EXPECT_EQ(m->revision() != before, !c.active);
        EXPECT_EQ(m->calculatePath(west, east, c.mask), c.there) << c.bidirectional << c.active;
        EXPECT_EQ(m->calculatePath(east, west, c.mask), c.back) << c.bidirectional << c.active;
    }
    auto m = mustBuild(gap(true, 3));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->calculatePath(west, east, 1u), PathStatus::Partial);  // link's own area masked out
    // The link is area 3 and the platforms are area 0, so the mask needs both bits: 1 | 8 = 9.
    EXPECT_EQ(m->calculatePath(west, east, 1u | (1u << 3)), PathStatus::Complete);
    EXPECT_FALSE(m->setOffMeshConnectionActive(99, false));
}

// "Does a path exist" answers from a reachability index; asking for the corners runs the search.
// The two must agree everywhere, for every mask, and after links switch.
TEST(NavMesh, QuickAnswerAgreesWithTheSearch) {
    // The level offers many rooms and doorways, the gap a link that works one way only, and the
    // rooms an island and a second area.
    auto level = mustBuild(level60());
    auto oneWay = mustBuild(gap(false));
    auto islands = mustBuild(rooms(true));
    ASSERT_TRUE(level && oneWay && islands);
    // A fixed seed gives the same points on every run, so a disagreement can be repeated.
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        // The multiplication wraps at 32 bits, which is well defined for unsigned numbers. The low
        // 8 bits are dropped as the least random, and the 24 left fit a float exactly: 2^23 of
        // 2^24 in the range 0 to 20 gives 10.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    // Indexed by the status as a number, so it relies on the three statuses having the values 0 to
    // 2.
    int counts[3] = {};
    auto compare = [&](NavMesh& m, Bounds b, int pairs, const char* what) {
        for (int i = 0; i < pairs; ++i) {
            Vec3 from{rnd(b.min.x, b.max.x), 0, rnd(b.min.z, b.max.z)};
            Vec3 to{rnd(b.min.x, b.max.x), 0, rnd(b.min.z, b.max.z)};
            for (uint32_t mask : {kAllAreas, 1u, 1u << 2, (1u << 0) | (1u << 2)}) {
                Path p;
                PathStatus searched = m.calculatePath(from, to, mask, &p);
                // A failed ASSERT leaves only this lambda, so the later comparisons still run.
                ASSERT_EQ(m.calculatePath(from, to, mask), searched) << what << " mask " << mask;
                ++counts[int(searched)];
            }
        }
    };
    // The bounds of each comparison span the level's floors with the gaps between them (3 * 15 +
    // 11 = 56 here), so random points land both on the mesh and off it.
    compare(*level, {{0, 0, 0}, {56, 0, 56}}, 150, "level");
    compare(*islands, {{0, 0, 0}, {20, 0, 28}}, 150, "rooms");
    compare(*oneWay, {{0, 0, 0}, {19, 0, 6}}, 100, "one-way link");
    // Switching the link off and on again checks that the quick answer follows each change and
    // does not keep an old result.
    oneWay->setOffMeshConnectionActive(7, false);
    compare(*oneWay, {{0, 0, 0}, {19, 0, 6}}, 100, "link off");
    oneWay->setOffMeshConnectionActive(7, true);
    compare(*oneWay, {{0, 0, 0}, {19, 0, 6}}, 100, "link on again");
    // Every status turned up, so the comparison covered them all.
    EXPECT_GT(counts[0], 50);
    EXPECT_GT(counts[1], 50);
    EXPECT_GT(counts[2], 50);
}

TEST(NavMeshCache, KeepsOnlyTheNewestMeshes) {
    TempDir dir;
    std::string firstFile, lastFile;
    for (int i = 0; i < 40; ++i) {
        BuildInput in;
        // Each level is 10 cm longer than the last, from 4 m to 7.9 m, so each has its own hash
        // and its own file.
        floorRect(in, 0, 0, 4.0f + 0.1f * i, 4);
        CacheResult r;
        ASSERT_TRUE(loadOrBuild(in, {}, dir.path.string(), &r));
        ASSERT_TRUE(r.wroteCache) << r.note;
        if (i == 0) firstFile = r.file;
        lastFile = r.file;
    }
    // Someone else's file in the folder is none of our business.
    { std::ofstream(dir.path / "notes.txt") << "keep me"; }
    BuildInput one;
    floorRect(one, 0, 0, 9, 9);
    // This load comes after the text file is written, so the clearing out that follows a new mesh
    // has that file before it as well.
    ASSERT_TRUE(loadOrBuild(one, {}, dir.path.string()));
    int meshes = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) meshes += e.path().extension() == ".nrnav";
    // 41 meshes were written and 32 remain, so the nine oldest are gone, the first among them. The
    // last one from the loop is the second newest and has to survive.
    EXPECT_EQ(meshes, 32);
    EXPECT_TRUE(std::filesystem::exists(lastFile));
    EXPECT_FALSE(std::filesystem::exists(firstFile));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "notes.txt"));
}
