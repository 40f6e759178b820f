// Runner commands for rules at exact instants and across process deaths, and for the banner views' layout, their
// requests and the analytics records: freeze the device clock, kill the app, read where and how big a banner is.
#include "ads/admob_manager.h"
#include "ads/analytics_handler.h"
#include "apps/sim/command_helpers.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/analytics.h"

namespace patrol::sim {
namespace {

using namespace commands;

const char* const kPositions[] = {"top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"};

std::string PositionName(adsdk::AdPosition p) {
  auto i = static_cast<size_t>(p);
  return i < std::size(kPositions) ? kPositions[i] : "position " + std::to_string(i);
}

// A size as WIDTHxHEIGHT, with "adaptive-" before an adaptive one.
std::string SizeName(const adsdk::AdSize& s) {
  return (s.adaptive ? "adaptive-" : "") + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The banner view of a slot, or a failed command.
const adsdk::BannerView* BannerOrFail(Runner& r, const Command& c, const std::string& slotText) {
  AdmobManager* m = AdmobManager::instance.get();
  if (!m) return r.Fail(c, "no ad manager"), nullptr;
  int slot = std::stoi(slotText);
  if (slot < 0 || static_cast<size_t>(slot) >= m->_bannerViews.size() || !m->_bannerViews[slot])
    return r.Fail(c, "no banner view in slot " + slotText), nullptr;
  return m->_bannerViews[slot].get();
}

const char* const kSizeKinds[] = {"Banner",       "MediumRectangle",        "IABBanner",  "Leaderboard",
                                  "adaptiveSize", "adaptiveCustomSize_500", "collapsible"};

// Index of `word` in a list of names, or -1.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
  for (size_t i = 0; i < N; ++i)
    if (word == names[i]) return static_cast<int>(i);
  return -1;
}

void DeviceAndAppCommands() {
  // A slot's unit settings as the editor holds them, changed before the slot's view is first made.
  Add("ads banner-unit", "I W W", true, [](Runner& r, const Command& c, const Args& a) {
    AdmobManager* m = AdmobManager::instance.get();
    if (!m) return r.Fail(c, "no ad manager");
    int slot = std::stoi(a[0]), position = IndexOf(kPositions, a[1]), kind = IndexOf(kSizeKinds, a[2]);
    if (slot < 0 || static_cast<size_t>(slot) >= m->bannerAdUnit.size()) return r.Fail(c, "no banner slot " + a[0]);
    if (position < 0) return r.Fail(c, "'" + a[1] + "' is not a banner position");
    if (kind < 0) return r.Fail(c, "'" + a[2] + "' is not a banner size kind");
    m->bannerAdUnit[slot].adPosition = static_cast<adsdk::AdPosition>(position);
    m->bannerAdUnit[slot].adSize = static_cast<BannerAdSize>(kind);
  });
  Add("clock freeze", "", false,
      [](Runner& r, const Command&, const Args&) { r.app().host().device.clockFrozen = true; });
  Add("clock run", "", false,
      [](Runner& r, const Command&, const Args&) { r.app().host().device.clockFrozen = false; });
  Add("app kill", "", true, [](Runner& r, const Command&, const Args&) { r.app().Kill(); });
}

void BannerAndAnalyticsChecks() {
  Add("expect banner-position", "I W", true, [](Runner& r, const Command& c, const Args& a) {
    if (const adsdk::BannerView* v = BannerOrFail(r, c, a[0])) {
      std::string got = PositionName(v->position());
      r.Check(c, got == a[1], got);
    }
  });
  Add("expect banner-size", "I W", true, [](Runner& r, const Command& c, const Args& a) {
    if (const adsdk::BannerView* v = BannerOrFail(r, c, a[0])) {
      std::string got = SizeName(v->size());
      r.Check(c, got == a[1], got);
    }
  });
  Add("expect banner-extra", "I W T", true, [](Runner& r, const Command& c, const Args& a) {
    const adsdk::BannerView* v = BannerOrFail(r, c, a[0]);
    if (!v) return;
    auto extra = v->lastRequest().Extra(a[1]);
    bool wantNone = a[2] == "none" && !c.words.back().quoted;
    std::string got = extra ? "\"" + *extra + "\"" : "none";
    r.Check(c, wantNone ? !extra : extra && *extra == a[2], got);
  });
  Add("expect no-analytics", "T", true, [](Runner& r, const Command& c, const Args& a) {
    int n = 0;
    for (const auto& e : Analytics::ReadFile(AnalyticsFile(r.engine()))) n += e.name == a[0];
    r.Check(c, n == 0, std::to_string(n) + " such events");
  });
}

}  // namespace

void RegisterDeviceCommands() {
  DeviceAndAppCommands();
  BannerAndAnalyticsChecks();
}

}  // namespace patrol::sim
