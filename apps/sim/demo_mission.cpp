#include <string>

#include "apps/sim/demo.h"
#include "level/game_manager.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/lists.h"
#include "platform/ui.h"

namespace patrol::sim {
namespace {

bool Press(Narrator& n, GameObject* control, const std::string& what) {
  Button* b = control ? control->GetComponent<Button>() : nullptr;
  if (!b || !b->Press()) {
    n.Say("demo: could not press " + what);
    return false;
  }
  n.Say("demo: pressed " + what);
  return true;
}

Collider* ColliderOf(GameObject* o) { return o ? o->GetComponent<Collider>() : nullptr; }

GameObject* FindTagged(Engine& e, const char* tag) {
  GameObject* found = nullptr;
  e.ForEachObject([&](GameObject& o) {
    if (!found && o.CompareTag(tag)) found = &o;
  });
  return found;
}

}  // namespace

// Mission 1 from its check-point zone: accept, skip the intro, ram the target car, the outro, the reward and its
// doubling, and back into free roam.
bool DemoMission(Narrator& n) {
  Engine& e = *n.app().engine();
  GameManager* gm = GameManager::instance.get();
  MissionPanelManager* cycle = MissionPanelManager::Instance.get();
  if (!gm || !cycle) return false;
  GameObject* vehicle = ListEntryOrNull(gm->Playerr, GameManager::activePlayerIndex);
  Collider* car = ColliderOf(vehicle);
  Collider* zone = ColliderOf(FindTagged(e, "MCP_2"));
  if (!car || !zone) return false;
  n.Say("demo: driving into the check point of mission 2");
  e.TriggerEnter(*car, *zone);
  GameObject* offer = ListEntryOrNull(cycle->missionPanels, 1);
  if (!ActiveInHierarchy(offer) || !Press(n, offer->FindChild("Accept"), "accept")) return false;
  if (!n.RunUntil(6, [&] { return cycle->missionRunning; })) return false;
  n.Say("demo: mission running, skipping the intro");
  gm->skip();
  n.Run(2);
  Collider* target = ColliderOf(ListEntryOrNull(gm->ai_car, 1));
  if (!target) return false;
  n.Say("demo: ramming the target car");
  e.CollisionEnter(*car, *target, target->transform().position());
  if (!n.RunUntil(30, [&] { return ActiveInHierarchy(gm->completepanel); })) return false;
  n.Say("demo: mission complete");
  if (gm->doubleRewardBtn && ActiveInHierarchy(&gm->doubleRewardBtn->gameObject()))
    Press(n, &gm->doubleRewardBtn->gameObject(), "double reward");
  n.Run(2);
  if (!Press(n, gm->completepanel->FindChild("Continue"), "continue")) return false;
  if (!n.RunUntil(6, [&] { return !cycle->missionRunning; })) return false;
  n.Say("demo: back in free roam");
  return true;
}

}  // namespace patrol::sim
