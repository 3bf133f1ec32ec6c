// The character motor's move on a room-sized fixture: a 20 x 20 m room with walls, a pillar and
// steps, the player walking along the walls (so every frame probes and slides). One iteration is
// one motor step; the whole frame's cost of the kit is this plus the controller's input reading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

using namespace nr;

namespace {

const char* kRoom = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "N", "position": [0, 1.5, 10], "components": [{"type": "BoxCollider", "size": [20, 3, 0.2]}]},
  {"name": "S", "position": [0, 1.5, -10], "components": [{"type": "BoxCollider", "size": [20, 3, 0.2]}]},
  {"name": "E", "position": [10, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 20]}]},
  {"name": "W", "position": [-10, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 20]}]},
  {"name": "Pillar", "position": [3, 1.5, 3], "rotation": [0, 30, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 1]}]},
  {"name": "Step", "position": [-5, 0.15, -5], "components": [{"type": "BoxCollider", "size": [3, 0.3, 3]}]},
  {"name": "Cart", "position": [14, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Body", "position": [0, 0, 0], "components": [
    {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "CharacterMotor"}]}
]})";

void BM_MotorStepAlongWalls(benchmark::State& state) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    auto r = loadSceneText(kRoom, "bench.json", "Bench");
    if (!r.scene) {
        state.SkipWithError("fixture scene did not load");
        return;
    }
    engine.openLoadedScene(std::move(r.scene));
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);  // bodies built, standing on the floor
    auto* m = engine.scene()->find("Body")->get<CharacterMotor>();
    Object& body = m->object();
    int frame = 0;
    for (auto _ : state) {
        // Push diagonally into a wall, turning a quarter every two seconds: slides and corners.
        body.setEulerAngles({0, float((frame / 120) % 4) * 90.0f, 0});
        m->setMoveWish({0.6f, 0.8f}, 1.8f);
        m->step(1.0f / 60);
        ++frame;
    }
    benchmark::DoNotOptimize(body.position());
}
BENCHMARK(BM_MotorStepAlongWalls);

// The player standing still in the same room: nothing asked, nothing moves around it.
void BM_MotorStandingStill(benchmark::State& state) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    auto r = loadSceneText(kRoom, "bench.json", "Bench");
    engine.openLoadedScene(std::move(r.scene));
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
    auto* m = engine.scene()->find("Body")->get<CharacterMotor>();
    for (auto _ : state) m->step(1.0f / 60);
    benchmark::DoNotOptimize(m->position());
}
BENCHMARK(BM_MotorStandingStill);

// The player standing still while something moves outside the room (a cart 14 m away, moved every
// step): the world changes, but nothing near the player does. The cart's move is in the figure.
void BM_MotorStandingWhileACartMovesAway(benchmark::State& state) {
    log().setEcho(false);
    Engine engine{EngineConfig{}};
    auto r = loadSceneText(kRoom, "bench.json", "Bench");
    engine.openLoadedScene(std::move(r.scene));
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
    auto* m = engine.scene()->find("Body")->get<CharacterMotor>();
    phys::BodyId cart = engine.scene()->find("Cart")->get<BoxCollider>()->body();
    phys::PhysicsWorld* world = Physics::world();
    int frame = 0;
    for (auto _ : state) {
        world->setPose(cart, {14, 0.5f, 0.01f * float(frame++ % 200)}, Quat{});
        m->step(1.0f / 60);
    }
    benchmark::DoNotOptimize(m->position());
}
BENCHMARK(BM_MotorStandingWhileACartMovesAway);

}  // namespace

BENCHMARK_MAIN();
