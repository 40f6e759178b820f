#pragma once
// Skipping a mission's intro cut-scene: at once, after an ad, or after a five-second countdown; and ending an
// intro that has played to its end the same way. The level controller's reflected operations call this; the
// countdown runs on the level controller as the sequence "AfterFiveSkip".
#include "platform/sequence.h"

namespace patrol {

class GameManager;

class IntroSkip {
 public:
  explicit IntroSkip(GameManager& level) : level_(level) {}

  // Ends the intro of the running mission: the drive's camera, arrows, goal and instructions come up.
  void Skip();
  void SkipOnAd();
  void SkipAfterFiveSeconds();
  // An intro of the running mission that has played to its end ends as a skip does.
  void EndPlayedOut();

 private:
  Sequence AfterFiveSkip();

  GameManager& level_;
};

}  // namespace patrol
