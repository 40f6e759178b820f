#pragma once
// The contact rules of a player vehicle: mission zones, the phone-free zone, props, finish points, the zone that
// shows a mission's AI car, characters that are hit and target cars that are rammed; and the finish sequence.
#include <string>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class GameManager;

class Player : public Behaviour {
  PATROL_CLASS(Player)
 public:
  static Ref<Player> instance;
  float hitForce = 15;
  int targetContacts = 0;  // target-car contacts of this vehicle
  std::string newTag;      // given to a rammed target car
  Ref<Text> TagText;
  Ref<GameObject> Man;     // thrown when a car tagged "car0" is rammed
  Ref<GameManager> level;  // wired by the scene builder

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  void RemoveRigidbody();

 private:
  Sequence ColliderOff(Ref<GameObject> prop);
  Sequence SettleThrownFigure();
  Sequence FinishRoutine();

  void KnockProp(GameObject& prop);
  void ReachFinish(GameObject& finish);
  void ShowMissionCar();
  void HitCharacter(GameObject& character);
  void RamTarget(GameObject& car, const Vector3& contact, bool throwsMan);
  void StopThisVehicle(float drag);
  void EndDrive();
};

}  // namespace patrol
