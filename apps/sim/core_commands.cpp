// The runner's base commands: store, device, time control, calls, clicks, contacts and checks.
#include <cmath>
#include <cstdio>

#include "apps/sim/runner.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol::sim {
namespace {

using Args = std::vector<std::string>;

// Text that does not start with a number reads as 0, and anything after the number is ignored, so
// "12x" gives 12.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
// Matches these two lower-case words exactly; every other text counts as off, so "On" is false.
bool Switch(const std::string& s) { return s == "on" || s == "yes"; }

// Six significant digits: 0.25 prints as 0.25, but 1234567 prints as 1.23457e+06.
std::string Fmt(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}
std::string Fmt(const Vector3& v) { return Fmt(v.x) + " " + Fmt(v.y) + " " + Fmt(v.z); }

// The bound is inclusive, and a NaN on either side is never near since its comparisons are false.
bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
// Tolerance holds per axis, not for the distance: at 1e-3, an error of 0.0009 on all three axes
// passes although the points lie about 0.0016 apart.
bool Near(const Vector3& a, const Vector3& b, double tol) {
  return Near(a.x, b.x, tol) && Near(a.y, b.y, tol) && Near(a.z, b.z, tol);
}

void Add(std::string key, std::string pattern, bool needsApp,
         std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), needsApp, std::move(run)});
}

// --- Store, device and time ---

void StoreCommands() {
  Add("store int", "W I", false,
      [](Runner& r, const Command&, const Args& a) { r.app().store().SetInt(a[0], std::stoi(a[1])); });
  Add("store string", "W T", false,
      [](Runner& r, const Command&, const Args& a) { r.app().store().SetString(a[0], a[1]); });
  Add("store clear", "", false, [](Runner& r, const Command&, const Args&) { r.app().store().DeleteAll(); });
  // GetInt falls back to 0 for a key that is not there, so HasKey has to decide as well: expecting
  // 0 from an absent key fails, reported as "absent".
  Add("expect store int", "W I", false, [](Runner& r, const Command& c, const Args& a) {
    KeyValueStore& s = r.app().store();
    int v = s.GetInt(a[0], 0);
    r.Check(c, s.HasKey(a[0]) && v == std::stoi(a[1]), s.HasKey(a[0]) ? std::to_string(v) : "absent");
  });
  // As for integers, HasKey tells a stored empty string from a missing key. The quotes in the
  // report keep empty text and outer spaces visible.
  Add("expect store string", "W T", false, [](Runner& r, const Command& c, const Args& a) {
    KeyValueStore& s = r.app().store();
    std::string v = s.GetString(a[0], "");
    r.Check(c, s.HasKey(a[0]) && v == a[1], s.HasKey(a[0]) ? "\"" + v + "\"" : "absent");
  });
  Add("expect store absent", "W", false,
      [](Runner& r, const Command& c, const Args& a) { r.Check(c, !r.app().store().HasKey(a[0]), "a stored value"); });
}

void DeviceCommands() {
  Add("device memory", "I", false,
      [](Runner& r, const Command&, const Args& a) { r.app().host().device.systemMemoryMB = std::stoi(a[0]); });
  Add("device internet", "B", false,
      [](Runner& r, const Command&, const Args& a) { r.app().host().device.internetReachable = Switch(a[0]); });
  Add("clock advance", "N", false,
      [](Runner& r, const Command&, const Args& a) { r.app().host().device.AdvanceClock(Num(a[0])); });
  // A date that does not parse fails the command and leaves the clock as it was.
  Add("clock", "T", false, [](Runner& r, const Command& c, const Args& a) {
    auto at = DateTime::ParseIso(a[0]);
    if (!at) return r.Fail(c, "a date that is not YYYY-MM-DD HH:MM:SS");
    r.app().host().device.SetClock(*at);
  });
  // Both ends, 0 and 1, are accepted. A value outside them fails before SetFixed, so the random
  // source keeps its earlier state.
  Add("random", "N", false, [](Runner& r, const Command& c, const Args& a) {
    double u = Num(a[0]);
    if (u < 0 || u > 1) return r.Fail(c, "a draw outside 0..1");
    r.app().host().random.SetFixed(u);
  });
  // The step must stay above zero because "wait" divides by it to get its number of frames.
  Add("step", "N", false, [](Runner& r, const Command& c, const Args& a) {
    double s = Num(a[0]);
    if (s <= 0) return r.Fail(c, "a frame step that is not positive");
    r.app().step = s;
  });
}

void TimeCommands() {
  // The log mark is set before Start, so lines logged while the app comes up count as new for the
  // log checks. With no argument Start gets an empty optional in place of a scene name.
  Add("start", "?W", false, [](Runner& r, const Command&, const Args& a) {
    r.logMark() = Log::Lines().size();
    r.app().Start(a.empty() ? std::nullopt : std::optional<std::string>(a[0]));
  });
  // Works on a running app and on a killed one, which is why it is registered without needing an
  // app and makes its own test. The mark moves first, as in "start", to keep the lines of the new
  // launch in view.
  Add("restart", "", false, [](Runner& r, const Command& c, const Args&) {
    if (!r.app().running() && !r.app().killed()) return r.Fail(c, "no app running (use start first)");
    r.logMark() = Log::Lines().size();
    r.app().Restart();
  });
  // Turns seconds into whole frames by rounding to the nearest: at a step of 0.02, "wait 1" runs
  // 50 frames and "wait 0.005" runs none. Truncating could lose a frame when the division lands
  // just under a whole number. The step is read once, so the count is fixed before the first
  // frame.
  Add("wait", "N", true, [](Runner& r, const Command&, const Args& a) {
    double step = r.app().step;
    long frames = std::lround(Num(a[0]) / step);
    for (long i = 0; i < frames; ++i) r.app().Frame();
  });
  // Runs an exact number of frames whatever the step; zero or a negative count runs none.
  Add("frames", "I", true, [](Runner& r, const Command&, const Args& a) {
    for (int i = 0, n = std::stoi(a[0]); i < n; ++i) r.app().Frame();
  });
  Add("timescale", "N", true, [](Runner& r, const Command&, const Args& a) { r.engine().SetTimeScale(Num(a[0])); });
}

// --- Calls and fields ---

void MemberCommands() {
  // The first argument names a behaviour's member and the rest go to the operation as text. The
  // operation is looked up by name together with the number of remaining arguments, so a wrong
  // count can end in "has no operation" even when the name is right.
  Add("call", "R *", true, [](Runner& r, const Command& c, const Args& a) {
    std::string error;
    auto m = r.resolver().Member(a[0], error);
    if (!m) return r.Fail(c, "nothing to call: " + error);
    Args rest(a.begin() + 1, a.end());
    const OpInfo* op = m->cls->Op(m->name, rest.size());
    if (!op) return r.Fail(c, m->cls->name + " has no operation " + m->name);
    // An empty string means the call went through; any other text is the reason, appended to the
    // class and member name in the failure.
    std::string why = op->call(m->behaviour, rest);
    if (!why.empty()) r.Fail(c, m->cls->name + "." + m->name + " " + why);
  });
  // Goes through the same member lookup as "call", but accepts only fields that report themselves
  // as plain. The setter takes text and returns false when that text does not fit the field.
  Add("set", "R T", true, [](Runner& r, const Command& c, const Args& a) {
    std::string error;
    auto m = r.resolver().Member(a[0], error);
    if (!m) return r.Fail(c, "nothing to set: " + error);
    const FieldInfo* f = m->cls->Field(m->name);
    if (!f || !f->plain()) return r.Fail(c, m->cls->name + " has no plain field " + m->name);
    if (!f->set(m->behaviour, a[1])) r.Fail(c, "'" + a[1] + "' does not fit " + m->cls->name + "." + m->name);
  });
  // The field is read back as text and compared through SameValue, and that same text is what the
  // check reports.
  Add("expect value", "R T", true, [](Runner& r, const Command& c, const Args& a) {
    std::string error;
    auto m = r.resolver().Member(a[0], error);
    if (!m) return r.Fail(c, "nothing: " + error);
    const FieldInfo* f = m->cls->Field(m->name);
    if (!f || !f->plain()) return r.Fail(c, m->cls->name + " has no plain field " + m->name);
    std::string v = f->get(m->behaviour);
    r.Check(c, SameValue(v, a[1]), v);
  });
}

// --- Objects, widgets and contacts ---

void ObjectCommands() {
  // A null from ObjectOrFail ends the command here without a second report; the other commands
  // that use it or ComponentOrFail rely on the same rule.
  Add("show", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (GameObject* o = r.ObjectOrFail(c, a[0])) o->SetActive(true);
  });
  Add("hide", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (GameObject* o = r.ObjectOrFail(c, a[0])) o->SetActive(false);
  });
  // With three numbers only the position changes and the rotation stays; the last three are Euler
  // angles.
  Add("pose", "R N N N ?N N N", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    // The object's name is counted too, hence 4 or 7 arguments. The test comes before the first
    // setter, so a wrong count moves nothing.
    if (a.size() != 4 && a.size() != 7) return r.Fail(c, "a pose needs 3 or 6 numbers");
    o->transform.SetPosition({float(Num(a[1])), float(Num(a[2])), float(Num(a[3]))});
    if (a.size() == 7) o->transform.SetEulerAngles({float(Num(a[4])), float(Num(a[5])), float(Num(a[6]))});
  });
  // Press returns whether it took effect, but the result is dropped here, so a refused press does
  // not fail the command. Use "expect interactable" to check the button's state.
  Add("click", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Button>(c, a[0], "button")) b->Press();
  });
  Add("type", "R T", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* f = r.ComponentOrFail<InputField>(c, a[0], "text input")) f->SetText(a[1]);
  });
  Add("slide", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* s = r.ComponentOrFail<Slider>(c, a[0], "slider")) s->SetValue(float(Num(a[1])));
  });

  // Builds the three contact commands from one body. The kind is captured by value because the
  // registered function runs long after this one has returned.
  auto contact = [](const char* key, const char* pattern, int kind) {
    Add(key, pattern, true, [kind](Runner& r, const Command& c, const Args& a) {
      auto* ca = r.ComponentOrFail<Collider>(c, a[0], "collider");
      // The second collider is looked up only when the first was found, so one bad command does
      // not report two failures.
      auto* cb = ca ? r.ComponentOrFail<Collider>(c, a[1], "collider") : nullptr;
      if (!ca || !cb) return;
      if (kind == 0) r.engine().TriggerEnter(*ca, *cb);
      if (kind == 1) r.engine().TriggerExit(*ca, *cb);
      if (kind == 2) {
        // Two names alone or two names and a point: 2 or 5 arguments.
        if (a.size() != 2 && a.size() != 5) return r.Fail(c, "a contact point needs 3 numbers");
        // Without a given point the contact is halfway between the two positions: (0, 0, 0) and
        // (4, 0, 2) give (2, 0, 1).
        Vector3 p = a.size() == 5 ? Vector3{float(Num(a[2])), float(Num(a[3])), float(Num(a[4]))}
                                  : (ca->transform().position() + cb->transform().position()) * 0.5f;
        r.engine().CollisionEnter(*ca, *cb, p);
      }
    });
  };
  contact("enter", "R R", 0);
  contact("leave", "R R", 1);
  contact("collide", "R R ?N N N", 2);
}

void ObjectChecks() {
  Add("expect active", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (GameObject* o = r.ObjectOrFail(c, a[0])) r.Check(c, o->activeInHierarchy(), "inactive");
  });
  Add("expect inactive", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (GameObject* o = r.ObjectOrFail(c, a[0])) r.Check(c, !o->activeInHierarchy(), "active");
  });
  // Asks the resolver directly because here a failed lookup is the success; its error text is
  // dropped. The name is read only when an object was found.
  Add("expect missing", "R", true, [](Runner& r, const Command& c, const Args& a) {
    std::string error;
    GameObject* o = r.resolver().Object(a[0], error);
    r.Check(c, o == nullptr, o ? "the object " + o->name : "");
  });
  // Checks the object's own switch, where "expect active" asks about the hierarchy: a child
  // switched on under a hidden parent passes "expect self" with "on" and also "expect inactive".
  Add("expect self", "R B", true, [](Runner& r, const Command& c, const Args& a) {
    if (GameObject* o = r.ObjectOrFail(c, a[0]))
      r.Check(c, o->activeSelf() == Switch(a[1]), o->activeSelf() ? "on" : "off");
  });
  Add("expect text", "R T", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* t = r.ComponentOrFail<Text>(c, a[0], "text")) r.Check(c, t->text == a[1], "\"" + t->text + "\"");
  });
  Add("expect fill", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* i = r.ComponentOrFail<Image>(c, a[0], "image"))
      r.Check(c, Near(i->fillAmount, Num(a[1]), 1e-4), Fmt(i->fillAmount));
  });
  Add("expect interactable", "R B", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Button>(c, a[0], "button"))
      r.Check(c, b->interactable == Switch(a[1]), b->interactable ? "yes" : "no");
  });
  Add("expect position", "R N N N", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    Vector3 want{float(Num(a[1])), float(Num(a[2])), float(Num(a[3]))};
    r.Check(c, Near(o->transform.position(), want, 1e-3), Fmt(o->transform.position()));
  });
  // Compares orientations by the angle between them, not Euler numbers, since different triples
  // can mean the same rotation: a turn of 370 degrees about y equals one of 10. Up to 0.01 degrees
  // passes.
  Add("expect rotation", "R N N N", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    Quaternion want = Quaternion::Euler(float(Num(a[1])), float(Num(a[2])), float(Num(a[3])));
    float off = Quaternion::Angle(o->transform.rotation(), want);
    r.Check(c, off <= 0.01f, Fmt(o->transform.eulerAngles()) + " (" + Fmt(off) + " degrees off)");
  });
  Add("expect velocity", "R N N N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Rigidbody>(c, a[0], "rigid body")) {
      Vector3 want{float(Num(a[1])), float(Num(a[2])), float(Num(a[3]))};
      r.Check(c, Near(b->velocity, want, 1e-3), Fmt(b->velocity));
    }
  });
  Add("expect drag", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Rigidbody>(c, a[0], "rigid body"))
      r.Check(c, Near(b->drag, Num(a[1]), 1e-3), Fmt(b->drag));
  });
  Add("expect kinematic", "R B", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* b = r.ComponentOrFail<Rigidbody>(c, a[0], "rigid body"))
      r.Check(c, b->isKinematic == Switch(a[1]), b->isKinematic ? "yes" : "no");
  });
}

// --- Log and engine state ---

void LogChecks() {
  // Looks for an exact line from the log mark onwards and moves the mark past the hit, so
  // successive checks must follow the log's order. With new lines A, B, C, expecting B then C
  // passes, while B then A fails because A is already behind the mark. A failed check leaves the
  // mark in place.
  Add("expect log", "T ?T", true, [](Runner& r, const Command& c, const Args& a) {
    std::optional<LogLevel> level;
    std::string text = a.back();
    // With two arguments the first is the level and the last the text; with one, the level stays
    // empty and lines of any level match.
    if (a.size() == 2) {
      if (a[0] == "warning")
        level = LogLevel::Warning;
      else if (a[0] == "error")
        level = LogLevel::Error;
      else if (a[0] == "info")
        level = LogLevel::Info;
      else
        return r.Fail(c, "a level that is not info, warning or error");
    }
    const auto& lines = Log::Lines();
    for (size_t i = r.logMark(); i < lines.size(); ++i) {
      if (lines[i].text == text && (!level || lines[i].level == *level)) {
        // One past the hit, so a single line cannot satisfy two checks; text expected twice must
        // have been logged twice.
        r.logMark() = i + 1;
        return r.Check(c, true, "");
      }
    }
    // New means after the mark: with the mark at 10 and 13 lines in the log, the report quotes the
    // last line and counts 3.
    std::string last = lines.size() > r.logMark() ? "\"" + lines.back().text + "\" as the last of " +
                                                        std::to_string(lines.size() - r.logMark()) + " new lines"
                                                  : "no new log line";
    r.Fail(c, last);
  });
  // Searches from the same mark but never moves it. A line logged before the last "expect log" hit
  // is therefore out of view, and the order of the two checks matters.
  Add("expect no-log", "T", true, [](Runner& r, const Command& c, const Args& a) {
    const auto& lines = Log::Lines();
    for (size_t i = r.logMark(); i < lines.size(); ++i)
      if (lines[i].text == a[0]) return r.Fail(c, "that line at game time " + Fmt(lines[i].time));
    r.Check(c, true, "");
  });
}

void EngineChecks() {
  Add("expect scene", "W", true, [](Runner& r, const Command& c, const Args& a) {
    r.Check(c, r.engine().activeSceneName() == a[0], r.engine().activeSceneName());
  });
  Add("expect timescale", "N", true, [](Runner& r, const Command& c, const Args& a) {
    r.Check(c, Near(r.engine().time().timeScale, Num(a[0]), 1e-4), Fmt(r.engine().time().timeScale));
  });
  Add("expect volume", "N", true, [](Runner& r, const Command& c, const Args& a) {
    r.Check(c, Near(r.engine().audioVolume(), Num(a[0]), 1e-4), Fmt(r.engine().audioVolume()));
  });
  Add("expect quality", "I", true, [](Runner& r, const Command& c, const Args& a) {
    r.Check(c, r.engine().qualityLevel() == std::stoi(a[0]), std::to_string(r.engine().qualityLevel()));
  });
}

}  // namespace

// The flag makes repeated calls harmless, so each command is registered once. Besides this file's
// groups it calls the subsystems' own registration functions, so one call covers them all.
void RegisterCoreCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  StoreCommands();
  DeviceCommands();
  TimeCommands();
  MemberCommands();
  ObjectCommands();
  ObjectChecks();
  LogChecks();
  EngineChecks();
  RegisterLevelCommands();
  RegisterMissionCommands();
  RegisterFrontendCommands();
  RegisterAdsCommands();
  RegisterPhysicsCommands();
  RegisterPartCommands();
  RegisterDeviceCommands();
}

}  // namespace patrol::sim
