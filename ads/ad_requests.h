#pragma once
// The ad requests every scene makes. Each is skipped while no ad facade exists; none reports a result.
#include <functional>

namespace patrol::ads {

void ShowBanner(int slot);
void HideBanner(int slot);
void HideAllBanners();
void ShowInterstitial();
// `onReward` runs at most once, and only when the shown ad reports the reward earned.
void ShowRewarded(std::function<void()> onReward);
void LoadRewarded();
void LoadInterstitial();

}  // namespace patrol::ads
