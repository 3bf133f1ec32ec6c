#pragma once
// The preference store: integers and floats by exact key, an absent key reading 0. The one place
// the game keeps anything between launches.
//
// On disk it is a small JSON document with a checksum of its own bytes. A save writes a new,
// uniquely named temporary file beside the real one (never through a link), flushes it, renames
// it over the old one and flushes the folder, so a crash or a kill at any moment leaves either
// the old table or the new one; any step that fails is a failed save, logged with its cause.
//
// One running game owns a store: the first to load it holds a lock ("<file>.lock") until it
// ends. A second copy of the game reads the table, says so in the log, and saves nothing.
//
// A file that cannot be read as a table (broken, foreign, damaged bits) is moved aside
// (".corrupt-N", a name not used yet) with a log line, and the store starts empty. A file written
// by a newer game is kept untouched and this run saves nothing over it.
#include <map>
#include <string>
#include <string_view>

namespace nr {

class Prefs {
public:
    Prefs() = default;
    explicit Prefs(std::string path) : path_(std::move(path)) {}
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    void setPath(std::string p);
    const std::string& path() const { return path_; }

    int getInt(std::string_view key) const;      // 0 when absent or stored as a float
    float getFloat(std::string_view key) const;  // 0 when absent or stored as an integer
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    bool has(std::string_view key) const { return table_.count(key) != 0; }
    void remove(std::string_view key);
    void clear();
    size_t size() const { return table_.size(); }
    bool dirty() const { return dirty_; }

    // Reads the file (missing: empty store). Returns false when the file was not taken: set
    // aside as unreadable, or kept because a newer game wrote it.
    bool load();
    // Writes the whole table now. False (old file kept, the cause in lastError()) when any step
    // fails, when another running game owns the store, or when the file is not ours to replace.
    bool save();
    // Saves only when something changed since the last save.
    bool saveIfDirty() { return !dirty_ || save(); }

    // Another running game holds this store's lock: this one reads it and never writes it.
    bool readOnly() const { return lock_ == Lock::Taken; }
    const std::string& lastError() const { return lastError_; }

    struct Entry {
        bool isFloat = false;
        int i = 0;
        float f = 0;
        bool operator==(const Entry&) const = default;
    };
    const std::map<std::string, Entry, std::less<>>& table() const { return table_; }
    std::string toText() const;

    // The format this game writes, and the newest it reads.
    static constexpr int kVersion = 2;

    // File steps, replaceable by tests to fail a save at any point. Each sets errno on failure.
    struct Io {
        int (*open)(char* pathTemplate) = nullptr;  // as mkstemp: a new file, its name filled in; fd or -1
        long (*write)(int fd, const void* data, unsigned long n) = nullptr;
        int (*fsync)(int fd) = nullptr;
        int (*close)(int fd) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
        int (*syncDir)(const char* dir) = nullptr;
    };
    static Io& io();
    static void resetIo();

private:
    enum class Lock { None, Owned, Taken };
    void claim();
    void release();
    bool refuse(std::string why);

    std::string path_;
    std::map<std::string, Entry, std::less<>> table_;
    bool dirty_ = false;
    bool memoryOnly_ = false;  // the path is not a file we may replace (a device, a folder, a newer format)
    std::string memoryOnlyWhy_;
    Lock lock_ = Lock::None;
    int lockFd_ = -1;
    bool warnedReadOnly_ = false;
    std::string lastError_;
};

}  // namespace nr
