// Runner commands of the level play: rigid-body velocity, the camera view, and checks of the vehicle package, the
// camera rig, render settings, animators, audio, colliders and the navigation display.
#include <cmath>
#include <cstdio>

#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"
#include "level/game_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/navigation.h"
#include "platform/render_settings.h"
#include "platform/vehicle_kit.h"

namespace patrol::sim {
namespace {

using Args = std::vector<std::string>;

// Text that doesn't start with a number gives 0, since the end pointer isn't asked for.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
bool Switch(const std::string& s) { return s == "on" || s == "yes"; }
// The bound itself counts as near, and a NaN on either side is never near.
bool Near(double a, double b, double tol = 1e-4) { return std::fabs(a - b) <= tol; }

// Six significant digits: 0.25 prints as "0.25" and 1234567 as "1.23457e+06". A failed check can
// therefore show a rounded value that looks equal to the expected one.
std::string Fmt(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Every command registered through here needs a running app, so the flag is fixed at true and
// handlers may use r.engine().
void Add(std::string key, std::string pattern, std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), true, std::move(run)});
}

// The first component of type T anywhere in the running app.
template <class T>
T* FindFirst(Engine& e) {
  T* found = nullptr;
  e.ForEachObject([&](GameObject& o) {
    // The walk goes on over the remaining objects after a hit; the test keeps the first component
    // from being replaced.
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

// Reports the failure itself, so callers just stop on null and must not fail the command a second
// time.
VehicleCameraRig* RigOrFail(Runner& r, const Command& c) {
  auto* rig = FindFirst<VehicleCameraRig>(r.engine());
  if (!rig) r.Fail(c, "no vehicle camera rig in the scene");
  return rig;
}

// A null object reads as "none", the same word a script writes to expect nothing.
std::string NameOf(const GameObject* o) { return o ? o->name : "none"; }

// Checks that `actual` is the object REF names, or nothing when the argument is "none".
void CheckSameObject(Runner& r, const Command& c, const std::string& ref, const GameObject* actual) {
  // "none" is handled before the lookup, so here it can't refer to an object of that name.
  if (ref == "none") return r.Check(c, actual == nullptr, NameOf(actual));
  GameObject* want = r.ObjectOrFail(c, ref);
  // Objects are compared by identity, so a different object with the same name fails the check
  // even though the printed name looks right.
  if (want) r.Check(c, actual == want, NameOf(actual));
}

// The collider of the given shape on REF (or below it).
Collider* ColliderOf(Runner& r, const Command& c, const std::string& ref, ColliderShape shape, const char* what) {
  GameObject* o = r.ObjectOrFail(c, ref);
  if (!o) return nullptr;
  // All colliders on the object itself are tried first, because it may carry several of different
  // shapes.
  for (auto* col : o->GetComponents<Collider>())
    if (col->shape == shape) return col;
  // Below the object just the one collider that GetComponentInChildren returns is considered, and
  // it counts only if its shape matches.
  if (auto* col = o->GetComponentInChildren<Collider>(); col && col->shape == shape) return col;
  r.Fail(c, o->name + " has no " + what);
  return nullptr;
}

void Actions() {
  // The new velocity replaces the old one in all three axes; nothing is added to it.
  Add("velocity", "R N N N", [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Rigidbody>(c, a[0], "rigid body"))
      b->velocity = {float(Num(a[1])), float(Num(a[2])), float(Num(a[3]))};
  });
  Add("view", "I", [](Runner& r, const Command& c, const Args& a) {
    int mode = std::stoi(a[0]);
    // The range is tested before the rig is looked up, so a bad number is reported even in a scene
    // without a rig. The message spells the range out as fixed text and has to follow kViewCount
    // if that changes.
    if (mode < 0 || mode >= VehicleCameraRig::kViewCount) return r.Fail(c, "a view outside 0..5");
    if (auto* rig = RigOrFail(r, c)) rig->viewMode = mode;
  });
}

void VehicleChecks() {
  Add("expect engine", "R B", [](Runner& r, const Command& c, const Args& a) {
    if (auto* v = r.ComponentOrFail<VehicleController>(c, a[0], "vehicle controller"))
      r.Check(c, v->engineRunning == Switch(a[1]), v->engineRunning ? "on" : "off");
  });
  Add("expect active-vehicle", "W", [](Runner& r, const Command& c, const Args& a) {
    VehicleController* v = VehicleKit::ActivePlayerVehicle();
    // No active vehicle is passed on as null, which is what "none" expects, so its absence isn't a
    // failure in itself.
    CheckSameObject(r, c, a[0], v ? &v->gameObject() : nullptr);
  });
  Add("expect follows", "W", [](Runner& r, const Command& c, const Args& a) {
    // A rig that follows nothing passes null and matches "none"; a missing rig fails before that.
    if (auto* rig = RigOrFail(r, c))
      CheckSameObject(r, c, a[0], rig->followed ? &rig->followed->gameObject() : nullptr);
  });
  Add("expect chase", "N N", [](Runner& r, const Command& c, const Args& a) {
    // Distance and height must both be within 1e-4, and both are printed, so a failure shows which
    // one is off.
    if (auto* rig = RigOrFail(r, c))
      r.Check(c, Near(rig->chaseDistance, Num(a[0])) && Near(rig->chaseHeight, Num(a[1])),
              Fmt(rig->chaseDistance) + " " + Fmt(rig->chaseHeight));
  });
  Add("expect farclip", "N", [](Runner& r, const Command& c, const Args& a) {
    auto* rig = RigOrFail(r, c);
    if (!rig) return;
    Camera* cam = rig->camera();
    // A rig may have no camera, so this is tested before the clip plane is read.
    if (!cam) return r.Fail(c, "a rig without a camera");
    r.Check(c, Near(cam->farClipPlane, Num(a[0])), Fmt(cam->farClipPlane));
  });
  Add("expect control-mode", "W", [](Runner& r, const Command& c, const Args& a) {
    if (a[0] != "buttons" && a[0] != "wheel") return r.Fail(c, "a mode that is not buttons or wheel");
    // Every mode except SteeringWheel counts as buttons.
    bool wheel = VehicleKit::ControllerMode() == MobileControllerMode::SteeringWheel;
    r.Check(c, wheel == (a[0] == "wheel"), wheel ? "wheel" : "buttons");
  });
}

void SceneChecks() {
  Add("expect fog", "N N N N ?N", [](Runner& r, const Command& c, const Args& a) {
    const Color& f = RenderSettings::fogColor;
    bool ok = Near(f.r, Num(a[0])) && Near(f.g, Num(a[1])) && Near(f.b, Num(a[2])) && Near(f.a, Num(a[3]));
    // The density is optional and compared only when a fifth argument is given. It needs a finer
    // tolerance because densities can be tiny: at the default 1e-4, 0.001 and 0.00105 would pass
    // as equal, while 1e-7 tells them apart.
    if (a.size() == 5) ok = ok && Near(RenderSettings::fogDensity, Num(a[4]), 1e-7);
    r.Check(
        c, ok,
        Fmt(f.r) + " " + Fmt(f.g) + " " + Fmt(f.b) + " " + Fmt(f.a) + " density " + Fmt(RenderSettings::fogDensity));
  });
  Add("expect sky", "I", [](Runner& r, const Command& c, const Args& a) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return r.Fail(c, "no GameManager");
    // stoul turns "-1" into the largest unsigned value, so the range test below rejects negative
    // indexes too.
    size_t n = std::stoul(a[0]);
    if (n >= gm->skyboxes.size())
      return r.Fail(c, "GameManager.myskybox has " + std::to_string(gm->skyboxes.size()) + " entries");
    Material* sky = RenderSettings::skybox.get();
    // The sky must be set as well as equal: without the first test, a scene with no sky would
    // match an empty entry in the list.
    r.Check(c, sky && sky == gm->skyboxes[n].get(), sky ? sky->name : "no sky");
  });
  Add("expect animator", "R W B", [](Runner& r, const Command& c, const Args& a) {
    if (auto* an = r.ComponentOrFail<Animator>(c, a[0], "animator"))
      r.Check(c, an->GetBool(a[1]) == Switch(a[2]), an->GetBool(a[1]) ? "yes" : "no");
  });
  Add("expect played", "R I", [](Runner& r, const Command& c, const Args& a) {
    // The count must be exact, so one play too many fails just like one too few.
    if (auto* s = r.ComponentOrFail<AudioSource>(c, a[0], "audio source"))
      r.Check(c, s->playCount() == std::stoi(a[1]), std::to_string(s->playCount()));
  });
  Add("expect playing", "R B", [](Runner& r, const Command& c, const Args& a) {
    if (auto* s = r.ComponentOrFail<AudioSource>(c, a[0], "audio source"))
      r.Check(c, s->isPlaying() == Switch(a[1]), s->isPlaying() ? "yes" : "no");
  });
  Add("expect trigger", "R B", [](Runner& r, const Command& c, const Args& a) {
    // Only a box collider answers this check, while "expect collider" below asks for a capsule. An
    // object carrying both can thus be checked for each without mixing them up.
    if (auto* col = ColliderOf(r, c, a[0], ColliderShape::Box, "box collider"))
      r.Check(c, col->isTrigger == Switch(a[1]), col->isTrigger ? "yes" : "no");
  });
  Add("expect collider", "R B", [](Runner& r, const Command& c, const Args& a) {
    if (auto* col = ColliderOf(r, c, a[0], ColliderShape::Capsule, "capsule collider"))
      r.Check(c, col->enabled() == Switch(a[1]), col->enabled() ? "on" : "off");
  });
  Add("expect navigation", "R", [](Runner& r, const Command& c, const Args& a) {
    // The first display found is the one checked, whatever others the scene holds.
    auto* nav = FindFirst<NavigationDisplay>(r.engine());
    if (!nav) return r.Fail(c, "no navigation display in the scene");
    GameObject* want = r.ObjectOrFail(c, a[0]);
    // An empty reference is reported as "none" and can't pass, since the wanted object is not null
    // here.
    if (want) r.Check(c, nav->playerReference.get() == want, NameOf(nav->playerReference.get()));
  });
}

}  // namespace

void RegisterLevelCommands() {
  Actions();
  VehicleChecks();
  SceneChecks();
}

}  // namespace patrol::sim
