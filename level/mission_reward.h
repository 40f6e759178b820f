#pragma once
// A finished mission's reward: 500 coins for the first mission and 500 more for each one after it, shown on the
// completion panel, and doubled once by a rewarded ad. The level controller's reflected operations call this; the
// notice of a missing connection runs on the level controller as the sequence "ADPanel".
#include "platform/sequence.h"

namespace patrol {

class GameManager;

class MissionReward {
 public:
  explicit MissionReward(GameManager& level) : level_(level) {}

  void Give(int missionIndex);
  // Asks for a rewarded ad, which pays the same reward once more when it has been watched.
  void Double();
  void DoubleOnAd();

 private:
  Sequence NoInternetNotice();

  GameManager& level_;
};

}  // namespace patrol
