#include "apps/sim/demo.h"

namespace patrol::sim {

// In the gameplay scene: for now the opening seconds.
bool DemoGameplay(Narrator& n) {
  n.Run(2);
  return true;
}

}  // namespace patrol::sim
