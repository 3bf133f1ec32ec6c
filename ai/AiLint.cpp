// The edit-time range of the AI settings: scenes and prefabs are edited as files, so the fields an
// AI keeps in [0, 1] while its scene is edited are checked here, with the data lint. `--check`
// names each value outside; `--check --fix` writes the clamped value back into its file.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ai/AdvancedAiEnemy.h"
#include "ai/AiRecords.h"
#include "engine/scene/Scene.h"
#include "engine/core/Files.h"
#include "engine/scene/SceneLoader.h"

namespace nr::ai {

namespace {
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// One component's fields (nested groups or flat "group.field" keys); true when one changed.
bool clampComponent(ojson& fields, const std::vector<std::string>& names, const std::string& type,
                    const std::string& file, const std::string& where, bool fix, std::vector<LoadError>& out) {
    bool changed = false;
    for (const std::string& n : names) {
        size_t dot = n.find('.');
        ojson* v = nullptr;
        std::string at;
        // The whole dotted name is tried as a flat key first, and only if it is absent is it
        // split. "meleeAttack.damageTimeNormalized" then means the object "meleeAttack" and its
        // key "damageTimeNormalized". The reported path follows the shape that was found, so it
        // leads to the value in the file.
        if (auto it = fields.find(n); it != fields.end()) {
            v = &*it;
            at = where + "/" + n;
        } else if (auto g = fields.find(n.substr(0, dot)); g != fields.end() && g->is_object()) {
            if (auto f = g->find(n.substr(dot + 1)); f != g->end()) {
                v = &*f;
                at = where + "/" + n.substr(0, dot) + "/" + n.substr(dot + 1);
            }
        }
        // A field the file doesn't mention, or one that isn't a number, is passed over without a
        // report.
        if (!v || !v->is_number()) continue;
        double x = v->get<double>();
        if (x >= 0 && x <= 1) continue;
        // 1.5 becomes 1 and -0.2 becomes 0. Both ends of the range are legal and were skipped
        // above.
        double c = std::clamp(x, 0.0, 1.0);
        // Fixing changes only the parsed document and reports nothing; the true result tells
        // checkAiRanges to save it.
        if (fix) {
            *v = c;
            changed = true;
        } else {
            out.push_back({file, at, type + "." + n + " is " + ojson(x).dump() + ", outside 0..1: write " +
                                         ojson(c).dump() + " (nightreel --check --fix does)"});
        }
    }
    return changed;
}

// Visits an object's components, its overrides and then its children, depth first. Results are
// gathered with |=, which still runs the right-hand side once `changed` is true; a
// short-circuiting || would skip everything after the first fix.
bool walkObject(ojson& o, const std::string& file, const std::string& where, bool fix, std::vector<LoadError>& out) {
    if (!o.is_object()) return false;
    bool changed = false;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
        for (size_t i = 0; i < cs->size(); ++i) {
            ojson& c = (*cs)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            std::string t = c["type"].get<std::string>();
            if (auto* names = editClampFields(t))
                changed |= clampComponent(c, *names, t, file, where + "/components/" + std::to_string(i), fix, out);
        }
    // Overrides are keyed by object path and then by component type, with the fields directly
    // beneath, so here the type is a key and not a "type" value.
    if (auto ov = o.find("overrides"); ov != o.end() && ov->is_object())
        for (auto& [path, comps] : ov->items()) {
            if (!comps.is_object()) continue;
            for (auto& [t, fields] : comps.items())
                if (auto* names = editClampFields(t); names && fields.is_object())
                    changed |= clampComponent(fields, *names, t, file, where + "/overrides/" + path + "/" + t, fix, out);
        }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (size_t i = 0; i < ch->size(); ++i)
            changed |= walkObject((*ch)[i], file, where + "/children/" + std::to_string(i), fix, out);
    return changed;
}

// Runs over the JSON files directly inside scenes and prefabs, without descending into subfolders.
// A missing folder is skipped.
std::vector<LoadError> checkAiRanges(const std::string& root) {
    std::vector<LoadError> out;
    std::error_code ec;
    const bool fix = dataCheckFixes();
    for (const char* sub : {"scenes", "prefabs"}) {
        fs::path dir = fs::path(root) / sub;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        // Directory iteration has no promised order; sorting keeps the reports in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::string err, text;
            if (!readWholeFile(f.string(), 16u << 20, text, err)) continue;  // the scene lint reports it
            // With exceptions switched off, malformed text gives a discarded value, which the next
            // line skips. The ordered JSON type keeps the keys in file order, so a fixed file
            // isn't reshuffled.
            ojson doc = ojson::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) continue;
            bool changed = false;
            // A document with an "objects" array is walked entry by entry; otherwise the document
            // itself is taken as the root object.
            if (auto objs = doc.find("objects"); objs != doc.end() && objs->is_array())
                for (size_t i = 0; i < objs->size(); ++i)
                    changed |= walkObject((*objs)[i], f.string(), "/objects/" + std::to_string(i), fix, out);
            else
                changed |= walkObject(doc, f.string(), "", fix, out);
            if (changed) {
                // Written beside and renamed over, so a failed write keeps the designer's file.
                fs::path tmp = f;
                tmp += ".fix";
                {
                    // The inner block closes the stream before the rename, since some platforms
                    // refuse to rename an open file. A failed flush leaves this file's original in
                    // place and moves on to the next.
                    std::ofstream w(tmp, std::ios::binary | std::ios::trunc);
                    w << doc.dump(1) << "\n";
                    if (!w.flush()) {
                        out.push_back({f.string(), "", "could not write the clamped values"});
                        continue;
                    }
                }
                fs::rename(tmp, f, ec);
                if (ec) out.push_back({f.string(), "", "could not replace the file: " + ec.message()});
            }
        }
    }
    return out;
}

const DataCheckRegistration gAiRanges(&checkAiRanges);

// A blow takes its damage and its sound by its clip's index: shorter lists leave blows without.
void checkMeleeLists(Scene& scene, const std::string& file, std::vector<LoadError>& out) {
    // With 3 clips, 2 damage values are reported and so are none at all. An empty sound list is
    // accepted as silent, while 1 or 2 sounds are reported. Lists longer than the clips pass, as
    // do enemies without melee clips.
    scene.forEachObject([&](Object& o) {
        for (AdvancedAiEnemy* e : o.getAll<AdvancedAiEnemy>()) {
            size_t clips = e->animations.meleeAttackAnim.size();
            size_t damage = e->meleeAttack.meleeAttackDamage.size(), sounds = e->sounds.meleeAttackSfx.size();
            if (clips > 0 && damage < clips)
                out.push_back({file, o.path(), "AdvancedAiEnemy has " + std::to_string(clips) + " melee clips but " +
                                                   std::to_string(damage) + " meleeAttack.meleeAttackDamage values: give one a clip"});
            if (clips > 0 && sounds > 0 && sounds < clips)
                out.push_back({file, o.path(), "AdvancedAiEnemy has " + std::to_string(clips) + " melee clips but " +
                                                   std::to_string(sounds) + " sounds.meleeAttackSfx: give one a clip"});
        }
    });
}
const SceneCheckRegistration gMeleeLists(&checkMeleeLists);
}  // namespace

}  // namespace nr::ai
