#pragma once
// The preference store: integers and floats by exact key, an absent key reading 0. The one place
// the game keeps anything between launches.
//
// On disk it is a small JSON document. A save writes a temporary file beside the real one,
// flushes it, renames it over the old one and flushes the folder, so a crash or a kill at any
// moment leaves either the old table or the new one. A file that cannot be read as a table is
// moved aside (".corrupt-N") with a log line, and the store starts empty.
#include <map>
#include <string>
#include <string_view>

namespace nr {

class Prefs {
public:
    Prefs() = default;
    explicit Prefs(std::string path) : path_(std::move(path)) {}

    void setPath(std::string p) { path_ = std::move(p); }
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

    // Reads the file (missing: empty store). Returns false when the file was unreadable and was
    // set aside.
    bool load();
    // Writes the whole table now. False (old file kept) when any step fails.
    bool save();
    // Saves only when something changed since the last save.
    bool saveIfDirty() { return !dirty_ || save(); }

    struct Entry {
        bool isFloat = false;
        int i = 0;
        float f = 0;
        bool operator==(const Entry&) const = default;
    };
    const std::map<std::string, Entry, std::less<>>& table() const { return table_; }
    std::string toText() const;

    // File steps, replaceable by tests to fail a save at any point.
    struct Io {
        int (*open)(const char* path) = nullptr;        // fd or -1
        long (*write)(int fd, const void* data, unsigned long n) = nullptr;
        int (*fsync)(int fd) = nullptr;
        int (*close)(int fd) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
        int (*syncDir)(const char* dir) = nullptr;
    };
    static Io& io();
    static void resetIo();

private:
    std::string path_;
    std::map<std::string, Entry, std::less<>> table_;
    bool dirty_ = false;
    bool memoryOnly_ = false;  // the path is not a file we may replace (a device, a folder)
};

}  // namespace nr
