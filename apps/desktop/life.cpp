/*
 * Derives short-lived visual effects from how cars move between one frame and the next, and
 * appends them to the view as plain shapes. Update is the entry point: it looks at each active car
 * through Watch, which compares it with the Track stored on the previous look and creates
 * particles and streaks, then it drops what is too old or too many, and AddTo turns the rest into
 * items and shakes the camera. Particles store a start, a velocity and a birth time, so their
 * place is computed from the clock and not stepped. The tracks and the view's time must therefore
 * belong to the same run of the clock.
 */
#include "apps/desktop/life.h"

#include <algorithm>
#include <cmath>

#include "dressing/cutscene_staging.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

constexpr float kNear = 60;             // metres from the camera within which cars leave life behind them
constexpr size_t kMostParticles = 160;  // at the highest quality level
constexpr size_t kMostMarks = 240;      // streaks on the road
constexpr double kMarkLife = 25;        // seconds before a streak has faded away
constexpr double kShakeLength = 0.35;   // seconds
constexpr float kShakeReach = 0.22f;    // metres at its start
constexpr float kRamChange = 4;         // metres a second lost or gained in one frame: the car hit something
constexpr float kRoadSurface = 0.085f;  // just over the road's top, under the markings

// Tests the ground plan only, ignoring height, with 2.5 m added around each street and lot so that
// a car at the kerb still counts as on paving.
bool OnPaving(const SceneView& view, Vector3 p) {
  auto inside = [&](const art::GroundRect& r) {
    return std::fabs(p.x - r.x) <= r.width / 2 + 2.5f && std::fabs(p.z - r.z) <= r.depth / 2 + 2.5f;
  };
  return std::any_of(view.town.streets.begin(), view.town.streets.end(), inside) ||
         std::any_of(view.town.lots.begin(), view.town.lots.end(), inside);
}

// The car's body box: its half length and half width.
Vector3 HalfSize(const GameObject& car) {
  const Shape* s = car.GetComponent<Shape>();
  return s ? s->size * 0.5f : Vector3{0.95f, 0.7f, 2.2f};
}

}  // namespace

float ParticleShareFor(int qualityLevel) { return qualityLevel <= 0 ? 0 : qualityLevel == 1 ? 0.5f : 1; }

// A linear congruential generator that relies on 32-bit wrap-around. Its upper 24 bits divided by
// 2^24 give a value from 0 up to but not including 1, which a float holds exactly. The fixed seed
// makes a run repeatable as long as the calls come in the same order.
float StreetLife::Random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

// Three sine waves of different speed keep the axes from moving together, and the reach fades
// linearly: halfway through, at 0.175 s, each axis moves at most 0.11 m.
Vector3 StreetLife::Shake(double time) const {
  double t = time - shakeStart_;
  if (t < 0 || t > kShakeLength) return {};
  float fade = static_cast<float>(1 - t / kShakeLength);
  float a = static_cast<float>(t) * 70;
  return Vector3{std::sin(a), std::sin(a * 1.3f + 1), std::sin(a * 0.7f + 2)} * (kShakeReach * fade);
}

// Starts the shake even when `share` is 0 and there are no sparks; a share of 0.5 gives 12. `push`
// is the velocity from before the hit, so the spray drifts the way the car was going.
void StreetLife::Ram(Vector3 at, Vector3 push, double now, float share) {
  shakeStart_ = now;
  int sparks = static_cast<int>(24 * share);
  for (int i = 0; i < sparks; ++i) {
    Vector3 spray{Random() * 2 - 1, 0.6f + Random() * 1.4f, Random() * 2 - 1};
    particles_.push_back({at,
                          spray * 4 + push * 0.3f,
                          now,
                          0.35f + Random() * 0.3f,
                          0.09f,
                          0,
                          {1, 0.75f + Random() * 0.2f, 0.3f, 1},
                          true});
  }
}

// 4.9 is half of gravity's 9.8, the usual fall formula.
Vector3 Particle::At(double time) const {
  float t = static_cast<float>(time - born);
  Vector3 p = from + velocity * t;
  if (spark) p.y -= 4.9f * t * t;
  return p;
}

// `make` gets the offset from the car's present place back to where it was, and the birth time.
// With looks at 10.00 and 10.10 and `next` at 10.05, k is 0.5, so the puff starts halfway between
// the two places; with an interval of 0.14 the following one is due at 10.19. Puffs thus stay
// evenly spaced at a low frame rate.
template <typename Make>
void StreetLife::Emit(double& next, double interval, const Track& track, Vector3 position, double now, Make make) {
  double since = track.seen ? track.seenAt : now;
  // A new track has `next` at 0, so without this limit a car first seen at 100 s would emit puffs
  // for all of that time.
  next = std::max(next, now - 1.5);  // older puffs would be gone already
  for (; next <= now; next += interval) {
    // On a first look there is no stretch of time to divide by, so the puff starts at the car's
    // present place.
    float k = now > since ? static_cast<float>((next - since) / (now - since)) : 1;
    make(Vector3::Lerp(track.position, position, std::clamp(k, 0.0f, 1.0f)) - position, next);
  }
}

// Needs the previous look's values in `track` right up to its last lines, where they are replaced.
void StreetLife::Watch(const GameObject& car, const SceneView& view, double now, float share) {
  Track& track = tracks_[&car];
  const auto* vehicle = car.GetComponent<VehicleController>();
  const auto* body = car.GetComponent<Rigidbody>();
  Vector3 position = car.transform.position();
  float dt = track.seen ? static_cast<float>(now - track.seenAt) : 0;
  // Without a Rigidbody the speed comes from the distance moved since the last look, and is zero
  // on the first one.
  Vector3 velocity = body ? body->velocity : (dt > 0 ? (position - track.position) / dt : Vector3{});
  Vector3 forward = car.transform.forward(), right = car.transform.right();
  Vector3 half = HalfSize(car);
  float speed = velocity.Magnitude();
  bool near = (position - view.camera.eye).Magnitude() < kNear;
  if (!track.seen) track.position = position;
  // The player's car lost or gained much speed at once, where it was driving: it hit something.
  bool isPlayer = vehicle == VehicleKit::ActivePlayerVehicle();
  // Tells driving from being placed elsewhere: at 20 m/s and a 0.05 s frame, a move of 3 m or more
  // is taken as a jump and not as a crash.
  bool driven = (position - track.position).Magnitude() < track.velocity.Magnitude() * dt * 2 + 1;
  // Frames of 0.1 s or longer are left out, since ordinary braking over such a time could add up
  // to the same change of speed.
  if (isPlayer && dt > 0 && dt < 0.1f && driven && track.velocity.Magnitude() > 5 &&
      (velocity - track.velocity).Magnitude() > kRamChange)
    Ram(position + forward * half.z + Vector3{0, 0.3f, 0}, track.velocity, now, share);
  // A cut-scene's stand-in of a car is ready to go, unless it stands in for the car rammed to a stop.
  const OutroStaging* outro = OutroStaging::Playing();
  bool engineOn = vehicle ? vehicle->engineRunning : !(outro && outro->standIn.get() == &car);
  if (near && share > 0 && engineOn) {
    Vector3 pipe = position - forward * (half.z + 0.1f) + right * (half.x * 0.5f) - Vector3{0, half.y * 0.6f, 0};
    // Dividing by the share stretches the interval, to 0.28 s at half. The `share > 0` test above
    // keeps this from dividing by zero.
    Emit(track.nextPuff, 0.14 / share, track, position, now, [&](Vector3 back, double born) {
      particles_.push_back({pipe + back,
                            -forward * 0.6f + Vector3{0, 0.5f, 0},
                            born,
                            1.0f,
                            0.18f,
                            0.6f,
                            {0.55f, 0.56f, 0.58f, 0.4f},
                            false});
    });
  }
  // The rear wheels are estimated from the body box, not read from wheel objects, and then laid on
  // the road's surface.
  Vector3 wheels[2] = {position - forward * (half.z * 0.7f) - right * (half.x * 0.8f),
                       position - forward * (half.z * 0.7f) + right * (half.x * 0.8f)};
  for (Vector3& w : wheels) w.y = kRoadSurface;
  if (near && share > 0 && speed > 4 && !OnPaving(view, position)) {
    Emit(track.nextDust, 0.08 / share, track, position, now, [&](Vector3 back, double born) {
      for (Vector3 w : wheels)
        particles_.push_back({w + back + Vector3{0, 0.2f, 0},
                              -velocity * 0.15f + Vector3{Random() - 0.5f, 0.8f, Random() - 0.5f},
                              born,
                              1.3f,
                              0.5f,
                              1.4f,
                              {0.72f, 0.62f, 0.44f, 0.6f},
                              false});
    });
  } else {
    // Keeps the clock current while there is no dust, so that returning to the grass does not
    // release a backlog.
    track.nextDust = now;
  }
  bool braking = vehicle && speed > 6 && (vehicle->brakeInput > 0.6f || vehicle->handbrakeInput);
  bool skidding = braking && OnPaving(view, position);
  if (skidding && track.skidding)
    for (int i = 0; i < 2; ++i)
      if ((wheels[i] - track.lastWheels[i]).Magnitude() > 0.3f) {
        // A streak is added once the wheel has gone more than 0.3 m, and the stored point moves
        // only then, so streaks join end to end and slow frames or fast ones give no flood of tiny
        // pieces.
        marks_.push_back({track.lastWheels[i], wheels[i], now});
        track.lastWheels[i] = wheels[i];
      }
  // The first frame of a skid only notes where the wheels are; streaks start from there.
  if (skidding && !track.skidding) std::copy(wheels, wheels + 2, track.lastWheels);
  track.skidding = skidding;
  // Kept until the end because Emit, the crash test and the speed estimate all compare with the
  // previous look.
  track.position = position;
  track.velocity = velocity;
  track.seen = true;
  track.seenAt = now;
}

void StreetLife::Update(const Engine& engine, SceneView& view) {
  double now = view.time;
  // last_ starts at -1, so the first call clears nothing. Old tracks would have been seen at a
  // time still to come.
  if (last_ >= 0 && now < last_) {  // a new game or scene: its time starts again
    particles_.clear();
    marks_.clear();
    tracks_.clear();
  }
  last_ = now;
  float share = ParticleShareFor(view.quality);
  engine.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // The cars, and the cut-scenes' stand-ins of cars (a stand-in on wheels).
    if (o.GetComponent<VehicleController>() || (o.name.ends_with("StandIn") && o.FindChild("RearWheel")))
      Watch(o, view, now, share);
    // A rammed car's crash sound: sparks where it was hit.
    for (const AudioSource* s : o.GetComponents<AudioSource>()) {
      if (s->clip != "crash") continue;
      // The first sight of a source only records its count, so plays from before then throw no
      // sparks; after that a higher count means a new crash.
      auto [it, fresh] = crashCounts_.try_emplace(s, s->playCount());
      if (!fresh && s->playCount() > it->second) Ram(o.transform.position() + Vector3{0, 0.5f, 0}, {}, now, share);
      it->second = s->playCount();
    }
  });
  // Sparks fall, so they also end on reaching the ground at height 0.
  std::erase_if(particles_, [&](const Particle& p) { return now - p.born > p.life || p.At(now).y < 0; });
  // 160 at full share, 80 at half. The front of the vector holds those added first, so they go
  // first.
  size_t most = static_cast<size_t>(static_cast<float>(kMostParticles) * share);
  if (particles_.size() > most) particles_.erase(particles_.begin(), particles_.end() - static_cast<long>(most));
  while (!marks_.empty() && (marks_.size() > kMostMarks || now - marks_.front().born > kMarkLife)) marks_.pop_front();
  AddTo(view, now);
}

// Relies on Update having removed what outlived its time, which keeps `age` at 1 or below and the
// opacity from turning negative.
void StreetLife::AddTo(SceneView& view, double now) const {
  for (const Particle& p : particles_) {
    float age = static_cast<float>((now - p.born) / p.life);
    // A spark ends at 30% of its size, while an exhaust puff grows from 0.18 to 0.78 m in its one
    // second.
    float size = p.spark ? p.size * (1 - age * 0.7f) : p.size + p.grow * static_cast<float>(now - p.born);
    Color c = p.color;
    if (!p.spark) c.a *= 1 - age;
    view.items.push_back(
        {ShapeKind::Sphere, Compose(p.At(now), Quaternion::Identity(), {size, size, size}), c, p.spark});
  }
  for (const SkidMark& m : marks_) {
    Vector3 along = m.to - m.from;
    float length = along.Magnitude();
    // So short a streak has no dependable direction to turn the box to.
    if (length < 0.01f) continue;
    // Yaw is measured from the z axis, along which the box is long: a streak towards +x gives 90
    // degrees.
    float yaw = std::atan2(along.x, along.z) / kDegToRad;
    float fade = 1 - static_cast<float>((now - m.born) / kMarkLife);
    view.items.push_back({ShapeKind::Box,
                          Compose((m.from + m.to) * 0.5f, Quaternion::Euler(0, yaw, 0), {0.22f, 0.01f, length}),
                          {0.06f, 0.06f, 0.06f, 0.55f * fade},
                          false});
  }
  // Comes after Watch has measured distances, so those use the unshaken eye.
  view.camera.eye += Shake(now);
}

}  // namespace patrol::desktop
