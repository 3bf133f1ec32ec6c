// Physics queries on a level-sized fixture: 60 x 60 m, a 6 x 6 grid of 10 m rooms with walls, door
// gaps, a floor and ceiling tile each, furniture, a few props and trigger volumes.
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace nr;
using namespace nr::phys;

namespace {

// Used as shift counts when the benchmarks build their layer masks, so each must stay below 32.
constexpr int kWalls = 8, kFurniture = 9, kProps = 10, kTriggers = 11;

// The constructor builds everything: 14 bodies in each of 36 rooms plus 12 outer wall pieces, 516
// in all.
struct Level {
    PhysicsWorld world;
    int bodies = 0;

    void box(Vec3 c, Vec3 size, int layer, float yaw = 0) {
        BodyDef d;
        d.shape = ShapeDef::box(size);
        d.position = c;
        d.rotation = Quat::axisAngle({0, 1, 0}, yaw);
        d.layer = layer;
        world.createBody(d);
        ++bodies;
    }

    Level() {
        // A fixed seed gives the same furniture on every run of a build, so timings can be
        // compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0, 1);
        const float room = 10, h = 3, t = 0.2f;
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                // The room's low corner: i = 0 starts at -30 and i = 5 at 20, so the grid spans
                // -30 to 30 on both axes.
                Vec3 o{float(i) * room - 30, 0, float(j) * room - 30};
                box(o + Vec3{room / 2, -0.1f, room / 2}, {room, t, room}, kWalls);        // floor
                box(o + Vec3{room / 2, h + 0.1f, room / 2}, {room, t, room}, kWalls);     // ceiling
                // West and south walls, each in two pieces around a 1.2 m door.
                box(o + Vec3{0, h / 2, 2.2f}, {t, h, 4.4f}, kWalls);
                // The first piece covers 0 to 4.4 m along the wall and this one 5.6 to 10, which
                // leaves the door between them.
                box(o + Vec3{0, h / 2, 7.8f}, {t, h, 4.4f}, kWalls);
                box(o + Vec3{2.2f, h / 2, 0}, {4.4f, h, t}, kWalls);
                box(o + Vec3{7.8f, h / 2, 0}, {4.4f, h, t}, kWalls);
                for (int k = 0; k < 6; ++k) {
                    // Centres stay 1 to 9 m from the corner. At y = 0.5 a box 1 m high stands on
                    // the floor, whose top is at 0.
                    Vec3 p = o + Vec3{1 + 8 * u(rng), 0.5f, 1 + 8 * u(rng)};
                    box(p, {0.4f + u(rng), 1.0f, 0.4f + u(rng)}, kFurniture, 360 * u(rng));
                }
                BodyDef trig;
                trig.shape = ShapeDef::box({3, 2, 3});
                trig.position = o + Vec3{5, 1, 5};
                trig.isTrigger = true;
                trig.layer = kTriggers;
                world.createBody(trig);
                BodyDef prop;
                prop.shape = ShapeDef::sphere(0.15f);
                prop.kind = BodyKind::Dynamic;
                prop.position = o + Vec3{3, 0.15f, 3};
                prop.layer = kProps;
                world.createBody(prop);
                // The trigger and the prop bypass box(), so they are counted here.
                bodies += 2;
            }
        }
        // The outer east and north walls.
        for (int k = 0; k < 6; ++k) {
            // Rooms build only their west and south walls, so the far edges are closed here with
            // unbroken pieces centred at -25, -15, up to 25.
            box({30, h / 2, float(k) * room - 25}, {t, h, room}, kWalls);
            box({float(k) * room - 25, h / 2, 30}, {room, h, t}, kWalls);
        }
        for (int s = 0; s < 10; ++s) world.step(0.02f);  // props settle and go to sleep
    }
};

// One world shared by all the benchmarks and built on first use. BM_Step moves its time on, so it
// is registered last, after the queries have run on the settled level.
Level& level() {
    static Level l;
    return l;
}

struct Probe {
    Vec3 origin, dir;
};

// Enough probes that no ray repeats within a measurement: a ray cast again walks tree nodes that
// are still in the cache and reads much faster than a game's fresh rays do.
constexpr size_t kProbes = size_t(1) << 18;

// Origins lie inside the outer walls and between floor and ceiling. Directions slope slightly down
// and are about 1.005 long, not exactly unit length. The seed is fixed, so each benchmark casts
// the same list.
std::vector<Probe> probes(int n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-29.5f, 29.5f), a(0, 2 * kPi), y(0.3f, 2.5f);
    std::vector<Probe> out;
    for (int i = 0; i < n; ++i) {
        float ang = a(rng);
        out.push_back({{u(rng), y(rng), u(rng)}, {std::cos(ang), -0.1f, std::sin(ang)}});
    }
    return out;
}

// Argument 1 casts against walls and furniture only, argument 0 against the default raycast
// layers.
void BM_Raycast3m(benchmark::State& state) {
    Level& l = level();
    const uint32_t mask = state.range(0) ? (1u << kWalls) | (1u << kFurniture) : kDefaultRaycastLayers;
    auto ps = probes(int(kProbes));
    size_t i = 0;
    int hits = 0;
    RayHit hit;
    for (auto _ : state) {
        // The mask wraps the index without a division, which works only while kProbes is a power
        // of two: 262144 & 262143 is 0 again.
        const Probe& p = ps[i++ & (kProbes - 1)];
        hits += l.world.raycast(p.origin, p.dir, 3.0f, mask, &hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(double(hits) / double(state.iterations()));
    state.counters["bodies"] = l.bodies;
}
BENCHMARK(BM_Raycast3m)->Arg(1)->Arg(0);

void BM_Linecast(benchmark::State& state) {
    Level& l = level();
    auto ps = probes(int(kProbes));
    size_t i = 0;
    for (auto _ : state) {
        const Probe& p = ps[i++ & (kProbes - 1)];
        // The argument is the length of the line in metres, near enough, as the direction is
        // almost a unit vector.
        benchmark::DoNotOptimize(l.world.linecast(p.origin, p.origin + p.dir * float(state.range(0)), 1u << kWalls));
    }
}
BENCHMARK(BM_Linecast)->Arg(5)->Arg(20);

void BM_SphereOverlap(benchmark::State& state) {
    Level& l = level();
    const float radius = float(state.range(0));
    const uint32_t mask = (1u << kWalls) | (1u << kFurniture) | (1u << kProps);
    auto ps = probes(int(kProbes));
    std::vector<BodyId> out;
    // Reserved up front, and clear() keeps the capacity, so growing the vector stays out of the
    // timing for up to 256 results.
    out.reserve(256);
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state) {
        out.clear();
        const Probe& p = ps[i++ & (kProbes - 1)];
        found += size_t(l.world.overlapSphere(p.origin, radius, mask, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
}
BENCHMARK(BM_SphereOverlap)->Arg(1)->Arg(2)->Arg(5);

// Times a step of the settled level, where nothing pushes the props.
void BM_Step(benchmark::State& state) {
    Level& l = level();
    for (auto _ : state) l.world.step(0.02f);
}
BENCHMARK(BM_Step);

}  // namespace

BENCHMARK_MAIN();
