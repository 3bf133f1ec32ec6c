// Every shipped scene, headless, as the player meets it: the scene is opened, run for three seconds
// to settle (fades, first sequences, resting props), then timed frame by frame. Each scene also
// reports its heap allocations per frame, three ways:
//   allocs_per_frame         every timed frame (but those that changed the scene, below)
//   allocs_per_steady_frame  the frames that made no object and no component: the per-frame paths,
//                            which allocate nothing in the steady state of every scene
//   making_frames            how many timed frames made objects or components by design (a shot
//                            when the pool has none free, a figure shown for the first time, a
//                            spider from a click); their allocations are in the first figure only
//   bullet_allocs_per_steady_frame  the physics library's own allocations (its allocator, not
//                            operator new) in the steady frames
// NR_ALLOC_TRACE=1 prints the call stack of every allocation in a timed frame; NR_ALLOC_TRACE=steady
// only those of the frames that made nothing.
//
// Scenes with a player are also timed walking: forward held, the view turning slowly, so the
// motor slides along walls and the triggers on the way report.
//
// A scene that changes itself (a loading screen, the logo that leads to the menu) is opened again
// outside the timing whenever it has left; frames that changed the scene are neither timed as
// steady nor counted for allocations (the `reopened` counter says how often that happened).
//
//   build/bench/bench_levels --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   build/bench/bench_levels --benchmark_filter='Intro'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

// NR_ALLOC_TRACE prints the call stack of every allocation in a timed frame (to find who made it),
// to stderr, or to a scratch file kept only for frames that made nothing.
#include "bench/CountAllocations.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;
constexpr int kSettleFrames = 180;
constexpr int kTimedFrames = 600;

std::string dataDir() { return std::string(NR_SOURCE_DIR) + "/data"; }

struct Run {
    std::unique_ptr<nr::Engine> engine;
    std::string scene;
    bool walking = false;
    long long changes = 0;

    bool open() {
        engine.reset();
        nr::EngineConfig cfg;
        cfg.dataRoots = {dataDir()};
        cfg.headless = true;
        engine = std::make_unique<nr::Engine>(cfg);
        if (!engine->openScene(scene)) return false;
        for (int i = 0; i < kSettleFrames; ++i) frame();
        changes = engine->sceneChanges();
        return true;
    }
    void frame() {
        if (walking) {
            // Forward held, the view turning a little every frame: along walls and round corners.
            engine->input().keyEvent('w', true);
            engine->input().addLook({1.5f, 0});
        }
        engine->frame(kDt);
    }
    bool left() const { return engine->sceneChanges() != changes || engine->quitRequested(); }
};

void runScene(benchmark::State& st, const std::string& scene, bool walking) {
    nr::log().setEcho(false);
    Run r;
    r.scene = scene;
    r.walking = walking;
    if (!r.open()) {
        st.SkipWithError("the scene did not open");
        return;
    }
    long long frames = 0, allocs = 0, steadyFrames = 0, steadyAllocs = 0, making = 0, reopened = 0;
    long long steadyBullet = 0;
    const char* traceMode = std::getenv("NR_ALLOC_TRACE");
    const bool trace = traceMode != nullptr;
    const bool steadyOnly = trace && std::string_view(traceMode) == "steady";
    FILE* scratch = steadyOnly ? std::tmpfile() : nullptr;
    gTraceFd = scratch ? fileno(scratch) : 2;
    for (auto _ : st) {
        long long before = gAllocs.load(std::memory_order_relaxed);
        long long bulletBefore = gBulletAllocs.load(std::memory_order_relaxed);
        unsigned long long madeBefore = nr::Object::madeCount();
        gTrace = trace;
        r.frame();
        gTrace = false;
        long long n = gAllocs.load(std::memory_order_relaxed) - before;
        bool madeSomething = nr::Object::madeCount() != madeBefore;
        if (scratch) {
            // Only a frame that made nothing shows its allocations.
            if (!madeSomething) {
                std::fflush(scratch);
                off_t end = lseek(gTraceFd, 0, SEEK_CUR);
                lseek(gTraceFd, 0, SEEK_SET);
                char buf[4096];
                for (off_t left = end; left > 0;) {
                    ssize_t got = read(gTraceFd, buf, size_t(std::min<off_t>(left, sizeof buf)));
                    if (got <= 0) break;
                    if (write(2, buf, size_t(got)) < 0) break;
                    left -= got;
                }
            }
            lseek(gTraceFd, 0, SEEK_SET);
            if (ftruncate(gTraceFd, 0) != 0) break;
        }
        if (!r.left()) {
            ++frames;
            allocs += n;
            if (madeSomething) {
                ++making;
            } else {
                ++steadyFrames;
                steadyAllocs += n;
                steadyBullet += gBulletAllocs.load(std::memory_order_relaxed) - bulletBefore;
            }
            continue;
        }
        st.PauseTiming();
        ++reopened;
        if (!r.open()) {
            st.ResumeTiming();
            st.SkipWithError("the scene did not open again");
            break;
        }
        st.ResumeTiming();
    }
    if (scratch) std::fclose(scratch);
    gTraceFd = 2;
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    st.counters["allocs_per_steady_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    st.counters["making_frames"] = double(making);
    st.counters["bullet_allocs_per_steady_frame"] = steadyFrames ? double(steadyBullet) / double(steadyFrames) : 0.0;
    st.counters["reopened"] = double(reopened);
    st.counters["objects"] = r.engine && r.engine->scene() ? double(r.engine->scene()->objectCount()) : 0.0;
    r.engine.reset();
}

bool hasPlayer(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Placed directly or through the player's template.
    return text.find("\"CharacterMotor\"") != std::string::npos || text.find("\"prefab\": \"player\"") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dataDir() + "/scenes"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string name = f.stem().string();
        benchmark::RegisterBenchmark(("BM_Scene/" + name).c_str(),
                                     [name](benchmark::State& st) { runScene(st, name, false); })
            ->Iterations(kTimedFrames)
            ->Unit(benchmark::kMicrosecond);
        if (hasPlayer(f))
            benchmark::RegisterBenchmark(("BM_SceneWalking/" + name).c_str(),
                                         [name](benchmark::State& st) { runScene(st, name, true); })
                ->Iterations(kTimedFrames)
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
