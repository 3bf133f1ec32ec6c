/*
 * Walks the clips, animators and sounds folders under a data root, runs each file through its
 * loader and gathers the failures as LoadError entries. The clip pass comes first because it
 * collects the names that the animator pass then looks up for each state. A file that fails to
 * load does not end the walk, so one run can report problems from all three folders.
 */
#include "engine/anim/AssetCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/Wav.h"

namespace nr {

namespace fs = std::filesystem;

namespace {

// A missing folder gives an empty list, so a data root may leave any of the three out. Directory
// iteration has no set order; sorting keeps the report in the same order from run to run.
std::vector<fs::path> filesIn(const fs::path& dir, const char* ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ext) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// "file: where: what" as the loaders word it, split back into its parts.
LoadError split(const std::string& file, const std::string& message) {
    // The 2 skips the ": " after the file name, and min keeps substr from starting past the end,
    // which throws. For a.json, "a.json: states[0]: bad" splits into "states[0]" and "bad".
    std::string rest = message.rfind(file, 0) == 0 ? message.substr(std::min(message.size(), file.size() + 2)) : message;
    auto colon = rest.find(": ");
    if (colon == std::string::npos) return {file, "", rest};
    return {file, rest.substr(0, colon), rest.substr(colon + 2)};
}

}  // namespace

std::vector<LoadError> checkAnimationAndSoundAssets(const std::string& dataRoot) {
    std::vector<LoadError> errors;
    const fs::path root(dataRoot);
    std::vector<std::string> clipNames;
    for (const fs::path& p : filesIn(root / "clips", ".json")) {
        std::string err;
        if (!loadClipFile(p.string(), err)) errors.push_back(split(p.string(), err));
        // Added even when the clip failed to load, so the states that use it are not reported as
        // well.
        clipNames.push_back(fs::relative(p, root / "clips").replace_extension().generic_string());
    }
    for (const fs::path& p : filesIn(root / "animators", ".json")) {
        std::string err;
        auto c = loadAnimatorControllerFile(p.string(), err);
        if (!c) {
            errors.push_back(split(p.string(), err));
            continue;
        }
        for (std::size_t i = 0; i < c->states.size(); ++i) {
            const std::string& clip = c->states[i].clip;
            if (clip.empty()) continue;
            // Brings a state's spelling to the form clipNames holds: "clips/door/open.json" loses
            // 6 characters in front and 5 at the end, leaving "door/open".
            std::string bare = clip.rfind("clips/", 0) == 0 ? clip.substr(6) : clip;
            if (bare.size() > 5 && bare.ends_with(".json")) bare.resize(bare.size() - 5);
            // Clips may also come from a later data root (the shipped data under a fixture).
            std::error_code ec;
            bool shipped = fs::exists(fs::path(NR_SOURCE_DIR) / "data" / "clips" / (bare + ".json"), ec);
            // A model's own clips are named MODEL#CLIP: the model must be there (its clip names are
            // the model's business, reported when it loads).
            if (auto hash = bare.find('#'); hash != std::string::npos && hash > 0) {
                // "hound#run" looks for the model "hound"; when no file is found, the whole name
                // goes on to the plain clip test below.
                const std::string model = bare.substr(0, hash);
                bool found = false;
                for (const fs::path& dir : {root / "models", fs::path(NR_SOURCE_DIR) / "data" / "models"})
                    for (const char* ext : {".glb", ".gltf"}) found = found || fs::exists(dir / (model + ext), ec);
                if (found) continue;
            }
            if (std::find(clipNames.begin(), clipNames.end(), bare) == clipNames.end() && !shipped)
                errors.push_back({p.string(), "states[" + std::to_string(i) + "].clip", "no clip named \"" + clip + "\""});
        }
    }
    for (const fs::path& p : filesIn(root / "sounds", ".wav")) {
        PcmData pcm;
        std::string err;
        // A truncated sound still loads, so it needs its own test here.
        if (!loadWavFile(p.string(), pcm, err)) errors.push_back(split(p.string(), err));
        else if (pcm.truncated) errors.push_back({p.string(), "data", "the sound's data ends before its declared size"});
    }
    return errors;
}

}  // namespace nr

namespace nr {
namespace {
const DataCheckRegistration gAnimationAndSoundCheck(&checkAnimationAndSoundAssets);
}  // namespace
}  // namespace nr
