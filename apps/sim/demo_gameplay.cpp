#include <cstdio>

#include "apps/sim/demo.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/ui.h"
#include "platform/vehicle_kit.h"

namespace patrol::sim {
namespace {

// Walks the character towards `target` at walking pace, one step a frame, until it stands there.
bool WalkTo(Narrator& n, GameObject& character, const Vector3& target) {
  constexpr float kWalkSpeed = 4;  // metres per second
  return n.RunUntil(20, [&] {
    Vector3 at = character.transform.position();
    Vector3 flat{target.x - at.x, 0, target.z - at.z};
    float step = kWalkSpeed * static_cast<float>(n.app().step);
    if (flat.Magnitude() <= step) return true;
    character.transform.SetPosition(at + flat.Normalized() * step);
    return false;
  });
}

bool Press(Narrator& n, const Ref<GameObject>& control, const char* what) {
  Button* b = control ? control->GetComponent<Button>() : nullptr;
  if (!b || !b->Press()) return false;
  n.Say(std::string("demo: pressed ") + what);
  return true;
}

}  // namespace

// In the gameplay scene: the opening, a walk into vehicle 0's get-in volume, getting in and starting the engine.
bool DemoGameplay(Narrator& n) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return false;
  n.Say("demo: the opening");
  if (!n.RunUntil(11, [&] { return ActiveInHierarchy(gm->ThirdPerson_Controller); })) return false;
  n.Say("demo: on foot; walking to the first police car");
  GameObject& character = *gm->ThirdPerson_Controller;
  GameObject* volume = gm->Playerr[0]->FindChild("GetInVolume");
  if (!volume || !WalkTo(n, character, volume->transform.position())) return false;
  n.app().engine()->TriggerEnter(*character.GetComponent<Collider>(), *volume->GetComponent<Collider>());
  if (!ActiveInHierarchy(gm->CarEnter_Btn) || !Press(n, gm->CarEnter_Btn, "get in")) return false;
  if (!n.RunUntil(3, [&] { return ActiveInHierarchy(gm->Startengine); })) return false;
  if (!Press(n, gm->Startengine, "start engine")) return false;
  auto* car = gm->Playerr[0]->GetComponent<VehicleController>();
  n.Say(std::string("demo: engine ") + (car && car->engineRunning ? "running" : "off"));
  if (auto* rb = gm->Playerr[0]->GetComponent<Rigidbody>()) rb->velocity = {0, 0, 12.5f};
  n.Run(0.5);
  n.Say("demo: speed display " + (gm->speedText ? gm->speedText->text : std::string("missing")));
  return car && car->engineRunning;
}

}  // namespace patrol::sim
