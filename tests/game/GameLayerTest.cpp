// The game layer: families as tables of rows, the one missing-reference policy, the verbs, the
// engine-owned shared slots and the table of save keys.
#include <set>
#include <string>

#include "engine/audio/AudioMix.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"
#include "game/SaveKeys.h"
#include "game/ScreenFade.h"
#include "tests/support/EngineTest.h"

namespace nr {

// A family of two kinds; the second shows one more field and an operation.
struct ChimeRow {
    // The constants that tell one type of the family from another. A component reads them through
    // familyRow and does not store them itself.
    int rings;
    const char* word;
};
// One class serves both registered types. Which row an instance gets depends on the type name it
// was created under.
class Chime : public GameBehaviour {
    NR_TYPE(Chime)
public:
    int heard = 0;
    float extra = 0;
    // Starts the count from the row's constant, 1 for ChimeOnce and 2 for ChimeTwice, which lets
    // the test see which row an instance was given.
    void awake() override { heard = familyRow<ChimeRow>().rings; }
    // Adds ten, so a ring stands out from the row's starting value: 2 becomes 12.
    void Ring() { heard += 10; }
};
// What is registered here belongs to every row, so both types show heard, while extra and Ring
// appear only on the row that lists them.
NR_REGISTER_BASE(Chime, "GameBehaviour", NR_FIELD(heard))
NR_FAMILY(Chime, ChimeRow,
    {"ChimeOnce", {1, "once"}},
    {"ChimeTwice", {2, "twice"}, {NR_FIELD(extra), NR_OP(Ring)}})

// Uses each verb on fields a test leaves unset or points at the wrong objects.
class Stepper : public GameBehaviour {
    NR_TYPE(Stepper)
public:
    ObjectRef Door;
    ObjectRef Speaker;
    SoundRef creak;
    std::vector<ObjectRef> Lamps;
    // Door is used by two verbs and the list by one call for each element, so a single Step can
    // meet the same missing field twice. A skipped verb does not end the Step; the ones after it
    // still run.
    void Step() {
        show(Door);
        switchComponents<Collider>(Door, false);
        playSound(Speaker, creak, 1);
        for (const ObjectRef& l : Lamps) show(l);
    }
};
NR_REGISTER(Stepper, "GameBehaviour", NR_FIELD(Door), NR_FIELD(Speaker), NR_FIELD(creak), NR_FIELD(Lamps),
            NR_OP(Step))

namespace test {

class GameLayer : public EngineTest {
protected:
    // Counts the history entries that contain the text, at whatever log level. An entry counts
    // once even if the text occurs in it twice.
    int lines(const std::string& text) {
        int n = 0;
        for (auto& l : log().history())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(GameLayer, EachRowOfAFamilyIsATypeOfItsClassWithItsConstants) {
    const TypeInfo* once = Registry::get().find("ChimeOnce");
    const TypeInfo* twice = Registry::get().find("ChimeTwice");
    ASSERT_TRUE(once && twice);
    EXPECT_TRUE(once->isA("Chime"));
    EXPECT_FALSE(Registry::get().find("Chime")->create) << "the family's class is never placed by itself";
    EXPECT_EQ(once->field("extra"), nullptr) << "a row shows only the fields it names";
    EXPECT_NE(twice->field("extra"), nullptr);
    EXPECT_NE(twice->field("heard"), nullptr) << "the class's fields are every row's";
    EXPECT_EQ(once->op("Ring"), nullptr);

    Scene& s = openText(R"({"objects": [{"name": "A", "components": [{"type": "ChimeOnce"}]},
                                        {"name": "B", "components": [{"type": "ChimeTwice", "extra": 2.5}]}]})");
    Chime* a = s.find("A")->get<Chime>();
    Chime* b = s.find("B")->get<Chime>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 2);
    EXPECT_STREQ(b->familyRow<ChimeRow>().word, "twice");
    EXPECT_FLOAT_EQ(b->extra, 2.5f);
    // get<Chime> finds the component through the shared class, yet its type still carries the
    // row's name.
    EXPECT_EQ(b->type().name, "ChimeTwice");
    // sendMessage returns how many receivers handled the message. The count then goes from the 2
    // set in awake to 12.
    EXPECT_EQ(sendMessage(s.find("B"), "Ring"), 1);
    EXPECT_EQ(b->heard, 12);
}

TEST_F(GameLayer, AMissingReferenceIsReportedOncePerFieldWithTheFieldsRegisteredName) {
    Scene& s = openText(R"({"objects": [
        {"name": "Plain"},
        {"name": "Lamp", "active": false},
        {"name": "Script", "components": [{"type": "Stepper", "Speaker": "Plain", "creak": "battery_pickup",
                                           "Lamps": ["Lamp", "Gone"]}]},
        {"name": "Gone"}]})");
    // The reference in Lamps resolves first and then loses its object. After the frame has carried
    // out the destruction it has to be reported like a field that was never set.
    s.destroy(s.find("Gone"));
    engine->frame(kDt);
    Object* script = s.find("Script");
    // Three Steps use the unset Door six times, and one line is expected for all of them.
    for (int i = 0; i < 3; ++i) sendMessage(script, "Step");
    EXPECT_EQ(lines("Test: Stepper on \"Script\": field \"Door\" is not set; step skipped"), 1);
    // Speaker is set, but to an object that cannot play sound, so this line names the object and
    // puts the field in brackets.
    EXPECT_EQ(lines("Stepper on \"Script\": \"Plain\" (Speaker) has no audio source; sound \"creak\" skipped"), 1);
    EXPECT_EQ(lines("Stepper on \"Script\": field \"Lamps[1]\" is not set; step skipped"), 1);
    EXPECT_TRUE(s.find("Lamp")->activeSelf()) << "the set element of the list was still shown";
}

TEST_F(GameLayer, AnObjectWithoutTheComponentAVerbSwitchesIsReportedOnce) {
    Scene& s = openText(R"({"objects": [
        {"name": "Bare"},
        {"name": "Script", "components": [{"type": "Stepper", "Door": "Bare"}]}]})");
    // Door is set here, so showing it works and only the collider switch is reported. The unset
    // Speaker is a separate matter that this search text leaves out.
    for (int i = 0; i < 3; ++i) sendMessage(s.find("Script"), "Step");
    EXPECT_EQ(lines("Stepper on \"Script\": \"Bare\" (Door) has no Collider; switching off skipped"), 1);
}

TEST_F(GameLayer, SharedSlotsLiveWithTheEngineAndReadByName) {
    // darken turns the fade direction to 1, and alpha is then written by hand. Both differ from a
    // new slot's values (-1 and 1), so the checks after the restart would notice anything carried
    // over.
    engine->shared<ScreenFade>().darken(0.25f);
    engine->shared<ScreenFade>().alpha = 0.5f;
    const SharedInfo* fader = Registry::get().findShared("fader");
    ASSERT_NE(fader, nullptr);
    const SharedField* alpha = fader->field("alpha");
    ASSERT_NE(alpha, nullptr);
    // The same slot is reached by registered names instead of the C++ type; the reader picks the
    // member that fits the field, f for alpha and i for fadeDir.
    EXPECT_FLOAT_EQ(alpha->read(engine->sharedSlot(*fader)).f, 0.5f);
    EXPECT_EQ(fader->field("fadeDir")->read(engine->sharedSlot(*fader)).i, 1);
    EXPECT_EQ(&engine->shared<ScreenFade>(), engine->sharedSlot(*fader)) << "one slot per type";
    // A new engine is a new run: the slot starts over.
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{});
    EXPECT_FLOAT_EQ(engine->shared<ScreenFade>().alpha, 1.0f);
    EXPECT_EQ(engine->shared<ScreenFade>().fadeDir, -1);
}

TEST_F(GameLayer, EverySaveKeyIsNamedOnceAndNotesComeFromOneFunction) {
    std::set<std::string> names;
    for (const SaveKey& k : allSaveKeys()) {
        // insert reports false in second when the name is already in the set, which exposes a
        // duplicate key.
        EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
        EXPECT_NE(std::string(k.meaning), "");
        // Compares addresses: the lookup has to return the table's own entry, not an equal one.
        EXPECT_EQ(findSaveKey(k.name), &k);
    }
    // A fixed total, so adding or removing a save key means changing this number as well.
    EXPECT_EQ(names.size(), 19u);
    // The engine's volume settings read the table's keys, and no plain-word key can be one of them.
    for (const char* k : {AudioMix::kMasterKey, AudioMix::kEffectsKey, AudioMix::kAmbienceKey}) {
        ASSERT_NE(findSaveKey(k), nullptr) << k;
        EXPECT_EQ(findSaveKey(k)->type, SaveKey::Type::Float);
    }
    // A name that does not begin with "nr." may not contain a dot at all, which keeps the two
    // groups of keys apart.
    for (const SaveKey& k : allSaveKeys())
        if (std::string(k.name).rfind("nr.", 0) != 0) EXPECT_EQ(std::string(k.name).find('.'), std::string::npos) << k.name;
    // Notes are numbered from 1 to 6, so noteKey(3) is ZapR3; the numbers on either side give
    // null.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(std::string(noteKey(n)->name), "ZapR" + std::to_string(n));
    EXPECT_EQ(noteKey(0), nullptr);
    EXPECT_EQ(noteKey(7), nullptr);
    EXPECT_EQ(findSaveKey("zapr1"), nullptr) << "keys compare exactly";
}

}  // namespace test
}  // namespace nr
