// Full-screen slots of the ad manager: interstitials, rewarded ads and rewarded interstitials load into slots, show
// while no other full-screen ad is up, and reload after every close or failure to open. One slot type serves the
// three formats; each format is a row of traits: its fields, its texts and its close order.
#include "ads/admob_manager.h"
#include "ads/analytics_handler.h"
#include "platform/log.h"

namespace patrol {

using adsdk::AdError;
using adsdk::AdFormat;

// The members are pointers into AdmobManager, so the slot functions reach a format's own fields
// with `this->*`. `ids` and `ads` run in parallel: slot 1 loads the unit id at index 1 and stores
// its ad at index 1.
template <class Ad, class Unit>
struct FullScreenFormat {
  AdFormat format;
  // The slot functions only test this for being empty; the valid slots are set by the sizes of
  // `ids` and `ads`.
  std::vector<Unit> AdmobManager::*units;
  std::vector<std::string> AdmobManager::*ids;
  // A null entry means the slot holds no ad: none was requested, a load is under way, the load
  // failed or the ad was destroyed.
  std::vector<std::shared_ptr<Ad>> AdmobManager::*ads;
  // One flag for the whole format, not one per slot, since only one full-screen ad may be up at a
  // time.
  bool AdmobManager::*showing;
  // The line when the format has no unit settings; a request writes it only if `requestSaysNoUnits`.
  const char* noUnits;
  // Affects requests only. Showing and destroying write the `noUnits` line for every format.
  bool requestSaysNoUnits;
  std::string (*requestOutOfRange)(const std::string& slot);  // nullptr: a request out of range says nothing
  std::string (*loadFailed)(const std::string& slot, const AdError& error);
  std::string (*loadedNothing)(const std::string& slot);
  const char* paidText;
  const char* openedLine;  // nullptr: opening says nothing
  // The interstitial requests its next ad before it clears its flag and raises the close hook; the rewarded kinds
  // request after the hook.
  bool reloadBeforeCloseHook;
  // The text functions receive the slot number already turned into text; the rewarded formats
  // ignore it and write the same line for every slot.
  std::string (*closedLine)(const std::string& slot);
  std::string (*failedToOpen)(const std::string& slot, const AdError& error);
  const char* destroyOutOfRange;  // the warning's start; nullptr: a destroy out of range is ignored silently
};

namespace {
constexpr const char* kLowRam = "LowRAM so returning without destroy banner";

// For a vector of two, slots 0 and 1 pass while -1 and 2 are refused.
template <class V>
bool InRange(const V& v, int slot) {
  return slot >= 0 && static_cast<size_t>(slot) < v.size();
}

// The SDK callbacks keep a pointer to the row they were created for, so a row must outlive every
// ad. These namespace-scope constants do; a temporary row would not.
const FullScreenFormat<adsdk::InterstitialAd, interstitialAd> kInterstitial{
    .format = AdFormat::Interstitial,
    .units = &AdmobManager::interstitialAdUnit,
    .ids = &AdmobManager::InterstitialAdId,
    .ads = &AdmobManager::_interstitialAd,
    .showing = &AdmobManager::isShowingInterstitial,
    .noUnits = "_InterstitialAdUnit is Null",
    .requestSaysNoUnits = false,
    .requestOutOfRange = [](const std::string& n) { return "_interstitialAd " + n + " is Out of bound"; },
    .loadFailed =
        [](const std::string& n, const AdError& e) {
          return "Interstitial ad " + n + " failed to load an ad with error : " + e.ToString();
        },
    .loadedNothing =
        [](const std::string& n) {
          return "Unexpected error: Interstitial ad  " + n + " load event fired with null ad and null error.";
        },
    .paidText = ", Formate = Interstitial, Interstitial Ad Id = ",
    .openedLine = nullptr,
    .reloadBeforeCloseHook = true,
    .closedLine = [](const std::string& n) { return "Interstitial ad " + n + " full screen content closed. "; },
    .failedToOpen =
        [](const std::string& n, const AdError& e) {
          return "Interstitial ad " + n + " failed to open full screen content with error : " + e.ToString();
        },
    .destroyOutOfRange = nullptr,
};

const FullScreenFormat<adsdk::RewardedAd, rewardedAd> kRewarded{
    .format = AdFormat::Rewarded,
    .units = &AdmobManager::rewardedAdUnit,
    .ids = &AdmobManager::RewardedAdId,
    .ads = &AdmobManager::_rewardedAd,
    .showing = &AdmobManager::isShowingRewarded,
    .noUnits = "_RewardedAdUnit is Null",
    .requestSaysNoUnits = true,
    .requestOutOfRange = [](const std::string& n) { return "Rewarded Ad " + n + " is Out of bound"; },
    .loadFailed = [](const std::string&,
                     const AdError& e) { return "Rewarded ad failed to load an ad with error : " + e.ToString(); },
    .loadedNothing =
        [](const std::string&) {
          // The explicit std::string is needed: a lambda returning a bare literal would have the
          // return type const char* and would not convert to the function pointer in the row.
          return std::string("Unexpected error: Rewarded load event fired with null ad and null error.");
        },
    .paidText = ", Formate = Rewarded video, Rewarded Ad Id = ",
    .openedLine = "Rewarded ad full screen content opened.",
    .reloadBeforeCloseHook = false,
    .closedLine = [](const std::string&) { return std::string("Rewarded ad full screen content closed."); },
    .failedToOpen =
        [](const std::string&, const AdError& e) {
          return "Rewarded ad failed to open full screen content with error : " + e.ToString();
        },
    .destroyOutOfRange = "DestroyRewardedlAd: rewarded slot ",
};

// Its load failure writes only the error's message where the other two formats write the full
// ToString text, and a request out of range leaves no line at all.
const FullScreenFormat<adsdk::RewardedInterstitialAd, rewardedInterstitialAd> kRewardedInterstitial{
    .format = AdFormat::RewardedInterstitial,
    .units = &AdmobManager::rewardedInterstitialAdUnit,
    .ids = &AdmobManager::RewardedInterstitialAdId,
    .ads = &AdmobManager::_rewardedInterstitialAd,
    .showing = &AdmobManager::isShowingRewardedInterstitial,
    .noUnits = "_RewardedInterstitalAdUnit is Null",
    .requestSaysNoUnits = true,
    .requestOutOfRange = nullptr,
    .loadFailed = [](const std::string&,
                     const AdError& e) { return "RewardedInterstital ad failed to load with error: " + e.message; },
    .loadedNothing = [](const std::string&) { return std::string("RewardedInterstital ad failed to load."); },
    .paidText = ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ",
    .openedLine = "Rewarded interstitial ad full screen content opened.",
    .reloadBeforeCloseHook = false,
    .closedLine =
        [](const std::string&) { return std::string("Rewarded interstitial ad full screen content closed."); },
    .failedToOpen =
        [](const std::string&, const AdError& e) {
          return "Rewarded interstitial ad failed to open full screen content with error : " + e.ToString();
        },
    .destroyOutOfRange = "DestroyRewarded_InterstitalAd: rewarded interstitial slot ",
};
}  // namespace

// This one test keeps the four kinds of full-screen ad apart. While any of the flags is up every
// show is refused, so each path that ends a showing must clear its flag.
bool AdmobManager::AnyFullScreenAdShowing() const {
  return isShowingAppOpen || isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial;
}

// The callback runs at most once per show, whatever the SDK reports and in whatever order.
std::function<void(adsdk::Reward)> AdmobManager::RewardOnce(Callback onReward) {
  // Held through a shared pointer because a std::function can be copied: all copies then see the
  // same flag, where a plain captured bool would let each copy pay once.
  auto paid = std::make_shared<bool>(false);
  return [onReward = std::move(onReward), paid](adsdk::Reward) {
    if (*paid) return;
    *paid = true;
    // The flag is already set at this point, so a second report that arrives while the callback is
    // still running is ignored too.
    if (onReward) onReward();
  };
}

// --- The slot type ---

template <class Ad, class Unit>
void AdmobManager::RequestSlot(const FullScreenFormat<Ad, Unit>& format, int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if ((this->*format.units).empty()) {
    if (format.requestSaysNoUnits) PrintStatus(format.noUnits, false);
    return;
  }
  const std::string n = std::to_string(slot);
  // Both vectors are checked, because the id is read from one now and the ad is stored in the
  // other when it arrives.
  if (!InRange(this->*format.ids, slot) || !InRange(this->*format.ads, slot)) {
    if (format.requestOutOfRange) PrintStatus(format.requestOutOfRange(n), false);
    return;
  }
  // The slot is emptied before the new load begins. A request for a slot that holds a ready ad
  // therefore gives that ad up, and a show finds nothing until the load completes.
  if (auto& held = (this->*format.ads)[slot]) {
    held->Destroy();
    held = nullptr;
  }
  CountLoad(format.format, slot);
  Ref<AdmobManager> self = this;
  const auto* row = &format;
  Ad::Load((this->*format.ids)[slot], CreateAdRequest(),
           [self, slot, n, row](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
             AdmobManager* manager = self.get();
             if (!manager) return;
             if (error) return manager->PrintStatus(row->loadFailed(n, *error), true);
             if (!ad) return manager->PrintStatus(row->loadedNothing(n), true);
             // Checked again because the answer comes later, and the slot vector may have been
             // resized since the request.
             if (!InRange(manager->*row->ads, slot)) return;
             (manager->*row->ads)[slot] = ad;
             // Handlers belong to one ad object, so each newly loaded ad needs its own set.
             manager->AttachSlot(*row, ad, slot);
           });
}

template <class Ad, class Unit>
void AdmobManager::AttachSlot(const FullScreenFormat<Ad, Unit>& format, const std::shared_ptr<Ad>& ad, int slot) {
  Ref<AdmobManager> self = this;
  const auto* row = &format;
  const std::string n = std::to_string(slot);
  ad->onPaid += [self, slot, row](std::optional<adsdk::AdValue> v) {
    AdmobManager* manager = self.get();
    // The unit id is looked up when the payment is reported, not when the ad was loaded, hence the
    // range test here.
    if (manager && InRange(manager->*row->ids, slot)) manager->PaidEvent(v, row->paidText, (manager->*row->ids)[slot]);
  };
  ad->onOpened += [self, row] {
    AdmobManager* manager = self.get();
    if (!manager) return;
    manager->*row->showing = true;
    if (row->openedLine) manager->PrintStatus(row->openedLine, false);
  };
  // Shared by the close and the failure handler. It uses the manager without a null test, so a
  // caller must check `self` first, as both handlers do.
  auto ended = [self, slot, row] {
    AdmobManager* manager = self.get();
    // For an interstitial the order is request, clear the flag, raise the hook; for the rewarded
    // kinds it is clear the flag, raise the hook, request. Close listeners thus find an
    // interstitial's reload already asked for. In both orders the flag is down before the hook
    // runs, so a listener is not refused because of the ad that just ended.
    if (row->reloadBeforeCloseHook) manager->RequestSlot(*row, slot);
    manager->*row->showing = false;
    manager->FullScreenAd_Closed.Raise();
    if (!row->reloadBeforeCloseHook) manager->RequestSlot(*row, slot);
  };
  ad->onClosed += [self, ended, row, n] {
    if (!self) return;
    ended();
    self->PrintStatus(row->closedLine(n), false);
  };
  // Ends the same way as a close, so FullScreenAd_Closed is raised although the ad never opened,
  // and the slot is requested again.
  ad->onFailedToOpen += [self, ended, row, n](const AdError& e) {
    if (!self) return;
    ended();
    self->PrintStatus(row->failedToOpen(n, e), true);
  };
}

// The gates every show passes: not low on RAM, unit settings present, no full-screen ad up.
template <class Ad, class Unit>
bool AdmobManager::ShowAllowed(const FullScreenFormat<Ad, Unit>& format) {
  // Only the first reason that applies is written: on a low-RAM device without unit settings the
  // log gets the low-RAM line alone.
  const char* refusal = lowRam                          ? kLowRam
                        : (this->*format.units).empty() ? format.noUnits
                        : AnyFullScreenAdShowing()      ? "AnyFullScreenAdShowing == true"
                                                        : nullptr;
  if (refusal) PrintStatus(refusal, false);
  return refusal == nullptr;
}

// Shows the slot's ad (the slot is in range) if it is loaded and showable; false when it is not.
template <class Ad, class Unit, class Present>
bool AdmobManager::PresentIfReady(const FullScreenFormat<Ad, Unit>& format, int slot, Present present) {
  // This copy keeps the ad object alive until the function ends, even if something called during
  // the show empties the slot.
  const std::shared_ptr<Ad> ad = (this->*format.ads)[slot];
  if (!ad || !ad->CanShowAd()) return false;
  present(*ad);
  // Set here as well as in onOpened, so a second show request made before the SDK reports the
  // opening is already refused.
  this->*format.showing = true;
  // Raised only after an ad was really presented; the matching FullScreenAd_Closed comes from the
  // close or failure handler in AttachSlot.
  FullScreenAd_Shown.Raise();
  return true;
}

// Frees the slot without requesting a new ad and without touching the showing flag. An already
// empty slot is left as it is.
template <class Ad, class Unit>
void AdmobManager::DestroySlot(const FullScreenFormat<Ad, Unit>& format, int slot) {
  if (lowRam) return PrintStatus(kLowRam, false);
  if ((this->*format.units).empty()) return PrintStatus(format.noUnits, false);
  if (!InRange(this->*format.ads, slot)) {
    if (format.destroyOutOfRange) Log::Warning(format.destroyOutOfRange + std::to_string(slot) + " is out of range");
    return;
  }
  if (auto& held = (this->*format.ads)[slot]) {
    held->Destroy();
    held = nullptr;
  }
}

// --- Rewarded ---

void AdmobManager::RequestAndLoadRewardedAd(int slot) { RequestSlot(kRewarded, slot); }

void AdmobManager::ShowRewardedAd(int slot, Callback onReward, Callback onFail) {
  // A refused show returns with neither callback run. onFail is kept for a slot out of range or an
  // ad that is not ready.
  if (!ShowAllowed(kRewarded)) return;
  if (!InRange(_rewardedAd, slot)) {
    if (onFail) onFail();
    return;
  }
  // The lambda runs inside PresentIfReady and only for a showable ad, so capturing by reference is
  // enough and onReward is moved from only when the ad is shown.
  if (PresentIfReady(kRewarded, slot, [&](adsdk::RewardedAd& ad) { ad.Show(RewardOnce(std::move(onReward))); })) return;
  if (onFail) onFail();
  // Requested after onFail has run, so that a later attempt can find an ad in the slot.
  RequestAndLoadRewardedAd(slot);
}

void AdmobManager::DestroyRewardedAd(int slot) { DestroySlot(kRewarded, slot); }

// --- Interstitial ---

void AdmobManager::RequestAndLoadInterstitialAd(int slot) { RequestSlot(kInterstitial, slot); }

// There are no callbacks to report to: when no ad is ready, the caller gets nothing but the status
// line, and a load is started for the next attempt.
void AdmobManager::ShowInterstitialAd(int slot) {
  if (!ShowAllowed(kInterstitial)) return;
  const std::string n = std::to_string(slot);
  if (!InRange(_interstitialAd, slot)) return PrintStatus("Interstitial Ad " + n + " is Out of bound", false);
  if (PresentIfReady(kInterstitial, slot, [](adsdk::InterstitialAd& ad) { ad.Show(); })) return;
  RequestAndLoadInterstitialAd(slot);
  PrintStatus("Interstitial ad " + n + " is not ready yet.", false);
}

void AdmobManager::DestroyInterstitialAd(int slot) { DestroySlot(kInterstitial, slot); }

// --- Rewarded interstitial ---

void AdmobManager::RequestAndLoadRewardedInterstitialAd(int slot) { RequestSlot(kRewardedInterstitial, slot); }

void AdmobManager::ShowRewardedInterstitalAd(int slot, Callback onReward, Callback onFail) {
  if (!ShowAllowed(kRewardedInterstitial)) return;
  if (!InRange(_rewardedInterstitialAd, slot)) {
    if (onFail) onFail();
    RequestAndLoadRewardedInterstitialAd(slot);
    return PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", false);
  }
  // RewardOnce wraps the callback afresh for each showing, so the paid flag of one ad does not
  // carry over to the next.
  auto show = [&](adsdk::RewardedInterstitialAd& ad) { ad.Show(RewardOnce(std::move(onReward))); };
  // Alone among the three formats, this one also sends an analytics event for the showing itself.
  // A missing recorder costs only the event; the ad is up by then.
  if (PresentIfReady(kRewardedInterstitial, slot, show)) {
    if (AnalyticsHandler* recorder = AnalyticsHandler::Instance.get())
      recorder->LogAnalyticsEvent("Ad Action = Show", ", Ad Type = Rewarded Interstitial",
                                  ", RewardedInterstitial Ad Id = " + RewardedInterstitialAdId[slot]);
    else
      Log::Warning("Show event not recorded: there is no analytics recorder");
    return;
  }
  if (onFail) onFail();
  RequestAndLoadRewardedInterstitialAd(slot);
}

void AdmobManager::DestroyRewardedInterstitialAd(int slot) { DestroySlot(kRewardedInterstitial, slot); }

}  // namespace patrol
