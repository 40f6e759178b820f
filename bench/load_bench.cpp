// The engine's own cost per behaviour and frame: the scene of `patrol-sim load`, at several sizes.
#include <benchmark/benchmark.h>

#include "apps/sim/load.h"
#include "platform/log.h"

namespace patrol::sim {
namespace {

void BM_LoadFrame(benchmark::State& state) {
  Log::SetEcho(false);
  LoadWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) world.Frame();
  // Seconds per actor and frame (shown with an SI prefix: 15n is 15 ns).
  state.counters["per_actor"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace patrol::sim
