#pragma once
// The widgets of the gameplay screen that the level controller shows, hides and writes to. The scene builder makes
// them and fills this; the level controller's reflected fields of the same widgets read through it.
#include <vector>

#include "platform/ui.h"

namespace patrol {

struct LevelScreen {
  Ref<GameObject> onFootCanvas;     // the character's own controls, gone when the character gets in
  Ref<GameObject> moveForwardHint;  // the walking hint after the opening flight
  Ref<GameObject> getInButton;
  Ref<GameObject> startEngineButton;
  Ref<GameObject> drivingControls;
  Ref<GameObject> navigation;  // the hood's navigation display
  Ref<GameObject> phoneButton;
  Ref<GameObject> exitMissionButton;
  // The phone and its three pages: missions or cars, the mission list, the car list.
  Ref<GameObject> phone;
  Ref<GameObject> phoneFirstPage;
  Ref<GameObject> phoneMissionPage;
  Ref<GameObject> phoneCarPage;
  Ref<GameObject> noInternetPanel;
  Ref<GameObject> adPanel;  // shown before the interstitial of a declined offer
  Ref<GameObject> completePanel;
  Ref<GameObject> pausePanel;
  Ref<GameObject> blackPanel;  // the black cut between camera changes
  Ref<GameObject> loadingPanel;
  Ref<GameObject> musicOn;
  Ref<GameObject> musicOff;
  std::vector<Ref<GameObject>> instructions;    // mission i's instruction banner at index i
  std::vector<Ref<GameObject>> skipButtons;     // laid out as SkipSlot and SkipCountdownSlot say
  std::vector<Ref<GameObject>> skipCountdowns;  // each counts down the seconds before its skip
  Ref<Text> speedText;
  Ref<Image> speedFill;
  Ref<Text> rewardText;  // the completion panel's coin readout
  Ref<Button> doubleRewardButton;
};

}  // namespace patrol
