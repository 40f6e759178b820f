#pragma once
// The gameplay scene's level controller.
#include "platform/reflect.h"

namespace patrol {

class GameManager : public Behaviour {
  PATROL_CLASS(GameManager)
 public:
  static Ref<GameManager> instance;
  // Index of the player vehicle in use or about to be used; -1 until the player first reaches one.
  static int activePlayerIndex;

  void Awake() override;
};

}  // namespace patrol
