/*
 * Exercises coroutine sequences: when they start, what resumes them and what ends them. Starting
 * one runs it at once up to its first wait, after which the engine's scheduler resumes it as
 * frames pass. The probe behaviour writes each step into a shared trace, and the tests compare
 * that trace and the scheduler's running count after a given number of frames. Hiding or
 * destroying the object, or changing the scene, drops its suspended sequences without running the
 * rest of their code.
 */
#include "engine/scene/Behaviour.h"
#include "tests/core/CoreFixture.h"

namespace nr {

// Records what its sequences do, in order.
class SeqProbe : public Behaviour {
    NR_TYPE(SeqProbe)
public:
    static inline std::vector<std::string> trace;
    int ticks = 0;

    // The tag is taken by value because the coroutine outlives the call; a reference to the
    // caller's temporary string would dangle after the first wait. The loop has no exit, so it
    // ends only when the scheduler drops it.
    Sequence tick(std::string tag, float every) {
        for (;;) {
            // The counter belongs to the component, so several ticking sequences on one probe
            // share its numbers.
            trace.push_back(tag + "@" + std::to_string(ticks++));
            co_await wait(every);
        }
    }
    Sequence once(std::string tag) {
        trace.push_back(tag + ":begin");
        co_await wait(1);
        trace.push_back(tag + ":end");
    }
    Sequence parent() {
        trace.push_back("parent");
        // The child runs to its first wait inside this call, so its first entry comes before
        // anything further from the parent.
        start("child", once("child"));
        co_await nextFrame();
        trace.push_back("parent:after");
    }
    Sequence hideSelf() {
        trace.push_back("hide:before");
        // This stops the very sequence that is running. The current step still goes on to its next
        // wait, and nothing after that wait runs.
        object().setActive(false);
        trace.push_back("hide:same-step");
        co_await wait(0.1f);
        trace.push_back("hide:never");
    }
    Sequence untilEnd() {
        co_await endOfFrame();
        trace.push_back("end-of-frame");
    }
    void update() override { trace.push_back("update"); }
};
NR_REGISTER(SeqProbe, "Behaviour")

// A behaviour with a timed sequence of its own, as scene data can start it by name.
class SeqRunner : public Behaviour {
    NR_TYPE(SeqRunner)
public:
    Sequence pause() { co_await wait(5); }
};
NR_REGISTER(SeqRunner, "Behaviour", NR_OP(pause))

namespace test {

class SequenceTest : public CoreTest {
protected:
    SeqProbe* probe() {
        Scene& s = open(R"({"objects":[{"name":"P","components":[{"type":"SeqProbe"}]}]})");
        // Cleared after opening, so the tests see only what happens from here on.
        SeqProbe::trace.clear();
        return s.find("P")->get<SeqProbe>();
    }
};

TEST_F(SequenceTest, StartRunsToTheFirstWaitAtOnce) {
    SeqProbe* p = probe();
    p->start("once", p->once("a"));
    EXPECT_EQ(SeqProbe::trace, std::vector<std::string>{"a:begin"});
}

TEST_F(SequenceTest, WaitResumesAfterScaledSeconds) {
    SeqProbe* p = probe();
    frames(1);
    SeqProbe::trace.clear();
    p->start("once", p->once("a"));
    // The one-second wait is still pending after 59 frames and ends on the 60th.
    frames(59);
    EXPECT_EQ(std::count(SeqProbe::trace.begin(), SeqProbe::trace.end(), "a:end"), 0);
    frames(1);
    EXPECT_EQ(std::count(SeqProbe::trace.begin(), SeqProbe::trace.end(), "a:end"), 1);
}

TEST_F(SequenceTest, TimeScaleStretchesWaits) {
    SeqProbe* p = probe();
    // At half speed a wait of one second takes about 120 frames: 100 are too few, and 121 are
    // enough.
    engine->time().timeScale = 0.5f;
    p->start("once", p->once("a"));
    frames(100);
    EXPECT_EQ(std::count(SeqProbe::trace.begin(), SeqProbe::trace.end(), "a:end"), 0);
    frames(21);
    EXPECT_EQ(std::count(SeqProbe::trace.begin(), SeqProbe::trace.end(), "a:end"), 1);
}

TEST_F(SequenceTest, StopByNameStopsEveryCopyAndOnlyThem) {
    SeqProbe* p = probe();
    p->start("loop", p->tick("x", 0.1f));
    p->start("loop", p->tick("y", 0.1f));
    p->start("other", p->tick("z", 0.1f));
    // Two sequences share the name "loop", so stopping that name takes the count from 3 to 1.
    EXPECT_EQ(engine->scheduler().runningCount(), 3u);
    p->stop("loop");
    EXPECT_EQ(engine->scheduler().runningCount(), 1u);
    // All three recorded a first step when they started, so those entries must go before the check
    // for z alone.
    SeqProbe::trace.clear();
    frames(30);
    for (auto& t : SeqProbe::trace)
        if (t != "update") EXPECT_EQ(t[0], 'z') << t;
}

TEST_F(SequenceTest, HidingTheObjectStopsItsSequencesAfterTheCurrentStep) {
    SeqProbe* p = probe();
    p->start("other", p->tick("t", 0.05f));
    p->start("hide", p->hideSelf());
    // The count is already zero when start returns, without a frame passing: the hidden object's
    // other sequence went too.
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
    frames(30);
    auto& tr = SeqProbe::trace;
    EXPECT_NE(std::find(tr.begin(), tr.end(), "hide:same-step"), tr.end());
    EXPECT_EQ(std::find(tr.begin(), tr.end(), "hide:never"), tr.end());
    // Its first entry, t@0, was written at the start; t@1 would mean that it was resumed after the
    // hiding.
    EXPECT_EQ(std::find(tr.begin(), tr.end(), "t@1"), tr.end());
}

TEST_F(SequenceTest, ASequenceStartsAnotherThatRunsBesideIt) {
    SeqProbe* p = probe();
    p->start("parent", p->parent());
    EXPECT_EQ(SeqProbe::trace, (std::vector<std::string>{"parent", "child:begin"}));
    // The parent goes on at the next frame, while the child needs a full second, so the parent's
    // entry must come first.
    frames(61);
    auto& tr = SeqProbe::trace;
    auto after = std::find(tr.begin(), tr.end(), "parent:after");
    auto childEnd = std::find(tr.begin(), tr.end(), "child:end");
    ASSERT_NE(after, tr.end());
    ASSERT_NE(childEnd, tr.end());
    EXPECT_LT(after, childEnd);
}

TEST_F(SequenceTest, EndOfFrameResumesAfterTheFrameHooks) {
    SeqProbe* p = probe();
    p->start("eof", p->untilEnd());
    frames(1);
    EXPECT_EQ(SeqProbe::trace, (std::vector<std::string>{"update", "end-of-frame"}));
}

TEST_F(SequenceTest, DestroyingSuspendedSequencesRunsNoGameCode) {
    SeqProbe* p = probe();
    for (int i = 0; i < 50; ++i) p->start("loop", p->tick("n", 10));
    SeqProbe::trace.clear();
    // The destroy is only queued here, so the component is still valid until the frame below ends.
    p->object().scene().destroy(&p->object());
    frames(1);
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
    // The frame that flushed the destroy ran update once before the end of the frame; nothing else.
    for (auto& t : SeqProbe::trace) EXPECT_EQ(t, "update");
}

TEST_F(SequenceTest, SceneChangeDropsAllSequences) {
    SeqProbe* p = probe();
    p->start("loop", p->tick("n", 0.5f));
    // Opening the next scene ends the old one, so p must not be used after this.
    open(R"({"objects":[{"name":"Q"}]})");
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

}  // namespace test
}  // namespace nr

namespace nr::test {

// The frames ready as a scene opens are counted from what it holds: every behaviour, hidden or not,
// that has sequences can run them all at once without a frame from the heap.
TEST_F(CoreTest, AScenesBehavioursRunTheirSequencesAtOnceOnFramesReadyFromItsOpening) {
    std::string objects;
    constexpr int kRunners = 300;
    // Every third runner is hidden, 100 of the 300, so a count that looked only at active objects
    // would make too few frames ready.
    for (int i = 0; i < kRunners; ++i)
        objects += std::string(i ? "," : "") + R"({"name":"R)" + std::to_string(i) + R"(","active":)" +
                   (i % 3 ? "true" : "false") + R"(,"components":[{"type":"SeqRunner"}]})";
    Scene& s = open(R"({"objects":[)" + objects + "]}");
    // Read after the opening, so that only frames taken while the sequences start can change the
    // count.
    const size_t before = Scheduler::heapFrames();
    for (int i = 0; i < kRunners; ++i) {
        Object* o = s.find("R" + std::to_string(i));
        ASSERT_TRUE(o);
        // The hidden third must be shown first, since hiding an object stops its sequences. For
        // the others this changes nothing.
        o->setActive(true);
        SeqRunner* r = o->get<SeqRunner>();
        r->start("pause", r->pause());
    }
    // Each pause lasts five seconds and no frame has run, so all 300 are suspended together and
    // none could reuse the memory of one that had finished.
    EXPECT_EQ(engine->scheduler().runningCount(), size_t(kRunners));
    EXPECT_EQ(Scheduler::heapFrames(), before) << "every frame came from the pool made ready at the opening";
}

}  // namespace nr::test
