// The navigation cache lives outside the data folder and its checksum is anyone's to recompute:
// files written by someone meaning harm are refused before Detour sees them, and the game
// rebuilds its mesh instead of crashing or hanging in a path query.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshImpl.h"
#include "tests/nav/NavFixtures.h"

using namespace nr;
using namespace nr::nav;
using namespace nr::navtest;

namespace {

// Rounds a byte count up to the next multiple of 4, as Detour pads each section of a tile: 5
// becomes 8, and 8 stays 8. An offset that skipped this step would drift from the real layout.
long long a4(long long x) { return (x + 3) & ~3LL; }

// A view of the tile inside a cache file, to edit as an attacker would.
struct Crafted {
    std::vector<uint8_t> file;
    // Where the tile starts in the file. The offsets below all build on it, so they count from the
    // start of the file and not from the start of the tile.
    size_t base = cacheFileHeaderBytes();
    // Returns a copy, so a changed header reaches the file only through setHeader.
    dtMeshHeader header() const { dtMeshHeader h; std::memcpy(&h, file.data() + base, sizeof h); return h; }
    void setHeader(const dtMeshHeader& h) { std::memcpy(file.data() + base, &h, sizeof h); }
    // Each section starts where the one before it ends, in the order vertices, polygons, links,
    // detail meshes, detail vertices, detail triangles, bv-tree. The sizes come from the counts
    // now in the header, so lowering a count moves every later offset at once, whether or not the
    // bytes have moved too.
    long long vertsAt() const { return base + a4(sizeof(dtMeshHeader)); }
    long long polysAt() const { return vertsAt() + a4(12LL * header().vertCount); }
    long long linksAt() const { return polysAt() + a4((long long)sizeof(dtPoly) * header().polyCount); }
    long long detailAt() const { return linksAt() + a4((long long)sizeof(dtLink) * header().maxLinkCount); }
    long long detailVertsAt() const { return detailAt() + a4((long long)sizeof(dtPolyDetail) * header().detailMeshCount); }
    long long bvAt() const {
        auto h = header();
        return detailVertsAt() + a4(12LL * h.detailVertCount) + a4(4LL * h.detailTriCount);
    }
    // Neither get nor put checks the offset against the file size. The type of the value decides
    // how many bytes are touched, so a float writes four.
    template <class T> T get(long long off) const { T v; std::memcpy(&v, file.data() + off, sizeof v); return v; }
    template <class T> void put(long long off, const T& v) { std::memcpy(file.data() + off, &v, sizeof v); }
    // The tile's byte count lives in the file header, just before the 8-byte checksum.
    void resize(long long at, long long removed) {
        // Cuts the bytes out and then corrects the stored tile size, so that the file still agrees
        // with its own length. The checksum is left stale until resealCacheFile runs.
        file.erase(file.begin() + at, file.begin() + at + removed);
        uint32_t blob = uint32_t(file.size() - base);
        std::memcpy(file.data() + base - 16, &blob, 4);
    }
};

}  // namespace

// Builds and serializes one level, then gives each case its own copy to edit. Every copy is
// resealed after the edit, so the refusal has to come from a look at the tile's contents and not
// from the checksum.
TEST(NavCacheHostile, CraftedTilesAreRefusedBeforeDetourSeesThem) {
    std::string err;
    auto built = NavMesh::build(level60(), {}, &err);
    ASSERT_TRUE(built) << err;
    const Crafted good{built->serialize()};
    {
        // Resealing an untouched file must give back the same bytes. Otherwise the cases below
        // could be refused for a bad seal and prove nothing about the edits.
        Crafted same = good;
        resealCacheFile(same.file);
        ASSERT_EQ(same.file, good.file) << "the test reseals files as the game seals them";
    }
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case { const char* what; std::function<void(Crafted&)> edit; };
    std::vector<Case> cases = {
        {"a bv-tree escape of INT_MIN overflows the walk", [](Crafted& c) {
             // Inner nodes hold a negative i, whose negation is how far to jump ahead when a
             // subtree is skipped. INT_MIN has no positive counterpart in an int. One changed node
             // is enough, so the edit stops at the first.
             for (int i = 0; i < c.header().bvNodeCount; ++i) {
                 auto n = c.get<dtBVNode>(c.bvAt() + i * (long long)sizeof(dtBVNode));
                 if (n.i < 0) { n.i = INT_MIN; c.put(c.bvAt() + i * (long long)sizeof(dtBVNode), n); return; }
             }
             ADD_FAILURE() << "no inner bv node";
         }},
        {"a floor polygon without detail triangles (null pointer in the closest-point query)", [](Crafted& c) {
             auto pd = c.get<dtPolyDetail>(c.detailAt());
             pd.triCount = 0;
             c.put(c.detailAt(), pd);
         }},
        {"a floor polygon whose detail triangles mark no outline edge (null pointer as the tile is added)", [](Crafted& c) {
             auto pd = c.get<dtPolyDetail>(c.detailAt());
             auto h = c.header();
             long long tris = c.detailVertsAt() + a4(12LL * h.detailVertCount);
             // A detail triangle takes four bytes: three vertex indices, then the edge flags. With
             // triBase 0, triangle 1 has its flags at byte 7.
             for (unsigned t = 0; t < pd.triCount; ++t) c.file[tris + (pd.triBase + t) * 4 + 3] = 0;
         }},
        {"a NaN vertex (an endless search)", [nan](Crafted& c) { c.put(c.vertsAt(), nan); }},
        {"an infinite detail vertex", [inf](Crafted& c) { c.put(c.detailVertsAt() + 4, inf); }},
        {"NaN bounds", [nan](Crafted& c) { auto h = c.header(); h.bmax[0] = nan; c.setHeader(h); }},
        {"inside-out bounds", [](Crafted& c) { auto h = c.header(); std::swap(h.bmin[2], h.bmax[2]); c.setHeader(h); }},
        {"a tile away from the origin", [](Crafted& c) { auto h = c.header(); h.x = 1 << 20; c.setHeader(h); }},
        {"a huge bv-tree scale", [](Crafted& c) { auto h = c.header(); h.bvQuantFactor = 1e30f; c.setHeader(h); }},
        {"no link slots (Detour writes before its array)", [](Crafted& c) {
             auto h = c.header();
             // The size of the link section must be taken while the header still holds the old
             // count; after the count is set to 0 it would come out as 0 and nothing would be cut.
             long long bytes = a4((long long)sizeof(dtLink) * h.maxLinkCount);
             long long at = c.linksAt();
             h.maxLinkCount = 0;
             c.setHeader(h);
             c.resize(at, bytes);
         }},
        {"a floor polygon of two vertices", [](Crafted& c) {
             auto p = c.get<dtPoly>(c.polysAt());
             p.vertCount = 2;
             c.put(c.polysAt(), p);
         }},
    };
    for (auto& k : cases) {
        Crafted c = good;
        k.edit(c);
        resealCacheFile(c.file);
        std::string why;
        EXPECT_FALSE(NavMesh::deserialize(c.file.data(), c.file.size(), &why)) << k.what;
        // The reason must name the navmesh data, which shows that the edit itself was caught.
        EXPECT_NE(why.find("navmesh data"), std::string::npos) << k.what << ": " << why;
    }
}

// The same files dropped in the cache folder: the game rebuilds and answers paths as ever.
TEST(NavCacheHostile, ACraftedCacheFileIsRebuiltAndPathsStillWork) {
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/nr-navhostile-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    const BuildInput in = rooms(true);
    CacheResult first;
    auto m = loadOrBuild(in, {}, dir.string(), &first);
    ASSERT_TRUE(m && first.wroteCache) << first.note;
    Crafted c;
    {
        std::ifstream f(first.file, std::ios::binary);
        c.file.assign(std::istreambuf_iterator<char>(f), {});
    }
    // The vertex is three floats, so byte 8 is the z of the first one.
    c.put(c.vertsAt() + 8, std::nanf(""));
    resealCacheFile(c.file);
    { std::ofstream(first.file, std::ios::binary | std::ios::trunc).write((const char*)c.file.data(), c.file.size()); }
    CacheResult again;
    // The same input leads to the same cache file. The note checked below proves that the file was
    // found, read and turned down, not merely missed.
    auto mesh = loadOrBuild(in, {}, dir.string(), &again);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(again.fromCache);
    EXPECT_NE(again.note.find("vertex out of range"), std::string::npos) << again.note;
    EXPECT_EQ(mesh->calculatePath({2, 0, 4}, {18, 0, 4}), PathStatus::Complete);
    std::filesystem::remove_all(dir);
}

// A tile a hair wide is valid data, but Detour's own single-tile grid would make each query walk
// billions of cells: it must answer at once.
TEST(NavCacheHostile, ASliverOfATileAnswersQueriesAtOnce) {
    std::string err;
    auto built = NavMesh::build(level60(), {}, &err);
    ASSERT_TRUE(built) << err;
    Crafted c{built->serialize()};
    auto h = c.header();
    // The bounds stay the right way round, so the tile still loads. A query box 1 m wide would
    // cover 10,000 tiles of this size along each axis, 100 million in all.
    h.bmax[0] = h.bmin[0] + 1e-4f;
    h.bmax[2] = h.bmin[2] + 1e-4f;
    c.setHeader(h);
    resealCacheFile(c.file);
    auto mesh = NavMesh::deserialize(c.file.data(), c.file.size(), &err);
    ASSERT_TRUE(mesh) << err;
    Path p;
    // The result is not checked, since the vertices no longer fit the bounds; what matters is that
    // the call returns promptly.
    mesh->calculatePath({1, 0, 1}, {50, 0, 50}, kAllAreas, &p);
    Vec3 on;
    mesh->nearestPoint({30, 0, 30}, &on);
    // At 1e-4 m a tile, this point would have a tile index of about 2e11, far past what a 32-bit
    // int holds.
    EXPECT_FALSE(mesh->nearestPoint({2e7f, 0, 0}, &on));  // nowhere in any world
}
