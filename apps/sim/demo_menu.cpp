#include "apps/sim/demo.h"

namespace patrol::sim {

// From the main menu into the gameplay scene. The menu's own level selection takes over once it exists.
bool DemoMenu(Narrator& n) {
  n.Say("demo: on to the gameplay scene");
  n.app().engine()->LoadScene("Gameplay");
  return n.RunUntil(1, [&] { return n.InScene("Gameplay"); });
}

}  // namespace patrol::sim
