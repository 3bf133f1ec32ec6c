// Every level behaviour placed with no inspector field set: each of its operations and a few
// seconds of frames run, the missing references are reported as the engine's one-line message,
// and nothing crashes.
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "level/LevelBehaviour.h"
#include "tests/level/LevelFixture.h"

namespace nr::test {

static std::vector<const TypeInfo*> levelTypes() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : Registry::get().all())
        if (t->create && t->isA("LevelBehaviour")) out.push_back(t);
    return out;
}

class MissingFields : public LevelTest {};

TEST_F(MissingFields, EveryOperationOfEveryLevelBehaviourSkipsWithALogLine) {
    auto types = levelTypes();
    ASSERT_GT(types.size(), 60u);
    std::string objects;
    for (const TypeInfo* t : types) {
        if (!objects.empty()) objects += ",";
        objects += R"({"name": ")" + t->name + R"(", "components": [{"type": ")" + t->name + R"("}]})";
    }
    Scene& s = open(objects);
    frames(2);
    for (const TypeInfo* t : types) {
        Object* o = s.find(t->name);
        if (!o) continue;  // some remove themselves at once
        std::vector<const OpInfo*> ops;
        for (const TypeInfo* b = t; b; b = b->base)
            for (auto& op : b->ops) ops.push_back(&op);
        for (const OpInfo* op : ops)
            if (op->arg == Value::Kind::None) sendMessage(o, op->name);
    }
    seconds(40);
    // Every report names scene, behaviour, object and field in one line.
    EXPECT_GT(logLines("is not set; step skipped"), 20);
    EXPECT_GE(logLines("Test: DoorOpen_1 on \"DoorOpen_1\": field \"DoorO\" is not set; step skipped"), 1);
    EXPECT_GE(logLines("Test: PCEnergy on \"PCEnergy\": field \"Dialog1START\" is not set"), 1);
}

TEST_F(MissingFields, PerFrameBehavioursReportAMissingPlayerOnce) {
    open(R"({"name": "Elis", "components": [{"type": "SL", "player": "Elis", "playerTarget": "Elis"}]},
            {"name": "Elis2", "components": [{"type": "SL"}]},
            {"name": "Hands", "components": [{"type": "Detectors"}]})");
    seconds(2);
    EXPECT_EQ(logLines("SL on \"Elis2\": field \"player\" is not set"), 1);
    // The first one is on top of its player: caught at once, then the noise far away is missing.
    EXPECT_EQ(logLines("SL on \"Elis\": field \"PlayerCamera2\" is not set"), 1);
    EXPECT_EQ(logLines("Detectors on \"Hands\": field \"detect2MainCam\" is not set"), 1);
}

TEST_F(MissingFields, TheLinterNamesEveryUnsetReferenceTheStepsNeed) {
    auto errors = checkDataFolder(std::string(NR_TEST_DIR) + "/level/lint");
    std::vector<std::string> texts;
    for (auto& e : errors) texts.push_back(e.text());
    auto has = [&](const std::string& s) {
        for (auto& t : texts)
            if (t.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("DoorOpen_1 needs its field \"DoorO\" set"));
    EXPECT_TRUE(has("DoorOpen_1 needs its field \"closeSound\" set"));
    EXPECT_FALSE(has("DoorOpen_1 needs its field \"Door\" set"));
    EXPECT_TRUE(has("TelefonQest needs its field \"Text3\" set"));
    // Values that have defaults are not references and are never reported.
    EXPECT_FALSE(has("needs its field \"dissolveSpeed\""));
    EXPECT_FALSE(has("needs its field \"objectsToSet\""));
}

}  // namespace nr::test

namespace nr::test {

// A field that names an object lacking the component its step switches is reported once, like an
// unset field, however often the step runs.
TEST_F(MissingFields, AnObjectLackingTheComponentAStepSwitchesIsReportedOnce) {
    Scene& s = open(R"({"name": "Target", "position": [0, 0, 20]},
            {"name": "Plain", "components": [{"type": "Camera"}]},
            {"name": "Elis", "components": [{"type": "SL", "player": "Target", "playerTarget": "Target",
                                              "PlayerCamera2": "Plain"}]},
            {"name": "Doll"},
            {"name": "Horror", "components": [{"type": "AnimatorL3", "Kukla": "Doll"}]})");
    seconds(2);
    EXPECT_EQ(logLines("SL on \"Elis\": \"Plain\" (PlayerCamera2) has no NoiseAndScratches; its noise skipped"), 1);
    sendMessage(s.find("Horror"), "starthorror");
    EXPECT_EQ(logLines("AnimatorL3 on \"Horror\": \"Doll\" (Kukla) has no Animator; switching on skipped"), 1);
    EXPECT_EQ(logLines("AnimatorL3 on \"Horror\": \"Doll\" (Kukla) has no KuklaSound; switching on skipped"), 1);
}

}  // namespace nr::test

namespace nr::test {

TEST_F(MissingFields, TheLinterHoldsTheScenesToTheirRules) {
    std::vector<std::string> texts;
    for (auto& e : checkDataFolder(std::string(NR_TEST_DIR) + "/level/lint"))
        if (e.file.find("LintRules.json") != std::string::npos) texts.push_back(e.where + ": " + e.what);
    auto count = [&](const std::string& s) {
        int n = 0;
        for (auto& t : texts) n += t.find(s) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("Bare: the player needs the stored look sensitivity"), 1);
    EXPECT_EQ(count("Bare: the player needs the stored quality's looks"), 1);
    EXPECT_EQ(count("Bare: the player needs the stamina limit"), 1);
    EXPECT_EQ(count("Kept: "), 0) << "a player given its settings passes";
    EXPECT_EQ(count("End8's \"SaveCamera\" names \"SaveCamera\", which has no SaveData"), 1);
    EXPECT_EQ(count("Zapiska1 plays its sound on \"Note\", which its \"ZP\" hides"), 1);
    EXPECT_EQ(count("Zapiska2 plays its sound"), 0);
}

}  // namespace nr::test
