/*
 * Runs a repeating round of daily rewards, with the last claim time and the current day kept in
 * the key-value store. InitializeRewards restores the buttons from the store, and UpdateTimer then
 * counts down until the current day is due. A due day is opened by EnableReward, picked by
 * SelectDay and paid by ClaimSelectedReward through CollectReward, which moves on to the next day.
 * A completed ad opens the current day early but pays nothing itself.
 */
#include "rewards/daily_reward_police.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "ads/ad_requests.h"
#include "foundation/saved_keys.h"
#include "frontend/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/reflect_lists.h"
#include "platform/shine_effect.h"
#include "platform/store/key_value_store.h"

namespace patrol {

// The strings are the names reflection knows the members by, and they need not match the C++
// names: "COin_Effect" stands for coinEffect.
const ClassInfo& DailyRewardPolice::Class() {
  static const ClassInfo info = ClassBuilder<DailyRewardPolice>("DailyRewardPolice")
                                    .field("MainCanvas", &DailyRewardPolice::MainCanvas)
                                    .field("Main_Cam", &DailyRewardPolice::Main_Cam)
                                    .field("rewardButtons", &DailyRewardPolice::rewardButtons)
                                    .field("claimButtons", &DailyRewardPolice::claimButtons)
                                    .field("adButtons", &DailyRewardPolice::adButtons)
                                    .field("claimedImages", &DailyRewardPolice::claimedImages)
                                    .field("COin_Effect", &DailyRewardPolice::coinEffect)
                                    .field("Clock_Images", &DailyRewardPolice::Clock_Images)
                                    .field("timerText", &DailyRewardPolice::timerText)
                                    .field("coinRewards", &DailyRewardPolice::coinRewards)
                                    .field("rewardInterval", &DailyRewardPolice::rewardInterval)
                                    .field("currentDay", &DailyRewardPolice::currentDay)
                                    .field("selectedDay", &DailyRewardPolice::selectedDay)
                                    .field("isRewardSelected", &DailyRewardPolice::isRewardSelected)
                                    .op("SelectDay", &DailyRewardPolice::SelectDay)
                                    .op("ClaimSelectedReward", &DailyRewardPolice::ClaimSelectedReward)
                                    .op("ClaimWithAd", &DailyRewardPolice::ClaimWithAd)
                                    .build();
  return info;
}

namespace {

// Gives null for an index outside the list, which the helpers below accept, so a list shorter than
// the number of days is simply skipped.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i].get() : nullptr;
}

void SetInteractable(Button* b, bool on) {
  if (b) b->interactable = on;
}
void SetShine(Button* b, bool on) {
  if (!b) return;
  if (auto* shine = b->gameObject().GetComponent<ShineEffect>()) shine->SetEnabled(on);
}
void SetShown(Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
void SetShown(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// A missing key and an unreadable text both end as the minimum time. The elapsed time is then
// huge, so the first reward is due at once.
DateTime ReadClaimTime() {
  KeyValueStore& store = Engine::Get().store();
  std::string text = store.GetString(keys::LastClaimTime, DateTime::MinValue().ToText());
  if (auto t = DateTime::ParseText(text)) return *t;
  Log::Warning("Saved claim time \"" + text + "\" is not MM/dd/yyyy HH:mm:ss; treated as no claim yet");
  return DateTime::MinValue();
}

// Indexes rewardButtons directly, so `i` must be below its size; the other lists may be shorter.
// Claim buttons are left to the callers, which treat them differently: InitializeRewards disables
// them, the end of a round hides them.
void DailyRewardPolice::ClearDay(size_t i) {
  SetInteractable(rewardButtons[i].get(), false);
  SetShine(rewardButtons[i].get(), false);
  SetShown(At(claimedImages, static_cast<int>(i)), false);
  SetShown(At(adButtons, static_cast<int>(i)), false);
  SetClock(static_cast<int>(i), false);
}

void DailyRewardPolice::SetClock(int dayIndex, bool shown) { SetShown(At(Clock_Images, dayIndex), shown); }

// Clears every day first, then marks those already claimed. With a saved day of 2, days 0 and 1
// show as claimed and day 2 gets the clock; its reward button stays off until UpdateTimer or an ad
// enables it.
void DailyRewardPolice::InitializeRewards() {
  lastClaimTime = ReadClaimTime();
  currentDay = Engine::Get().store().GetInt(keys::CurrentDay, 0);
  for (size_t i = 0; i < rewardButtons.size(); ++i) {
    ClearDay(i);
    SetInteractable(At(claimButtons, static_cast<int>(i)), false);
  }
  for (int i = 0; i < currentDay && i < days(); ++i) {
    SetShown(At(claimedImages, i), true);
    SetShown(At(claimButtons, i), false);
    SetInteractable(At(rewardButtons, i), false);
    SetShine(At(rewardButtons, i), false);
    SetShown(At(adButtons, i), false);
  }
  if (currentDay >= 0 && currentDay < static_cast<int>(Clock_Images.size())) SetClock(currentDay, true);
}

void DailyRewardPolice::UpdateTimer() {
  if (currentDay >= days()) return;
  double elapsed = Engine::Get().device().Now().SecondsSince(lastClaimTime);
  // A device clock set back before the last claim counts as no time gone, so the wait never shows
  // longer than the interval.
  if (elapsed < 0) elapsed = 0;
  // Once a day is selected, the display is left alone until the claim clears the flag.
  if (isRewardSelected) return;
  if (elapsed >= rewardInterval) {
    EnableReward(currentDay);
    if (timerText) timerText->text = "Collect Reward";
    SetClock(currentDay, false);
    return;
  }
  // The remaining seconds are split into clock fields: 3725 left gives 3725 / 3600 = 1, 62 % 60 =
  // 2 and 3725 % 60 = 5, shown as 01:02:05.
  int64_t left = SaturatingInt<int64_t>(static_cast<double>(rewardInterval) - elapsed);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(left / 3600 % 24), static_cast<int>(left / 60 % 60),
                static_cast<int>(left % 60));
  if (timerText) timerText->text = buf;
  // An interactable reward button means an ad has already opened this day, so the ad button is not
  // offered again.
  Button* reward = At(rewardButtons, currentDay);
  if (reward && !reward->interactable) SetShown(At(adButtons, currentDay), true);
}

// Shows the claim button without making it interactable; SelectDay does that, so a day has to be
// picked before it is claimed.
void DailyRewardPolice::EnableReward(int dayIndex) {
  SetInteractable(At(rewardButtons, dayIndex), true);
  SetShine(At(rewardButtons, dayIndex), true);
  SetShown(At(claimButtons, dayIndex), true);
  SetShown(At(claimedImages, dayIndex), false);
  SetShown(At(adButtons, dayIndex), false);
}

void DailyRewardPolice::SelectDay(int dayIndex) {
  selectedDay = dayIndex;
  isRewardSelected = true;
  SetInteractable(At(claimButtons, dayIndex), true);
}

// The reward button doubles as the permission to claim. CollectReward turns it off, so a second
// press finds it disabled and pays nothing.
void DailyRewardPolice::ClaimSelectedReward() {
  if (selectedDay < 0) return;
  Button* reward = At(rewardButtons, selectedDay);
  if (!reward || !reward->interactable) return;
  CollectReward(selectedDay);
  StartSequence("PlayCoinEffect", PlayCoinEffect());
  SetInteractable(At(claimButtons, selectedDay), false);
  isRewardSelected = false;
}

// Everything written while `claim` is in scope belongs to one batch, including what
// UpdateTotalScore saves, so the payment, time and day must stay inside it. `dayIndex` must not be
// negative, which ClaimSelectedReward checks. A day without a coin entry pays nothing but still
// counts as claimed.
void DailyRewardPolice::CollectReward(int dayIndex) {
  KeyValueStore& store = Engine::Get().store();
  // The coins and the day they pay for reach the disk together, so a claim cut short by a kill is never paid twice.
  KeyValueStore::Batch claim(store);
  if (dayIndex < static_cast<int>(coinRewards.size())) {
    AddToTotal(keys::TotalCash, coinRewards[dayIndex]);
    UpdateTotalScore(coinRewards[dayIndex]);
  } else {
    Log::Warning("Day " + std::to_string(dayIndex) + " has no coin reward; nothing paid");
  }
  lastClaimTime = Engine::Get().device().Now();
  store.SetString(keys::LastClaimTime, lastClaimTime.ToText());
  SetInteractable(At(rewardButtons, dayIndex), false);
  SetShine(At(rewardButtons, dayIndex), false);
  SetShown(At(claimedImages, dayIndex), true);
  ++currentDay;
  if (currentDay < static_cast<int>(Clock_Images.size())) SetClock(currentDay, true);
  // After the last day the round starts over: with 7 days, claiming index 6 raises currentDay to
  // 7, which becomes 0 here before it is stored. ClearDay also takes away the claimed marks,
  // including the one just shown.
  if (currentDay >= days()) {
    currentDay = 0;
    for (size_t i = 0; i < rewardButtons.size(); ++i) {
      ClearDay(i);
      SetShown(At(claimButtons, static_cast<int>(i)), false);
    }
    if (!Clock_Images.empty()) SetClock(0, true);
  }
  store.SetInt(keys::CurrentDay, currentDay);
  store.Save();
}

// The bonus goes to the score on top of the same amount added to the cash total by CollectReward.
void DailyRewardPolice::UpdateTotalScore(int bonus) {
  AddToTotal(keys::Score, bonus);
  Engine::Get().store().Save();
}

void DailyRewardPolice::ClaimWithAd(int dayIndex) {
  if (dayIndex != currentDay || dayIndex >= days()) return;
  if (!Engine::Get().device().internetReachable) {
    StartSequence("Noint", Noint());
    return;
  }
  // The ad may finish after this object is gone, so the callback holds a Ref and tests it instead
  // of capturing `this`.
  Ref<DailyRewardPolice> self(this);
  ads::ShowRewarded([self, dayIndex] {
    if (self) self->OnAdCompleted(dayIndex);
  });
}

// Only opens the day. The player still selects and claims it, and that claim sets the time the
// next wait counts from.
void DailyRewardPolice::OnAdCompleted(int dayIndex) {
  EnableReward(dayIndex);
  if (timerText) timerText->text = "Collect Reward";
  SetClock(dayIndex, false);
}

// The panel is looked up once and held across the wait, so the one that was shown is the one
// hidden.
Sequence DailyRewardPolice::Noint() {
  Ref<GameObject> panel = MainMenu::Instance ? MainMenu::Instance->noInternetPanel : nullptr;
  SetActive(panel, true);
  co_await Wait(3);
  SetActive(panel, false);
}

// The canvas is in camera mode only while the coin effect shows, and ends in overlay mode whatever
// it was set to before.
Sequence DailyRewardPolice::PlayCoinEffect() {
  if (MainCanvas) MainCanvas->renderMode = RenderMode::ScreenSpaceCamera;
  SetShown(At(coinEffect, selectedDay), true);
  co_await Wait(3);
  if (MainCanvas) MainCanvas->renderMode = RenderMode::ScreenSpaceOverlay;
  SetShown(At(coinEffect, selectedDay), false);
}

}  // namespace patrol
