#pragma once
// Getting into a player vehicle and its engine. The level controller's reflected operations of the same names
// call this; its one timed step runs on the level controller as the sequence "ActiveDriver", so that the level's
// own StopAllSequences reaches it.
#include "platform/sequence.h"

namespace patrol {

class GameManager;
class VehicleController;

class VehicleEntry {
 public:
  explicit VehicleEntry(GameManager& level) : level_(level) {}

  void SetActivePlayer(int index);
  // The character gets into the vehicle it stands by: the camera follows it, then the start-engine control shows.
  void OnCarEnter();
  // The start-engine control: traffic and the driving controls come up and the vehicle may drive.
  void StartEngine();
  // The driving controls' engine switch.
  void StartEngineNow();
  void StopEngineNow();

  // The vehicle controller of player vehicle `index`, or null (with a warning when `warn`).
  VehicleController* ControllerOf(int index, bool warn) const;

 private:
  Sequence ActiveDriver();
  void FollowWithCamera(VehicleController* vehicle, int index);

  GameManager& level_;
};

// Chase distance and height of the vehicle camera for player vehicle `index`.
struct ChaseSetting {
  float distance;
  float height;
};
ChaseSetting ChaseFor(int index);

}  // namespace patrol
