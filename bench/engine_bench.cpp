// Costs of the engine core's frame: an empty scene, and many timed sequences waiting while none is due.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {
namespace {

class Waiter : public Behaviour {
 public:
  Sequence Sleep(double seconds) { co_await Wait(seconds); }
};

struct BenchEngine {
  Host host;
  std::unique_ptr<Engine> engine;
  explicit BenchEngine(std::function<void(Engine&)> build = [](Engine&) {}) {
    Log::SetEcho(false);
    EngineConfig config;
    config.buildList = {{"Bench", std::move(build)}};
    engine = std::make_unique<Engine>(config, host);
    engine->Launch();
  }
};

void BM_EmptySceneFrame(benchmark::State& state) {
  BenchEngine b;
  for (auto _ : state) b.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_EmptySceneFrame);

// Every sequence waits far longer than the run lasts: a frame must not touch them.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
  BenchEngine b;
  auto* w = b.engine->CreateObject("waiter")->AddComponent<Waiter>();
  for (int64_t i = 0; i < state.range(0); ++i) w->StartSequence("Sleep", w->Sleep(1e9 + i));
  for (auto _ : state) b.engine->Frame(1.0 / 60);
  state.counters["sequences"] = static_cast<double>(b.engine->scheduler().Count());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Starting a sequence and resuming it once, the cost a behaviour pays per timed step.
void BM_SequenceStartAndResume(benchmark::State& state) {
  BenchEngine b;
  auto* w = b.engine->CreateObject("waiter")->AddComponent<Waiter>();
  for (auto _ : state) {
    w->StartSequence("Sleep", w->Sleep(0));
    b.engine->Frame(1.0 / 60);
  }
}
BENCHMARK(BM_SequenceStartAndResume);

}  // namespace
}  // namespace patrol
