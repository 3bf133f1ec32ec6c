/*
 * Loads small scene texts and checks both sides of the loader: what a good scene puts into its
 * objects, and which file, place and cause a bad one reports. LoadProbe is a behaviour that exists
 * only for this, with fields of many kinds for the JSON to fill. Most tests call loadSceneText
 * directly and look at the scene or the errors it returns, while others go through open, the
 * running engine or checkDataFolder. Nothing here depends on the game's own scenes.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/scene/Behaviour.h"
#include "tests/core/CoreFixture.h"

namespace nr {

// Gives the loader plain values, a vector, an object reference, an asset reference, and lists of
// references and bindings to fill. The member names are the keys used in the JSON below, so
// renaming one means changing the registration and the scene texts as well.
class LoadProbe : public Behaviour {
    NR_TYPE(LoadProbe)
public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec3 where;
    ObjectRef other;
    AssetRef<Texture> picture;
    std::vector<ObjectRef> many;
    std::vector<Binding> onDone;
};
// Only fields listed here are known to the loader; any other key is refused with "has no field".
// NR_REQUIRED marks other as a reference that must be set, which the linter test further down
// relies on.
NR_REGISTER(LoadProbe, "Behaviour", NR_FIELD(count), NR_FIELD(speed), NR_FIELD(flag), NR_FIELD(label), NR_FIELD(where),
            NR_REQUIRED(other), NR_FIELD(picture), NR_FIELD(many), NR_FIELD(onDone))

namespace test {

using LoaderTest = CoreTest;

// Each row gives a scene, the start of the place and a part of the cause. Places are paths into
// the document with indices from 0, so /objects/0/components/0/many/1 is the second entry of many;
// for malformed JSON the place starts with the line instead. The number rows sit just past a limit
// or far beyond it: 3000000000 is over the 32-bit maximum of 2147483647, and 1e39 is over the
// largest float, about 3.4e38.
TEST_F(LoaderTest, BrokenScenesAreRefusedWithFilePlaceAndCause) {
    struct Case { const char* json; const char* where; const char* what; } cases[] = {
        {R"({"objects": [ {"name": "A"}, ]})", "1:", "malformed JSON"},
        {R"({"objects": [ {"name": "A",
            "components": [ {"type": "LoadProbe" ]} ]})", "2:", "malformed JSON"},
        {R"([1, 2])", "", "a scene file is a JSON object"},
        {R"({"objs": []})", "/objs", "no key \"objs\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "/objects/0/components/0/type", "unknown component or behaviour type \"NoSuchType\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "cont": 1}]}]})", "/objects/0/components/0/cont", "has no field \"cont\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "count": "three"}]}]})", "/objects/0/components/0/count", "expects an integer, got text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "count": 1.5}]}]})", "/objects/0/components/0/count", "expects an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "flag": 1}]}]})", "/objects/0/components/0/flag", "expects true or false"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "where": [1, 2]}]}]})", "/objects/0/components/0/where", "expects [x, y, z]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "other": "Nowhere/Else"}]}]})", "/objects/0/components/0/other", "no object at \"Nowhere/Else\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "many": ["A", "B"]}]}]})", "/objects/0/components/0/many/1", "no object at \"B\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "picture": "../../etc/passwd"}]}]})", "/objects/0/components/0/picture", "must stay inside the data folder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "picture": "/etc/passwd"}]}]})", "/objects/0/components/0/picture", "absolute path"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "picture": "no_such_picture"}]}]})", "/objects/0/components/0/picture", "no texture named \"no_such_picture\""},
        // Only the renderer's own four are built in; any other "#" name keeps the safe-name rule.
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "picture": "#grey"}]}]})", "/objects/0/components/0/picture", "holds a character other than"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "onDone": [{"target": "A"}]}]}]})", "/objects/0/components/0/onDone/0", "expects {\"target\""},
        {R"({"objects": [{"name": "A", "layer": "NoLayer"}]})", "/objects/0/layer", "layer name"},
        {R"({"objects": [{"name": "A/B"}]})", "/objects/0/name", "without \"/\""},
        {R"({"objects": [{"name": "A", "position": "here"}]})", "/objects/0/position", "expects [x, y, z]"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour", "no key \"colour\""},
        {R"({"objects": [{"prefab": "no_such_prefab"}]})", "/objects/0/prefab", "no prefab named \"no_such_prefab\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Behaviour"}]}]})", "/objects/0/components/0/type", "abstract"},
        {R"({"scene": "Other", "objects": []})", "/scene", "the file is for \"Test\""},
        // Numbers no field type can hold are refused before any conversion.
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "speed": 1e300}]}]})", "/objects/0/components/0/speed", "within a float's range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "count": 1e300}]}]})", "/objects/0/components/0/count", "expects an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "count": -1e19}]}]})", "/objects/0/components/0/count", "expects an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "count": 3000000000}]}]})", "/objects/0/components/0/count", "a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "where": [1e300, 0, 0]}]}]})", "/objects/0/components/0/where", "expects [x, y, z]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe", "onDone": [{"op": "Ping", "arg": -1e300}]}]}]})", "/objects/0/components/0/onDone/0/arg", "beyond a float's range"},
        {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})", "/objects/0/position", "expects [x, y, z]"},
        {R"({"objects": [{"name": "A", "scale": 1e300}]})", "/objects/0/scale", "expects [x, y, z] or a number"},
    };
    for (auto& c : cases) {
        // The last argument is the name the scene is expected to have. A file that names another
        // scene is refused, while one without a "scene" key is accepted under this name.
        auto r = loadSceneText(c.json, "broken.json", "Test");
        EXPECT_EQ(r.scene, nullptr) << c.json;
        // Stops the test when there is no error, because front() on an empty list is undefined.
        ASSERT_FALSE(r.errors.empty()) << c.json;
        // Only the first error is compared, so a row may cause further ones without failing.
        const LoadError& e = r.errors.front();
        EXPECT_EQ(e.file, "broken.json");
        EXPECT_EQ(e.where.rfind(c.where, 0), 0u) << "where: " << e.where << "\nin " << c.json;
        EXPECT_NE(e.what.find(c.what), std::string::npos) << "what: " << e.what << "\nin " << c.json;
    }
}

// An operation's argument read as an integer never converts a float the int range cannot hold.
TEST(ValueTest, FloatsReadAsIntegersSaturate) {
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. 2147483648 is the smallest float
    // above INT32_MAX, which itself has no exact float; it must already saturate. NaN has no
    // nearest integer and reads as 0.
    struct Case { float in; int out; } cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {1e30f, INT32_MAX}, {-1e30f, INT32_MIN}, {2147483648.0f, INT32_MAX},
        {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}, {NAN, 0}};
    for (auto& c : cases) EXPECT_EQ(Value::of(c.in).i, c.out) << c.in;
}

TEST_F(LoaderTest, FieldsReferencesAndBindingsLoad) {
    // A refers to B and B/C, which come later in the file, so references can only be resolved once
    // all objects exist.
    Scene& s = open(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": "Enemy", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "LoadProbe", "count": 3, "speed": 0.5, "flag": true, "label": "hi",
                         "where": [4, 5, 6], "other": "B/C", "picture": "black", "many": ["A", "B"],
                         "onDone": [{"target": "B/C", "op": "Ping", "arg": 2}, {"op": "Self"}]}]},
        {"name": "B", "active": false, "children": [{"name": "C"}]}]})");
    Object* a = s.find("A");
    auto* p = a->get<LoadProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->where, (Vec3{4, 5, 6}));
    // A slash in a reference steps down to a child, which is why an object name may not contain
    // one.
    EXPECT_EQ(p->other.get(), s.find("B/C"));
    EXPECT_EQ(p->picture.name(), "black");
    ASSERT_EQ(p->many.size(), 2u);
    // The first entry of many is A itself, so an object may refer to itself as well as to others.
    EXPECT_EQ(p->many[1].get(), s.find("B"));
    ASSERT_EQ(p->onDone.size(), 2u);
    EXPECT_EQ(p->onDone[0].target.get(), s.find("B/C"));
    EXPECT_EQ(p->onDone[0].arg.i, 2);
    // A binding may leave out its target, and the reference then stays unassigned. Leaving out
    // "op" is an error, as the broken scenes above show.
    EXPECT_FALSE(p->onDone[1].target.isAssigned());
    EXPECT_EQ(a->tag(), "Player");
    // The file gives the layer by name; the object stores its number.
    EXPECT_EQ(a->layer(), 10);
    // A turn of 90 degrees about the y axis must point forward along +x. The small tolerance
    // absorbs the rounding of the rotation.
    EXPECT_NEAR((a->forward() - Vec3{1, 0, 0}).length(), 0, 1e-5);
    // C is not switched off itself. It is inactive because its parent B is.
    EXPECT_FALSE(s.find("B/C")->activeInHierarchy());
    EXPECT_EQ(s.findWithTag("Player"), a);
}

TEST_F(LoaderTest, SceneDataNamesTheBuiltInTextures) {
    for (const char* name : {"#white", "#black", "#noise", "#checker"}) {
        // The name is spliced between two raw strings. "other" points back at A so that the
        // required reference is set and the texture name is the only thing under test.
        std::string json = std::string(R"({"objects": [{"name": "A", "components": [
            {"type": "LoadProbe", "other": "A", "picture": ")") + name + R"("}]}]})";
        auto r = loadSceneText(json, "builtin.json", "Test");
        ASSERT_NE(r.scene, nullptr) << name << ": " << (r.errors.empty() ? "" : r.errors.front().text());
        EXPECT_EQ(r.scene->find("A")->get<LoadProbe>()->picture.name(), name);
    }
}

TEST_F(LoaderTest, HostileInputIsBoundedNotFatal) {
    std::string deep;
    // 200 opened objects, a leaf and 200 closings make well-formed JSON 201 objects deep. The
    // refusal therefore has to come from the limit of 64 and not from a syntax error.
    for (int i = 0; i < 200; ++i) deep += R"({"name": "n", "children": [)";
    deep += R"({"name": "leaf"})";
    for (int i = 0; i < 200; ++i) deep += "]}";
    auto r = loadSceneText(R"({"objects": [)" + deep + "]}", "deep.json", "Test");
    EXPECT_EQ(r.scene, nullptr);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.front().what.find("nested more than 64"), std::string::npos);
    // The NUL string is built with an explicit length; without it the constructor would stop at
    // the first NUL and repeat the empty case.
    for (std::string junk : {std::string(""), std::string("{"), std::string(1000, '['), std::string("\0\0\0", 3)}) {
        auto j = loadSceneText(junk, "junk.json", "Test");
        EXPECT_EQ(j.scene, nullptr);
        EXPECT_FALSE(j.errors.empty());
    }
}

TEST_F(LoaderTest, LinterReportsUnsetRequiredReferences) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("nr-lint-test-" + std::to_string(::getpid()));
    // Removes what an earlier run with the same process id may have left, since a failed ASSERT
    // below returns before the final cleanup.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The unnamed stream closes at the end of this statement, so the scene is complete on disk
    // before the folder is checked.
    std::ofstream(dir / "scenes" / "Lint.json") << R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe"}]}]})";
    auto problems = checkDataFolder(dir.string());
    // Exactly one problem is expected, so the linter must accept everything else about this scene,
    // including its missing "scene" key.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("LoadProbe needs its field \"other\" set"), std::string::npos) << problems[0].text();
    fs::remove_all(dir);
}

TEST_F(LoaderTest, AMissingSceneLeavesTheCurrentOneRunning) {
    open(R"({"objects": [{"name": "Here"}]})");
    engine->loadScene("NoSuchScene");
    // Runs a frame after the request, so that a scene change carried out only during the frame
    // would be noticed too.
    engine->frame(0.016f);
    EXPECT_EQ(engine->scene()->name(), "Test");
    EXPECT_TRUE(log().contains("scene \"NoSuchScene\" cannot be loaded"));
}

}  // namespace test
}  // namespace nr
