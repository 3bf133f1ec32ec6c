// The monsters at scale, headless on one core, frame by frame (everything the engine does in a
// frame: behaviours, the physics step, navigation, animation):
//   Spiders/200   200 spiders crawling a room's floor, walls and ceiling: 800 probe rays a frame,
//                 seen by a player standing in the room (allInView:0) or all of them in view (1)
//   Hunters/20    10 hounds and 10 chasers hunting a player who walks a circle through them
// Each also counts heap allocations per timed frame; the steady state allocates nothing but the
// engine log's history, which grows now and then as the hounds' bites are written to it. The
// spiders walk without threads here (a thread is an object made and removed).
//
//   build/bench/bench_monsters --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

// NR_ALLOC_TRACE=1 prints the call stack of every allocation in a timed frame (to find who made it).
#include "bench/CountAllocations.h"

namespace {

constexpr float kDt = 1.0f / 60;

std::unique_ptr<nr::Engine> openScene(const std::string& objects) {
    nr::log().setEcho(false);
    nr::Navigation::setCacheDirectory("");
    nr::EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    auto engine = std::make_unique<nr::Engine>(cfg);
    auto r = nr::loadSceneText(R"({"objects": [)" + objects + "]}", "bench.json", "Bench");
    for (auto& e : r.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    if (!r.scene) return nullptr;
    engine->openLoadedScene(std::move(r.scene));
    return engine;
}

std::string num(float v) { return std::to_string(v); }

// A 16 x 16 m room, 3 m high.
const char* kRoom = R"(
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [16, 0.2, 16]}, {"type": "NavMeshSource"}]},
    {"name": "Ceiling", "position": [0, 3.1, 0], "components": [{"type": "BoxCollider", "size": [16, 0.2, 16]}]},
    {"name": "N", "position": [0, 1.5, 8.1], "components": [{"type": "BoxCollider", "size": [16, 3, 0.2]}, {"type": "NavMeshSource", "walkable": false}]},
    {"name": "S", "position": [0, 1.5, -8.1], "components": [{"type": "BoxCollider", "size": [16, 3, 0.2]}, {"type": "NavMeshSource", "walkable": false}]},
    {"name": "E", "position": [8.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 16]}, {"type": "NavMeshSource", "walkable": false}]},
    {"name": "W", "position": [-8.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 16]}, {"type": "NavMeshSource", "walkable": false}]})";

void timeFrames(benchmark::State& st, nr::Engine& engine, void (*between)(nr::Engine&, int)) {
    const bool trace = std::getenv("NR_ALLOC_TRACE") != nullptr;
    long long frames = 0, allocs = 0;
    int f = 0;
    for (auto _ : st) {
        if (between) between(engine, f);  // a move of the player's transform: next to nothing
        long long before = gAllocs.load(std::memory_order_relaxed);
        gTrace = trace;
        engine.frame(kDt);
        gTrace = false;
        allocs += gAllocs.load(std::memory_order_relaxed) - before;
        ++frames;
        ++f;
    }
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
}

// [SECTION] spiders -------------------------------------------------------------------------------
// Where the camera stands: 0, a player's eyes by the south wall looking north (some of the
// spiders are out of view, and those are not posed); 1, outside the room far enough to see it all.
const char* kSpiderCameras[2] = {
    R"({"name": "Eyes", "position": [0, 1.6, -7.5], "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 200}]})",
    R"({"name": "Eyes", "position": [0, 1.5, -30], "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 200}]})"};

void Spiders(benchmark::State& st) {
    const int n = int(st.range(0));
    std::string objects = std::string(kRoom) + ", " + kSpiderCameras[st.range(1)];
    // A grid on the floor, facing every way, so that they reach the walls and climb.
    int side = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i) {
        float x = -7 + 14.0f * float(i % side) / float(side), z = -7 + 14.0f * float(i / side) / float(side);
        objects += R"(, {"prefab": "monsters_spider", "name": "S)" + std::to_string(i) + R"(", "position": [)" + num(x) +
                   ", 0.02, " + num(z) + R"(], "rotation": [0, )" + num(float(i * 37 % 360)) + R"(, 0],
                   "overrides": {".": {"SpiderMove": {"CanProduceSilk": false}}}})";
    }
    auto engine = openScene(objects);
    if (!engine) { st.SkipWithError("scene"); return; }
    for (int i = 0; i < 600; ++i) engine->frame(kDt);  // settle: on the walls and ceiling by now
    timeFrames(st, *engine, nullptr);
    st.counters["rays_per_frame"] = 4.0 * n;
}
BENCHMARK(Spiders)->ArgNames({"spiders", "allInView"})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

// [SECTION] hounds and chasers --------------------------------------------------------------------
void walkPlayer(nr::Engine& engine, int f) {
    if (nr::Object* p = engine.scene()->find("Player")) {
        float a = float(f) * kDt * 0.35f;
        p->setPosition({6 * std::cos(a), 0, 6 * std::sin(a)});
    }
}

void Hunters(benchmark::State& st) {
    const int n = int(st.range(0));
    std::string objects = std::string(kRoom) + R"(,
        {"name": "Player", "tag": "Player", "position": [6, 0, 0], "components": [
            {"type": "BoxCollider", "size": [0.6, 1.8, 0.6], "center": [0, 0.9, 0]}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "DamageHandler", "maxHealth": 1000000000}]},
        {"name": "Route", "children": [{"name": "A", "position": [-6, 0, -6]}, {"name": "B", "position": [6, 0, -6]},
                                       {"name": "C", "position": [6, 0, 6]}, {"name": "D", "position": [-6, 0, 6]}]})";
    for (int i = 0; i < n; ++i) {
        float x = -6 + 12.0f * float(i % 5) / 4.0f, z = -3 + 6.0f * float(i / 5 % 4) / 3.0f;
        if (i % 2 == 0)
            objects += R"(, {"prefab": "monsters_hound", "name": "H)" + std::to_string(i) + R"(", "position": [)" + num(x) + ", 0, " + num(z) +
                       R"(], "overrides": {".": {"Infernal_Dog_AI": {"patrolWayPoints": ["/Route/A", "/Route/B", "/Route/C", "/Route/D"]}}}})";
        else
            objects += R"(, {"prefab": "monsters_chaser", "name": "C)" + std::to_string(i) + R"(", "position": [)" + num(x) + ", 0, " + num(z) + "]}";
    }
    auto engine = openScene(objects);
    if (!engine) { st.SkipWithError("scene"); return; }
    for (int i = 0; i < 300; ++i) {  // settle: every hunter has found the player
        walkPlayer(*engine, i);
        engine->frame(kDt);
    }
    timeFrames(st, *engine, walkPlayer);
}
BENCHMARK(Hunters)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
