#pragma once
// The prize wheel of the main menu: a spin at a random speed for a random time, slowing over its last part; where
// the wheel rests decides a coin prize, a free spin or nothing.
#include <vector>

#include "platform/audio.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class SpinningWheel : public Behaviour {
  PATROL_CLASS(SpinningWheel)
 public:
  struct RotationRewardRange {
    float minRotation = 0;
    float maxRotation = 0;
    int rewardAmount = 0;
    bool extraSpin = false;
  };

  static Ref<SpinningWheel> Instance;

  std::vector<RotationRewardRange> rotationRewardRanges;
  float minTime = 3, maxTime = 5;
  float minSpinSpeed = 200, maxSpinSpeed = 500;
  float decelerationTime = 2;
  bool spinningbool = false;
  Ref<Button> spinButton;
  Ref<Button> Back_Button;
  Ref<Text> TotalScore_SW;
  Ref<Text> RewardAmount_Text;
  Ref<Text> rewardMessageText;
  Ref<GameObject> WatchAD_btn, Money;
  Ref<GameObject> MainMenuCanvas, SpinCanvas, LoadingPanel;
  std::vector<Ref<GameObject>> Hand;
  std::vector<Ref<GameObject>> panels;
  Ref<AudioSource> MoneySound, SpinSound;

  void Start() override;
  void Update() override;

  void StartSpin();
  void Load();

 private:
  // Coins for a resting angle in degrees; also sets the result message and the spin control.
  int GetRewardForRotation(float rotation);
  void AddRewardToScore(int rewardAmount);
  void EndSpin();
  void SetSpinInteractable(bool on);
  Sequence PanelDelay();
  Sequence Loadingss();

  float stopTime = 0;
  float elapsedTime = 0;
  float currentSpinSpeed = 0;
  bool isSpinning = false;
};

}  // namespace patrol
