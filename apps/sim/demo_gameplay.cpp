#include <cstdio>

#include "apps/sim/demo.h"
#include "apps/sim/demo_autopilot.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/vehicle_kit.h"

namespace patrol::sim {
namespace {

constexpr double kLegSeconds = 30;  // game time a stretch may take before the demo gives up on it

// Walks the character by the move input: along its row to beside vehicle 0's get-in volume, past the parked
// vehicles' tails, then up to the volume until the physics reports the character inside and the control shows.
bool WalkIntoGetInVolume(Narrator& n, GameManager& gm, GameObject& character) {
  GameObject* volume = gm.players[0] ? gm.players[0]->FindChild("GetInVolume") : nullptr;
  if (!volume) return false;
  Vector3 target = volume->transform.position();
  Vector3 beside{target.x, target.y, character.transform.position().z};
  if (!WalkLeg(n, character, beside, kLegSeconds)) return false;
  bool in = n.RunUntil(kLegSeconds, [&] {
    if (ActiveInHierarchy(gm.screen.getInButton)) return true;
    Autopilot::WalkTowards(character.transform, target);
    return false;
  });
  Input::State() = {};
  if (!in) n.Say("demo: gave up walking into the get-in volume after 30 s");
  return in;
}

bool Press(Narrator& n, const Ref<GameObject>& control, const char* what) {
  Button* b = control ? control->GetComponent<Button>() : nullptr;
  if (!b || !b->Press()) return false;
  n.Say(std::string("demo: pressed ") + what);
  return true;
}

// Out of the parking lot north and onto the boulevard, where the speed display is read.
bool DriveOntoTheBoulevard(Narrator& n, GameManager& gm, GameObject& car) {
  constexpr float kLotSpeed = 12;  // m/s
  const Vector3 exit{car.transform.position().x, 0, -8};
  if (!DriveLeg(
          n, car, [&] { return exit; }, kLotSpeed, kLegSeconds, [&] { return car.transform.position().z > exit.z; },
          "driving out of the parking lot"))
    return false;
  n.Say("demo: speed display " + (gm.screen.speedText ? gm.screen.speedText->text : std::string("missing")));
  return true;
}

}  // namespace

// In the gameplay scene: the opening, a walk into vehicle 0's get-in volume, getting in, starting the engine and
// driving out of the parking lot.
bool DemoGameplay(Narrator& n) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return false;
  n.Say("demo: the opening");
  if (!n.RunUntil(11, [&] { return ActiveInHierarchy(gm->ThirdPerson_Controller); })) return false;
  n.Say("demo: on foot; walking to the first police car");
  GameObject& character = *gm->ThirdPerson_Controller;
  if (!WalkIntoGetInVolume(n, *gm, character)) return false;
  if (!ActiveInHierarchy(gm->screen.getInButton) || !Press(n, gm->screen.getInButton, "get in")) return false;
  if (!n.RunUntil(3, [&] { return ActiveInHierarchy(gm->screen.startEngineButton); })) return false;
  if (!Press(n, gm->screen.startEngineButton, "start engine")) return false;
  auto* car = gm->players[0]->GetComponent<VehicleController>();
  n.Say(std::string("demo: engine ") + (car && car->engineRunning ? "running" : "off"));
  return car && car->engineRunning && DriveOntoTheBoulevard(n, *gm, *gm->players[0]);
}

}  // namespace patrol::sim
