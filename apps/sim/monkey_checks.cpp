/*
 * Judges the app after each frame against a set of invariants and returns a sentence for the first
 * one broken. The checks read the saved totals, the ad SDK, the level controller and the
 * scheduler, several of them against values kept from the frame before; the log is read last and
 * then emptied. A check that reports ends the round, so the checks after it keep their older state
 * and the log lines wait for the next call. To play on after a violation, Rebase makes the next
 * frame a new baseline for totals, day and controller.
 */
#include "apps/sim/monkey_checks.h"

#include <cctype>
#include <climits>

#include "ads/admob_manager.h"
#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "rewards/daily_reward_police.h"

namespace patrol::sim {
namespace {

// The game's information lines: '*' stands for any text, '#' for a whole number.
constexpr const char* kKnownTexts[] = {
    // Level, vehicles, missions and the menu.
    "Active Player set to: #",
    "\u2705 Vehicle switched with panel: Old=#, New=#",
    "unpress",
    "press",
    "i",
    "this",
    "False the Button",
    "#",
    "Profile Saved \u2192 Name: *, Gender: *",
    "Country Saved \u2192 Flag Index: #",
    "Profile setup completed & saved.",
    "No reward to add to the score.",
    "Opened web page: *",
    // The ads subsystem's status lines (printed in debug mode).
    "Ad Height: *, width: *",
    "AdValue is null in OnAdPaid callback.",
    "AnyFullScreenAdShowing == true",
    "App State changed to : Foreground",
    "App State changed to : Background",
    "App open ad failed to load an ad with error : *",
    "App open ad failed to open full screen content with error : *",
    "App open ad full screen content closed.",
    "App open ad full screen content opened.",
    "App open ad is not ready yet.",
    "App open ad loaded ",
    "Banner view loaded an ad with response : *",
    "CanShowAppOpen =false",
    "Consent information updated.",
    "DateTime.Now > _expireTime ",
    "Destroying app open ad.",
    "Failed to gather consent with error: *",
    "Gathering consent.",
    "Initializing the Mobile Ads SDK.",
    "Interstitial Ad * is Out of bound",
    "Interstitial ad * failed to load an ad with error : *",
    "Interstitial ad * failed to open full screen content with error : *",
    "Interstitial ad * full screen content closed. ",
    "Interstitial ad * is not ready yet.",
    "Loading app open ad.",
    "LowRAM so returning without destroy banner",
    "Mobile Ads SDK initialization complete.",
    "Mobile Ads SDK initialization failed.",
    "Remote Config AssignRemoteConfigValues assigned",
    "Remote Config package must be imported to use remote configuration.",
    "Remote Config package must be imported, or look at the test mode.",
    "Rewarded Ad # is Out of bound",
    "Rewarded ad failed to load an ad with error : *",
    "Rewarded ad failed to open full screen content with error : *",
    "Rewarded ad full screen content closed.",
    "Rewarded ad full screen content opened.",
    "Rewarded interstitial ad failed to open full screen content with error : *",
    "Rewarded interstitial ad full screen content closed.",
    "Rewarded interstitial ad full screen content opened.",
    "RewardedInterstital ad failed to load with error: *",
    "RewardedInterstital ad failed to load.",
    "Rewarded_Interstitalad is not ready yet, failed.",
    "Showing app open ad.",
    "Starting to gather user consent.",
    "Unexpected error: App open ad load event fired with  null ad and null error.",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "Unexpected error: Interstitial ad  * load event fired with null ad and null error.",
    "User consent updated.",
    "_Banner Destroy Called",
    "_InterstitialAdUnit is Null",
    "_RewardedAdUnit is Null",
    "_RewardedInterstitalAdUnit is Null",
    "_bannerViews # Banner ad failed to load with error: *",
    "_interstitialAd * is Out of bound",
};

// Matches the whole text, recursing at each wildcard. For '*' the rest of the pattern is tried at
// every position of the text, its end included, so '*' may also stand for nothing.
bool Matches(const char* p, const char* s) {
  for (;; ++p, ++s) {
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (Matches(p + 1, t)) return true;
        if (!*t) return false;
      }
    }
    if (*p == '#') {
      const char* t = s;
      // Takes an optional minus and then the whole run of digits, with no shorter attempt: a '#'
      // at the end of a pattern takes -1 and 12 but not 1.5, whose ".5" is left over.
      if (*t == '-') ++t;
      if (!std::isdigit(static_cast<unsigned char>(*t))) return false;
      while (std::isdigit(static_cast<unsigned char>(*t))) ++t;
      return Matches(p + 1, t);
    }
    if (*p != *s) return false;
    if (!*p) return true;
  }
}

std::string Change(const char* key, int from, int to) {
  return std::string("\"") + key + "\" went from " + std::to_string(from) + " to " + std::to_string(to);
}

// The number of days of the live daily reward calendar, or the scene's seven when none is running.
int CalendarDays(Engine& engine) {
  int days = 7;
  engine.ForEachObject([&](GameObject& o) {
    if (auto* p = o.GetComponent<DailyRewardPolice>()) days = static_cast<int>(p->rewardButtons.size());
  });
  return days;
}

// The reward readout of a sum of coins: a space, then the coins.
std::string Readout(long long coins) {
  std::string text(1, ' ');
  return text.append(std::to_string(coins));
}

}  // namespace

std::string LineShape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      out += text[i];
      continue;
    }
    // A hyphen right before digits is dropped as their sign, whatever stands before it: "-12" and
    // "12" both give "#", and "3-4" gives "##".
    if (!out.empty() && out.back() == '-') out.pop_back();
    out += '#';
    while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
  }
  return out;
}

bool KnownLogText(const std::string& text) {
  for (const char* p : kKnownTexts)
    if (Matches(p, text.c_str())) return true;
  return false;
}

std::optional<std::string> Checker::AfterFrame(SimApp& app) {
  if (auto v = Totals(app)) return v;
  if (auto v = Progress(app)) return v;
  if (auto v = Ads(app)) return v;
  if (auto v = DoubleReward(app)) return v;
  if (auto v = Waits(app)) return v;
  return LogLines();
}

// No timed sequence goes on before its wait (scaled, real-time or one frame) is over.
std::optional<std::string> Checker::Waits(SimApp& app) {
  if (!app.engine() || app.engine()->scheduler().earlyResumes() == 0) return std::nullopt;
  return std::to_string(app.engine()->scheduler().earlyResumes()) +
         " timed sequence(s) resumed before their wait was over";
}

std::optional<std::string> Checker::Totals(SimApp& app) {
  KeyValueStore& store = app.store();
  int score = store.GetInt(keys::Score, 0), cash = store.GetInt(keys::TotalCash, 0);
  int oldScore = score_, oldCash = cash_;
  bool first = !started_;
  started_ = true;
  // Stored before the comparison, so a drop is reported once: going from 500 to 300 fails, and the
  // next frame compares with 300.
  score_ = score;
  cash_ = cash;
  // The first call, and the first after Rebase, has no earlier frame to compare with.
  if (first) return std::nullopt;
  if (score < oldScore) return Change("Score", oldScore, score);
  if (cash < oldCash) return Change("TotalCash", oldCash, cash);
  return std::nullopt;
}

std::optional<std::string> Checker::Progress(SimApp& app) {
  KeyValueStore& store = app.store();
  int levels = store.GetInt(keys::Levels, 0);
  if (levels < 0 || levels > 5) return "\"levels\" is " + std::to_string(levels) + ", outside 0..5";
  int day = store.GetInt(keys::CurrentDay, 0);
  // Spares the walk over the scene while a day in 0..6 stays the same. A day outside that range is
  // looked at again in every frame, which also keeps a saved -1 from passing as the initial
  // checkedDay_.
  if (day == checkedDay_ && day >= 0 && day < 7) return std::nullopt;
  checkedDay_ = day;
  int days = app.engine() ? CalendarDays(*app.engine()) : 7;
  if (day < 0 || day >= days)
    return "\"CurrentDay\" is " + std::to_string(day) + ", outside the calendar's 0.." + std::to_string(days - 1);
  return std::nullopt;
}

// The SDK plays one full-screen ad at a time; the ad manager must not count more than one as showing either.
std::optional<std::string> Checker::Ads(SimApp& app) {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  // The kept count belongs to the previous run's SDK, so a difference taken across two runs would
  // mean nothing.
  if (app.launches() != launch_) {
    launch_ = app.launches();
    fullScreenShown_ = 0;
  }
  if (!sdk) return std::nullopt;
  int shown = 0;
  for (int f = 0; f < adsdk::kFormatCount; ++f)
    if (f != adsdk::Index(adsdk::AdFormat::Banner)) shown += sdk->shown(static_cast<adsdk::AdFormat>(f));
  // The counts are running totals, so the difference is what opened since the last check: 3 before
  // and 5 now gives 2, which fails.
  int opened = shown - fullScreenShown_;
  fullScreenShown_ = shown;
  if (opened > 1) return std::to_string(opened) + " full-screen ads opened in one frame";
  if (const AdmobManager* m = AdmobManager::instance.get()) {
    int showing =
        m->isShowingAppOpen + m->isShowingInterstitial + m->isShowingRewarded + m->isShowingRewardedInterstitial;
    if (showing > 1) return "the ad manager counts " + std::to_string(showing) + " full-screen ads showing";
  }
  return std::nullopt;
}

// In the gameplay scene only the level controller adds to "Score": a completion pays its reward and sets
// `lastReward`; the doubling pays `lastReward` once more, clears it and shows the doubled sum in the reward readout.
// Any other rise there is a second payment.
std::optional<std::string> Checker::DoubleReward(SimApp& app) {
  GameManager* gm = GameManager::instance.get();
  int score = app.store().GetInt(keys::Score, 0);
  int gained = score - rewardScore_;
  rewardScore_ = score;
  // A controller other than the last one seen, or any controller after Rebase, just sets the
  // baseline. A rise in this same frame is not judged, because the reward before it is not known.
  if (gm != manager_.get()) {
    manager_ = gm;
    doublable_ = 0;
    lastReward_ = gm ? gm->lastReward : 0;
    return std::nullopt;
  }
  if (!gm) return std::nullopt;
  int before = lastReward_, now = gm->lastReward;
  lastReward_ = now;
  if (gained <= 0) {
    // A new reward that added nothing, as when the total is already full, can still be doubled
    // later.
    if (now > 0 && now != before) doublable_ = now;
    return std::nullopt;
  }
  long long paid = gained;
  bool clipped = score == INT_MAX;                  // the total is full: a payment may have added less than its amount
  // A doubling clears lastReward, so a positive value points to a completion if it changed or if
  // the rise covers it. The second test catches two equal rewards in a row.
  if (now > 0 && (now != before || paid >= now)) {  // a completion (perhaps after a doubling in the same frame)
    ++completions_;
    paid -= now;
    // What remains may be the doubling of the previous reward: with 100 still doublable, a new
    // reward of 200 and a rise of 300 leave 100, so both payments are counted.
    if (paid > 0 && paid == doublable_) paid = 0, ++doublings_;
    doublable_ = now;
    // A full total cuts the payment short: from 30 below INT_MAX a reward of 100 adds 30 and
    // leaves -70, which passes. Any other remainder goes on to the report at the end.
    if (paid == 0 || (clipped && paid < 0)) return std::nullopt;
  } else if (now <= 0 && doublable_ > 0 && (paid == doublable_ || (clipped && paid < doublable_))) {
    ++doublings_;
    // Limits a reward to one doubling: if another 100 arrives after 100 was paid and doubled,
    // nothing is doublable, and a readout of " 200" does not match " 100".
    doublable_ = 0;
    return std::nullopt;
  } else if (now <= 0 && gm->screen.rewardText && gm->screen.rewardText->text == Readout(paid)) {
    ++completions_;  // paid and doubled in the same frame: the readout shows the doubled reward that was added
    ++doublings_;
    doublable_ = 0;
    return std::nullopt;
  }
  return "\"Score\" rose by " + std::to_string(gained) + " in the gameplay scene with no completion reward left to " +
         "double (last reward " + std::to_string(before) + ", now " + std::to_string(now) + ")";
}

std::optional<std::string> Checker::LogLines() {
  // Holds a copy of the first unknown line's text, because the log is cleared before returning.
  // The loop goes on after it so that the remaining warnings are still counted.
  std::optional<std::string> bad;
  for (const LogLine& line : Log::Lines()) {
    if (line.level != LogLevel::Info) {
      std::string shape = LineShape(line.text);
      // At most 500 shapes are stored, which bounds the map in a long run; shapes already in it go
      // on being counted.
      if (warnings_.size() < 500 || warnings_.count(shape)) ++warnings_[shape];
    } else if (!bad && !KnownLogText(line.text)) {
      bad = "an information line that is none of the game's texts: \"" + line.text + "\"";
    }
  }
  Log::Clear();
  return bad;
}

}  // namespace patrol::sim
