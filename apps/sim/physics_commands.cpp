// Runner commands of the physics layer: switching the physics on or off, the player's inputs, speed and distance.
#include <cstdio>
#include <cstdlib>

#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/physics/physics.h"

namespace patrol::sim {
namespace {

using Args = std::vector<std::string>;

// Reads the leading number of the text, and 0 when there is none. Handlers rely on the N entries
// of their pattern having been checked by Validate before the run.
float Num(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }

// Keeps four significant digits, so 43.216 becomes "43.22" in a failure message.
std::string Fmt(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

void Add(std::string key, std::string pattern, bool needsApp,
         std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), needsApp, std::move(run)});
}

// physics on|off: for the apps started next, and for the running one.
void Switch(Runner& r, const Command&, const Args& a) {
  // The B pattern admits on, off, yes and no, so whatever is not on or yes means off here.
  bool on = a[0] == "on" || a[0] == "yes";
  r.app().physics = on;
  // engine() dereferences the app's engine, so this return has to stay before the call below. The
  // flag is stored first, which lets a later Start pick it up.
  if (!r.app().running()) return;
  physics::SetRunning(r.engine(), on);
}

// Writes into the shared input state, where a value stays until it is set again or Start resets
// the input. The pattern "W N ?N" lets one or two numbers through, so the exact count for each
// input is checked here.
void SetInput(Runner& r, const Command& c, const Args& a) {
  InputState& in = Input::State();
  const std::string& what = a[0];
  if (what == "move") {
    if (a.size() != 3) return r.Fail(c, "input move needs X and Y");
    in.moveX = Num(a[1]);
    in.moveY = Num(a[2]);
  } else if (a.size() != 2) {
    r.Fail(c, "input " + what + " needs one value");
  } else if (what == "throttle") {
    in.throttle = Num(a[1]);
  } else if (what == "brake") {
    in.brake = Num(a[1]);
  } else if (what == "steer") {
    in.steer = Num(a[1]);
  } else if (what == "handbrake") {
    in.handbrake = Num(a[1]) != 0;
  } else {
    r.Fail(c, "an input that is not throttle, brake, steer, handbrake or move");
  }
}

void ExpectSpeed(Runner& r, const Command& c, const Args& a) {
  auto* rb = r.ComponentOrFail<Rigidbody>(c, a[0], "rigid body");
  if (!rb) return;
  // The factor turns metres per second into km/h: a velocity of magnitude 10 gives 36. Direction
  // plays no part, so reversing counts as positive speed.
  double kmh = rb->velocity.Magnitude() * 3.6;
  r.Check(c, kmh >= Num(a[1]) && kmh <= Num(a[2]), Fmt(kmh) + " km/h");
}

void ExpectNear(Runner& r, const Command& c, const Args& a) {
  GameObject* from = r.ObjectOrFail(c, a[0]);
  // The second object is looked up only when the first was found, so one command reports at most
  // one missing object.
  GameObject* to = from ? r.ObjectOrFail(c, a[1]) : nullptr;
  if (!to) return;
  double d = Vector3::Distance(from->transform.position(), to->transform.position());
  r.Check(c, d <= Num(a[2]), Fmt(d) + " m apart");
}

}  // namespace

void RegisterPhysicsCommands() {
  Add("physics", "B", false, Switch);
  Add("input", "W N ?N", false, SetInput);
  Add("expect speed", "R N N", true, ExpectSpeed);
  Add("expect near", "R R N", true, ExpectNear);
}

}  // namespace patrol::sim
