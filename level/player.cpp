/*
 * Turns the player vehicle's triggers and collisions into mission events. Check-point zones are
 * passed to the mission cycle, while a finish zone or a rammed target stops the vehicle, hides the
 * driving controls and starts FinishRoutine. That sequence plays the outro, then shows the
 * completion panel and gives the reward. The running mission is found by asking which level object
 * is active. The level controller is looked up again after waits, since it may be gone by then.
 */
#include "level/player.h"

#include "ads/ad_requests.h"
#include "level/game_manager.h"
#include "level/mission_cycle.h"
#include "level/mission_table.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/log.h"
#include "platform/timeline.h"
#include "platform/tween.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// The vehicle whose Start ran last.
Ref<Player> Player::instance;

namespace {

// The line the first mission's outro leaves in the log as it ends; the game has always written it.
constexpr const char* kFirstOutroEndLine = "this";
// The line each ram leaves in the log, with the ram counter `i`; the game has always written it.
constexpr const char* kRamLine = "i";

// The length of the outro timeline the scene was built with, or the table's when it has none.
double OutroSeconds(const GameManager& gm, int mission) {
  GameObject* outro = ListEntryOrNull(gm.timelines, OutroSlot(mission));
  Timeline* timeline = outro ? outro->GetComponent<Timeline>() : nullptr;
  return timeline ? timeline->duration : Missions()[mission].outroSeconds;
}

// Stops a car: engine flag written false directly and drag raised, so it rolls to a halt.
void StopCar(GameObject* car, float drag) {
  // A missing car is accepted, so callers can pass a list lookup straight in.
  if (!car) return;
  if (auto* c = car->GetComponent<VehicleController>()) c->engineRunning = false;
  if (auto* b = car->GetComponent<Rigidbody>()) b->drag = drag;
}

void PlayAudio(GameObject& o) {
  if (auto* a = o.GetComponent<AudioSource>()) a->Play();
}

// Both flags change together so that the animator leaves idle as it enters the hit state.
void PlayHit(GameObject& o) {
  if (auto* a = o.GetComponent<Animator>()) {
    a->SetBool("idle", false);
    a->SetBool("hit", true);
  }
}

// A mission counts as running while its level object is active in the scene.
bool LevelRunning(const GameManager& gm, int k) { return ActiveInHierarchy(ListEntryOrNull(gm.levels, k)); }

}  // namespace

const ClassInfo& Player::Class() {
  // The strings are the reflected names and can differ from the members: "i" is targetContacts and
  // "removeRB" is RemoveRigidbody. Renaming a member does not require changing its string.
  static const ClassInfo info = ClassBuilder<Player>("Player")
                                    .staticField("instance", &Player::instance)
                                    .field("hitForce", &Player::hitForce)
                                    .field("i", &Player::targetContacts)
                                    .field("newTag", &Player::newTag)
                                    .field("TagText", &Player::TagText)
                                    .field("Man", &Player::Man)
                                    .op("removeRB", &Player::RemoveRigidbody)
                                    .build();
  return info;
}

void Player::Start() { instance = this; }

// The body is not removed; the sequence freezes it in place.
void Player::RemoveRigidbody() { StartSequence("Rem", SettleThrownFigure()); }

// --- Triggers ---

void Player::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  // Tags of other objects give -1, and the checks below deal with those.
  int mission = MissionOfZone(o.tag);
  if (mission >= 0) {
    if (MissionCycle* cycle = MissionCycle::Current()) cycle->ShowMissionFromTrigger(mission);
  }
  GameManager* gm = WiredOrSceneLevel(level);
  // Entering this zone hides both the phone and its button. Leaving it brings back the button
  // alone, so an open phone does not reappear.
  if (o.CompareTag("Player_Spwan") && gm) {
    SetActive(gm->screen.phoneButton, false);
    SetActive(gm->screen.phone, false);
  }
  if (o.CompareTag("Props")) KnockProp(o);
  if (o.CompareTag("finish")) ReachFinish(o);
  if (o.CompareTag("caron")) ShowMissionCar();
}

void Player::OnTriggerExit(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag("Player_Spwan")) {
    if (GameManager* gm = WiredOrSceneLevel(level)) SetActive(gm->screen.phoneButton, true);
  }
  int mission = MissionOfZone(o.tag);
  if (mission < 0) return;
  if (MissionCycle* cycle = MissionCycle::Current()) cycle->LeaveMissionZone(mission);
}

// Throws the prop upwards at 15 units a second while it tilts, with gravity bringing it down
// again.
void Player::KnockProp(GameObject& prop) {
  tween::RotateTo(prop, {-20, 0, 0}, 1);
  if (auto* body = prop.GetComponent<Rigidbody>()) {
    body->mass = 2;
    body->velocity = {0, 15, 0};
    body->useGravity = true;
  }
  StartSequence("ColliderOff", ColliderOff(&prop));
}

// Makes the prop's first box collider solid, one second after the knock, so the vehicle passes
// through it at first. The reference is taken by value because the sequence outlives the call, and
// it is checked after the wait because the prop may have been destroyed.
Sequence Player::ColliderOff(Ref<GameObject> prop) {
  co_await Wait(1);
  if (!prop) co_return;
  for (Collider* c : prop->GetComponents<Collider>()) {
    if (c->shape != ColliderShape::Box) continue;
    c->isTrigger = false;
    break;
  }
}

void Player::ReachFinish(GameObject& finish) {
  GameManager* gm = WiredOrSceneLevel(level);
  if (!gm) return;
  for (int k = 0; k < MissionCount(); ++k) {
    MissionGoal goal = Missions()[k].goal;
    // A ramming mission ends through RamTarget, so a finish zone does not end it.
    if (goal == MissionGoal::RamTarget || !LevelRunning(*gm, k)) continue;
    if (goal == MissionGoal::ParkingBay) {
      // Removing the bay's zone keeps it from being entered again. The higher drag of 10 halts the
      // car much sooner than the 2 used at a finish point.
      Engine::Get().Destroy(&finish);
      StopThisVehicle(10);
      StartSequence("finish1", FinishRoutine());
    } else {
      StartSequence("finish1", FinishRoutine());
      SetActive(finish.child(0), false);
      PlayAudio(finish);
      StopThisVehicle(2);
      // A finish-point mission needs at least one AI car in its row, or this index would point at
      // a later mission's car.
      StopCar(ListEntry(gm->ai_car, AiCarIndex(k, 0), "ai_car"), 2);
    }
    SetActive(gm->screen.drivingControls, false);
    SetActive(gm->gameplaymusic, false);
  }
}

void Player::ShowMissionCar() {
  GameManager* gm = WiredOrSceneLevel(level);
  if (!gm) return;
  for (int k = 0; k < MissionCount(); ++k)
    if (Missions()[k].carOnZone && LevelRunning(*gm, k))
      SetActive(ListEntry(gm->ai_car, AiCarIndex(k, 0), "ai_car"), true);
}

// --- Collisions ---

void Player::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  GameObject& o = *collision.gameObject;
  if (o.CompareTag("hit")) HitCharacter(o);
  // The two tags differ in one thing: ramming car0 also throws the figure Man.
  if (o.CompareTag("car0")) RamTarget(o, collision.point, true);
  if (o.CompareTag("car1")) RamTarget(o, collision.point, false);
}

void Player::HitCharacter(GameObject& character) {
  PlayHit(character);
  // Switches off the first capsule collider, so the fallen character no longer blocks the vehicle
  // through it.
  for (Collider* c : character.GetComponents<Collider>()) {
    if (c->shape != ColliderShape::Capsule) continue;
    c->SetEnabled(false);
    break;
  }
  PlayAudio(character);
}

void Player::RamTarget(GameObject& car, const Vector3& contact, bool throwsMan) {
  // Counted before the body check, so contact with a car that has no rigidbody still counts but
  // does nothing else.
  ++targetContacts;
  auto* body = car.GetComponent<Rigidbody>();
  if (!body) return;
  // Pushed away from a point one metre along -x from this vehicle, towards the contact.
  Vector3 d = contact - transform().position() - Vector3{-1, 0, 0};
  // With the vehicle at the origin and the contact at (0, 0, 2), d is (1, 0, 2) and u about (0.45,
  // 0, 0.89). A length near zero gives no push instead of a division by zero.
  Vector3 u = d.Magnitude() > 0.00001f ? d / d.Magnitude() : Vector3{};
  body->AddImpulse(u * hitForce);
  StopCar(&car, 2);
  // With the engine off the AI could still steer or restart the car, so its driver is disabled
  // too.
  if (auto* ai = car.GetComponent<AiDriver>()) ai->SetEnabled(false);
  if (throwsMan && Man) {
    // The figure needs a body to be moved by physics; one left from earlier is reused.
    if (!Man->GetComponent<Rigidbody>()) Man->AddComponent<Rigidbody>();
    StartSequence("Rem", SettleThrownFigure());
  }
  // While newTag is neither car0 nor car1, further contact with this car no longer counts as a
  // ram.
  car.tag = newTag;
  if (TagText) TagText->text = newTag;
  SetActive(car.child(0), false);
  PlayAudio(car);
  if (throwsMan && Man) {
    PlayHit(*Man);
    PlayAudio(*Man);
  }
  EndDrive();
  Log::Info(kRamLine);
}

// Lets the figure fly for about half a second, then makes it kinematic so that it stays where it
// is.
Sequence Player::SettleThrownFigure() {
  co_await Wait(0.52);
  if (!Man) co_return;
  if (auto* body = Man->GetComponent<Rigidbody>()) {
    body->isKinematic = true;
    body->useGravity = false;
  }
}

void Player::StopThisVehicle(float drag) { StopCar(&gameObject(), drag); }

// The ending for a rammed target; ReachFinish does the same steps itself because its drag and its
// treatment of the zone depend on the goal.
void Player::EndDrive() {
  StopThisVehicle(2);
  if (GameManager* gm = WiredOrSceneLevel(level)) {
    SetActive(gm->screen.drivingControls, false);
    SetActive(gm->gameplaymusic, false);
  }
  StartSequence("finish1", FinishRoutine());
}

// --- The finish: black cut, outro, completion panel and reward ---

Sequence Player::FinishRoutine() {
  // Nothing happens if no mission is running when the loop gets to it.
  for (int k = 0; k < MissionCount(); ++k) {
    GameManager* gm = WiredOrSceneLevel(level);
    if (!gm) co_return;
    if (!LevelRunning(*gm, k)) continue;
    const MissionRow& mission = Missions()[k];
    co_await Wait(1);

    // The level may have been destroyed during the wait, so the pointer from before it must not be
    // used.
    if (!(gm = WiredOrSceneLevel(level))) co_return;
    SetActive(gm->screen.blackPanel, true);
    co_await Wait(2);

    if (!(gm = WiredOrSceneLevel(level))) co_return;
    // The outro comes on and the vehicle camera goes off while the screen is black, so the change
    // of view is not seen.
    SetActive(ListEntry(gm->timelines, OutroSlot(k), "timelines"), true);
    // For mission 1 both cars are hidden, at list entries 1 and 2; mission 4's car stays visible.
    for (size_t car = 0; car < mission.aiCars.size(); ++car)
      if (mission.aiCars[car].hiddenInOutro)
        SetActive(ListEntry(gm->ai_car, AiCarIndex(k, static_cast<int>(car)), "ai_car"), false);
    SetActive(gm->VehicleCamera, false);
    SetActive(gm->screen.blackPanel, false);
    // The drive's instructions are done with: not over the outro nor behind the completion panel.
    SetActive(ListEntryOrNull(gm->screen.instructions, k), false);
    // Uses the length of the timeline in the scene, falling back to the table, such as 24.57
    // seconds for mission 0.
    co_await Wait(OutroSeconds(*gm, k));

    if (!(gm = WiredOrSceneLevel(level))) co_return;
    SetActive(gm->VehicleCamera, true);
    if (k == 0) Log::Info(kFirstOutroEndLine);
    SetActive(ListEntry(gm->timelines, OutroSlot(k), "timelines"), false);
    SetActive(gm->screen.completePanel, true);
    if (gm->screen.doubleRewardButton) gm->screen.doubleRewardButton->gameObject().SetActive(true);
    ads::ShowBanner(0);
    ads::ShowBanner(2);
    ads::ShowInterstitial();
    // Given whatever became of the ads requested above.
    gm->GiveMissionReward(k);
  }
}

}  // namespace patrol
