#pragma once
// Small behaviours of the gameplay scene: the get-in volumes, the on-foot character, traffic cars that blink and
// honk at the player, the race control and the brake lights.
#include "platform/audio.h"
#include "platform/reflect.h"

namespace patrol {

class GameManager;

// On a player vehicle's get-in volume: tells the level controller which vehicle the player stands at.
class PlayerTrigger : public Behaviour {
  PATROL_CLASS(PlayerTrigger)
 public:
  int playerIndex = 0;
  Ref<GameManager> level;  // wired by the scene builder
  void OnTriggerEnter(Collider& other) override;
};

// On the on-foot character: shows the get-in control while it stands in a get-in volume.
class ThirdPersonScript : public Behaviour {
  PATROL_CLASS(ThirdPersonScript)
 public:
  Ref<GameManager> level;  // wired by the scene builder
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

// On a traffic car: blinks while the player is close and honks once per approach.
class TrafficBehavior : public Behaviour {
  PATROL_CLASS(TrafficBehavior)
 public:
  Ref<GameObject> Blinker;
  Ref<GameObject> Headlights;
  Ref<GameObject> BrakeLights;
  Ref<AudioSource> horn;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void ActivateBlinkerAndHorn();

 private:
  Sequence Hornoff();
  bool hornPlayed = false;
};

// Raises a car's drag while its control is held, and lowers it two seconds after release.
class racescript : public Behaviour {
  PATROL_CLASS(racescript)
 public:
  std::vector<Ref<GameObject>> Car;
  Ref<GameObject> race;

  void pressrace();
  void unpressrace();

 private:
  Sequence stopbus();
  void SetDrag(float drag);
};

// Shows a vehicle's brake lights while the brake control is held.
class brake : public Behaviour {
  PATROL_CLASS(brake)
 public:
  std::vector<Ref<GameObject>> brakeLights;
  std::vector<Ref<GameObject>> Car;
  Ref<GameObject> handbrake;
  Ref<GameObject> brakeSound;

  void BrakeStart();
  void BrakeEnd();

 private:
  void SetLights(bool shown);
};

}  // namespace patrol
