/*
 * Reacts to trigger volumes and held controls in the gameplay scene. A get-in volume reports its
 * vehicle index to the level controller when an object tagged "Player" enters, while the on-foot
 * character separately shows or hides the get-in button on that controller's screen. Traffic cars
 * blink and honk on the same kind of contact, and the last two behaviours change a car's drag and
 * its brake lights. Apart from the level controller they share no state.
 */
#include "level/scene_triggers.h"

#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/log.h"

namespace patrol {

// --- PlayerTrigger and ThirdPersonScript ---

const ClassInfo& PlayerTrigger::Class() {
  static const ClassInfo info =
      ClassBuilder<PlayerTrigger>("PlayerTrigger").field("playerIndex", &PlayerTrigger::playerIndex).build();
  return info;
}

void PlayerTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (GameManager* gm = WiredOrSceneLevel(level))
    gm->SetActivePlayer(playerIndex);
  else
    Log::Warning("PlayerTrigger: no level controller in the scene");
}

const ClassInfo& ThirdPersonScript::Class() {
  static const ClassInfo info = ClassBuilder<ThirdPersonScript>("ThirdPersonScript").build();
  return info;
}

namespace {
// Both the tag and the component are required, so an object that merely carries the tag does not
// bring up the button.
bool IsGetInVolume(Collider& other) {
  return other.gameObject().CompareTag("PlayerTrigger") && other.gameObject().GetComponent<PlayerTrigger>();
}
void ShowCarEnterButton(GameManager* gm, bool shown) {
  if (gm) SetActive(gm->screen.getInButton, shown);
}
}  // namespace

void ThirdPersonScript::OnTriggerEnter(Collider& other) {
  if (IsGetInVolume(other)) ShowCarEnterButton(WiredOrSceneLevel(level), true);
}

void ThirdPersonScript::OnTriggerExit(Collider& other) {
  if (IsGetInVolume(other)) ShowCarEnterButton(WiredOrSceneLevel(level), false);
}

// --- TrafficBehavior ---

const ClassInfo& TrafficBehavior::Class() {
  static const ClassInfo info = ClassBuilder<TrafficBehavior>("TrafficBehavior")
                                    .field("Blinker", &TrafficBehavior::Blinker)
                                    .field("Headlights", &TrafficBehavior::Headlights)
                                    .field("BrakeLights", &TrafficBehavior::BrakeLights)
                                    .field("horn", &TrafficBehavior::horn)
                                    .field("hornPlayed", &TrafficBehavior::hornPlayed)
                                    .op("ActivateBlinkerAndHorn", &TrafficBehavior::ActivateBlinkerAndHorn)
                                    .build();
  return info;
}

void TrafficBehavior::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) ActivateBlinkerAndHorn();
}

void TrafficBehavior::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  SetActive(Blinker, false);
  // The blinker stops at once, but the horn is armed again only after a ten-second wait. After a
  // first approach, a player who returns 4 seconds later sees the blinker and hears no second
  // honk.
  StartSequence("Hornoff", Hornoff());
}

void TrafficBehavior::ActivateBlinkerAndHorn() {
  SetActive(Blinker, true);
  // The blinker is switched before this check, so it comes on at each entry even when the horn
  // stays silent.
  if (hornPlayed) return;
  if (horn) horn->Play();
  hornPlayed = true;
}

Sequence TrafficBehavior::Hornoff() {
  co_await Wait(10);
  hornPlayed = false;
}

// --- racescript ---

const ClassInfo& racescript::Class() {
  static const ClassInfo info = ClassBuilder<racescript>("racescript")
                                    .field("Car", &racescript::Car)
                                    .field("race", &racescript::race)
                                    .op("pressrace", &racescript::pressrace)
                                    .op("unpressrace", &racescript::unpressrace)
                                    .build();
  return info;
}

void racescript::SetDrag(float drag) {
  // Only the first entry of Car is used. The empty check has to come first, because Car[0] may not
  // be read from an empty list.
  Rigidbody* rb = !Car.empty() && Car[0] ? Car[0]->GetComponent<Rigidbody>() : nullptr;
  if (rb)
    rb->drag = drag;
  else
    Log::Warning("racescript: Car[0] is missing or has no rigid body; drag left as it is");
}

void racescript::pressrace() {
  SetDrag(0.25f);
  Log::Info("unpress");
}

void racescript::unpressrace() { StartSequence("stopbus", stopbus()); }

Sequence racescript::stopbus() {
  Log::Info("press");
  co_await Wait(2);
  // Drag stays at 0.25 during the wait and then becomes 0.01, whatever it was before the press.
  SetDrag(0.01f);
}

// --- brake ---

const ClassInfo& brake::Class() {
  // Reflection sees the strings, and "breaklights" and "breaksound" differ from the member names.
  static const ClassInfo info = ClassBuilder<brake>("brake")
                                    .field("breaklights", &brake::brakeLights)
                                    .field("Car", &brake::Car)
                                    .field("handbrake", &brake::handbrake)
                                    .field("breaksound", &brake::brakeSound)
                                    .op("BrakeStart", &brake::BrakeStart)
                                    .op("BrakeEnd", &brake::BrakeEnd)
                                    .build();
  return info;
}

void brake::SetLights(bool shown) {
  // Five steps whatever the list holds: with 3 lights, indexes 0 to 2 are switched and 3 and 4
  // each log a warning. Entries from index 5 on are not touched.
  for (size_t i = 0; i < 5; ++i) {
    if (i < brakeLights.size()) {
      SetActive(brakeLights[i], shown);
    } else {
      Log::Warning("brake: breaklights has no entry " + std::to_string(i) + "; step skipped");
    }
  }
}

void brake::BrakeStart() { SetLights(true); }
void brake::BrakeEnd() { SetLights(false); }

}  // namespace patrol
