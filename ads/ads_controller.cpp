/*
 * Passes requests for banners, interstitials and rewarded ads on to the AdmobManager, and decides
 * from the slots it holds whether to show an ad or load one. Awake sets up the shared Instance and
 * starts the manager. OnEnable ties the manager's full-screen events to the banners and the black
 * backdrop, so banners give way while such an ad is up and return when it closes.
 */
#include "ads/ads_controller.h"

#include "ads/admob_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {

Ref<AdsController> AdsController::Instance;
bool AdsController::DebugMode = false;

const ClassInfo& AdsController::Class() {
  using C = AdsController;
  static const ClassInfo info = ClassBuilder<C>("AdsController")
                                    .staticField("Instance", &C::Instance)
                                    .staticField("DebugMode", &C::DebugMode, false)
                                    .field("TestMode", &C::TestMode)
                                    .field("_admobManager", &C::_admobManager)
                                    .field("BlackBackgroundImage", &C::BlackBackgroundImage)
                                    .op("ShowBannerAd_Admob", &C::ShowBannerAd_Admob)
                                    .op("HideBannerAd_Admob", &C::HideBannerAd_Admob)
                                    .op("HideAllBanners_Admob", &C::HideAllBanners_Admob)
                                    .op("ShowInterstitialAd_Admob", &C::ShowInterstitialAd_Admob)
                                    .op("ShowInterstitial_Admob", &C::ShowInterstitial_Admob)
                                    .op("HideActiveBanners_All", &C::HideActiveBanners_All)
                                    .op("ShowActiveBanners_All", &C::ShowActiveBanners_All)
                                    .op("PrintStatus", &C::PrintStatus)
                                    .build();
  return info;
}

AdmobManager* AdsController::Manager(const char* operation) const {
  AdmobManager* m = _admobManager.get();
  if (!m) Log::Warning(std::string("AdsController.") + operation + ": _admobManager is not set; skipped");
  return m;
}

void AdsController::Awake() {
  if (!Instance) {
    Instance = this;
    // Only an object without a parent is marked to survive scene changes.
    if (!gameObject().parent()) gameObject().engine().DontDestroyOnLoad(&gameObject());
  } else {
    gameObject().engine().Destroy(&gameObject());
  }
  if (AdmobManager* m = Manager("Awake")) {
    // Has to precede StartFunctions, which picks test or real ad ids from this flag and consults
    // it at the remote-configuration gate.
    m->testMode = TestMode;
    m->StartFunctions();
  }
}

void AdsController::OnEnable() {
  // Needs the manager to be assigned by now; without it the banners and backdrop do not follow
  // full-screen ads.
  if (!_admobManager) return;
  Ref<AdsController> self = this;
  _admobManager->FullScreenAd_Shown += [self] {
    if (self) self->HideActiveBanners_All();
  };
  _admobManager->FullScreenAd_Closed += [self] {
    if (self) self->ShowActiveBanners_All();
  };
}

void AdsController::Start() { SetActive(loadingAdStuff.timerPanel, false); }

// The error flag is ignored: with DebugMode off, even messages about missing ad units are not
// logged.
void AdsController::PrintStatus(const std::string& text, bool) {
  if (DebugMode) Log::Info(text);
}

void AdsController::ShowBannerAd_Admob(int slot) {
  if (AdmobManager* m = Manager("ShowBannerAd_Admob")) m->ShowBannerAd(slot);
}

void AdsController::HideBannerAd_Admob(int slot) {
  if (AdmobManager* m = Manager("HideBannerAd_Admob")) m->HideBannerAd(slot);
}

void AdsController::HideAllBanners_Admob() {
  AdmobManager* m = Manager("HideAllBanners_Admob");
  if (!m) return;
  for (size_t i = 0; i < m->bannerAdUnit.size(); ++i) m->HideBannerAd(static_cast<int>(i));
}

void AdsController::ShowInterstitialAd_Admob() { ShowInterstitial_Admob(0); }

void AdsController::ShowInterstitial_Admob(int slot) {
  AdmobManager* m = Manager("ShowInterstitial_Admob");
  if (!m) return;
  if (m->interstitialAdUnit.empty()) return PrintStatus("_InterstitialAdUnit is Null", false);
  // A slot that is negative, past the end or empty counts as not held and leads to a load request
  // instead of an invalid access.
  bool held = slot >= 0 && static_cast<size_t>(slot) < m->_interstitialAd.size() && m->_interstitialAd[slot];
  // An ad that is held but can no longer be shown is requested again. Nothing is shown by that
  // call; a later one can use the loaded ad.
  if (held && m->_interstitialAd[slot]->CanShowAd())
    m->ShowInterstitialAd(slot);
  else
    m->RequestAndLoadInterstitialAd(slot);
}

// Uses slot 0 and no failure callback, so the caller is not told when no ad is ready.
void AdsController::ShowRewardedAd_Admob(Callback onReward) { ShowRewardedAd_Admob(0, std::move(onReward), nullptr); }

void AdsController::ShowRewardedAd_Admob(Callback onReward, Callback onFail) {
  ShowRewardedAd_Admob(0, std::move(onReward), std::move(onFail));
}

namespace {
// The tests run in this order because each protects the next: range before indexing, null before
// CanShowAd. A template, as the two rewarded formats keep their ads in lists of different types.
template <class V>
bool Ready(const V& slots, int slot) {
  return slot >= 0 && static_cast<size_t>(slot) < slots.size() && slots[slot] && slots[slot]->CanShowAd();
}
}  // namespace

// Tries the rewarded ad of the slot, then the rewarded interstitial at the same index, and
// otherwise reports failure. With slot 0 empty in the first list and ready in the second, the
// player sees the rewarded interstitial and onReward goes with it.
void AdsController::ShowRewardedAd_Admob(int slot, Callback onReward, Callback onFail) {
  AdmobManager* m = Manager("ShowRewardedAd_Admob");
  if (!m) return;
  if (m->rewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
  if (Ready(m->_rewardedAd, slot)) return m->ShowRewardedAd(slot, std::move(onReward), std::move(onFail));
  if (!m->rewardedInterstitialAdUnit.empty() && Ready(m->_rewardedInterstitialAd, slot)) {
    // Requests the missing rewarded ad while its substitute is shown, so that a later call can
    // find it ready.
    m->RequestAndLoadRewardedAd(slot);
    return m->ShowRewardedInterstitalAd(slot, std::move(onReward), std::move(onFail));
  }
  // Called at once, without waiting for the load below, whose ad can only serve a later request.
  if (onFail) onFail();
  m->RequestAndLoadRewardedInterstitialAd(slot);
}

void AdsController::HideActiveBanners_All() {
  // Banners are hidden before the backdrop is checked, so an unset image costs only the backdrop.
  if (_admobManager) _admobManager->HideActiveBanners();
  if (!BlackBackgroundImage) return Log::Warning("AdsController: BlackBackgroundImage is not set");
  BlackBackgroundImage->SetActive(true);
}

void AdsController::ShowActiveBanners_All() {
  SetActive(BlackBackgroundImage, false);
  if (_admobManager) _admobManager->ShowActiveBanners();
}

}  // namespace patrol
