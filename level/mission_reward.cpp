/*
 * Works out a mission's coins, adds them to the saved score and pays them once more after a
 * rewarded ad. Give leaves the amount in the level controller's lastReward, which DoubleOnAd pays
 * from and then clears, so Give has to come first.
 */
#include "level/mission_reward.h"

#include <algorithm>
#include <climits>

#include "ads/ad_requests.h"
#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {

namespace {
// The reward readout: a space, then the coins.
std::string RewardText(long long coins) {
  std::string text(1, ' ');
  text.append(std::to_string(coins));
  return text;
}
}  // namespace

void MissionReward::Give(int missionIndex) {
  // Mission 0 gives 500 and mission 4 gives 2500. The index is widened before the multiplication,
  // so a large one cannot overflow.
  long long reward = static_cast<long long>(missionIndex) * 500 + 500;
  if (reward < 0) {  // a reward below zero would take coins away, and nothing in the game spends
    Log::Warning("GiveMissionReward skipped: mission " + std::to_string(missionIndex) + " has no reward");
    return;
  }
  level_.lastReward = static_cast<int>(std::clamp<long long>(reward, INT_MIN, INT_MAX));
  if (level_.screen.rewardText) level_.screen.rewardText->text = RewardText(level_.lastReward);
  AddToTotal(keys::Score, level_.lastReward);
  if (level_.screen.doubleRewardButton) level_.screen.doubleRewardButton->gameObject().SetActive(true);
}

void MissionReward::Double() {
  // The notice is only information: the ad is requested with or without a connection.
  if (!Engine::Get().device().internetReachable) level_.StartSequence("ADPanel", NoInternetNotice());
  // The level may be destroyed before the ad ends, so the callback holds a weak reference and
  // checks it.
  Ref<GameManager> level = &level_;
  ads::ShowRewarded([level] {
    if (level) level->DoubleRewardOnAd();
  });
}

Sequence MissionReward::NoInternetNotice() {
  SetActive(level_.screen.noInternetPanel, true);
  co_await Wait(3);
  SetActive(level_.screen.noInternetPanel, false);
}

void MissionReward::DoubleOnAd() {
  // Zero means nothing to double or already doubled, so a repeated callback pays nothing.
  if (level_.lastReward <= 0) return;
  if (level_.screen.rewardText) level_.screen.rewardText->text = RewardText(2LL * level_.lastReward);
  // Give has already paid the first half: for a reward of 1000 the readout shows 2000 and the
  // score gains another 1000.
  AddToTotal(keys::Score, level_.lastReward);
  if (level_.screen.doubleRewardButton) level_.screen.doubleRewardButton->gameObject().SetActive(false);
  level_.lastReward = 0;
}

}  // namespace patrol
