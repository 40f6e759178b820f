#pragma once
// The on-screen navigation display: its markers are measured from a player reference object.
#include "platform/behaviour.h"

namespace patrol {

class NavigationDisplay : public Behaviour {
 public:
  Ref<GameObject> playerReference;

  NavigationDisplay() { wantsUpdate_ = false; }
  void SetPlayer(GameObject* player) { playerReference = player; }
};

}  // namespace patrol
