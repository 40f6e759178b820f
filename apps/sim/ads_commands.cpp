// Runner commands of the advertising subsystem: the simulated ad network's setup, the player's answers to shown
// ads, app background and foreground, and checks on banners, loads, shows, consent and analytics.
#include "ads/admob_manager.h"
#include "ads/analytics_handler.h"
#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/ads_sdk/sdk.h"
#include "scenes/persistent_objects.h"

namespace patrol::sim {
namespace {

using Args = std::vector<std::string>;
using adsdk::AdFormat;

// Any word other than these two means off, including a misspelt one.
bool Switch(const std::string& s) { return s == "on" || s == "yes"; }

// The handler gets the runner, the whole command for reporting failures, and the arguments apart
// from the key, so a[0] is the first word after it.
void Add(std::string key, std::string pattern, bool needsApp,
         std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), needsApp, std::move(run)});
}

// The network belongs to the app's host and is dereferenced without a test, so the host must have
// one.
adsdk::Network& Net(Runner& r) { return *r.app().host().adNetwork; }

// The format a word names, or a failed command.
std::optional<AdFormat> FormatOrFail(Runner& r, const Command& c, const std::string& word) {
  // The failure is already recorded when this returns empty, so callers just stop and add no
  // second one.
  auto f = adsdk::ParseFormat(word);
  if (!f) r.Fail(c, "'" + word + "' is not an ad format");
  return f;
}

// Null means the command has already failed; callers only need to leave.
adsdk::Sdk* SdkOrFail(Runner& r, const Command& c) {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) r.Fail(c, "no ads SDK in this app (ads off?)");
  return sdk;
}

// These are registered as not needing the app. They change either the persistent ad settings or
// the simulated network, never the SDK itself.
void SetupCommands() {
  Add("ads off", "", false, [](Runner&, const Command&, const Args&) { PersistentAds().enabled = false; });
  Add("ads debug", "B", false,
      [](Runner&, const Command&, const Args& a) { PersistentAds().debugMode = Switch(a[0]); });
  Add("ads test-mode", "B", false,
      [](Runner&, const Command&, const Args& a) { PersistentAds().testMode = Switch(a[0]); });
  Add("ads memory-gate", "B", false,
      [](Runner&, const Command&, const Args& a) { PersistentAds().stopShowingAdsOnLowEndDevices = Switch(a[0]); });
  Add("ads fill", "B ?W", false, [](Runner& r, const Command& c, const Args& a) {
    // One word sets every format at once; a second word limits the change to the format it names.
    // So `ads fill off` followed by `on` with a format leaves just that format filled.
    if (a.size() == 1) return Net(r).fill.fill(Switch(a[0]));
    if (auto f = FormatOrFail(r, c, a[1])) Net(r).fill[adsdk::Index(*f)] = Switch(a[0]);
  });
  Add("ads latency", "N", false, [](Runner& r, const Command& c, const Args& a) {
    double s = std::strtod(a[0].c_str(), nullptr);
    // A refused value leaves the earlier latency in place.
    if (s < 0) return r.Fail(c, "a negative latency");
    Net(r).latency = s;
  });
  Add("ads consent", "W", false, [](Runner& r, const Command& c, const Args& a) {
    auto status = adsdk::ParseConsent(a[0]);
    if (!status) return r.Fail(c, "'" + a[0] + "' is not unknown, not-required, required or obtained");
    Net(r).StoreConsent(*status);
    // Only these two statuses say whether consent is needed here. Unknown and obtained leave the
    // flag alone, so `required` followed by `obtained` still has it true.
    if (*status == adsdk::ConsentStatus::Required) Net(r).consentRequiredHere = true;
    if (*status == adsdk::ConsentStatus::NotRequired) Net(r).consentRequiredHere = false;
  });
  Add("ads consent-error", "T", false, [](Runner& r, const Command& c, const Args& a) {
    // A bare none clears the error, while a quoted "none" is stored as the error's text. The
    // command's last word is this argument, so its quoting is the one to ask about.
    bool none = a[0] == "none" && !c.words.back().quoted;
    Net(r).consentError = none ? std::nullopt : std::optional<std::string>(a[0]);
  });
  Add("ads init-fail", "", false, [](Runner& r, const Command&, const Args&) { Net(r).failNextInit = true; });
  Add("ads paid", "W ?I", false, [](Runner& r, const Command& c, const Args& a) {
    // A single word is accepted only as none, which clears the value. With two, `ads paid USD
    // 5000` stores the currency USD and the amount 5000.
    if (a.size() == 1) {
      if (a[0] != "none") return r.Fail(c, "a currency without an amount");
      Net(r).paid.reset();
      return;
    }
    Net(r).paid = adsdk::AdValue{a[0], std::stoll(a[1])};
  });
  Add("ads auto", "B", false, [](Runner& r, const Command&, const Args& a) { Net(r).autoPlay = Switch(a[0]); });
  Add("ads fail-open", "W", false, [](Runner& r, const Command& c, const Args& a) {
    // Marks only the named format; the entries of the others keep their value.
    if (auto f = FormatOrFail(r, c, a[0])) Net(r).failNextOpen[adsdk::Index(*f)] = true;
  });
}

// These act on the current SDK, so they need a running app and fail when it has no SDK.
void ActionCommands() {
  Add("ads earn", "", true, [](Runner& r, const Command& c, const Args&) {
    // A missing SDK has failed the command already; the test of sdk keeps EarnReward from being
    // called on null and a second failure from being added.
    if (adsdk::Sdk* sdk = SdkOrFail(r, c); sdk && !sdk->EarnReward()) r.Fail(c, "no full-screen ad has been shown");
  });
  Add("ads accept", "", true, [](Runner& r, const Command& c, const Args&) {
    adsdk::Sdk* sdk = SdkOrFail(r, c);
    if (sdk && !sdk->consentFormShowing()) return r.Fail(c, "no consent form on screen");
    if (sdk) sdk->AnswerConsentForm(true);
  });
  Add("ads close", "", true, [](Runner& r, const Command& c, const Args&) {
    adsdk::Sdk* sdk = SdkOrFail(r, c);
    if (!sdk) return;
    // The consent form comes first: while it shows, closing means answering no, and an ad is left
    // as it is. Only without a form does the command close an ad.
    if (sdk->consentFormShowing()) return sdk->AnswerConsentForm(false);
    if (!sdk->CloseAd()) r.Fail(c, "no full-screen ad on screen");
  });
  // Builds one handler for both commands. The state is captured by value because the handler runs
  // long after this function has returned.
  auto appState = [](adsdk::AppState state) {
    return [state](Runner& r, const Command& c, const Args&) {
      if (adsdk::Sdk* sdk = SdkOrFail(r, c)) sdk->RaiseAppState(state);
    };
  };
  Add("app background", "", true, appState(adsdk::AppState::Background));
  Add("app foreground", "", true, appState(adsdk::AppState::Foreground));
}

AdmobManager* ManagerOrFail(Runner& r, const Command& c) {
  AdmobManager* m = AdmobManager::instance.get();
  if (!m) r.Fail(c, "no ad manager");
  return m;
}

// A negative slot, one past the end and an empty one all read as none, so a script can ask about a
// banner that was never made.
std::string BannerState(const AdmobManager& m, int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= m._bannerViews.size() || !m._bannerViews[slot]) return "none";
  return m._bannerViews[slot]->visible() ? "visible" : "hidden";
}

// A star matches anything; other words must match exactly, including case.
bool AnalyticsField(const std::string& want, const std::string& got) { return want == "*" || want == got; }

// Most checks reduce what they find to a short text and give Check both the verdict and that text,
// so that a failure can show the actual state.
void CheckCommands() {
  Add("expect banner", "I W", true, [](Runner& r, const Command& c, const Args& a) {
    if (AdmobManager* m = ManagerOrFail(r, c)) {
      std::string state = BannerState(*m, std::stoi(a[0]));
      r.Check(c, state == a[1], state);
    }
  });
  Add("expect ad-requests", "W I I", true, [](Runner& r, const Command& c, const Args& a) {
    auto f = FormatOrFail(r, c, a[0]);
    // An unknown format skips the manager lookup, so the command reports one failure and not two.
    AdmobManager* m = f ? ManagerOrFail(r, c) : nullptr;
    if (!m) return;
    int n = m->LoadRequests(*f, std::stoi(a[1]));
    r.Check(c, n == std::stoi(a[2]), std::to_string(n));
  });
  Add("expect ads-shown", "W I", true, [](Runner& r, const Command& c, const Args& a) {
    auto f = FormatOrFail(r, c, a[0]);
    adsdk::Sdk* sdk = f ? SdkOrFail(r, c) : nullptr;
    if (!sdk) return;
    r.Check(c, sdk->shown(*f) == std::stoi(a[1]), std::to_string(sdk->shown(*f)));
  });
  Add("expect showing", "W B", true, [](Runner& r, const Command& c, const Args& a) {
    auto f = FormatOrFail(r, c, a[0]);
    adsdk::Sdk* sdk = f ? SdkOrFail(r, c) : nullptr;
    if (!sdk) return;
    bool on = false;
    // Several banners can exist at once, and one visible banner is enough. Other formats share the
    // single onScreen slot, so they show only when the ad there has the same format.
    if (*f == AdFormat::Banner) {
      for (auto& v : sdk->banners()) on = on || v->visible();
    } else {
      on = sdk->onScreen() && sdk->onScreen()->format() == *f;
    }
    r.Check(c, on == Switch(a[1]), on ? "yes" : "no");
  });
  Add("expect consent", "W", true, [](Runner& r, const Command& c, const Args& a) {
    adsdk::Sdk* sdk = adsdk::Sdk::Current();
    // Without an SDK the status stored with the network answers, so this check does not fail
    // merely because the SDK is absent.
    auto status = sdk ? sdk->consentStatus() : Net(r).StoredConsent();
    r.Check(c, a[0] == adsdk::ConsentName(status), adsdk::ConsentName(status));
  });
  Add("expect sdk-initialized", "W", true, [](Runner& r, const Command& c, const Args& a) {
    const auto& v = AdmobManager::_isInitialized;
    // The flag has three states: no value at all reads as unset, which differs from a stored
    // false, read as no.
    std::string state = !v ? "unset" : (*v ? "yes" : "no");
    r.Check(c, state == a[0], state);
  });
  Add("expect analytics", "T T T", true, [](Runner& r, const Command& c, const Args& a) {
    // The file is read anew for each check. One event matching all three words passes, wherever it
    // stands in the file: a name followed by `* *` accepts any event of that name.
    auto events = Analytics::ReadFile(AnalyticsFile(r.engine()));
    for (const auto& e : events)
      if (AnalyticsField(a[0], e.name) && AnalyticsField(a[1], e.parameter) && AnalyticsField(a[2], e.value))
        return r.Check(c, true, "");
    // The last event is read only when there is one, as back() on an empty list is undefined.
    r.Fail(c, events.empty() ? "no analytics event"
                             : std::to_string(events.size()) + " other events, the last \"" + events.back().name +
                                   "\" \"" + events.back().parameter + "\" \"" + events.back().value + "\"");
  });
}

}  // namespace

// Nothing here registers itself at start-up, so the runner knows these commands only after this
// call.
void RegisterAdsCommands() {
  SetupCommands();
  ActionCommands();
  CheckCommands();
}

}  // namespace patrol::sim
