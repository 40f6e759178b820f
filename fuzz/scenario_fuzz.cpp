// Any text as a scenario file: parsing it and checking every command's shape must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/sim/runner.h"
#include "apps/sim/scenario.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    patrol::Log::SetEcho(false);
    return true;
  }();
  static patrol::sim::Runner runner;  // one simulated phone for every run: only its command table is used
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  patrol::sim::Scenario scenario = patrol::sim::ParseScenario("fuzz.scn", text);
  for (const auto& c : scenario.commands)
    if (c.words.empty() || c.line <= 0) __builtin_trap();  // every command has a word and a line
  runner.Validate(scenario);
  return 0;
}
