#pragma once
// Navigation meshes kept on disk, keyed by the content hash of what they were built from, so a
// scene whose static geometry has not changed loads its mesh instead of building it.
#include <memory>
#include <string>

#include "engine/nav/NavMesh.h"

namespace nr::nav {

struct CacheResult {
    bool fromCache = false;   // loaded, not built
    bool wroteCache = false;  // built and saved for next time
    std::string file;         // the cache file for this input
    std::string note;         // why the cache was not used or not written, if it wasn't
};

// $XDG_CACHE_HOME/nightreel/navmesh, else $HOME/.cache/nightreel/navmesh, else the temp folder's.
std::string defaultCacheDir();

// The cache file name for a content hash ("nav-0123456789abcdef.nrnav").
std::string cacheFileName(uint64_t hash);

// Loads the mesh for this input from `cacheDir`, or builds and saves it there. An empty
// `cacheDir` only builds. A damaged or stale file is rebuilt and replaced, never trusted. The
// folder keeps the 32 most recently written meshes.
std::unique_ptr<NavMesh> loadOrBuild(const BuildInput& input, const BuildSettings& settings,
                                     const std::string& cacheDir, CacheResult* result = nullptr,
                                     std::string* error = nullptr);

}  // namespace nr::nav
