#pragma once
// Swaps the vehicle being driven behind a black panel: the chosen vehicle takes the current one's place, the old
// one goes back, engine off, to where it stood when the scene started.
#include <vector>

#include "platform/reflect.h"

namespace patrol {

class GameManager;
class NavigationDisplay;
class Rigidbody;
class VehicleCameraRig;

class VehicleSwitcher : public Behaviour {
  PATROL_CLASS(VehicleSwitcher)
 public:
  Ref<GameManager> gameManager;
  Ref<NavigationDisplay> navigationDisplay;
  Ref<VehicleCameraRig> vehicleCamera;
  Ref<GameObject> blackPanel;
  // Scene-start poses of the player vehicles, by vehicle index (not reflected: not plain values).
  std::vector<Vector3> initialPositions;
  std::vector<Quaternion> initialRotations;

  void Start() override;
  void SwitchVehicle(int newIndex);

 private:
  Sequence SwitchWithPanel(Ref<GameObject> oldPlayer, int oldIndex, Ref<GameObject> newPlayer, int newIndex);
  Sequence ForNewPlayer(Ref<GameObject> newPlayer, int newIndex);
  Sequence ResetOldVehicle(Ref<GameObject> oldPlayer, Ref<Rigidbody> oldRb, int oldIndex);
  void ClosePhone();
  // Entry `index` of one of the level controller's lists, or null when there is none.
  static GameObject* At(const std::vector<Ref<GameObject>>& list, int index);
};

}  // namespace patrol
