// One frame of the gameplay scene in free roam while driving: every behaviour and sequence, no rendering.
#include <benchmark/benchmark.h>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "level/scene_triggers.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"

namespace patrol {
namespace {

void Run(sim::SimApp& app, double seconds) {
  for (double t = 0; t < seconds; t += app.step) app.Frame();
}

// Adds traffic cars like the scene's own until there are `total` under the traffic root.
void FillTraffic(Engine& e, GameManager& gm, int total) {
  int have = static_cast<int>(gm.Traffic->childCount());
  for (int i = have; i < total; ++i) {
    GameObject* car = e.CreateObject("ExtraTrafficCar", gm.Traffic.get());
    car->transform.SetPosition({-3.5f, 0.8f, -150.0f + 3.0f * i});
    car->AddComponent<Rigidbody>();
    car->AddComponent<Collider>(ColliderShape::Box);
    car->AddComponent<VehicleController>()->engineRunning = true;
    car->AddComponent<AiDriver>();
    car->AddComponent<Collider>(ColliderShape::Box, true);
    auto* t = car->AddComponent<TrafficBehavior>();
    t->Blinker = e.CreateObject("Blinker", car);
    t->horn = car->AddComponent<AudioSource>("horn");
  }
}

// Range 0: traffic cars; range 1: whether the physics system steps too.
void BM_GameplayFrameWhileDriving(benchmark::State& state) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.physics = state.range(1) != 0;
  app.Start("Gameplay");
  Run(app, 11);
  GameManager& gm = *GameManager::instance;
  gm.SetActivePlayer(0);
  gm.OnCarEnter();
  Run(app, 2.1);
  gm.StartEngine();
  FillTraffic(*app.engine(), gm, static_cast<int>(state.range(0)));
  gm.Playerr[0]->GetComponent<Rigidbody>()->velocity = {0, 0, 15};
  Run(app, 1);
  for (auto _ : state) app.Frame();
  state.counters["traffic_cars"] = static_cast<double>(gm.Traffic->childCount());
  Log::Clear();
}
BENCHMARK(BM_GameplayFrameWhileDriving)
    ->ArgNames({"traffic", "physics"})
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({5, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace patrol
