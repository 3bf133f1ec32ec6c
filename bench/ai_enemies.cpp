// A hundred enemies on one core, headless: all inside their perception triggers around a player
// who walks a circle, so every physics step each looks for the player in its view sphere (one
// overlap, one line test), the ones that see it chase it over the navigation mesh and the others
// wander, and every model child plays its clips. Goal: the whole frame (perception, pathing,
// animation, physics, behaviours) <= 1 ms, with 0 allocations per frame once they walk.
//
//   build/bench/bench_ai_enemies --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/AdvancedAiEnemy.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

// NR_ALLOC_TRACE=1 prints the call stack of every allocation in a timed frame (to find who made it).
#include "bench/CountAllocations.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kEnemies = 100;

// A 60 x 60 floor with a few walls, the player at the centre and the enemies on a ring around it.
std::string sceneText() {
    std::string s = R"({"scene": "BenchAi", "objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [60, 0.2, 60]}, {"type": "NavMeshSource"}]},
      {"name": "WallA", "layer": "Walls", "position": [12, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.4, 3, 10]}, {"type": "NavMeshSource", "walkable": false}]},
      {"name": "WallB", "layer": "Walls", "position": [-12, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.4, 3, 10]}, {"type": "NavMeshSource", "walkable": false}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, 0],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "AudioSource", "clip": "footstep_1", "playOnAwake": false, "loop": true}]})";
    for (int i = 0; i < kEnemies; ++i) {
        float a = float(i) * 6.2831853f / kEnemies;
        float r = 9.0f + float(i % 5) * 1.5f;
        float x = std::cos(a) * r, z = std::sin(a) * r;
        // Even ones face the player (they see it and chase), odd ones face away (they wander).
        float yaw = std::atan2(-x, -z) * 57.29578f + (i % 2 ? 180.0f : 0.0f);
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      R"(, {"prefab": "ai_enemy", "name": "E%d", "position": [%.2f, 0, %.2f], "rotation": [0, %.1f, 0],
                         "overrides": {".": {"AdvancedAiEnemy": {"patrolMode": 1, "generalParameters": {"canHear": true}}}}})",
                      i, x, z, yaw);
        s += buf;
    }
    return s + "]}";
}

void BM_HundredEnemies(benchmark::State& st) {
    nr::log().setEcho(false);
    nr::EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    cfg.headless = true;
    auto engine = std::make_unique<nr::Engine>(cfg);
    auto r = nr::loadSceneText(sceneText(), "bench.json", "BenchAi");
    if (!r.scene) {
        st.SkipWithError(r.errors.empty() ? "no scene" : r.errors[0].text().c_str());
        return;
    }
    engine->openLoadedScene(std::move(r.scene));
    nr::Object* player = engine->scene()->find("Player");
    float t = 0;
    auto frame = [&] {
        t += kDt;
        player->setPosition({std::cos(t * 0.3f) * 4, 0, std::sin(t * 0.3f) * 4});  // 1.2 m/s around a circle
        engine->frame(kDt);
    };
    // Settle: every enemy placed, paths planned, clips playing, and each has struck and called out
    // once, so the lists its clip player, sound source and sequences keep have grown to size.
    for (int i = 0; i < 900; ++i) frame();
    long long frames = 0, allocs = 0;
    const bool trace = std::getenv("NR_ALLOC_TRACE") != nullptr;
    for (auto _ : st) {
        long long before = gAllocs.load(std::memory_order_relaxed);
        gTrace = trace;
        frame();
        gTrace = false;
        allocs += gAllocs.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    int chasing = 0, live = 0;
    engine->scene()->forEachObject([&](nr::Object& o) {
        if (auto* e = o.get<nr::AdvancedAiEnemy>()) {
            ++live;
            if (e->cancheck) ++chasing;
        }
    });
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    st.counters["enemies"] = live;
    st.counters["chasing"] = chasing;
    engine.reset();
}
BENCHMARK(BM_HundredEnemies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
