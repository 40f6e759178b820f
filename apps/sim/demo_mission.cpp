#include <string>

#include "apps/sim/demo.h"
#include "platform/ads_sdk/sdk.h"
#include "apps/sim/demo_autopilot.h"
#include "level/game_manager.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/input.h"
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

constexpr double kLegSeconds = 40;  // game time a stretch may take before the demo gives up on it
constexpr float kCruise = 20;       // m/s along the boulevard
constexpr float kRam = 30;          // flat out: more than the car's top speed

GameObject* FindTagged(Engine& e, const char* tag) {
  GameObject* found = nullptr;
  e.ForEachObject([&](GameObject& o) {
    if (!found && o.CompareTag(tag)) found = &o;
  });
  return found;
}

}  // namespace

// Mission 1 from its check-point zone: accept, skip the intro, chase and ram the target car, the outro, the reward
// and its doubling, and back into free roam. All of it driven: the zone, the car-on zone and the ram are contacts
// of the physics.
bool DemoMission(Narrator& n) {
  Engine& e = *n.app().engine();
  GameManager* gm = GameManager::instance.get();
  MissionPanelManager* cycle = MissionPanelManager::Instance.get();
  if (!gm || !cycle) return false;
  GameObject* vehicle = ListEntryOrNull(gm->players, GameManager::activePlayerIndex);
  GameObject* zone = FindTagged(e, "MCP_2");
  GameObject* offer = ListEntryOrNull(cycle->missionPanels, 1);
  Ref<GameObject> target = ListEntryOrNull(gm->ai_car, 1);
  if (!vehicle || !zone || !offer || !target) return false;
  n.Say("demo: driving into the check point of mission 2");
  const Vector3 checkPoint = zone->transform.position();
  if (!DriveLeg(
          n, *vehicle, [&] { return checkPoint; }, kCruise, kLegSeconds, [&] { return ActiveInHierarchy(offer); },
          "driving into the check point"))
    return false;
  if (!Press(n, offer->FindChild("Accept"), "accept")) return false;
  Autopilot::Halt();
  if (!n.RunUntil(6, [&] { return cycle->missionRunning; })) return false;
  n.Say("demo: mission running, skipping the intro");
  gm->skip();
  // West along the boulevard until the car-on zone brings the target car out ahead.
  const Vector3 west{-200, 0, -3.5f};
  if (!DriveLeg(
          n, *vehicle, [&] { return west; }, kCruise, kLegSeconds, [&] { return ActiveInHierarchy(target); },
          "looking for the target car"))
    return false;
  n.Say("demo: ramming the target car");
  if (!DriveLeg(
          n, *vehicle, [&] { return target ? target->transform.position() : west; }, kRam, kLegSeconds,
          [&] { return !target || !target->CompareTag("car1"); }, "chasing the target car"))
    return false;
  Autopilot::Halt();
  if (!n.RunUntil(30, [&] { return ActiveInHierarchy(gm->screen.completePanel); })) return false;
  n.Say("demo: mission complete");
  // The completion's interstitial closes first; then a rewarded ad can double the reward.
  n.RunUntil(3, [] { return !adsdk::Sdk::Current() || !adsdk::Sdk::Current()->onScreen(); });
  if (gm->screen.doubleRewardButton && ActiveInHierarchy(&gm->screen.doubleRewardButton->gameObject()))
    Press(n, &gm->screen.doubleRewardButton->gameObject(), "double reward");
  n.Run(3);
  if (!Press(n, gm->screen.completePanel->FindChild("Continue"), "continue")) return false;
  if (!n.RunUntil(6, [&] { return !cycle->missionRunning; })) return false;
  n.Say("demo: back in free roam");
  Input::State() = {};
  return true;
}

}  // namespace patrol::sim
