// The edit-time range of the AI settings: the linter names a value outside 0..1 in the clamped
// fields only, --fix writes the clamped value into the file, and nothing is clamped at run time.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "tests/ai/AiFixture.h"

namespace nr::test {

namespace {
namespace fs = std::filesystem;
// Five values here lie outside 0..1, but only three are in clamped fields: chaseVolume,
// projectileLaunchTime and damageTimeNormalized. The three also cover the ways a field can be
// written: nested in its record, as one dotted key, and inside a prefab override.
const char* kScene = R"({"scene": "Clamp", "objects": [
  {"name": "E", "components": [{"type": "AdvancedAiEnemy",
    "soundsVolume": {"chaseVolume": 1.7, "alertVolume": 1.7, "_maxDistance": 40},
    "rangedAttack.projectileLaunchTime": -0.2}]},
  {"prefab": "ai_enemy", "name": "F", "overrides": {".": {"AdvancedAiEnemy": {"meleeAttack": {"damageTimeNormalized": 3}}}}}]})";

// Keeps only the range complaints, picked by their wording, so other findings in the small test
// folder don't disturb the counts. With dataCheckFixes() on, the same call also rewrites the files
// it checks.
std::vector<LoadError> rangeProblems(const std::string& root) {
    std::vector<LoadError> out;
    for (auto& e : checkDataFolder(root))
        if (e.what.find("outside 0..1") != std::string::npos) out.push_back(e);
    return out;
}
}  // namespace

TEST_F(AiTest, TheLinterReportsAndFixesTheClampedFieldsOnly) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("nr-ailint-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    // Object F names this prefab. Working on a copy keeps the fixing pass below away from the
    // shipped data.
    fs::copy_file(fs::path(NR_SOURCE_DIR) / "data/prefabs/ai_enemy.json", root / "prefabs/ai_enemy.json");
    { std::ofstream(root / "scenes/Clamp.json") << kScene; }

    auto found = rangeProblems(root.string());
    // Stops the test here on a wrong count, since the lines below index found[0] to found[2].
    ASSERT_EQ(found.size(), 3u);
    // The rangedAttack entry comes first although the scene text writes soundsVolume before it.
    EXPECT_NE(found[0].what.find("AdvancedAiEnemy.rangedAttack.projectileLaunchTime is -0.2"), std::string::npos) << found[0].text();
    EXPECT_NE(found[0].what.find("write 0"), std::string::npos);
    // The place follows the file's own spelling: a dotted key stays one path segment, while the
    // nested chaseVolume below gets two.
    EXPECT_EQ(found[0].where, "/objects/0/components/0/rangedAttack.projectileLaunchTime");
    EXPECT_NE(found[1].what.find("soundsVolume.chaseVolume is 1.7"), std::string::npos) << found[1].text();
    EXPECT_EQ(found[1].where, "/objects/0/components/0/soundsVolume/chaseVolume");
    EXPECT_NE(found[2].what.find("meleeAttack.damageTimeNormalized is 3"), std::string::npos) << found[2].text();

    // A switch shared by the whole process: left on, later checks in this run would rewrite their
    // files too.
    dataCheckFixes() = true;
    // Called for its writing alone; the list it returns is not needed.
    rangeProblems(root.string());
    dataCheckFixes() = false;
    EXPECT_TRUE(rangeProblems(root.string()).empty());
    std::ifstream in(root / "scenes/Clamp.json");
    auto doc = nlohmann::json::parse(in);
    auto& c = doc["objects"][0]["components"][0];
    // Each value moves to the nearer bound: 1.7 becomes 1, -0.2 becomes 0 and 3 becomes 1.
    EXPECT_EQ(c["soundsVolume"]["chaseVolume"].get<double>(), 1.0);
    EXPECT_EQ(c["soundsVolume"]["alertVolume"].get<double>(), 1.7);   // left as typed
    EXPECT_EQ(c["soundsVolume"]["_maxDistance"].get<double>(), 40.0);  // left as typed
    // Read back by the dotted key, so the fix must also have kept the spelling it found.
    EXPECT_EQ(c["rangedAttack.projectileLaunchTime"].get<double>(), 0.0);
    EXPECT_EQ(doc["objects"][1]["overrides"]["."]["AdvancedAiEnemy"]["meleeAttack"]["damageTimeNormalized"].get<double>(), 1.0);
    fs::remove_all(root);
}

TEST_F(AiTest, NothingIsClampedWhileTheGameRuns) {
    openText(R"({"scene": "Test", "objects": [{"name": "E", "components": [{"type": "AdvancedAiEnemy",
        "soundsVolume": {"chaseVolume": 1.7}, "rangedAttack": {"projectileLaunchTime": -0.2}}]}]})");
    // Gives the behaviour a few updates in which a clamp could have happened before the values are
    // read.
    frames(5);
    EXPECT_FLOAT_EQ(enemy("E").soundsVolume.chaseVolume, 1.7f);
    EXPECT_FLOAT_EQ(enemy("E").rangedAttack.projectileLaunchTime, -0.2f);
}

}  // namespace nr::test

namespace nr::test {

// A blow's damage and sound come by its clip's index: the linter names lists shorter than the clips.
TEST_F(AiTest, TheLinterNamesMeleeListsShorterThanTheClips) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("nr-ailists-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    {
        // E's third clip (index 2) has neither damage nor sound, and its second (index 1) has
        // damage but no sound, hence one complaint per list. "Fine" gives no sounds at all and
        // must draw none.
        std::ofstream(root / "scenes/Lists.json") << R"({"scene": "Lists", "objects": [
          {"name": "E", "components": [{"type": "AdvancedAiEnemy",
            "animations": {"meleeAttackAnim": ["ai_attack", "ai_hit", "ai_shoot"]},
            "meleeAttack": {"meleeAttackDamage": [5, 6]}, "sounds": {"meleeAttackSfx": ["hit_thud"]}}]},
          {"name": "Fine", "components": [{"type": "AdvancedAiEnemy",
            "animations": {"meleeAttackAnim": ["ai_attack"]}, "meleeAttack": {"meleeAttackDamage": [5]}}]}]})";
    }
    std::vector<std::string> found;
    for (auto& e : checkDataFolder(root.string()))
        if (e.what.find("melee clips") != std::string::npos) found.push_back(e.where + ": " + e.what);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].find("E: AdvancedAiEnemy has 3 melee clips but 2 meleeAttack.meleeAttackDamage"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("but 1 sounds.meleeAttackSfx"), std::string::npos) << found[1];
    fs::remove_all(root);
}

}  // namespace nr::test

namespace nr::test {

// Each kind keeps its own set in range while edited: the aggressive NPC the enemy's (its alert
// volume, spelt its own way, left as typed), the defender a smaller one (no blow time, its follow
// volume), the passive NPC and the companion none.
TEST_F(AiTest, EachKindClampsItsOwnFieldsOnly) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("nr-aikinds-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    {
        // Twelve values are out of range and four should be reported. The same field can differ by
        // kind: followVolume at 1.7 counts for the defender but not for the companion.
        std::ofstream(root / "scenes/Kinds.json") << R"({"scene": "Kinds", "objects": [
          {"name": "A", "components": [{"type": "AdvancedAiNpcAggressive",
            "soundsVolume": {"AlertVolume": 1.7, "chaseVolume": 1.7, "jumpVolume": 1.7}, "meleeAttack": {"damageTimeNormalized": 3}}]},
          {"name": "D", "components": [{"type": "AdvancedAiDefender",
            "soundsVolume": {"followVolume": 1.7, "jumpVolume": 1.7}, "meleeAttack": {"damageTimeNormalized": 3},
            "rangedAttack": {"projectileLaunchTime": -0.2}}]},
          {"name": "P", "components": [{"type": "AdvancedAiNpcPassive", "soundsVolume": {"dieVolume": 1.7, "fleeVolume": 1.7}}]},
          {"name": "C", "components": [{"type": "AdvancedAiCompanion", "soundsVolume": {"dieVolume": 1.7, "followVolume": 1.7}}]}]})";
    }
    std::vector<std::string> found;
    for (auto& e : checkDataFolder(root.string()))
        if (e.what.find("outside 0..1") != std::string::npos) found.push_back(e.where);
    // Written in sorted order to match the sorted copy below, so the linter's own reporting order
    // doesn't matter. Comparing whole lists also fails on any extra report, which is what proves
    // the passive NPC and the companion clamp nothing.
    const std::vector<std::string> expected = {
        "/objects/0/components/0/meleeAttack/damageTimeNormalized", "/objects/0/components/0/soundsVolume/chaseVolume",
        "/objects/1/components/0/rangedAttack/projectileLaunchTime", "/objects/1/components/0/soundsVolume/followVolume"};
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
    fs::remove_all(root);
}

}  // namespace nr::test
