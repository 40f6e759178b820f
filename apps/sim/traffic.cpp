/*
 * Measures how AI traffic behaves over a stretch of game time. RunTraffic checks the command line
 * and prints the result, while RunTrafficFor starts its own simulated app, adds the cars and steps
 * frames until the time is up. Collisions arrive through callbacks into the report; distance and
 * standstill are worked out from the car positions after each frame.
 */
#include "apps/sim/traffic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"

namespace patrol::sim {
namespace {

constexpr double kStuckSeconds = 30;
constexpr float kMovedMetres = 3;  // a car that got this far from where it stood is moving again

// Counts the collisions of its car with other AI cars, each pair once.
class CollisionTally : public Behaviour {
 public:
  // Points into the report of RunTrafficFor, which is declared before the app and so outlives this
  // component. It must be set right after the component is added.
  int* collisions = nullptr;
  CollisionTally() { wantsUpdate_ = false; }
  void OnCollisionEnter(const Collision& c) override {
    // Both cars of a pair carry a tally, so the address comparison lets one of them count: with
    // cars at 0x100 and 0x200, only the first does.
    if (c.gameObject && c.gameObject->GetComponent<AiDriver>() && &gameObject() < c.gameObject) ++*collisions;
  }
};

// `last` moves every frame and feeds the distance; `anchor` moves only when the car has got away
// from it, and anchorTime tells when that was.
struct Watch {
  GameObject* car;
  Vector3 last, anchor;
  double anchorTime = 0;
  bool stuck = false;
};

}  // namespace

TrafficReport RunTrafficFor(int cars, double minutes, uint32_t seed) {
  TrafficReport report;
  report.cars = cars;
  report.minutes = minutes;
  SimApp app;
  // Has to be set before Start, which reads the flag.
  app.physics = true;
  app.Start("Gameplay");
  Engine& e = *app.engine();
  GameManager& gm = *GameManager::instance;
  SetActive(gm.Traffic, true);
  gameplay::AddTrafficCars(e, gm, cars, seed);
  std::vector<Watch> watched;
  for (auto& child : gm.Traffic->children()) {
    GameObject* car = child.get();
    if (!car->GetComponent<AiDriver>()) continue;
    car->AddComponent<CollisionTally>()->collisions = &report.collisions;
    watched.push_back({car, car->transform.position(), car->transform.position()});
  }
  double kilometres = 0;
  // The limit is in game time, so the run does not depend on how fast the machine is. With zero
  // minutes no frame is stepped here.
  const double end = e.time().time + minutes * 60;
  while (e.time().time < end) {
    app.Frame();
    const double now = e.time().time;
    for (Watch& w : watched) {
      Vector3 at = w.car->transform.position();
      kilometres += Vector3::Distance(at, w.last) / 1000;
      w.last = at;
      // Measuring from the anchor and not from the last frame keeps a car that rocks one metre
      // back and forth from passing as moving. If it was anchored at 12 s, it is reported once the
      // clock passes 42 s.
      if (Vector3::Distance(at, w.anchor) > kMovedMetres) {
        w.anchor = at;
        w.anchorTime = now;
      } else if (!w.stuck && now - w.anchorTime > kStuckSeconds) {
        // Never cleared, so a car counts as stuck at most once, even if it drives on and stops
        // again.
        w.stuck = true;
        ++report.stuck;
        report.stuckAt.push_back(w.car->name + " at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.z)) +
                                 ") from " + std::to_string(int(w.anchorTime)) + " s");
      }
    }
  }
  // Replaces the requested number with the AI cars actually found under Traffic.
  report.cars = static_cast<int>(watched.size());
  report.kilometres = kilometres;
  return report;
}

namespace {

bool Number(const char* text, double lo, double hi, double& out) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // The range test is written as a negation so that NaN, which fails both comparisons, is refused
  // too. `out` keeps its value on failure.
  if (end == text || *end != '\0' || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

int TrafficUsage() {
  std::fprintf(stderr, "usage: patrol-sim traffic --cars N --minutes M [--seed S]\n");
  return 2;
}

}  // namespace

int RunTraffic(int argc, char** argv) {
  // -1 marks an option as not given; the ranges below start at 0, so it cannot be typed in.
  double cars = -1, minutes = -1, seed = 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    bool ok = false;
    if (std::strcmp(argv[i], "--cars") == 0) ok = Number(argv[i + 1], 0, 500, cars);
    if (std::strcmp(argv[i], "--minutes") == 0) ok = Number(argv[i + 1], 0, 24 * 60, minutes);
    if (std::strcmp(argv[i], "--seed") == 0) ok = Number(argv[i + 1], 0, 4294967295.0, seed);
    if (!ok) return TrafficUsage();
  }
  // An odd argc means an option without its value, as in `patrol-sim traffic --cars` with 3. The
  // last test refuses fractions such as 2.5 cars.
  if (argc % 2 != 0 || cars < 0 || minutes < 0 || cars != static_cast<int>(cars)) return TrafficUsage();
  Log::SetEcho(false);
  TrafficReport r = RunTrafficFor(static_cast<int>(cars), minutes, static_cast<uint32_t>(seed));
  // The stuck cars go to stderr, apart from the result line on stdout.
  for (const std::string& where : r.stuckAt) std::fprintf(stderr, "traffic: stuck: %s\n", where.c_str());
  std::printf("traffic: %d cars, %g min, %d collisions, %d stuck, %.1f km driven\n", r.cars, r.minutes, r.collisions,
              r.stuck, r.kilometres);
  return 0;
}

}  // namespace patrol::sim
