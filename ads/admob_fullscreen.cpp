// Full-screen slots of the ad manager: interstitials, rewarded ads and rewarded interstitials load into slots, show
// while no other full-screen ad is up, and reload after every close or failure to open.
#include "ads/admob_manager.h"
#include "ads/analytics_handler.h"
#include "platform/log.h"

namespace patrol {

using adsdk::AdError;
using adsdk::AdFormat;

namespace {
constexpr const char* kLowRam = "LowRAM so returning without destroy banner";

template <class V>
bool InRange(const V& v, int slot) {
  return slot >= 0 && static_cast<size_t>(slot) < v.size();
}
}  // namespace

bool AdmobManager::AnyFullScreenAdShowing() const {
  return isShowingAppopen || isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial;
}

// The callback runs at most once per show, whatever the SDK reports and in whatever order.
std::function<void(adsdk::Reward)> AdmobManager::RewardOnce(Callback onReward) {
  auto paid = std::make_shared<bool>(false);
  return [onReward = std::move(onReward), paid](adsdk::Reward) {
    if (*paid) return;
    *paid = true;
    if (onReward) onReward();
  };
}

// --- Rewarded ---

void AdmobManager::RequestAndLoadRewardedAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
  if (!InRange(RewardedAdId, slot) || !InRange(_rewardedAd, slot))
    return PrintStatus("Rewarded Ad " + std::to_string(slot) + " is Out of bound", false);
  if (_rewardedAd[slot]) {
    _rewardedAd[slot]->Destroy();
    _rewardedAd[slot] = nullptr;
  }
  CountLoad(AdFormat::Rewarded, slot);
  Ref<AdmobManager> self = this;
  adsdk::RewardedAd::Load(
      RewardedAdId[slot], CreateAdRequest(),
      [self, slot](std::shared_ptr<adsdk::RewardedAd> ad, std::optional<AdError> error) {
        if (!self) return;
        if (error) return self->PrintStatus("Rewarded ad failed to load an ad with error : " + error->ToString(), true);
        if (!ad)
          return self->PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.", true);
        if (!InRange(self->_rewardedAd, slot)) return;
        self->_rewardedAd[slot] = ad;
        self->AttachRewarded(ad, slot);
      });
}

void AdmobManager::AttachRewarded(const std::shared_ptr<adsdk::RewardedAd>& ad, int slot) {
  Ref<AdmobManager> self = this;
  ad->onPaid += [self, slot](std::optional<adsdk::AdValue> v) {
    if (self && InRange(self->RewardedAdId, slot))
      self->PaidEvent(v, ", Formate = Rewarded video, Rewarded Ad Id = ", self->RewardedAdId[slot]);
  };
  ad->onOpened += [self] {
    if (!self) return;
    self->isShowingRewarded = true;
    self->PrintStatus("Rewarded ad full screen content opened.", false);
  };
  auto ended = [self, slot] {
    self->isShowingRewarded = false;
    self->FullScreenAd_Closed.Raise();
    self->RequestAndLoadRewardedAd(slot);
  };
  ad->onClosed += [self, ended] {
    if (!self) return;
    ended();
    self->PrintStatus("Rewarded ad full screen content closed.", false);
  };
  ad->onFailedToOpen += [self, ended](const AdError& e) {
    if (!self) return;
    ended();
    self->PrintStatus("Rewarded ad failed to open full screen content with error : " + e.ToString(), true);
  };
}

void AdmobManager::ShowRewardedAd(int slot, Callback onReward, Callback onFail) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
  if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
  if (!InRange(_rewardedAd, slot)) {
    if (onFail) onFail();
    return;
  }
  if (_rewardedAd[slot] && _rewardedAd[slot]->CanShowAd()) {
    _rewardedAd[slot]->Show(RewardOnce(std::move(onReward)));
    isShowingRewarded = true;
    FullScreenAd_Shown.Raise();
    return;
  }
  if (onFail) onFail();
  RequestAndLoadRewardedAd(slot);
}

void AdmobManager::DestroyRewardedlAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
  if (!InRange(_rewardedAd, slot)) {
    Log::Warning("DestroyRewardedlAd: rewarded slot " + std::to_string(slot) + " is out of range");
    return;
  }
  if (_rewardedAd[slot]) {
    _rewardedAd[slot]->Destroy();
    _rewardedAd[slot] = nullptr;
  }
}

// --- Interstitial ---

void AdmobManager::RequestAndLoadInterstitialAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_InterstitialAdUnit.empty()) return;
  const std::string n = std::to_string(slot);
  if (!InRange(InterstitialAdId, slot) || !InRange(_interstitialAd, slot))
    return PrintStatus("_interstitialAd " + n + " is Out of bound", false);
  if (_interstitialAd[slot]) {
    _interstitialAd[slot]->Destroy();
    _interstitialAd[slot] = nullptr;
  }
  CountLoad(AdFormat::Interstitial, slot);
  Ref<AdmobManager> self = this;
  adsdk::InterstitialAd::Load(
      InterstitialAdId[slot], CreateAdRequest(),
      [self, slot, n](std::shared_ptr<adsdk::InterstitialAd> ad, std::optional<AdError> error) {
        if (!self) return;
        if (error)
          return self->PrintStatus("Interstitial ad " + n + " failed to load an ad with error : " + error->ToString(),
                                   true);
        if (!ad)
          return self->PrintStatus(
              "Unexpected error: Interstitial ad  " + n + " load event fired with null ad and null error.", true);
        if (!InRange(self->_interstitialAd, slot)) return;
        self->_interstitialAd[slot] = ad;
        self->AttachInterstitial(ad, slot);
      });
}

void AdmobManager::AttachInterstitial(const std::shared_ptr<adsdk::InterstitialAd>& ad, int slot) {
  Ref<AdmobManager> self = this;
  const std::string n = std::to_string(slot);
  ad->onPaid += [self, slot](std::optional<adsdk::AdValue> v) {
    if (self && InRange(self->InterstitialAdId, slot))
      self->PaidEvent(v, ", Formate = Interstitial, Interstitial Ad Id = ", self->InterstitialAdId[slot]);
  };
  ad->onOpened += [self] {
    if (self) self->isShowingInterstitial = true;
  };
  auto ended = [self, slot] {
    self->RequestAndLoadInterstitialAd(slot);
    self->isShowingInterstitial = false;
    self->FullScreenAd_Closed.Raise();
  };
  ad->onClosed += [self, ended, n] {
    if (!self) return;
    ended();
    self->PrintStatus("Interstitial ad " + n + " full screen content closed. ", false);
  };
  ad->onFailedToOpen += [self, ended, n](const AdError& e) {
    if (!self) return;
    ended();
    self->PrintStatus("Interstitial ad " + n + " failed to open full screen content with error : " + e.ToString(),
                      true);
  };
}

void AdmobManager::ShowInterstitialAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_InterstitialAdUnit.empty()) return PrintStatus("_InterstitialAdUnit is Null", false);
  if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
  const std::string n = std::to_string(slot);
  if (!InRange(_interstitialAd, slot)) return PrintStatus("Interstitial Ad " + n + " is Out of bound", false);
  if (_interstitialAd[slot] && _interstitialAd[slot]->CanShowAd()) {
    _interstitialAd[slot]->Show();
    isShowingInterstitial = true;
    FullScreenAd_Shown.Raise();
    return;
  }
  RequestAndLoadInterstitialAd(slot);
  PrintStatus("Interstitial ad " + n + " is not ready yet.", false);
}

void AdmobManager::DestroyInterstitialAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_InterstitialAdUnit.empty()) return PrintStatus("_InterstitialAdUnit is Null", false);
  if (InRange(_interstitialAd, slot) && _interstitialAd[slot]) {
    _interstitialAd[slot]->Destroy();
    _interstitialAd[slot] = nullptr;
  }
}

// --- Rewarded interstitial ---

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
  if (!InRange(RewardedInterstitialAdId, slot) || !InRange(_rewardedInterstitialAd, slot)) return;
  if (_rewardedInterstitialAd[slot]) {
    _rewardedInterstitialAd[slot]->Destroy();
    _rewardedInterstitialAd[slot] = nullptr;
  }
  CountLoad(AdFormat::RewardedInterstitial, slot);
  Ref<AdmobManager> self = this;
  adsdk::RewardedInterstitialAd::Load(
      RewardedInterstitialAdId[slot], CreateAdRequest(),
      [self, slot](std::shared_ptr<adsdk::RewardedInterstitialAd> ad, std::optional<AdError> error) {
        if (!self) return;
        if (error)
          return self->PrintStatus("RewardedInterstital ad failed to load with error: " + error->message, true);
        if (!ad) return self->PrintStatus("RewardedInterstital ad failed to load.", true);
        if (!InRange(self->_rewardedInterstitialAd, slot)) return;
        self->_rewardedInterstitialAd[slot] = ad;
        self->AttachRewardedInterstitial(ad, slot);
      });
}

void AdmobManager::AttachRewardedInterstitial(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad, int slot) {
  Ref<AdmobManager> self = this;
  ad->onPaid += [self, slot](std::optional<adsdk::AdValue> v) {
    if (self && InRange(self->RewardedInterstitialAdId, slot))
      self->PaidEvent(
          v, ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ", self->RewardedInterstitialAdId[slot]);
  };
  ad->onOpened += [self] {
    if (!self) return;
    self->isShowingRewardedInterstitial = true;
    self->PrintStatus("Rewarded interstitial ad full screen content opened.", false);
  };
  auto ended = [self, slot] {
    self->isShowingRewardedInterstitial = false;
    self->FullScreenAd_Closed.Raise();
    self->RequestAndLoadRewarded_InterstitalAd(slot);
  };
  ad->onClosed += [self, ended] {
    if (!self) return;
    ended();
    self->PrintStatus("Rewarded interstitial ad full screen content closed.", false);
  };
  ad->onFailedToOpen += [self, ended](const AdError& e) {
    if (!self) return;
    ended();
    self->PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " + e.ToString(), true);
  };
}

void AdmobManager::ShowRewardedInterstitalAd(int slot, Callback onReward, Callback onFail) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
  if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
  if (!InRange(_rewardedInterstitialAd, slot)) {
    if (onFail) onFail();
    RequestAndLoadRewarded_InterstitalAd(slot);
    return PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", false);
  }
  if (_rewardedInterstitialAd[slot] && _rewardedInterstitialAd[slot]->CanShowAd()) {
    _rewardedInterstitialAd[slot]->Show(RewardOnce(std::move(onReward)));
    isShowingRewardedInterstitial = true;
    FullScreenAd_Shown.Raise();
    if (AnalyticsHandler* recorder = AnalyticsHandler::Instance.get())
      recorder->LogAnalyticsEvent("Ad Action = Show", ", Ad Type = Rewarded Interstitial",
                                  ", RewardedInterstitial Ad Id = " + RewardedInterstitialAdId[slot]);
    else
      Log::Warning("Show event not recorded: there is no analytics recorder");
    return;
  }
  if (onFail) onFail();
  RequestAndLoadRewarded_InterstitalAd(slot);
}

void AdmobManager::DestroyRewarded_InterstitalAd(int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
  if (!InRange(_rewardedInterstitialAd, slot)) {
    Log::Warning("DestroyRewarded_InterstitalAd: rewarded interstitial slot " + std::to_string(slot) +
                 " is out of range");
    return;
  }
  if (_rewardedInterstitialAd[slot]) {
    _rewardedInterstitialAd[slot]->Destroy();
    _rewardedInterstitialAd[slot] = nullptr;
  }
}

}  // namespace patrol
