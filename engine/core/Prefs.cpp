#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace nr {

namespace fs = std::filesystem;
using json = nlohmann::json;

static constexpr const char* kFormat = "nightreel-prefs";
static constexpr size_t kMaxFileBytes = 4u << 20;  // a preference table is tiny; larger is not ours

// [SECTION] file steps -----------------------------------------------------------------------------
static int osOpen(const char* p) { return ::open(p, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }
static long osWrite(int fd, const void* d, unsigned long n) { return ::write(fd, d, n); }
static int osFsync(int fd) { return ::fsync(fd); }
static int osClose(int fd) { return ::close(fd); }
static int osRename(const char* a, const char* b) { return std::rename(a, b); }
static int osSyncDir(const char* dir) {
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int r = ::fsync(fd);
    ::close(fd);
    return r;
}

Prefs::Io& Prefs::io() {
    static Io io{osOpen, osWrite, osFsync, osClose, osRename, osSyncDir};
    return io;
}

void Prefs::resetIo() { io() = Io{osOpen, osWrite, osFsync, osClose, osRename, osSyncDir}; }

// [SECTION] values ---------------------------------------------------------------------------------
int Prefs::getInt(std::string_view key) const {
    auto it = table_.find(key);
    return it == table_.end() || it->second.isFloat ? 0 : it->second.i;
}

float Prefs::getFloat(std::string_view key) const {
    auto it = table_.find(key);
    return it == table_.end() || !it->second.isFloat ? 0.0f : it->second.f;
}

void Prefs::setInt(std::string_view key, int v) {
    auto& e = table_[std::string(key)];
    e = Entry{false, v, 0};
    dirty_ = true;
}

void Prefs::setFloat(std::string_view key, float v) {
    auto& e = table_[std::string(key)];
    e = Entry{true, 0, v};
    dirty_ = true;
}

void Prefs::remove(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end()) return;
    table_.erase(it);
    dirty_ = true;
}

void Prefs::clear() {
    if (!table_.empty()) dirty_ = true;
    table_.clear();
}

std::string Prefs::toText() const {
    std::ostringstream o;
    for (auto& [k, e] : table_) {
        if (e.isFloat) o << "  " << k << " = " << e.f << " (float)\n";
        else o << "  " << k << " = " << e.i << "\n";
    }
    return o.str();
}

// [SECTION] disk -----------------------------------------------------------------------------------
static void setAside(const std::string& path, const std::string& why) {
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(aside, ec)) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) log().error("preferences \"{}\" are unreadable ({}) and could not be moved aside: {}; starting empty",
                        path, why, ec.message());
    else log().error("preferences \"{}\" are unreadable ({}); moved aside to \"{}\", starting empty", path, why, aside);
}

// Only a regular file (or nothing yet) is ours to read, set aside and replace: a device such as
// /dev/null, a folder or a socket given as the store's path must never be renamed or overwritten.
static bool replaceable(const std::string& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) return true;
    return st.type() == fs::file_type::regular;
}

bool Prefs::load() {
    table_.clear();
    dirty_ = false;
    memoryOnly_ = false;
    if (path_.empty()) return true;
    std::error_code ec;
    if (!replaceable(path_)) {
        memoryOnly_ = true;
        log().error("preferences \"{}\" is not a regular file; the store stays in memory and is not saved", path_);
        return false;
    }
    if (!fs::exists(path_, ec)) return true;
    std::string text, why;
    if (!readWholeFile(path_, kMaxFileBytes, text, why)) {
        setAside(path_, why);
        return false;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside(path_, "not a JSON object");
        return false;
    }
    if (doc.value("format", "") != kFormat) {
        setAside(path_, "not a Nightreel preference file");
        return false;
    }
    auto ints = doc.find("int");
    auto floats = doc.find("float");
    if ((ints != doc.end() && !ints->is_object()) || (floats != doc.end() && !floats->is_object())) {
        setAside(path_, "\"int\" and \"float\" must be objects");
        return false;
    }
    std::map<std::string, Entry, std::less<>> t;
    if (ints != doc.end())
        for (auto& [k, v] : ints->items()) {
            if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
                setAside(path_, "integer \"" + k + "\" is not a 32-bit integer");
                return false;
            }
            t[k] = Entry{false, v.get<int>(), 0};
        }
    if (floats != doc.end())
        for (auto& [k, v] : floats->items()) {
            if (!v.is_number()) {
                setAside(path_, "float \"" + k + "\" is not a number");
                return false;
            }
            t[k] = Entry{true, 0, v.get<float>()};
        }
    table_ = std::move(t);
    return true;
}

bool Prefs::save() {
    if (path_.empty()) { dirty_ = false; return true; }
    if (memoryOnly_ || !replaceable(path_)) {
        memoryOnly_ = true;
        return false;
    }
    json doc;
    doc["format"] = kFormat;
    doc["version"] = 1;
    doc["int"] = json::object();
    doc["float"] = json::object();
    for (auto& [k, e] : table_) {
        if (e.isFloat) doc["float"][k] = std::isfinite(e.f) ? e.f : 0.0f;
        else doc["int"][k] = e.i;
    }
    std::string text = doc.dump(1) + "\n";

    fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path_ + ".tmp";
    Io& f = io();
    auto fail = [&](const char* step, int fd) {
        if (fd >= 0) f.close(fd);
        std::remove(tmp.c_str());
        log().error("preferences not saved to \"{}\": {} failed; the previous file is kept", path_, step);
        return false;
    };
    int fd = f.open(tmp.c_str());
    if (fd < 0) return fail("creating the temporary file", -1);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        long w = f.write(fd, p, left);
        if (w <= 0) return fail("writing", fd);
        p += w;
        left -= size_t(w);
    }
    if (f.fsync(fd) != 0) return fail("flushing to disk", fd);
    if (f.close(fd) != 0) return fail("closing", -1);
    if (f.rename(tmp.c_str(), path_.c_str()) != 0) return fail("replacing the old file", -1);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (f.syncDir(dir.c_str()) != 0) {
        // The new file is in place; only its durability across a power cut is in doubt.
        log().warn("preferences saved to \"{}\" but the folder could not be flushed", path_);
    }
    dirty_ = false;
    return true;
}

}  // namespace nr
