// One frame of the main menu as the player sees it after it has settled: its behaviours, sequences and widgets.
#include <benchmark/benchmark.h>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol {
namespace {

void BM_MainmenuFrame(benchmark::State& state) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.store().SetInt(keys::GetInfo, 1);  // a returning player: the menu itself, not the first-run profile form
  app.Start("Mainmenu");
  for (int i = 0; i < 6 * 60; ++i) app.Frame();
  for (auto _ : state) app.Frame();
  Log::Clear();
}
BENCHMARK(BM_MainmenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace patrol
