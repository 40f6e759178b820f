// The level controller's driving display and the small controls of the gameplay screen: steering mode, music,
// headlights, fog and the camera view.
#include <cmath>

#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "level/mission_cycle.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "platform/vehicle_kit.h"

namespace patrol {

namespace {
// Byte values over 255, so 183 becomes about 0.718. Mission set-up has its own pair of fog
// colours, so a change here leaves a mission's opening fog as it is.
constexpr Color kSwitchDayFog{183 / 255.0f, 212 / 255.0f, 195 / 255.0f, 1};
constexpr Color kSwitchNightFog{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
}  // namespace

// With no cycle registered this reads as free roam, so callers need no null check of their own.
bool GameManager::MissionRunning() {
  MissionCycle* cycle = MissionCycle::Current();
  return cycle && cycle->IsMissionRunning();
}

void GameManager::Update() {
  // The angle comes from the total time rather than a sum of frame steps, so the sky turns at the
  // same rate whatever the frame rate.
  if (Material* sky = RenderSettings::skybox.get())
    sky->SetFloat("_Rotation", static_cast<float>(Engine::Get().time().time) * RotateSpeed);
  UpdateSpeedUI();
  EndPlayedOutIntro();
}

// An index outside the list resets the display to zero, while a listed vehicle without a rigidbody
// leaves the last reading standing.
void GameManager::UpdateSpeedUI() {
  int i = activePlayerIndex;
  if (i < 0 || static_cast<size_t>(i) >= players.size()) {
    if (screen.speedText) screen.speedText->text = "0 km/h";
    if (screen.speedFill) screen.speedFill->fillAmount = 0;
    return;
  }
  Rigidbody* rb = players[i] ? players[i]->GetComponent<Rigidbody>() : nullptr;
  if (!rb) return;
  // Metres per second to kilometres per hour: a speed of 10 reads as 36 km/h.
  float kmh = rb->velocity.Magnitude() * 3.6f;
  if (screen.speedText) {
    // Halves go to the even neighbour (the default rounding mode).
    double rounded = std::nearbyint(static_cast<double>(kmh));
    screen.speedText->text = std::to_string(SaturatingInt<long long>(rounded)) + " km/h";
  }
  // The bar takes a fraction of maxSpeed: at a maxSpeed of 180, 90 km/h fills half, and anything
  // faster than 180 stays at full.
  if (screen.speedFill) screen.speedFill->fillAmount = Clamp01(kmh / maxSpeed);
}

void GameManager::ChangeControlButton() { VehicleKit::ToggleMobileController(wheelOnNextToggle); }

// The saved value is inverted: 0, also the default for a missing key, means music on, and anything
// else means off. A press with 0 saved therefore stores 1 and hides the track that fits the
// current state, menu or mission.
void GameManager::music() {
  KeyValueStore& store = Engine::Get().store();
  const Ref<GameObject>& current = MissionRunning() ? gameplaymusic : uimusic;
  bool turnOn = store.GetInt(keys::Music, 0) != 0;
  store.SetInt(keys::Music, turnOn ? 0 : 1);
  SetActive(current, turnOn);
  SetActive(screen.musicOn, turnOn);
  SetActive(screen.musicOff, !turnOn);
  // This must follow the store write, because FollowMusicChoice reads the saved value back instead
  // of taking turnOn.
  for (const Ref<GameObject>& level : levels)
    if (level) FollowMusicChoice(level->parent());
}

void GameManager::FollowMusicChoice(GameObject* missionRoot) {
  AudioSource* chase = missionRoot ? missionRoot->GetComponent<AudioSource>() : nullptr;
  // The component is switched rather than its object, since the mission root carries the rest of
  // the mission as well.
  if (chase) chase->SetEnabled(Engine::Get().store().GetInt(keys::Music, 0) == 0);
}

void GameManager::ToggleHeadlights() {
  VehicleController* active = VehicleKit::ActivePlayerVehicle();
  if (!active) {
    Log::Warning("The vehicle package has no active player vehicle.");
    return;
  }
  // headlights runs parallel to players, so the vehicle's place in one list picks its lights in
  // the other.
  size_t j = 0;
  while (j < players.size() && !(players[j] && players[j]->GetComponent<VehicleController>() == active)) ++j;
  if (j == players.size()) {
    Log::Warning("Active vehicle not found in Playerr list.");
    return;
  }
  // One 0 or 1 flag serves all vehicles: 0 turns the lights on and becomes 1, and 1 turns them off
  // and becomes 0.
  int old = headlightsOn;
  headlightsOn = 1 - old;
  if (j < headlights.size()) SetActive(headlights[j], old == 0);
}

void GameManager::DayFogColor() {
  RenderSettings::fogColor = kSwitchDayFog;
  RenderSettings::fogDensity = 0.0006f;
}

void GameManager::NightFogColor() {
  RenderSettings::fogColor = kSwitchNightFog;
  RenderSettings::fogDensity = 0.00025f;
}

void GameManager::ChangeCam() {
  auto* rig = VehicleCamera ? VehicleCamera->GetComponent<VehicleCameraRig>() : nullptr;
  if (!rig) return;
  int view = rig->viewMode;
  // The drivers' models show in the chase view and are hidden in the others. The view is read
  // here, not changed.
  for (auto& driver : Drivers) SetActive(driver, view == VehicleCameraRig::Chase);
}

}  // namespace patrol
