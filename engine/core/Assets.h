#pragma once
// Assets by name. A name is a path inside the data folder ("sounds/door_creak.wav"), or a bare
// name looked up in its kind's folder ("door_creak" for a sound means sounds/door_creak.wav).
// Names never leave the data folder: no absolute paths, no "..", no backslashes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  // as the scene data wrote it
    std::string path;  // resolved file
};

// A picture by name; the renderer decodes it on first use.
class Texture : public Asset {
public:
    static constexpr const char* kKind = "texture";
    // The renderer makes these in code; they have no file. Any other name keeps the safe-name rule.
    static bool isBuiltIn(std::string_view name) {
        return name == "#white" || name == "#black" || name == "#noise" || name == "#checker";
    }
};

struct AssetKind {
    std::string kind;
    std::string folder;                    // default folder for bare names
    std::vector<std::string> extensions;   // tried in order when the name has none
    // Loads the file; on failure returns null and says why in err.
    std::function<std::shared_ptr<Asset>(const std::string& path, const std::string& name, std::string& err)> load;
};

// Assets that live inside another kind's files: the clip "humanoid#Walk" is the part "Walk" of
// the file that the kind `container` ("mesh") resolves "humanoid" to.
struct AssetPartLoader {
    std::string container;
    std::function<std::shared_ptr<Asset>(const std::string& path, const std::string& part, std::string& err)> load;
};

class Assets {
public:
    static Assets& get();

    // Data folders, searched in order (a fixture folder first, then the shipped data).
    void setRoots(std::vector<std::string> roots);
    const std::vector<std::string>& roots() const { return roots_; }

    static bool isSafeName(std::string_view name, std::string& err);
    // Whether the file, once every link on its way is followed, is still inside one of the data
    // folders: a link placed in the data must not hand a scene any file on the machine.
    bool insideDataFolder(const std::string& path, std::string& err) const;
    // Full path of an existing file for the name, or "" with err set.
    std::string resolve(std::string_view kind, std::string_view name, std::string& err) const;
    std::shared_ptr<const Asset> load(std::string_view kind, std::string_view name, std::string& err);
    template <class T> std::shared_ptr<const T> load(std::string_view name, std::string& err) {
        return std::static_pointer_cast<const T>(load(T::kKind, name, err));
    }

    void registerKind(AssetKind k);
    void registerParts(std::string kind, AssetPartLoader parts);
    const AssetKind* kind(std::string_view k) const;
    void clearCache() { cache_.clear(); }

private:
    Assets();
    std::vector<std::string> roots_;
    std::vector<std::string> realRoots_;  // the roots with their links followed
    std::map<std::string, AssetKind, std::less<>> kinds_;
    std::map<std::string, AssetPartLoader, std::less<>> parts_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
};

class AssetRefBase {
public:
    const Asset* asset() const { return p_.get(); }
    const std::shared_ptr<const Asset>& shared() const { return p_; }
    const std::string& name() const { static const std::string none; return p_ ? p_->name : none; }
    void set(std::shared_ptr<const Asset> a) { p_ = std::move(a); }
    bool isAssigned() const { return bool(p_); }

protected:
    std::shared_ptr<const Asset> p_;
};

template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> t) { p_ = std::move(t); }
    const T* get() const { return static_cast<const T*>(p_.get()); }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return bool(p_); }
    bool operator==(const AssetRef& o) const { return p_ == o.p_; }
    std::shared_ptr<const T> shared() const { return std::static_pointer_cast<const T>(p_); }
};

}  // namespace nr
