#pragma once
// Private to engine/nav: the Detour objects behind NavMesh. Never include from a public header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace nr::nav {

constexpr int kDoorwayAreaBase = kMaxAreas;  // Detour area of doorway id 1

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    BuildSettings settings;
    uint64_t sourceHash = 0;
    float extents[3] = {1, 1, 1};
    float areaCost[kMaxAreas];
    uint32_t revision = 1;

    struct Link {
        uint32_t userId;
        dtPolyRef ref;
        unsigned short flags;  // as built; 0 while switched off
        bool active = true;
    };
    std::vector<Link> links;

    // Doorway polygons carry Detour area kDoorwayAreaBase + (id - 1) and the flags of area 0 while
    // open, so the bytes say which door each belongs to and a cached mesh needs nothing else.
    struct DoorwayPolys {
        std::vector<dtPolyRef> refs;
        bool open = true;
    };
    std::vector<DoorwayPolys> doorways;  // index id - 1
    uint32_t doorwayCount = 0;           // as built (the file header keeps it)

    // Which polygons can reach which, per area mask: answers "does a path exist" without a search.
    // Built on first use for a mask and rebuilt when the walkable state changes (revision).
    struct Reach {
        uint32_t mask = 0;
        uint32_t revision = 0;
        std::vector<int> comp;         // strongly connected component of each polygon; -1 filtered out
        int words = 0;                 // 64-bit words a component's reach set takes
        std::vector<uint64_t> reaches; // component c reaches component d: bit d of row c
        bool usable = false;           // false: too many components to keep; search instead
    };
    mutable std::vector<Reach> reach;  // a few masks, most recent last
    const Reach& reachFor(uint32_t mask) const;

    Impl();
    ~Impl();

    void filter(uint32_t areaMask, dtQueryFilter& f) const {
        f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
        f.setExcludeFlags(0);
        for (int i = 0; i < kMaxAreas; ++i) f.setAreaCost(i, areaCost[i]);
        for (int i = kMaxAreas; i < kMaxAreas + kMaxDoorways; ++i) f.setAreaCost(i, areaCost[0]);
    }
    // Nearest polygon to p over the mask, within `ext` (half extents); 0 when none.
    dtPolyRef nearest(const float* p, const float* ext, const dtQueryFilter& f, float* onMesh) const;
};

// The checksum of a cache file guards against damage, not against intent: anyone who can write
// the cache folder can recompute it. Tests use these to build the files such a writer could.
size_t cacheFileHeaderBytes();                       // the tile's Detour bytes follow
void resealCacheFile(std::vector<uint8_t>& file);    // recomputes the checksum after an edit

inline const float* ptr(const Vec3& v) { return &v.x; }
inline Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace nr::nav
