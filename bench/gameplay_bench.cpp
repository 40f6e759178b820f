// One frame of the gameplay scene in free roam while driving: every behaviour and sequence, no rendering.
#include <benchmark/benchmark.h>

#include "apps/sim/sim_app.h"
#include "bench/traffic_fill.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"

namespace patrol {
namespace {

void Run(sim::SimApp& app, double seconds) {
  for (double t = 0; t < seconds; t += app.step) app.Frame();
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
  gm.players[0]->GetComponent<Rigidbody>()->velocity = {0, 0, 15};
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
