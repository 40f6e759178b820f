// Costs of the physics layer: one fixed step of the gameplay scene with all its traffic, and of many bodies.
#include <benchmark/benchmark.h>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/vehicle_kit.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "scenes/gameplay_build.h"

namespace patrol {
namespace {

// The gameplay scene in free roam with physics, its traffic shown; the step is timed alone.
void BM_PhysicsStepGameplay(benchmark::State& state) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.physics = true;
  app.Start("Gameplay");
  if (GameObject* traffic = app.engine()->FindByName("Traffic")) traffic->SetActive(true);
  for (int i = 0; i < 120; ++i) app.Frame();
  for (auto _ : state) physics::Step(*app.engine(), physics::kFixedStep);
  state.counters["objects"] = static_cast<double>(physics::ObjectCount(*app.engine()));
}
BENCHMARK(BM_PhysicsStepGameplay)->Unit(benchmark::kMicrosecond);

// One second of game time in the gameplay scene while driving vehicle 0 at full throttle among the traffic,
// every behaviour included; the rate counter is game seconds per real second.
void BM_DrivingGameSecond(benchmark::State& state) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.physics = true;
  app.Start("Gameplay");
  Engine& e = *app.engine();
  if (GameObject* traffic = e.FindByName("Traffic")) traffic->SetActive(true);
  GameObject* car = e.FindByName("PoliceCruiser");
  auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  if (!vc) return state.SkipWithError("no vehicle 0 in the gameplay scene");
  VehicleKit::SetActivePlayerVehicle(vc);
  vc->StartEngine();
  Input::State().throttle = 1;
  const Vector3 start = car->transform.position();
  for (auto _ : state) {
    car->transform.SetPosition(start);  // back to the parking lot before it runs off the map
    for (int i = 0; i < 60; ++i) app.Frame();
  }
  Input::Reset();
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrivingGameSecond)->Unit(benchmark::kMillisecond);

// The gameplay scene with N traffic cars driving their loops; the step is timed alone.
void BM_PhysicsStepTraffic(benchmark::State& state) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.physics = true;
  app.Start("Gameplay");
  GameManager& gm = *GameManager::instance;
  SetActive(gm.Traffic, true);
  gameplay::AddTrafficCars(*app.engine(), gm, static_cast<int>(state.range(0)), 1);
  for (int i = 0; i < 240; ++i) app.Frame();
  for (auto _ : state) physics::Step(*app.engine(), physics::kFixedStep);
  state.counters["cars"] = static_cast<double>(gm.Traffic->childCount());
}
BENCHMARK(BM_PhysicsStepTraffic)->Arg(50)->Unit(benchmark::kMicrosecond);

// N boxes falling onto and sliding over a ground, each with a trigger riding on it.
void BM_PhysicsStepBodies(benchmark::State& state) {
  Log::SetEcho(false);
  Host host;
  const int n = static_cast<int>(state.range(0));
  EngineConfig config;
  config.buildList = {{"Bench", [n](Engine& e) {
                         GameObject* ground = e.CreateObject("ground");
                         ground->transform.localPosition = {0, -0.5f, 0};
                         ground->AddComponent<Collider>(ColliderShape::Box)->size = {1000, 1, 1000};
                         for (int i = 0; i < n; ++i) {
                           GameObject* o = e.CreateObject("box");
                           o->transform.localPosition = {float(i % 30) * 6, 1.0f, float(i / 30) * 8};
                           auto* rb = o->AddComponent<Rigidbody>();
                           rb->velocity = {0, 0, 5};
                           o->AddComponent<Collider>(ColliderShape::Box)->size = {2, 1.5f, 4.5f};
                           o->AddComponent<Collider>(ColliderShape::Box, true)->size = {6, 3, 10};
                         }
                       }}};
  Engine engine(config, host);
  physics::SetRunning(engine, true);
  engine.Launch();
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  for (auto _ : state) physics::Step(engine, physics::kFixedStep);
}
BENCHMARK(BM_PhysicsStepBodies)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace patrol
