#pragma once
// The daily reward calendar of the main menu: one day at a time becomes claimable a fixed interval after the last
// claim (or at once after a rewarded ad); claiming pays the day's coins and moves on, wrapping after the last day.
#include <vector>

#include "platform/canvas.h"
#include "platform/datetime.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class DailyRewardPolice : public Behaviour {
  PATROL_CLASS(DailyRewardPolice)
 public:
  Ref<Canvas> MainCanvas;
  Ref<GameObject> Main_Cam;
  std::vector<Ref<Button>> rewardButtons;
  std::vector<Ref<Button>> claimButtons;
  std::vector<Ref<Button>> adButtons;
  std::vector<Ref<GameObject>> claimedImages;
  std::vector<Ref<GameObject>> coinEffect;
  std::vector<Ref<GameObject>> Clock_Images;
  Ref<Text> timerText;
  std::vector<int> coinRewards;
  float rewardInterval = 86400;

  void Start() override { InitializeRewards(); }
  void Update() override { UpdateTimer(); }

  void SelectDay(int dayIndex);
  void ClaimSelectedReward();
  void ClaimWithAd(int dayIndex);

 private:
  void InitializeRewards();
  void UpdateTimer();
  void EnableReward(int dayIndex);
  void OnAdCompleted(int dayIndex);
  void CollectReward(int dayIndex);
  void UpdateTotalScore(int bonus);
  void ClearDay(size_t day);
  void SetClock(int dayIndex, bool shown);
  int days() const { return static_cast<int>(rewardButtons.size()); }
  Sequence Noint();
  Sequence PlayCoinEffect();

  DateTime lastClaimTime;
  int currentDay = 0;
  int selectedDay = -1;
  bool isRewardSelected = false;
};

// The saved claim time; an absent key is the minimum time, and a text that does not parse counts as absent.
DateTime ReadClaimTime();

}  // namespace patrol
