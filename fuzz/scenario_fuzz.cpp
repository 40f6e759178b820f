// Any text as a scenario file: parsing it, checking every command's shape and resolving each word as an object or
// member name in the running gameplay scene must never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/sim/paths.h"
#include "apps/sim/runner.h"
#include "apps/sim/scenario.h"
#include "platform/log.h"

namespace {

patrol::sim::Runner& App() {
  static patrol::sim::Runner* runner = [] {
    patrol::Log::SetEcho(false);
    auto* r = new patrol::sim::Runner();  // one simulated phone for every run, left to the end of the process
    r->app().Start("Gameplay");
    return r;
  }();
  return *runner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  patrol::sim::Runner& runner = App();
  std::string text(reinterpret_cast<const char*>(data), size);
  patrol::sim::Scenario scenario = patrol::sim::ParseScenario("fuzz.scn", text);
  runner.Validate(scenario);
  patrol::sim::Resolver resolver = runner.resolver();
  for (const auto& c : scenario.commands) {
    if (c.words.empty() || c.line <= 0) __builtin_trap();  // every command has a word and a line
    for (const auto& w : c.words) {
      std::string error;
      resolver.Object(w.text, error);
      resolver.Member(w.text, error);
    }
  }
  patrol::Log::Clear();
  return 0;
}
