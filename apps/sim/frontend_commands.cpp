// Runner commands of the front end: enabled widgets, canvas modes, the shine effect, web pages and quitting.
#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/canvas.h"
#include "platform/shine_effect.h"

namespace patrol::sim {
namespace {

using Args = std::vector<std::string>;

// Only "on" and "yes" give true; every other word, "off" and "no" among them, gives false.
bool Switch(const std::string& s) { return s == "on" || s == "yes"; }
const char* YesNo(bool b) { return b ? "yes" : "no"; }

// The url and quit checks pass false for needsApp, as they read the device's records and not a
// scene's objects.
void Add(std::string key, std::string pattern, bool needsApp,
         std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), needsApp, std::move(run)});
}

// The button or image component on the object itself.
Behaviour* WidgetOn(GameObject& o, const std::string& kind) {
  // Button and image both come back as a Behaviour, so the caller can read enabled() without
  // knowing which kind it holds.
  if (kind == "button") return o.GetComponent<Button>();
  if (kind == "image") return o.GetComponent<Image>();
  return nullptr;
}

}  // namespace

void RegisterFrontendCommands() {
  Add("expect enabled", "R W B", true, [](Runner& r, const Command& c, const Args& a) {
    // The kind is tested before the lookup, so a null from WidgetOn further down can only mean
    // that the object lacks that component.
    if (a[1] != "button" && a[1] != "image") return r.Fail(c, "a component kind that is not button or image");
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    Behaviour* w = WidgetOn(*o, a[1]);
    if (!w) return r.Fail(c, o->name + " has no " + a[1]);
    r.Check(c, w->enabled() == Switch(a[2]), YesNo(w->enabled()));
  });
  Add("expect canvas", "R W", true, [](Runner& r, const Command& c, const Args& a) {
    if (a[1] != "camera" && a[1] != "overlay") return r.Fail(c, "a render mode that is not camera or overlay");
    auto* canvas = r.ComponentOrFail<Canvas>(c, a[0], "canvas");
    if (!canvas) return;
    // Every mode except ScreenSpaceCamera counts as overlay. The check then compares two truths:
    // for "overlay" on an overlay canvas both are false, which is a match.
    bool camera = canvas->renderMode == RenderMode::ScreenSpaceCamera;
    r.Check(c, camera == (a[1] == "camera"), camera ? "camera" : "overlay");
  });
  Add("expect match", "R W", true, [](Runner& r, const Command& c, const Args& a) {
    if (a[1] != "width-or-height" && a[1] != "expand")
      return r.Fail(c, "a match mode that is not width-or-height or expand");
    auto* scaler = r.ComponentOrFail<CanvasScaler>(c, a[0], "canvas scaler");
    if (!scaler) return;
    // Every mode except Expand counts as width-or-height, and the two truths are compared as in
    // the canvas check.
    bool expand = scaler->screenMatchMode == ScreenMatchMode::Expand;
    r.Check(c, expand == (a[1] == "expand"), expand ? "expand" : "width-or-height");
  });
  Add("expect shine", "R B", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    auto* shine = o->GetComponent<ShineEffect>();
    if (!shine) return r.Fail(c, o->name + " has no shine effect");
    r.Check(c, shine->enabled() == Switch(a[1]), shine->enabled() ? "on" : "off");
  });
  Add("expect url", "T", false, [](Runner& r, const Command& c, const Args& a) {
    const auto& urls = r.app().host().device.openedUrls();
    // Only the page opened last counts; an earlier one doesn't match. The empty test has to come
    // first because back() on an empty vector is undefined.
    r.Check(c, !urls.empty() && urls.back() == a[0], urls.empty() ? "no web page opened" : "\"" + urls.back() + "\"");
  });
  Add("expect quit", "B", false, [](Runner& r, const Command& c, const Args& a) {
    // With "no" the check holds for as long as no quit has been requested.
    bool quit = r.app().host().device.quitRequested();
    r.Check(c, quit == Switch(a[0]), YesNo(quit));
  });
}

}  // namespace patrol::sim
