// TargetM's message reaches only operations that take no argument, on every behaviour that has
// one, and an object without a receiver is no error.
#include "engine/scene/Behaviour.h"
#include "tests/level/LevelFixture.h"

namespace nr {

class LevelMessageProbe : public Behaviour {
    NR_TYPE(LevelMessageProbe)
public:
    void Ring() { ++rings; }
    void Knock(int times) { knocks += times + 1; }
    int rings = 0;
    int knocks = 0;
};

NR_REGISTER(LevelMessageProbe, "Behaviour", NR_OP(Ring), NR_OP(Knock))

namespace test {

struct MessageCase {
    const char* message;
    int rings, knocks;
};

class TargetMessages : public LevelTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(TargetMessages, OnlyArgumentFreeOperationsAnswer) {
    const MessageCase c = GetParam();
    open(std::string(R"({"name": "Door", "components": [{"type": "LevelMessageProbe"}, {"type": "LevelMessageProbe"}]},
            {"name": "Sender", "components": [{"type": "TargetM", "Target": "Door", "TargetMessage": ")") + c.message + R"("}]})");
    frames(1);
    for (auto* p : obj("Door").getAll<LevelMessageProbe>()) {
        EXPECT_EQ(p->rings, c.rings) << c.message;
        EXPECT_EQ(p->knocks, c.knocks) << c.message;
    }
    EXPECT_EQ(log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TargetMessages, ::testing::Values(
    MessageCase{"Ring", 1, 0},
    MessageCase{"Knock", 0, 0},      // wants a value: not this message
    MessageCase{"Nobody", 0, 0},     // no receiver is no error
    MessageCase{"", 0, 0}));

}  // namespace test
}  // namespace nr
