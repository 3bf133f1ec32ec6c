/*
 * Finds assets by kind and name under the data roots, loads them through the loader registered for
 * the kind, and shares the results from a cache. A load looks in the cache first, then resolves
 * the name to a file and passes that path to the loader. Resolving checks the name's spelling
 * before touching the disk, and checks where the found file really lies afterwards, so a link
 * cannot lead out of the roots. Roots and kinds have to be set before the loads that need them.
 */
#include "engine/core/Assets.h"

#include <filesystem>

namespace nr {

namespace fs = std::filesystem;

Assets& Assets::get() {
    static Assets a;
    return a;
}

Assets::Assets() {
    registerKind({Texture::kKind, "textures", {".png", ".jpg"},
                  [](const std::string&, const std::string&, std::string&) -> std::shared_ptr<Asset> {
                      return std::make_shared<Texture>();
                  }});
}

// A root that cannot be made canonical is left out of the real roots, so it does not count as
// inside the data folder. The cache is emptied because a name may now mean another file; assets
// that callers still hold live on.
void Assets::setRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    realRoots_.clear();
    for (auto& r : roots_) {
        std::error_code ec;
        fs::path real = fs::canonical(r, ec);
        if (!ec) realRoots_.push_back(real.string());
    }
    cache_.clear();
}

// Purely lexical, so both paths must already be canonical. Comparing by path parts matters:
// /data2/x seen from /data is ../data2/x and is refused, though its text begins with /data.
static bool within(const fs::path& inner, const fs::path& outer) {
    fs::path rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
}

bool Assets::insideDataFolder(const std::string& path, std::string& err) const {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (ec) {
        err = "\"" + path + "\" cannot be followed to a file: " + ec.message();
        return false;
    }
    for (auto& r : realRoots_)
        if (within(real, r)) return true;
    err = "\"" + path + "\" leads outside the data folder (to \"" + real.string() + "\")";
    return false;
}

bool Assets::isSafeName(std::string_view name, std::string& err) {
    if (name.empty()) { err = "asset name is empty"; return false; }
    if (name.size() > 200) { err = "asset name is longer than 200 characters"; return false; }
    if (name.front() == '/') { err = "asset name \"" + std::string(name) + "\" is an absolute path; names are relative to the data folder"; return false; }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/' || c == ' ';
        if (!ok) { err = "asset name \"" + std::string(name) + "\" holds a character other than letters, digits, space, _ - . /"; return false; }
    }
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: in "a/" the last part starts at
    // the name's end, is empty and is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            err = "asset name \"" + std::string(name) + "\" must stay inside the data folder (no empty, \".\" or \"..\" parts)";
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Registering a kind again replaces its earlier entry.
void Assets::registerKind(AssetKind k) { kinds_[k.kind] = std::move(k); }
void Assets::registerParts(std::string kind, AssetPartLoader parts) { parts_[std::move(kind)] = std::move(parts); }

const AssetKind* Assets::kind(std::string_view k) const {
    auto it = kinds_.find(k);
    return it == kinds_.end() ? nullptr : &it->second;
}

std::string Assets::resolve(std::string_view kindName, std::string_view name, std::string& err) const {
    if (!isSafeName(name, err)) return "";
    const AssetKind* k = kind(kindName);
    if (!k) { err = "unknown asset kind \"" + std::string(kindName) + "\""; return ""; }
    std::vector<std::string> candidates;
    // A bare name is looked for in the kind's own folder, a name with a slash from the root. The
    // texture "stone" tries textures/stone, then stone.png, then stone.jpg there. A name such as
    // "rock.v2" already counts as having an extension, so none is added.
    std::string base = name.find('/') == std::string_view::npos ? k->folder + "/" + std::string(name) : std::string(name);
    candidates.push_back(base);
    if (fs::path(base).extension().empty())
        for (auto& e : k->extensions) candidates.push_back(base + e);
    // Roots are the outer loop, so an earlier root wins with whichever candidate it has.
    for (auto& root : roots_)
        for (auto& c : candidates) {
            fs::path p = fs::path(root) / c;
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            // A match that leads outside ends the search with an error; later roots are not tried.
            if (!insideDataFolder(p.string(), err)) return "";
            return p.string();
        }
    err = "no " + std::string(kindName) + " named \"" + std::string(name) + "\" in the data folder";
    return "";
}

std::shared_ptr<const Asset> Assets::load(std::string_view kindName, std::string_view name, std::string& err) {
    std::string key = std::string(kindName) + ":" + std::string(name);
    // Only successes are cached, so a name that failed is tried afresh on the next call.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (kindName == Texture::kKind && Texture::isBuiltIn(name)) {
        auto t = std::make_shared<Texture>();
        t->name = std::string(name);
        cache_[key] = t;
        return t;
    }
    const AssetKind* k = kind(kindName);
    std::string path;
    std::shared_ptr<Asset> a;
    auto parts = parts_.find(kindName);
    // A name like "file#part" is split here because the name check refuses '#'. The file is
    // resolved as the container kind, and the part loader picks the piece out of it. A kind
    // without a part loader falls through to the plain branch, where the '#' is refused.
    if (size_t hash = name.find('#'); k && hash != std::string_view::npos && parts != parts_.end()) {
        std::string_view file = name.substr(0, hash), part = name.substr(hash + 1);
        if (part.empty()) {
            err = "asset name \"" + std::string(name) + "\" names no part after '#'";
            return nullptr;
        }
        path = resolve(parts->second.container, file, err);
        if (path.empty()) return nullptr;
        a = parts->second.load(path, std::string(part), err);
    } else {
        path = resolve(kindName, name, err);
        if (path.empty()) return nullptr;
        // The kind is known to exist here, since resolving an unknown kind gives an empty path.
        a = k->load(path, std::string(name), err);
    }
    if (!a) {
        if (err.empty()) err = "cannot load " + std::string(kindName) + " \"" + std::string(name) + "\"";
        return nullptr;
    }
    // The full requested name is stored, including any '#' part, while the path is that of the
    // file alone.
    a->name = std::string(name);
    a->path = path;
    cache_[key] = a;
    return a;
}

}  // namespace nr
