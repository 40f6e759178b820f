#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"

namespace patrol::sim {

void RegisterFrontendCommands() {}

}  // namespace patrol::sim
