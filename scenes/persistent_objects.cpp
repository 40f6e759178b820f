#include "scenes/game.h"

namespace patrol {

// The ad facade and manager join here once the simulated ads SDK exists; until then ad requests are skipped.
void BuildPersistentObjects(Engine&) {}

}  // namespace patrol
