// A mixed fight of forty characters on one core, headless: twelve enemies, four aggressive NPCs
// (two provoked, two wandering peacefully), six defenders (half of them shooting), six companions
// following the player and twelve passive NPCs, around a player who walks a circle. Enemies see the
// player and the allies and fight them, provoked aggressive NPCs hunt the player, the defenders
// fight the enemies they see, the passive NPCs flee from the player. Goal: the whole frame <= 0.5 ms with 0
// allocations per frame once the fight is under way (shots, hit sprays and muzzle flashes are kept
// objects used again; a new one is made only when more are out at once than ever before).
// As for the shipped scenes, `allocs_per_steady_frame` counts the frames that made no object and no
// component (a death's ragdoll and what it leaves behind, a kept object's pool growing are made by
// design, and counted in `allocs_per_frame` and `making_frames`).
//
//   build/bench/bench_ai_mixed --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/AdvancedAiCompanion.h"
#include "ai/AdvancedAiDefender.h"
#include "ai/AdvancedAiNpcAggressive.h"
#include "ai/AdvancedAiEnemy.h"
#include "ai/AdvancedAiNpcPassive.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

// NR_ALLOC_TRACE=1 prints the call stack of every allocation in a timed frame (to find who made it).
#include "bench/CountAllocations.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct Kind { const char* prefab; const char* type; int count; const char* fields; };
constexpr Kind kKinds[] = {
    {"ai_enemy", "AdvancedAiEnemy", 12, R"("patrolMode": 1, "generalParameters": {"botHealth": 100000})"},
    {"ai_npc_aggressive", "AdvancedAiNpcAggressive", 2, R"("isNpc": false, "generalParameters": {"botHealth": 100000})"},
    {"ai_npc_aggressive", "AdvancedAiNpcAggressive", 2, R"("patrolMode": 1, "generalParameters": {"botHealth": 100000})"},
    {"ai_defender", "AdvancedAiDefender", 3, R"("followSwitch": true, "generalParameters": {"botHealth": 100000})"},
    {"ai_defender", "AdvancedAiDefender", 3, R"("attackMode": 1, "generalParameters": {"botHealth": 100000})"},
    {"ai_companion", "AdvancedAiCompanion", 6, R"("followSwitch": false, "generalParameters": {"botHealth": 100000})"},
    {"ai_npc_passive", "AdvancedAiNpcPassive", 12, R"("fleeMode": 2, "patrolMode": 1)"},
};

// A 60 x 60 floor, the player at the centre and the characters on rings around it. Their health is
// high so the fight goes on for the whole run.
std::string sceneText() {
    std::string s = R"({"scene": "BenchAiMixed", "objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [60, 0.2, 60]}, {"type": "NavMeshSource"}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, 0],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "AudioSource", "clip": "footstep_1", "playOnAwake": false, "loop": true}]})";
    int i = 0;
    for (const Kind& k : kKinds)
        for (int n = 0; n < k.count; ++n, ++i) {
            float a = float(i) * 6.2831853f / 40;
            float r = 4.0f + float(i % 4) * 2.5f;
            float x = std::cos(a) * r, z = std::sin(a) * r;
            float yaw = std::atan2(-x, -z) * 57.29578f;
            char buf[480];
            std::snprintf(buf, sizeof buf,
                          R"(, {"prefab": "%s", "name": "C%d", "position": [%.2f, 0, %.2f], "rotation": [0, %.1f, 0],
                             "overrides": {".": {"%s": {%s}}}})",
                          k.prefab, i, x, z, yaw, k.type, k.fields);
            s += buf;
        }
    return s + "]}";
}

void BM_MixedFight(benchmark::State& st) {
    nr::log().setEcho(false);
    nr::EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    cfg.headless = true;
    auto engine = std::make_unique<nr::Engine>(cfg);
    auto r = nr::loadSceneText(sceneText(), "bench.json", "BenchAiMixed");
    if (!r.scene) {
        st.SkipWithError(r.errors.empty() ? "no scene" : r.errors[0].text().c_str());
        return;
    }
    engine->openLoadedScene(std::move(r.scene));
    nr::Object* player = engine->scene()->find("Player");
    float t = 0;
    auto frame = [&] {
        t += kDt;
        player->setPosition({std::cos(t * 0.3f) * 4, 0, std::sin(t * 0.3f) * 4});
        engine->frame(kDt);
    };
    // Settle: every character placed, the fights begun, each list grown to its size.
    for (int i = 0; i < 900; ++i) frame();
    long long frames = 0, allocs = 0, bulletAllocs = 0, steadyFrames = 0, steadyAllocs = 0, making = 0;
    const bool trace = std::getenv("NR_ALLOC_TRACE") != nullptr;
    for (auto _ : st) {
        long long before = gAllocs.load(std::memory_order_relaxed);
        long long bulletBefore = gBulletAllocs.load(std::memory_order_relaxed);
        unsigned long long madeBefore = nr::Object::madeCount();
        gTrace = trace;
        frame();
        gTrace = false;
        long long these = gAllocs.load(std::memory_order_relaxed) - before;
        allocs += these;
        if (nr::Object::madeCount() != madeBefore) {
            ++making;
        } else {
            ++steadyFrames;
            steadyAllocs += these;
        }
        bulletAllocs += gBulletAllocs.load(std::memory_order_relaxed) - bulletBefore;
        ++frames;
    }
    int fighting = 0, live = 0, fleeing = 0;
    engine->scene()->forEachObject([&](nr::Object& o) {
        if (auto* e = o.get<nr::AdvancedAiEnemy>()) live += 1, fighting += e->cancheck || e->goCompanion;
        if (auto* d = o.get<nr::AdvancedAiDefender>()) live += 1, fighting += d->isAttacking;
        if (o.get<nr::AdvancedAiCompanion>()) live += 1;
        if (auto* a = o.get<nr::AdvancedAiNpcAggressive>()) live += 1, fighting += a->cancheck;
        if (auto* p = o.get<nr::AdvancedAiNpcPassive>()) live += 1, fleeing += p->fleeSwitch;
    });
    st.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    st.counters["allocs_per_steady_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    st.counters["making_frames"] = double(making);
    st.counters["bullet_allocs_per_frame"] = frames ? double(bulletAllocs) / double(frames) : 0.0;
    st.counters["characters"] = live;
    st.counters["fighting"] = fighting;
    st.counters["fleeing"] = fleeing;
    engine.reset();
}
BENCHMARK(BM_MixedFight)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
