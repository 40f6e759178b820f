/*
 * Picks random actions as text lines and carries out such lines against the running app. Choose
 * rolls a kind by weight; the chooser for that kind scans the scene where it needs a target and
 * writes the target's position in the scan into the line. Perform scans again and resolves that
 * position, so both sides must scan in the same order and count alike, or a replay would hit other
 * objects. An empty choice means there is nothing to do.
 */
#include "apps/sim/monkey_actions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/ads_sdk/network.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/store/key_value_store.h"
#include "platform/ui.h"

namespace patrol::sim {
namespace {

// What the actions can reach, in scene order: reflected behaviours, widgets and colliders.
struct Scan {
  // Raw pointers that hold only while the scene keeps its objects, so a scan is made anew for each
  // action and not kept.
  std::vector<Behaviour*> behaviours;
  std::vector<Button*> buttons;
  std::vector<Slider*> sliders;
  std::vector<InputField*> inputs;
  std::vector<Collider*> colliders;
};

// The casts run from the special to the general: a component goes into the first list that fits,
// so a widget or collider is not listed among the behaviours. Behaviours without class info are
// left out, since no operation could be looked up for them.
Scan ScanScene(Engine& engine) {
  Scan s;
  engine.ForEachObject([&](GameObject& o) {
    for (auto& c : o.components()) {
      Component* p = c.get();
      if (auto* b = dynamic_cast<Button*>(p))
        s.buttons.push_back(b);
      else if (auto* sl = dynamic_cast<Slider*>(p))
        s.sliders.push_back(sl);
      else if (auto* in = dynamic_cast<InputField*>(p))
        s.inputs.push_back(in);
      else if (auto* col = dynamic_cast<Collider*>(p))
        s.colliders.push_back(col);
      else if (auto* beh = dynamic_cast<Behaviour*>(p); beh && beh->Info())
        s.behaviours.push_back(beh);
    }
  });
  return s;
}

// Cuts the reader's note at the first " # " and splits the rest at white space: "click 4 # Play"
// gives "click" and "4". The '#' in "call Car#2 Stop" survives, having no spaces around it. An
// argument can therefore hold no spaces.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find(" # ")));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a number: "3x", "+3", an empty word and a value too large for long long
// are refused.
bool Int(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// strtod also reads inf and nan, which are refused here so that they do not reach the engine or
// the clock.
bool Real(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// The entry an index word names, or null.
template <class T>
T* At(const std::vector<T*>& list, const std::string& word) {
  long long i = 0;
  if (!Int(word, i) || i < 0 || i >= static_cast<long long>(list.size())) return nullptr;
  return list[static_cast<size_t>(i)];
}

bool Usable(const Behaviour* b) { return b->isActiveAndEnabled(); }

// The effective tag of an object: its own, or the nearest tagged parent's.
std::string TagOf(GameObject& o) {
  for (GameObject* p = &o; p; p = p->parent())
    if (p->tag != "Untagged") return p->tag;
  return "Untagged";
}

// %g keeps six significant digits, enough for the values used here: 86401 stays 86401, and
// 31536000 becomes 3.1536e+07, which Real reads back unchanged.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The behaviour of class `cls` that is K-th in scene order.
Behaviour* Nth(const Scan& s, const std::string& cls, long long k) {
  // k drops only on a behaviour of the class, since && stops at a name that differs. With k = 1
  // the first match lowers it to 0 and the second is returned.
  for (Behaviour* b : s.behaviours)
    if (b->Info()->name == cls && k-- == 0) return b;
  return nullptr;
}

bool Switch(const std::string& w, bool& on) {
  on = w == "on" || w == "yes";
  return on || w == "off" || w == "no";
}

constexpr const char* kFormats[] = {"banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open"};

}  // namespace

// --- Choosing ---

std::string MonkeyActions::Choose() {
  struct Weighted {
    int weight;
    std::string (MonkeyActions::*choose)();
  };
  // The weights need not sum to 100; they make 104 here, so a click comes up about 40 times in
  // 104.
  static constexpr Weighted kMix[] = {
      {40, &MonkeyActions::ChooseClick}, {25, &MonkeyActions::ChooseCall},   {12, &MonkeyActions::ChooseContact},
      {9, &MonkeyActions::ChooseAds},    {4, &MonkeyActions::ChooseDevice},  {3, &MonkeyActions::ChooseClock},
      {3, &MonkeyActions::ChooseWidget}, {8, &MonkeyActions::ChooseDriving},
  };
  // About one choice in 40 restarts the game or changes the scene or time scale. An entry listed
  // twice is picked twice as often.
  if (Chance(0.025)) {
    static constexpr const char* kRare[] = {"restart",     "save restart",  "scene 0",      "scene 1",
                                            "scene 2",     "scene 2",       "scene -1",     "scene 3",
                                            "timescale 0", "timescale 0.5", "timescale 1",  "timescale 1",
                                            "timescale 2", "timescale 4",   "timescale 20", "timescale -1"};
    return Pick(kRare);
  }
  int total = 0;
  for (auto& m : kMix) total += m.weight;
  // The roll walks down the table: 50 is not below 40, leaves 10, and 10 is below 25, so
  // ChooseCall is taken.
  int roll = Below(total);
  for (auto& m : kMix) {
    if (roll < m.weight) {
      std::string line = (this->*m.choose)();
      // A chooser with nothing to act on is not replaced by another kind; the frame then goes
      // without an action.
      if (!line.empty()) return line;
      break;
    }
    roll -= m.weight;
  }
  return {};  // nothing of that kind to act on now
}

// Four times in five a small number from 0 to 5, otherwise a value from the table, which includes
// both ends of the 32-bit int range.
std::string MonkeyActions::Argument() {
  static constexpr const char* kOutOfRange[] = {"-1",  "-2",      "6",          "7",          "10",
                                                "100", "-100000", "2147483647", "-2147483648"};
  if (Chance(0.8)) return std::to_string(Below(6));
  return Pick(kOutOfRange);
}

std::string MonkeyActions::ChooseCall() {
  Scan s = ScanScene(*app_.engine());
  if (Chance(0.1)) {  // a static operation of any class
    std::vector<std::pair<const ClassInfo*, const OpInfo*>> statics;
    for (const ClassInfo* c : Registry::All())
      for (auto& op : c->ops)
        if (op.isStatic) statics.push_back({c, &op});
    if (!statics.empty()) {
      auto [cls, op] = statics[Below(static_cast<int>(statics.size()))];
      std::string line = "call " + cls->name + " " + op->name;
      for (size_t i = 0; i < op->arity; ++i) line.append(1, ' ').append(Argument());
      return line;
    }
  }
  // A class first (so that classes with many instances do not crowd out the rest), then one of its behaviours.
  bool anyLive = Chance(0.2);
  std::vector<std::string> classes;
  for (Behaviour* b : s.behaviours) {
    // Usually only usable behaviours count; with anyLive, one time in five, disabled ones can be
    // called too.
    if (b->Info()->ops.empty() || (!anyLive && !Usable(b))) continue;
    if (std::find(classes.begin(), classes.end(), b->Info()->name) == classes.end()) classes.push_back(b->Info()->name);
  }
  if (classes.empty()) return {};
  const std::string& cls = classes[Below(static_cast<int>(classes.size()))];
  std::vector<int> indexes;
  // k counts all behaviours of the class, usable or not, because Nth does the same when the line
  // is performed. With three of them and the first disabled, the choices are 1 and 2.
  int k = 0;
  for (Behaviour* b : s.behaviours) {
    if (b->Info()->name != cls) continue;
    if (anyLive || Usable(b)) indexes.push_back(k);
    ++k;
  }
  // Not empty: the class was listed only because one of its behaviours passed the same filter.
  int index = indexes[Below(static_cast<int>(indexes.size()))];
  const ClassInfo& info = *Nth(s, cls, index)->Info();
  const OpInfo& op = info.ops[Below(static_cast<int>(info.ops.size()))];
  std::string line = "call " + cls + "#" + std::to_string(index) + " " + op.name;
  for (size_t i = 0; i < op.arity; ++i) line.append(1, ' ').append(Argument());
  return line;
}

// A player mostly presses what has just come up on screen: a button that was not pressable at the last click.
std::string MonkeyActions::ChooseClick() {
  Scan s = ScanScene(*app_.engine());
  std::vector<int> live, fresh;
  std::vector<Ref<Button>> pressable;
  // The line carries the position in the full button list, not in `live`, as Perform looks it up
  // there.
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    Button* b = s.buttons[i];
    if (!b->interactable || !b->isActiveAndEnabled()) continue;
    live.push_back(static_cast<int>(i));
    pressable.push_back(b);
    if (std::find(pressable_.begin(), pressable_.end(), b) == pressable_.end()) fresh.push_back(static_cast<int>(i));
  }
  pressable_ = std::move(pressable);
  if (live.empty()) return {};
  // `live` holds the fresh buttons too: with 10 live and 2 fresh, a fresh one is chosen with a
  // chance of 0.6 + 0.4 x 0.2 = 0.68.
  const std::vector<int>& from = !fresh.empty() && Chance(0.6) ? fresh : live;
  int i = from[Below(static_cast<int>(from.size()))];
  return "click " + std::to_string(i) + " # " + s.buttons[i]->gameObject().name;
}

std::string MonkeyActions::ChooseWidget() {
  Scan s = ScanScene(*app_.engine());
  // No text has a space, since Perform takes a single word. The literal with hex escapes is split
  // because an escape would swallow a following hex digit such as c or d.
  static constexpr const char* kTexts[] = {"Ace",
                                           "Guest",
                                           "x",
                                           "Officer_Jane",
                                           "\xc3\x9c"
                                           "n"
                                           "\xc3\xaf"
                                           "c"
                                           "\xc3\xb6"
                                           "de",
                                           "';DROP_TABLE_save;--",
                                           "0123456789012345678901234567890123456789"};
  if (!s.inputs.empty() && (s.sliders.empty() || Chance(0.5))) {
    int i = Below(static_cast<int>(s.inputs.size()));
    return "type " + std::to_string(i) + " " + Pick(kTexts) + " # " + s.inputs[i]->gameObject().name;
  }
  if (s.sliders.empty()) return {};
  static constexpr double kValues[] = {-1, 0, 0.25, 0.5, 1, 2};
  int i = Below(static_cast<int>(s.sliders.size()));
  return "slide " + std::to_string(i) + " " + Num(Pick(kValues)) + " # " + s.sliders[i]->gameObject().name;
}

std::string MonkeyActions::ChooseContact() {
  Scan s = ScanScene(*app_.engine());
  // `tagged` feeds the first collider and `others` the second. Tagged colliders are in both lists,
  // so the two picks can coincide, and the choice is then empty.
  std::vector<int> tagged, others;
  for (size_t i = 0; i < s.colliders.size(); ++i) {
    Collider* c = s.colliders[i];
    if (!c->gameObject().activeInHierarchy()) continue;
    bool hasTag = TagOf(c->gameObject()) != "Untagged";
    if (hasTag) tagged.push_back(static_cast<int>(i));
    if (hasTag || c->isTrigger) others.push_back(static_cast<int>(i));
  }
  if (tagged.empty() || others.size() < 2) return {};
  int a = tagged[Below(static_cast<int>(tagged.size()))];
  int b = others[Below(static_cast<int>(others.size()))];
  if (a == b) return {};
  // Half enter, a third leave, a sixth collide. Earlier contacts are not tracked, so a leave may
  // come without an enter.
  static constexpr const char* kKinds[] = {"enter", "enter", "enter", "leave", "leave", "collide"};
  return std::string(Pick(kKinds)) + " " + std::to_string(a) + " " + std::to_string(b) + " # " +
         s.colliders[a]->gameObject().name + " -> " + s.colliders[b]->gameObject().name;
}

std::string MonkeyActions::ChooseAds() {
  static constexpr const char* kEvents[] = {"ads earn",
                                            "ads earn",
                                            "ads close",
                                            "ads close",
                                            "ads close",
                                            "ads consent yes",
                                            "ads consent no",
                                            "app background",
                                            "app foreground",
                                            "app foreground",
                                            "ads auto on",
                                            "ads auto off",
                                            "ads latency 0",
                                            "ads latency 0.5",
                                            "ads latency 3",
                                            "ads paid none",
                                            "ads paid 12000",
                                            "ads init-fail",
                                            "ads consent-here yes",
                                            "ads consent-here no",
                                            "ads consent-error on",
                                            "ads consent-error off"};
  int roll = Below(10);
  if (roll < 7) return Pick(kEvents);
  if (roll < 9) return std::string("ads fill ") + (Chance(0.5) ? "on " : "off ") + Pick(kFormats);
  return std::string("ads fail-open ") + Pick(kFormats);
}

std::string MonkeyActions::ChooseDevice() {
  if (Chance(0.5)) return Chance(0.6) ? "internet off" : "internet on";
  static constexpr int kMemory[] = {256, 512, 1024, 2048, 3072, 4096, 8192};
  return "memory " + std::to_string(Pick(kMemory));
}

std::string MonkeyActions::ChooseClock() {
  static constexpr double kJumps[] = {1, 59, 3600, 86399, 86400, 86401, 172800, 604800, 31536000, 3153600000};
  // Of all clock choices, 80% are jumps, 24% being jumps backward; 2% set one of two extreme dates
  // and 18% a random one.
  if (Chance(0.8)) return "clock advance " + Num((Chance(0.3) ? -1 : 1) * Pick(kJumps));
  if (Chance(0.1)) return Chance(0.5) ? "clock set 0001-01-01 00:00:00" : "clock set 9999-12-31 23:59:59";
  // Years run from 1971 to 2099; days stop at 28 so that the date exists in every month.
  int year = 1971 + Below(129), month = 1 + Below(12), day = 1 + Below(28);
  char buf[96];
  std::snprintf(buf, sizeof buf, "clock set %04d-%02d-%02d %02d:%02d:%02d", year, month, day, Below(24), Below(60),
                Below(60));
  return buf;
}

std::string MonkeyActions::ChooseDriving() {
  static constexpr double kPedal[] = {0, 0, 0.3, 1, 1};
  static constexpr double kAxis[] = {-1, -0.5, 0, 0, 0.5, 1};
  if (Chance(0.25)) return "walk " + Num(Pick(kAxis)) + " " + Num(Pick(kAxis));
  // Throttle, brake, steering and handbrake, in the order Perform reads them. The brake is above 0
  // in 0.2 x 3/5 = 12% of these lines.
  return "drive " + Num(Pick(kPedal)) + " " + Num(Chance(0.8) ? 0 : Pick(kPedal)) + " " + Num(Pick(kAxis)) +
         (Chance(0.1) ? " 1" : " 0");
}

// --- Performing ---

bool MonkeyActions::Perform(const std::string& line) {
  // Returns false for a line that cannot be matched to something to act on, which Run treats as a
  // broken replay. An action that finds its target but has no effect still returns true, so a
  // replay does not stop there.
  std::vector<std::string> w = Words(line);
  if (w.empty()) return false;
  Engine& engine = *app_.engine();
  const std::string& verb = w[0];
  if (verb == "call" && w.size() >= 3) {
    Scan s = ScanScene(engine);
    std::vector<std::string> args(w.begin() + 3, w.end());
    // Without '#' the call is for a static operation: hash is npos, substr takes the whole word
    // and target stays null.
    size_t hash = w[1].find('#');
    long long k = 0;
    Behaviour* target = nullptr;
    const ClassInfo* cls = Registry::Find(w[1].substr(0, hash));
    if (!cls) return false;
    if (hash != std::string::npos) {
      if (!Int(w[1].substr(hash + 1), k) || !(target = Nth(s, cls->name, k))) return false;
    }
    // Looked up by name and argument count. A static operation is also accepted with a target,
    // while an instance one is refused without.
    const OpInfo* op = cls->Op(w[2], args.size());
    if (!op || (!target && !op->isStatic)) return false;
    op->call(target, args);  // an argument that does not fit the parameter types makes the call a no-op
    return true;
  }
  if ((verb == "click" || verb == "type" || verb == "slide") && w.size() >= 2) {
    Scan s = ScanScene(engine);
    if (verb == "click") {
      Button* b = At(s.buttons, w[1]);
      return b && (b->Press(), true);
    }
    if (verb == "type") {
      InputField* f = At(s.inputs, w[1]);
      if (f) f->SetText(w.size() > 2 ? w[2] : "");
      return f != nullptr;
    }
    Slider* sl = At(s.sliders, w[1]);
    double v = 0;
    if (!sl || w.size() < 3 || !Real(w[2], v)) return false;
    sl->SetValue(static_cast<float>(v));
    return true;
  }
  if ((verb == "enter" || verb == "leave" || verb == "collide") && w.size() == 3) {
    Scan s = ScanScene(engine);
    Collider* a = At(s.colliders, w[1]);
    Collider* b = At(s.colliders, w[2]);
    if (!a || !b) return false;
    if (verb == "enter") engine.TriggerEnter(*a, *b);
    if (verb == "leave") engine.TriggerExit(*a, *b);
    // The contact point passed on is halfway between the two objects' positions.
    if (verb == "collide")
      engine.CollisionEnter(*a, *b, (a->transform().position() + b->transform().position()) * 0.5f);
    return true;
  }
  double x = 0;
  long long n = 0;
  bool on = false;
  if (verb == "timescale" && w.size() == 2 && Real(w[1], x)) return engine.SetTimeScale(x), true;
  if (verb == "drive" && w.size() == 5) {
    double t = 0, b = 0, st = 0, h = 0;
    // All four numbers are parsed before any is stored, so a malformed line leaves the input as it
    // was.
    if (!Real(w[1], t) || !Real(w[2], b) || !Real(w[3], st) || !Real(w[4], h)) return false;
    InputState& in = Input::State();
    in.throttle = static_cast<float>(t);
    in.brake = static_cast<float>(b);
    in.steer = static_cast<float>(st);
    in.handbrake = h != 0;
    return true;
  }
  if (verb == "walk" && w.size() == 3) {
    double mx = 0, my = 0;
    if (!Real(w[1], mx) || !Real(w[2], my)) return false;
    Input::State().moveX = static_cast<float>(mx);
    Input::State().moveY = static_cast<float>(my);
    return true;
  }
  if (verb == "scene" && w.size() == 2 && Int(w[1], n)) return engine.LoadScene(static_cast<int>(n)), true;
  if (line == "restart") return app_.Restart(), true;
  // Save has to come before the restart; the plain "restart" above goes without it.
  if (line == "save restart") return app_.store().Save(), app_.Restart(), true;
  if (verb == "memory" && w.size() == 2 && Int(w[1], n))
    return app_.host().device.systemMemoryMB = static_cast<int>(n), true;
  if (verb == "internet" && w.size() == 2 && Switch(w[1], on)) return app_.host().device.internetReachable = on, true;
  if (verb == "clock" && w.size() == 3 && w[1] == "advance" && Real(w[2], x))
    return app_.host().device.AdvanceClock(x), true;
  if (verb == "clock" && w.size() == 4 && w[1] == "set") {
    // Words split date and time at the space, so they are joined again for ParseIso. A date it
    // cannot read leaves the clock alone and gives false.
    auto at = DateTime::ParseIso(w[2] + " " + w[3]);
    if (at) app_.host().device.SetClock(*at);
    return at.has_value();
  }
  if (verb == "app" && w.size() == 2 && (w[1] == "background" || w[1] == "foreground")) {
    if (adsdk::Sdk* sdk = adsdk::Sdk::Current())
      sdk->RaiseAppState(w[1] == "background" ? adsdk::AppState::Background : adsdk::AppState::Foreground);
    return true;
  }
  if (verb != "ads" || w.size() < 2) return false;
  adsdk::Network& net = *app_.host().adNetwork;
  // May be null. The lines that go through it then do nothing and still succeed, so a replay goes
  // on.
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (line == "ads earn") return sdk && sdk->EarnReward(), true;
  if (line == "ads close") return sdk && sdk->CloseAd(), true;
  if (w[1] == "consent" && w.size() == 3 && Switch(w[2], on)) {
    if (sdk && sdk->consentFormShowing()) sdk->AnswerConsentForm(on);
    return true;
  }
  if (w[1] == "auto" && w.size() == 3 && Switch(w[2], on)) return net.autoPlay = on, true;
  if (w[1] == "consent-here" && w.size() == 3 && Switch(w[2], on)) return net.consentRequiredHere = on, true;
  if (w[1] == "consent-error" && w.size() == 3 && Switch(w[2], on))
    return net.consentError = on ? std::optional<std::string>("Consent form unavailable.") : std::nullopt, true;
  if (line == "ads init-fail") return net.failNextInit = true, true;
  if (line == "ads paid none") return net.paid.reset(), true;
  if (w[1] == "paid" && w.size() == 3 && Int(w[2], n)) return net.paid = adsdk::AdValue{"USD", n}, true;
  if (w[1] == "latency" && w.size() == 3 && Real(w[2], x) && x >= 0) return net.latency = x, true;
  // The format is the last word of both remaining forms, "ads fill on banner" and "ads fail-open
  // banner". Any other ads line that gets this far ends in false, such as one with a negative
  // latency.
  auto format = w.size() >= 3 ? adsdk::ParseFormat(w.back()) : std::nullopt;
  if (!format) return false;
  if (w[1] == "fill" && w.size() == 4 && Switch(w[2], on)) return net.fill[adsdk::Index(*format)] = on, true;
  if (w[1] == "fail-open" && w.size() == 3) return net.failNextOpen[adsdk::Index(*format)] = true, true;
  return false;
}

}  // namespace patrol::sim
