// Navigation on a level-sized fixture: 60 x 60 m, sixteen walled rooms joined by corridors.
// Goals: path exists between far rooms <= 20 us; 100 walking agents <= 0.5 ms a frame;
// mesh build <= 150 ms; load from the disk cache <= 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "engine/nav/Agent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "tests/nav/NavFixtures.h"

using namespace nr;
using namespace nr::nav;
using namespace nr::navtest;

namespace {

const BuildInput& level() {
    static const BuildInput in = level60();
    return in;
}

NavMesh& levelMesh() {
    static std::unique_ptr<NavMesh> m = NavMesh::build(level(), {});
    return *m;
}

std::string benchCacheDir() {
    static std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("nr-navbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

void BM_NavMeshBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto m = NavMesh::build(level(), {});
        benchmark::DoNotOptimize(m.get());
    }
    state.counters["polygons"] = levelMesh().polygonCount();
    state.counters["triangles"] = static_cast<double>(level().triangleCount());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// The whole second scene load: hash the geometry, find the file, read and check it, attach it.
void BM_NavMeshLoadFromCache(benchmark::State& state) {
    CacheResult r;
    loadOrBuild(level(), {}, benchCacheDir(), &r);
    for (auto _ : state) {
        auto m = loadOrBuild(level(), {}, benchCacheDir(), &r);
        if (!r.fromCache) state.SkipWithError("not loaded from the cache");
        benchmark::DoNotOptimize(m.get());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(r.file));
}
BENCHMARK(BM_NavMeshLoadFromCache)->Unit(benchmark::kMillisecond);

void BM_PathExistsFarRooms(benchmark::State& state) {
    NavMesh& m = levelMesh();
    const Vec3 from = roomCenter(0, 0), to = roomCenter(3, 3);
    if (m.calculatePath(from, to, 1) != PathStatus::Complete) state.SkipWithError("fixture rooms not joined");
    for (auto _ : state) benchmark::DoNotOptimize(m.calculatePath(from, to, 1));
}
BENCHMARK(BM_PathExistsFarRooms)->Unit(benchmark::kMicrosecond);

void BM_PathCornersFarRooms(benchmark::State& state) {
    NavMesh& m = levelMesh();
    const Vec3 from = roomCenter(0, 0), to = roomCenter(3, 3);
    Path p;
    for (auto _ : state) {
        m.calculatePath(from, to, 1, &p);
        benchmark::DoNotOptimize(p.corners.data());
    }
    state.counters["corners"] = static_cast<double>(p.corners.size());
}
BENCHMARK(BM_PathCornersFarRooms)->Unit(benchmark::kMicrosecond);

// A short wander-point test, as the AI makes when it picks where to stroll.
void BM_PathExistsWanderPoint(benchmark::State& state) {
    NavMesh& m = levelMesh();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-5, 5);
    const Vec3 from = roomCenter(1, 2);
    for (auto _ : state) benchmark::DoNotOptimize(m.calculatePath(from, from + Vec3{u(rng), 0, u(rng)}, 1));
}
BENCHMARK(BM_PathExistsWanderPoint)->Unit(benchmark::kMicrosecond);

// N agents walking between rooms, one frame (1/60 s) an iteration. Agents that arrive are sent on
// to another room (outside the timing); with `readRemaining` each also reads its remaining
// distance every frame, as the AI's steps do.
void agentsFrame(benchmark::State& state, bool readRemaining) {
    NavMesh& m = levelMesh();
    AgentSet set;
    set.setNavMesh(&m);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> room(0, 3);
    std::uniform_real_distribution<float> jitter(-3, 3);
    auto somewhere = [&] { return roomCenter(room(rng), room(rng)) + Vec3{jitter(rng), 0, jitter(rng)}; };
    std::vector<AgentId> ids;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        AgentParams p;
        p.stoppingDistance = 1.5f;
        ids.push_back(set.add(somewhere(), p));
        set.get(ids.back())->setDestination(somewhere());
    }
    long frame = 0;
    float sink = 0;
    for (auto _ : state) {
        set.update(1.0f / 60.0f);
        if (readRemaining)
            for (AgentId id : ids) sink += set.get(id)->remainingDistance();
        if (++frame % 120 == 0) {
            state.PauseTiming();
            for (AgentId id : ids) {
                Agent* a = set.get(id);
                if (a->remainingDistance() <= a->params.stoppingDistance) a->setDestination(somewhere());
            }
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.counters["agents"] = n;
}

void BM_AgentsUpdate(benchmark::State& state) { agentsFrame(state, false); }
BENCHMARK(BM_AgentsUpdate)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AgentsUpdateAndRemainingDistance(benchmark::State& state) { agentsFrame(state, true); }
BENCHMARK(BM_AgentsUpdateAndRemainingDistance)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Chasers told the quarry's position every frame (the hound, the monsters).
void BM_AgentsChasing(benchmark::State& state) {
    NavMesh& m = levelMesh();
    AgentSet set;
    set.setNavMesh(&m);
    std::vector<AgentId> ids;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) ids.push_back(set.add(roomCenter(i % 4, (i / 4) % 4) + Vec3{1, 0, 1}));
    Vec3 quarry = roomCenter(1, 1);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        Vec3 q = quarry + Vec3{3 * std::sin(t), 0, 3 * std::cos(t)};
        for (AgentId id : ids) set.get(id)->setDestination(q);
        set.update(1.0f / 60.0f);
    }
    state.counters["agents"] = n;
}
BENCHMARK(BM_AgentsChasing)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(benchCacheDir(), ec);
    return 0;
}
