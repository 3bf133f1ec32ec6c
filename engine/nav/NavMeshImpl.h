#pragma once
// Private to engine/nav: the Detour objects behind NavMesh. Never include from a public header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace nr::nav {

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

    Impl();
    ~Impl();

    void filter(uint32_t areaMask, dtQueryFilter& f) const {
        f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
        f.setExcludeFlags(0);
        for (int i = 0; i < kMaxAreas; ++i) f.setAreaCost(i, areaCost[i]);
    }
    // Nearest polygon to p over the mask, within `ext` (half extents); 0 when none.
    dtPolyRef nearest(const float* p, const float* ext, const dtQueryFilter& f, float* onMesh) const;
};

inline const float* ptr(const Vec3& v) { return &v.x; }
inline Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace nr::nav
