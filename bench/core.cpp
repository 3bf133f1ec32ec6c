// Frame costs of the engine core: hook dispatch, sequences, an idle frame's heap traffic, and
// loading a large scene file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

// Counts every allocation of the process, to show that a steady frame makes none (GCC takes the
// malloc behind it for a mismatched pair).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocs{0};
void* operator new(std::size_t n) {
    ++gAllocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace nr {

class BenchTicker : public Behaviour {
    NR_TYPE(BenchTicker)
public:
    int n = 0;
    void update() override { ++n; }
};
class BenchIdle : public Behaviour {
    NR_TYPE(BenchIdle)
public:
    float value = 0;
};
class BenchSeq : public Behaviour {
    NR_TYPE(BenchSeq)
public:
    int steps = 0;
    Sequence loop() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
    Sequence quick() {
        ++steps;
        co_return;
    }
};
NR_REGISTER(BenchTicker, "Behaviour")
NR_REGISTER(BenchIdle, "Behaviour", NR_FIELD(value))
NR_REGISTER(BenchSeq, "Behaviour")

static std::string sceneJson(int objects, const char* type, bool camera = false) {
    std::string s = R"({"objects": [)";
    // A camera found by its tag, as most shipped scenes have it: the hover pick asks for it.
    if (camera) s += R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += R"({"name": "O)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [{"type": ")" + type +
             R"("}]})";
    }
    return s + "]}";
}

struct World {
    Engine engine;
    World(int n, const char* type, bool camera = false) : engine(EngineConfig{}) {
        log().setEcho(false);
        auto r = loadSceneText(sceneJson(n, type, camera), "bench.json", "Bench");
        engine.openLoadedScene(std::move(r.scene));
        engine.frame(1.0f / 60);
    }
};

static void BM_UpdateHookPerBehaviour(benchmark::State& st) {
    World w(int(st.range(0)), "BenchTicker");
    for (auto _ : st) w.engine.scene()->dispatchUpdate();
    st.SetItemsProcessed(st.iterations() * st.range(0));  // items/s: behaviours called
}
BENCHMARK(BM_UpdateHookPerBehaviour)->Arg(10000);

static void BM_ResumeWaitingSequence(benchmark::State& st) {
    World w(1, "BenchSeq");
    auto* b = w.engine.scene()->find("O0")->get<BenchSeq>();
    const int n = 1000;
    for (int i = 0; i < n; ++i) b->start("loop", b->loop());
    long long frame = 10;
    for (auto _ : st) {
        w.engine.scheduler().setClock(0, ++frame);
        w.engine.scheduler().resumeDue();
    }
    st.SetItemsProcessed(st.iterations() * n);  // items/s: resumes
}
BENCHMARK(BM_ResumeWaitingSequence);

static void BM_StartSequence(benchmark::State& st) {
    World w(1, "BenchSeq");
    auto* b = w.engine.scene()->find("O0")->get<BenchSeq>();
    for (auto _ : st) b->start("quick", b->quick());
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_StartSequence);

static void BM_IdleFrameAllocations(benchmark::State& st) {
    World w(1000, "BenchIdle");
    for (int i = 0; i < 120; ++i) w.engine.frame(1.0f / 60);  // warm up to steady state
    long long before = gAllocs.load();
    long long frames = 0;
    for (auto _ : st) {
        w.engine.frame(1.0f / 60);
        ++frames;
    }
    st.counters["allocs_per_frame"] = double(gAllocs.load() - before) / double(frames);
}
BENCHMARK(BM_IdleFrameAllocations);

// Whole frames of a scene with a camera: N idle objects (no per-frame hook) or N behaviours with a
// per-frame hook. The figure to read is per_object (the frame's time over N, in seconds).
static void wholeFrames(benchmark::State& st, const char* type) {
    World w(int(st.range(0)), type, true);
    for (int i = 0; i < 120; ++i) w.engine.frame(1.0f / 60);
    for (auto _ : st) w.engine.frame(1.0f / 60);
    st.counters["per_object"] = benchmark::Counter(double(st.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
}
static void BM_FrameIdleObjects(benchmark::State& st) { wholeFrames(st, "BenchIdle"); }
BENCHMARK(BM_FrameIdleObjects)->Arg(1000)->Arg(10000);
static void BM_FrameTickingBehaviours(benchmark::State& st) { wholeFrames(st, "BenchTicker"); }
BENCHMARK(BM_FrameTickingBehaviours)->Arg(1000)->Arg(10000);

// Whole frames with N static box colliders (walls, furniture) and a camera: nothing moves, so the
// physics step should not look at them at all. Three physics steps a frame (1/50 s steps, 1/20 s frames)
// make any per-collider cost of the step plain.
static void BM_FrameStaticColliders(benchmark::State& st) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    std::string s = R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    for (int i = 0; i < st.range(0); ++i)
        s += R"(,{"name": "W)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 100 * 2) + ", 0, " +
             std::to_string(i / 100 * 2) + R"(], "components": [{"type": "BoxCollider"}]})";
    s += "]}";
    auto r = loadSceneText(s, "bench.json", "Bench");
    engine.openLoadedScene(std::move(r.scene));
    for (int i = 0; i < 20; ++i) engine.frame(1.0f / 20);
    for (auto _ : st) engine.frame(1.0f / 20);
    st.counters["per_object"] = benchmark::Counter(double(st.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStaticColliders)->Arg(1000)->Arg(10000);

// Closing a scene of many root objects (a level's props), hooks and all.
static void BM_Unload10000Roots(benchmark::State& st) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    std::string text = sceneJson(10000, "BenchIdle");
    for (auto _ : st) {
        st.PauseTiming();
        auto r = loadSceneText(text, "bench.json", "Bench");
        engine.openLoadedScene(std::move(r.scene));
        st.ResumeTiming();
        engine.openLoadedScene(std::make_unique<Scene>("Empty"));
    }
}
BENCHMARK(BM_Unload10000Roots)->Unit(benchmark::kMillisecond);

static void BM_Load1000ObjectScene(benchmark::State& st) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    std::string text = sceneJson(1000, "BenchIdle");
    for (auto _ : st) {
        auto r = loadSceneText(text, "bench.json", "Bench");
        engine.openLoadedScene(std::move(r.scene));
    }
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace nr

BENCHMARK_MAIN();
