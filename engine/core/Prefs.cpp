#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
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
// mkstemp opens with O_CREAT|O_EXCL: a fresh file of a name no one else uses, never a link's target.
static int osOpen(char* tmpl) { return ::mkostemp(tmpl, O_CLOEXEC); }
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
// A table on disk carries a checksum of its own bytes (64-bit FNV-1a over the file with the
// checksum's digits written as zeros): a flipped bit anywhere is a damaged file, not a table.
// Files of format version 1 predate it and are read without one.
static constexpr const char* kCheckKey = "\"check\": \"";
static constexpr size_t kCheckDigits = 16;

static uint64_t fnv1a(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

static std::string hex16(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// Where the checksum's digits stand in the text, or npos.
static size_t checkDigitsAt(const std::string& text, const std::string& digits) {
    std::string field = std::string(kCheckKey) + digits + "\"";
    size_t at = text.find(field);
    return at == std::string::npos ? at : at + std::strlen(kCheckKey);
}

static bool checksumHolds(const std::string& text, const std::string& digits) {
    if (digits.size() != kCheckDigits || digits.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    size_t at = checkDigitsAt(text, digits);
    if (at == std::string::npos) return false;
    std::string zeroed = text;
    zeroed.replace(at, kCheckDigits, kCheckDigits, '0');
    return hex16(fnv1a(zeroed)) == digits;
}

namespace {
enum class Decoded { Table, Damaged, Newer };
}

// Reads the text of a store file into a table; says why when it is not one.
static Decoded decode(const std::string& text, std::map<std::string, Prefs::Entry, std::less<>>& t, std::string& why,
                      long long& version) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) { why = "not a JSON object"; return Decoded::Damaged; }
    auto fmt = doc.find("format");
    if (fmt == doc.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat) {
        why = "not a Nightreel preference file";
        return Decoded::Damaged;
    }
    auto ver = doc.find("version");
    version = 1;  // the first files were all version 1
    if (ver != doc.end()) {
        if (!ver->is_number_integer() || ver->get<long long>() < 1) { why = "\"version\" is not a format version"; return Decoded::Damaged; }
        version = ver->get<long long>();
    }
    auto check = doc.find("check");
    if (version >= 2 || check != doc.end()) {
        // Every later format keeps this checksum, so damage is told apart from a newer file.
        if (check == doc.end() || !check->is_string()) { why = "the checksum is missing"; return Decoded::Damaged; }
        if (!checksumHolds(text, check->get<std::string>())) { why = "the checksum does not match: the file is damaged"; return Decoded::Damaged; }
    }
    if (version > Prefs::kVersion) return Decoded::Newer;
    for (auto& [k, v] : doc.items())
        if (k != "format" && k != "version" && k != "check" && k != "int" && k != "float") {
            why = "unknown key \"" + k + "\"";
            return Decoded::Damaged;
        }
    auto ints = doc.find("int");
    auto floats = doc.find("float");
    if ((ints != doc.end() && !ints->is_object()) || (floats != doc.end() && !floats->is_object())) {
        why = "\"int\" and \"float\" must be objects";
        return Decoded::Damaged;
    }
    if (ints != doc.end())
        for (auto& [k, v] : ints->items()) {
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX) ||
                v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
                why = "integer \"" + k + "\" is not a 32-bit integer";
                return Decoded::Damaged;
            }
            t[k] = Prefs::Entry{false, int(v.get<long long>()), 0};
        }
    if (floats != doc.end())
        for (auto& [k, v] : floats->items()) {
            double d = v.is_number() ? v.get<double>() : NAN;
            if (!(std::fabs(d) <= FLT_MAX)) {
                why = "float \"" + k + "\" is not a finite 32-bit number";
                return Decoded::Damaged;
            }
            if (t.count(k)) {
                why = "key \"" + k + "\" is both an integer and a float";
                return Decoded::Damaged;
            }
            t[k] = Prefs::Entry{true, 0, float(d)};
        }
    return Decoded::Table;
}

static std::string encode(const std::map<std::string, Prefs::Entry, std::less<>>& table) {
    json doc;
    doc["check"] = std::string(kCheckDigits, '0');
    doc["format"] = kFormat;
    doc["version"] = Prefs::kVersion;
    doc["int"] = json::object();
    doc["float"] = json::object();
    for (auto& [k, e] : table) {
        if (e.isFloat) doc["float"][k] = std::isfinite(e.f) ? e.f : 0.0f;
        else doc["int"][k] = e.i;
    }
    std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    size_t at = checkDigitsAt(text, std::string(kCheckDigits, '0'));
    text.replace(at, kCheckDigits, hex16(fnv1a(text)));
    return text;
}

// Moves a damaged file to the first free "<path>.corrupt-N". A hard link claims the name
// atomically, so an existing set-aside file is never replaced, however many there are.
static void setAside(const std::string& path, const std::string& why) {
    for (long n = 1; n <= 1000000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            log().error("preferences \"{}\" are unreadable ({}); moved aside to \"{}\", starting empty", path, why, aside);
            return;
        }
        int err = errno;
        if (err == EEXIST) continue;
        // A file system without hard links: rename, having looked that the name is free.
        std::error_code ec;
        if (!fs::exists(aside, ec) && std::rename(path.c_str(), aside.c_str()) == 0) {
            log().error("preferences \"{}\" are unreadable ({}); moved aside to \"{}\", starting empty", path, why, aside);
            return;
        }
        log().error("preferences \"{}\" are unreadable ({}) and could not be moved aside: {}; starting empty", path,
                    why, std::strerror(err));
        return;
    }
    log().error("preferences \"{}\" are unreadable ({}) and every set-aside name is taken; starting empty", path, why);
}

// Only a regular file (or nothing yet) is ours to read, set aside and replace: a device such as
// /dev/null, a folder or a socket given as the store's path must never be renamed or overwritten.
static bool replaceable(const std::string& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) return true;
    return st.type() == fs::file_type::regular;
}

// A save killed half-way leaves its temporary file. Only the owner of the lock may remove them:
// no one else writes this store while it holds it.
static void removeStaleTemporaries(const std::string& path) {
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec))
            ::unlink(it->path().c_str());
    }
}

Prefs::~Prefs() { release(); }

void Prefs::setPath(std::string p) {
    if (p == path_) return;
    release();
    path_ = std::move(p);
}

// The lock is a separate file that stays in place (removing it would race with the next owner);
// it is held as long as this store lives.
void Prefs::claim() {
    if (lock_ != Lock::None || path_.empty()) return;
    std::string lockPath = path_ + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;  // no folder yet, or none we may write: tried again at the next save
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock_ = Lock::Taken;
            log().warn("preferences \"{}\" are in use by another running Nightreel; this one reads them and saves nothing",
                       path_);
        }
        return;
    }
    lockFd_ = fd;
    lock_ = Lock::Owned;
}

void Prefs::release() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    lock_ = Lock::None;
}

bool Prefs::refuse(std::string why) {
    lastError_ = std::move(why);
    return false;
}

bool Prefs::load() {
    table_.clear();
    dirty_ = false;
    memoryOnly_ = false;
    lastError_.clear();
    if (path_.empty()) return true;
    std::error_code ec;
    if (!replaceable(path_)) {
        memoryOnly_ = true;
        memoryOnlyWhy_ = "it is not a regular file";
        log().error("preferences \"{}\" is not a regular file; the store stays in memory and is not saved", path_);
        return false;
    }
    claim();
    if (lock_ == Lock::Owned) removeStaleTemporaries(path_);
    if (!fs::exists(fs::symlink_status(path_, ec))) return true;
    std::string text, why;
    std::map<std::string, Entry, std::less<>> t;
    long long version = 1;
    Decoded d = Decoded::Damaged;
    if (!readWholeFile(path_, kMaxFileBytes, text, why)) d = Decoded::Damaged;
    else {
        try {
            d = decode(text, t, why, version);
        } catch (const json::exception& e) {
            // Every value is kind-checked before use; this keeps a bad file a refused file.
            why = std::string("unreadable value: ") + e.what();
            d = Decoded::Damaged;
        }
    }
    if (d == Decoded::Newer) {
        memoryOnly_ = true;
        memoryOnlyWhy_ = "a newer game wrote it";
        log().error("preferences \"{}\" were written by a newer Nightreel (format version {}); they are kept untouched "
                    "and this run starts empty and saves nothing",
                    path_, version);
        return false;
    }
    if (d == Decoded::Damaged) {
        // The owner of the store may be saving it: only the owner sets a file aside.
        if (readOnly()) log().error("preferences \"{}\" are unreadable ({}); left for the running game that owns them", path_, why);
        else setAside(path_, why);
        return false;
    }
    table_ = std::move(t);
    return true;
}

bool Prefs::save() {
    lastError_.clear();
    if (path_.empty()) { dirty_ = false; return true; }
    if (memoryOnly_ || !replaceable(path_)) {
        if (!memoryOnly_) memoryOnlyWhy_ = "it is not a regular file";
        memoryOnly_ = true;
        return refuse("preferences \"" + path_ + "\" are not saved: " + memoryOnlyWhy_);
    }
    fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    claim();
    if (readOnly()) {
        if (!warnedReadOnly_) log().warn("preferences \"{}\" not saved: another running Nightreel owns them", path_);
        warnedReadOnly_ = true;
        return refuse("another running Nightreel owns the store");
    }
    std::string text = encode(table_);

    std::string tmpl = path_ + ".tmp-XXXXXX";
    std::string tmp;
    Io& f = io();
    auto fail = [&](const char* step, int fd) {
        int err = errno;
        if (fd >= 0) f.close(fd);
        if (!tmp.empty()) ::unlink(tmp.c_str());
        lastError_ = std::string(step) + " failed: " + std::strerror(err);
        log().error("preferences not saved to \"{}\": {}; the previous file is kept", path_, lastError_);
        return false;
    };
    int fd = f.open(tmpl.data());
    if (fd < 0) return fail("creating the temporary file", -1);
    tmp = tmpl;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        errno = EIO;  // a write of 0 bytes sets nothing
        long w = f.write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return fail("writing", fd);
        p += w;
        left -= size_t(w);
    }
    if (f.fsync(fd) != 0) return fail("flushing to disk", fd);
    if (f.close(fd) != 0) return fail("closing", -1);
    if (f.rename(tmp.c_str(), path_.c_str()) != 0) return fail("replacing the old file", -1);
    tmp.clear();
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (f.syncDir(dir.c_str()) != 0) {
        // The new file is in place but may not survive a power cut: not a good save. The table
        // stays dirty, so the next save tries again.
        int err = errno;
        lastError_ = std::string("flushing the folder failed: ") + std::strerror(err);
        log().error("preferences written to \"{}\" but {}; the save may not survive a power cut", path_, lastError_);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace nr
