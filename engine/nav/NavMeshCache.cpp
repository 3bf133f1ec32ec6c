/*
 * Keeps built navigation meshes on disk, one file per content hash. A load reads the file, lets
 * NavMesh check the bytes, then compares hash and settings; on a mismatch the mesh is built from
 * the input and saved. Saving goes through a temporary file and a rename, and a save that succeeds
 * is followed by pruning older meshes. Trouble with the cache ends up in CacheResult::note and
 * does not stop the build, whose own failure goes to the error string.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace nr::nav {

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxCacheFile = 256u << 20;  // a level's mesh is a few MB; refuse anything absurd
constexpr size_t kKeepFiles = 32;                 // meshes kept in the folder, the newest

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        why = "not cached yet";
        return false;
    }
    if (!readWholeFile(path, kMaxCacheFile, out, why)) {
        why = "cache file unreadable: " + why;
        return false;
    }
    return true;
}

// Write a new, uniquely named temporary file (never through a leftover link, never shared with a
// second running game), flush it to disk, rename it over the old one, flush the folder: a crash
// at any point leaves either the old file or the new one, never half of one. Any failed step is a
// failed write, with its cause.
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    std::string tmp = path + ".tmp-XXXXXX";
    auto failed = [&](const char* step) {
        why = std::string("cannot write ") + path + ": " + step + " failed: " + std::strerror(errno);
        return false;
    };
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return failed("creating the temporary file");
    size_t done = 0;
    bool ok = true;
    const char* step = "writing";
    while (ok && done < bytes.size()) {
        // A write() that returns 0 sets no errno, so a cause is put there beforehand; otherwise
        // the message would name some older error.
        errno = EIO;
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false, step = "flushing to disk";
    // close() and unlink() may overwrite errno, so the cause of the first failed step is kept
    // aside for the message. A later close error does not replace it, since ok is already false.
    int saved = errno;
    if (::close(fd) != 0 && ok) ok = false, step = "closing", saved = errno;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false, step = "replacing the old file", saved = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = saved;
        return failed(step);
    }
    // The rename is a change to the folder, so the folder needs its own fsync before the new name
    // is sure to survive a crash.
    int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failed("opening the folder");
    ok = ::fsync(dir) == 0;
    saved = errno;
    ::close(dir);
    errno = saved;
    return ok || failed("flushing the folder");
}

// Each change of a level's geometry leaves a new file: keep the most recent few.
void prune(const std::string& dir, const std::string& keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string name = p.filename().string();
        // Temporary files end in ".tmp-" plus six characters, so their extension is not ".nrnav"
        // and they are passed over, as is the file just written.
        if (name.rfind("nav-", 0) != 0 || p.extension() != ".nrnav" || p == fs::path(keep)) continue;
        std::error_code tec;
        auto t = fs::last_write_time(p, tec);
        if (!tec) files.push_back({t, p});
    }
    if (files.size() < kKeepFiles) return;
    std::sort(files.begin(), files.end());
    // The list lacks `keep`, so 31 others may stay. With 33 listed, i = 0 and 1 pass (1 + 31 < 33)
    // and the two oldest go, leaving 31 plus `keep`.
    for (size_t i = 0; i + kKeepFiles - 1 < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

std::string defaultCacheDir() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x && fs::path(x).is_absolute())
        return (fs::path(x) / "nightreel" / "navmesh").string();
    if (const char* h = std::getenv("HOME"); h && *h && fs::path(h).is_absolute())
        return (fs::path(h) / ".cache" / "nightreel" / "navmesh").string();
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "nightreel-navmesh").string();
}

std::string cacheFileName(uint64_t hash) {
    char buf[40];
    // The cast matches %llx where uint64_t is unsigned long. Zero padding gives a fixed 26
    // characters, which fit the buffer with the terminator.
    std::snprintf(buf, sizeof buf, "nav-%016llx.nrnav", static_cast<unsigned long long>(hash));
    return buf;
}

std::unique_ptr<NavMesh> loadOrBuild(const BuildInput& input, const BuildSettings& settings, const std::string& cacheDir,
                                     CacheResult* result, std::string* error) {
    CacheResult local;
    CacheResult& r = result ? *result : local;
    // Cleared first, so a CacheResult used for an earlier scene carries nothing over.
    r = {};
    const uint64_t hash = contentHash(input, settings);
    if (!cacheDir.empty()) {
        r.file = (fs::path(cacheDir) / cacheFileName(hash)).string();
        std::vector<uint8_t> bytes;
        std::string why;
        if (readFile(r.file, bytes, why)) {
            auto mesh = NavMesh::deserialize(bytes.data(), bytes.size(), &why);
            if (mesh && mesh->sourceHash() == hash && mesh->settings() == settings) {
                r.fromCache = true;
                return mesh;
            }
            if (mesh) why = "cache file is for other input";
        }
        r.note = why;
    }
    auto mesh = NavMesh::build(input, settings, error);
    // A failed build returns null here, before anything is written, with the reason in *error.
    if (!mesh || cacheDir.empty()) return mesh;
    std::error_code ec;
    fs::create_directories(cacheDir, ec);
    std::string why;
    if (ec)
        r.note = "cannot create " + cacheDir + ": " + ec.message();
    else if (writeFileAtomic(r.file, mesh->serialize(), why)) {
        r.wroteCache = true;
        prune(cacheDir, r.file);
    }
    else
        r.note = why;
    return mesh;
}

}  // namespace nr::nav
