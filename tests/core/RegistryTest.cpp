/*
 * Drives named messages, field reads, hook order and object handles through small behaviours
 * defined here. Scenes are written as inline JSON, so the components come from their registered
 * type names, and the lists given at registration decide which fields and operations can be
 * reached by name. The hook tests clear one shared list, trigger a step such as a frame or a
 * visibility change, and compare the whole list, so an extra hook fails as surely as a missing
 * one.
 */
#include "engine/scene/Behaviour.h"
#include "tests/core/CoreFixture.h"

namespace nr {

class MsgA : public Behaviour {
    NR_TYPE(MsgA)
public:
    float got = 0;
    int calls = 0;
    std::string order;
    void Damage(float amount) { got += amount; ++calls; }
    void Ping() { ++calls; }
};
// Doubles the amount, so a Damage of 5 leaves 10 here and 5 in MsgA, which shows that each handler
// ran once on its own component.
class MsgB : public Behaviour {
    NR_TYPE(MsgB)
public:
    float got = 0;
    void Damage(float amount) { got += amount * 2; }
};
NR_REGISTER(MsgA, "Behaviour", NR_FIELD(got), NR_FIELD(calls), NR_OP(Damage), NR_OP(Ping))
NR_REGISTER(MsgB, "Behaviour", NR_FIELD(got), NR_OP(Damage))

// Records the order in which the engine calls hooks.
class HookOrder : public Behaviour {
    NR_TYPE(HookOrder)
public:
    // Static, so entries made by destroy hooks outlive their components. It also carries over
    // between tests, so each one clears it first.
    static inline std::vector<std::string> calls;
    std::string label;
    void awake() override { calls.push_back(label + ".awake"); }
    void onEnable() override { calls.push_back(label + ".enable"); }
    void onDisable() override { calls.push_back(label + ".disable"); }
    void onStart() override { calls.push_back(label + ".start"); }
    void update() override { calls.push_back(label + ".update"); }
    void lateUpdate() override { calls.push_back(label + ".late"); }
    void fixedUpdate() override { calls.push_back(label + ".fixed"); }
    void onGUI() override { calls.push_back(label + ".gui"); }
    void onDestroy() override { calls.push_back(label + ".destroy"); }
};
NR_REGISTER(HookOrder, "Behaviour", NR_FIELD(label))

namespace test {

using RegistryTest = CoreTest;

TEST_F(RegistryTest, MessageRunsOnEveryReceiverAndNoneIsNoError) {
    Scene& s = open(R"({"objects":[{"name":"T","components":[{"type":"MsgA"},{"type":"MsgB"}]},{"name":"Empty"}]})");
    Object* t = s.find("T");
    // The result is the number of components that handled the message. An object without receivers
    // and an unknown operation both give 0 and log no error.
    EXPECT_EQ(sendMessage(t, "Damage", Value::of(5.0f)), 2);
    EXPECT_FLOAT_EQ(t->get<MsgA>()->got, 5);
    EXPECT_FLOAT_EQ(t->get<MsgB>()->got, 10);
    EXPECT_EQ(sendMessage(s.find("Empty"), "Damage", Value::of(1.0f)), 0);
    EXPECT_EQ(sendMessage(t, "NoSuchOp"), 0);
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(RegistryTest, MessageArgumentsConvertToTheOperationsKind) {
    Scene& s = open(R"({"objects":[{"name":"T","components":[{"type":"MsgA"}]}]})");
    Object* t = s.find("T");
    sendMessage(t, "Damage", Value::of(3));  // an integer to a float operation
    sendMessage(t, "Ping", Value::of(7.0f)); // an argument to an operation that takes none
    EXPECT_FLOAT_EQ(t->get<MsgA>()->got, 3);
    // One call comes from Damage and one from Ping, so the surplus argument did not keep Ping from
    // running.
    EXPECT_EQ(t->get<MsgA>()->calls, 2);
}

TEST_F(RegistryTest, FieldsReadBackByName) {
    Scene& s = open(R"({"objects":[{"name":"T","components":[{"type":"MsgA","got":2.5,"enabled":false}]}]})");
    Component* c = s.find("T")->get<MsgA>();
    Value v;
    ASSERT_TRUE(readField(*c, "got", v));
    EXPECT_FLOAT_EQ(v.f, 2.5f);
    // MsgA does not register this field itself, so the lookup by name has to reach beyond the
    // component's own list.
    ASSERT_TRUE(readField(*c, "enabled", v));
    EXPECT_FALSE(v.b);
    EXPECT_FALSE(readField(*c, "nope", v));
}

TEST_F(RegistryTest, FrameCallsHooksInTheDocumentedOrder) {
    HookOrder::calls.clear();
    Scene& s = open(R"({"objects":[{"name":"A","components":[{"type":"HookOrder","label":"a"}]},
                                   {"name":"B","active":false,"components":[{"type":"HookOrder","label":"b"}]}]})");
    // B is inactive, so it gets no hook at all, not even awake.
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"a.awake", "a.enable"}));
    HookOrder::calls.clear();
    // One fixed step fits into 0.02 seconds. The later frames of zero length have none, which is
    // why their lists contain no fixed entries.
    engine->frame(0.02f);
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late", "a.gui"}));
    // Showing an object runs creation and enable now, its start before its next frame.
    HookOrder::calls.clear();
    s.find("B")->setActive(true);
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"b.awake", "b.enable"}));
    HookOrder::calls.clear();
    engine->frame(0.0f);
    // Each phase runs over all objects before the next one begins: both updates come before the
    // first late update.
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"b.start", "a.update", "b.update", "a.late", "b.late", "a.gui", "b.gui"}));
    // Hiding disables; showing again does not start again.
    HookOrder::calls.clear();
    s.find("B")->setActive(false);
    s.find("B")->setActive(true);
    engine->frame(0.0f);
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"b.disable", "b.enable", "a.update", "b.update", "a.late", "b.late",
                                                          "a.gui", "b.gui"}));
    // Destroy takes effect at the end of the frame.
    HookOrder::calls.clear();
    s.destroy(s.find("A"));
    EXPECT_NE(s.find("A"), nullptr);
    engine->frame(0.0f);
    EXPECT_EQ(s.find("A"), nullptr);
    // Only the last entry is compared, because A still takes part in the frame's ordinary hooks
    // before it is destroyed.
    EXPECT_EQ(HookOrder::calls.back(), "a.destroy");
}

// Closing a scene: root by root, the disable hooks of a root's subtree, then its destroy hooks;
// afterwards nothing of it is reachable.
TEST_F(RegistryTest, ClosingASceneRunsItsHooksRootByRootAndLeavesNothing) {
    HookOrder::calls.clear();
    Scene& s = open(R"({"objects":[
        {"name":"A","components":[{"type":"HookOrder","label":"a"}],
         "children":[{"name":"A1","components":[{"type":"HookOrder","label":"a1"}]},
                     {"name":"A2","active":false,"components":[{"type":"HookOrder","label":"a2"}]}]},
        {"name":"B","components":[{"type":"HookOrder","label":"b"}]}]})");
    // Both handles are taken while the scene is open, one to an object by its path and one to a
    // component, to see that each reads missing after the change.
    ObjectRef a1(s.find("A/A1"));
    Ref<HookOrder> b(s.find("B")->get<HookOrder>());
    HookOrder::calls.clear();
    // The old scene is closed within this call, without waiting for a frame, so s must not be used
    // afterwards.
    engine->openLoadedScene(std::make_unique<Scene>("Empty"));
    // Within a root the parent comes before its child in both passes, and the second root is not
    // touched until the first is finished.
    EXPECT_EQ(HookOrder::calls, (std::vector<std::string>{"a.disable", "a1.disable", "a.destroy", "a1.destroy",
                                                          "b.disable", "b.destroy"}))
        << "a2 was never shown, so it was never created";
    EXPECT_FALSE(a1);
    EXPECT_FALSE(b);
}

TEST_F(RegistryTest, ReferencesReadMissingOnceTheTargetIsDestroyed) {
    Scene& s = open(R"({"objects":[{"name":"A"},{"name":"B"}]})");
    ObjectRef r(s.find("A"));
    ASSERT_TRUE(r);
    s.destroy(s.find("A"));
    engine->frame(0.0f);
    EXPECT_FALSE(r);
    // An assigned handle whose target is gone can thus be told from one that was never set, though
    // both convert to false.
    EXPECT_TRUE(r.isAssigned());
    // The freed slot is reused by a new object; the old handle still reads missing.
    s.createObject("C");
    EXPECT_FALSE(r);
}

}  // namespace test
}  // namespace nr
