// Taps and messages reach every component of an object, however many it carries, and survive
// handlers that add or destroy components while the list is walked.
#include <string>

#include "engine/scene/Behaviour.h"
#include "tests/core/CoreFixture.h"

namespace nr {

class TapCount : public Behaviour {
    NR_TYPE(TapCount)
public:
    static inline int taps = 0, pings = 0;
    void onTap() override { ++taps; }
    void Ping() { ++pings; }
    // Adds one more receiver: it does not hear the message that made it.
    void Meddle() {
        ++pings;
        object().add<TapCount>();
    }
};
NR_REGISTER(TapCount, "Behaviour", NR_OP(Ping), NR_OP(Meddle))

namespace test {

using Snapshot = CoreTest;

static std::string manyCounters(int n) {
    std::string comps = R"({"type": "UIButton"})";
    for (int i = 0; i < n; ++i) comps += R"(, {"type": "TapCount"})";
    return R"({"objects": [{"name": "Crowd", "components": [)" + comps + "]}]}";
}

TEST_F(Snapshot, ATapAndAMessageReachTheFortiethComponent) {
    Scene& s = open(manyCounters(40));
    TapCount::taps = TapCount::pings = 0;
    engine->queueTap(s.find("Crowd"));
    engine->frame(kDt);
    EXPECT_EQ(TapCount::taps, 40);
    EXPECT_EQ(sendMessage(s.find("Crowd"), "Ping"), 40);
    EXPECT_EQ(TapCount::pings, 40);
}

TEST_F(Snapshot, ReceiversAddedDuringAMessageAreNotCalled) {
    Scene& s = open(manyCounters(20));
    TapCount::pings = 0;
    EXPECT_EQ(sendMessage(s.find("Crowd"), "Meddle"), 20);
    EXPECT_EQ(TapCount::pings, 20);
    EXPECT_EQ(s.find("Crowd")->components().size(), 41u);
}

}  // namespace test
}  // namespace nr
