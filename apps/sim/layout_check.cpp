#include "apps/sim/layout_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "apps/sim/demo.h"
#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "platform/ads_sdk/ads.h"
#include "platform/ads_sdk/network.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/canvas.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"
#include "scenes/game.h"

namespace patrol::sim {
namespace {

constexpr float kTolerance = 1;       // pixels of overlap or overhang let pass
constexpr float kPanelShare = 0.15f;  // a picture this share of the screen or more is a panel, not a card

std::string PathOf(const GameObject* o) {
  std::string path = o ? o->name : "?";
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

bool Under(const GameObject* o, const GameObject* ancestor);
bool Related(const GameObject* a, const GameObject* b) { return Under(a, b) || Under(b, a); }

bool Under(const GameObject* o, const GameObject* ancestor) {
  for (const GameObject* p = o; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

Rect Union(const Rect& a, const Rect& b) {
  float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

bool Overlap(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kTolerance && h > kTolerance;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
         inner.x + inner.w <= outer.x + outer.w + kTolerance && inner.y + inner.h <= outer.y + outer.h + kTolerance;
}

bool IsControl(const UiItem& i) { return i.button || i.slider || i.input; }

// A picture drawn over the control that hides it: a panel's backdrop, not a picture of its own.
bool Hides(const UiItem& over, const UiItem& control) {
  return over.image && !IsControl(over) && over.image->color.a > 0 && !Related(over.object, control.object);
}

}  // namespace

std::vector<std::string> LayoutProblems(const std::vector<UiItem>& items, float width, float height,
                                        const std::vector<ReservedArea>& reserved, const GameObject* front) {
  std::vector<std::string> out;
  size_t frontAt = items.size();
  Rect frontRect;
  for (size_t i = 0; i < items.size(); ++i)
    if (front && Under(items[i].object, front)) {
      frontAt = std::min(frontAt, i);
      frontRect = frontAt == i ? items[i].rect : Union(frontRect, items[i].rect);
    }
  const Rect screen{0, 0, width, height};
  float scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
  std::vector<size_t> controls;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsControl(items[i])) continue;
    bool behind = false;
    if (i < frontAt && front && Overlap(items[i].rect, frontRect)) continue;
    for (size_t j = i + 1; j < items.size() && !behind; ++j) {
      if (!Hides(items[j], items[i])) continue;
      if (Inside(items[i].rect, items[j].rect) && items[j].rect.w * items[j].rect.h >= kPanelShare * width * height)
        behind = true;
      else if (Overlap(items[i].rect, items[j].rect))
        out.push_back("covered: " + PathOf(items[i].object) + " under " + PathOf(items[j].object));
    }
    if (!behind) controls.push_back(i);
  }
  for (size_t k = 0; k < controls.size(); ++k) {
    const UiItem& c = items[controls[k]];
    if (!Inside(c.rect, screen)) out.push_back("off screen: " + PathOf(c.object));
    for (const ReservedArea& area : reserved)
      if (Overlap(c.rect, area.rect)) out.push_back(area.name + " banner over " + PathOf(c.object));
    for (size_t m = k + 1; m < controls.size(); ++m) {
      const UiItem& d = items[controls[m]];
      if (!Related(c.object, d.object) && Overlap(c.rect, d.rect))
        out.push_back("overlap: " + PathOf(c.object) + " and " + PathOf(d.object));
    }
  }
  for (const UiItem& i : items) {
    if (!i.text || i.text->text.empty() || i.text->color.a <= 0) continue;
    if (!FitText(i.rect, scale, TextWidthAtSizeOne(i.text->text), LineCount(i.text->text)).fits)
      out.push_back("text does not fit: " + PathOf(i.object) + " \"" + i.text->text + "\"");
  }
  return out;
}

namespace {

// The banner slots as reserved areas: the slots whose banners are on screen.
std::vector<ReservedArea> ReservedAreas(float width, float height) {
  static const char* kNames[] = {"top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "centre"};
  std::vector<ReservedArea> out;
  const adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) return out;
  for (const auto& b : sdk->banners()) {
    if (!b || !b->visible()) continue;
    auto position = static_cast<size_t>(b->position());
    out.push_back({position < 7 ? kNames[position] : "a", BannerRect(*b, sdk->network(), width, height)});
  }
  return out;
}

// Objects that the game shows and hides on screen: each inactive one whose parent is on screen, under a canvas or
// a screen rectangle.
void CollectPanels(GameObject& o, bool onScreen, std::vector<GameObject*>& out) {
  if (!o.activeSelf()) {
    if (onScreen) out.push_back(&o);
    return;
  }
  bool screen = onScreen || o.GetComponent<Canvas>() || o.GetComponent<UiRect>();
  for (auto& child : o.children()) CollectPanels(*child, screen, out);
}

// Collects the problems of each screen, each once, with the first screen it was seen on.
struct Checker {
  float width, height;
  std::set<std::string> seen;
  std::vector<std::string> problems;

  void Check(const Engine& e, const std::string& where, const GameObject* shown) {
    std::vector<UiItem> items = LayoutUi(e, width, height, shown);
    for (const std::string& p : LayoutProblems(items, width, height, ReservedAreas(width, height), shown))
      if (seen.insert(p).second) problems.push_back(where + ": " + p);
  }
};

// The driving screen in the states the demo's road passes in a frame: seated with the engine still off (the start
// control shown with the touch pedals), then driving away, in each touch mode; every frame checked.
bool CheckDrivingScreens(Checker& checker, const std::function<void(SimApp&)>& shape) {
  constexpr double kStep = 1.0 / 60;
  for (MobileControllerMode mode : {MobileControllerMode::TouchButtons, MobileControllerMode::SteeringWheel}) {
    SimApp app;
    shape(app);
    app.store().SetInt(keys::GetInfo, 1);
    app.Start("Gameplay");
    VehicleKit::SetMobileController(mode);
    const std::string touch = mode == MobileControllerMode::SteeringWheel ? "steering wheel" : "steer buttons";
    auto run = [&](double seconds, const std::string& where) {
      for (double t = 0; t < seconds; t += kStep) {
        app.Frame();
        checker.Check(*app.engine(), "Gameplay (" + where + ", " + touch + ")", nullptr);
      }
    };
    run(15, "the opening and on foot");
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    gm->SetActivePlayer(0);
    gm->OnCarEnter();
    run(4, "seated, engine off");
    const GameObject* start = gm->screen.startEngineButton.get();
    if (!start || !start->activeInHierarchy()) return false;
    gm->StartEngine();
    run(2, "driving");
  }
  return true;
}

bool ParseAspect(const char* text, float& w, float& h) {
  int a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text, "%d:%d%c", &a, &b, &tail) != 2 || a <= 0 || b <= 0 || a > 100 || b > 100) return false;
  w = static_cast<float>(a);
  h = static_cast<float>(b);
  return true;
}

}  // namespace

int RunLayout(int argc, char** argv) {
  float aw = 16, ah = 9;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--aspect") == 0 && i + 1 < argc && ParseAspect(argv[i + 1], aw, ah)) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "usage: patrol-sim layout [--aspect W:H]\n");
    return 2;
  }
  Log::SetEcho(false);
  Checker checker{kReferenceHeight * aw / ah, kReferenceHeight, {}, {}};
  // The phone's screen has the aspect asked for, so that full-width banners span it.
  auto shape = [aw, ah](SimApp& app) {
    app.host().adNetwork->screenWidthPx = static_cast<int>(app.host().adNetwork->screenHeightPx * aw / ah);
  };
  for (bool returning : {false, true}) {
    for (const SceneDef& scene : GameConfig().buildList) {
      SimApp app;
      shape(app);
      if (returning) app.store().SetInt(keys::GetInfo, 1);  // the profile is set up
      app.Start(scene.name);
      for (int f = 0; f < 60; ++f) app.Frame();  // a second for the scene to settle and its banners to load
      Engine& e = *app.engine();
      std::string where = scene.name + (returning ? " (returning player)" : "");
      checker.Check(e, where, nullptr);
      std::vector<GameObject*> panels;
      e.ForEachObject([&](GameObject& o) {
        if (!o.parent()) CollectPanels(o, false, panels);
      });
      for (GameObject* panel : panels) checker.Check(e, where + " with " + panel->name, panel);
    }
  }
  if (!CheckDrivingScreens(checker, shape)) checker.problems.push_back("Gameplay: the driving screens broke off");
  // The demo's road (the mission's drive among it), every frame as it comes, with the banners the game shows along
  // it, once in each touch mode (held in it from each frame to the next).
  for (MobileControllerMode mode : {MobileControllerMode::TouchButtons, MobileControllerMode::SteeringWheel}) {
    SimApp::afterFrame = [&checker, mode](SimApp& app) {
      if (!app.engine()) return;
      checker.Check(*app.engine(), "demo in " + app.engine()->activeSceneName(), nullptr);
      VehicleKit::SetMobileController(mode);
    };
    Narrator::quiet = true;
    bool roadDone = RunDemo(shape) == 0;
    Narrator::quiet = false;
    SimApp::afterFrame = nullptr;
    if (!roadDone) checker.problems.push_back("demo: the road broke off");
  }
  for (const std::string& p : checker.problems) std::printf("%s\n", p.c_str());
  std::printf("layout: %zu problems\n", checker.problems.size());
  return checker.problems.empty() ? 0 : 1;
}

}  // namespace patrol::sim
