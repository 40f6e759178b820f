#pragma once
// What moves in the picture only: exhaust puffs, dust behind wheels on the grass, sparks and a short camera shake
// when a car is rammed, skid marks where a car brakes hard. Worked out from frame to frame of the running game.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "apps/desktop/scene_view.h"

namespace patrol::desktop {

// How much of the life a quality level shows: none on the lowest, half on the middle one.
float ParticleShareFor(int qualityLevel);

// One moving, fading thing of the picture: a puff of exhaust or dust, or a spark.
struct Particle {
  Vector3 from, velocity;  // where it started and how fast it goes
  double born = 0;
  float life = 1, size = 0.2f, grow = 0;  // seconds; metres across; metres more across a second
  Color color;
  bool spark = false;  // glows, falls and shrinks instead of rising and fading
  Vector3 At(double time) const;
};

// A dark streak a tyre leaves on the road.
struct SkidMark {
  Vector3 from, to;
  double born = 0;
};

class StreetLife {
 public:
  // Moves the effects on to the view's time from what the engine shows, and adds them and the shake to the view.
  void Update(const Engine& engine, SceneView& view);

  const std::vector<Particle>& particles() const { return particles_; }
  const std::deque<SkidMark>& marks() const { return marks_; }
  // How far the camera is shaken off its place at `time` (zero when no ram shook it).
  Vector3 Shake(double time) const;

 private:
  struct Track {
    Vector3 position, velocity;
    bool seen = false;
    double seenAt = 0;
    double nextPuff = 0, nextDust = 0;
    Vector3 lastWheels[2];
    bool skidding = false;
  };
  void Watch(const GameObject& car, const SceneView& view, double now, float share);
  // Puffs every `interval` seconds from `next` up to now, each where the car was then (between the two looks).
  template <typename Make>
  void Emit(double& next, double interval, const Track& track, Vector3 position, double now, Make make);
  void Ram(Vector3 at, Vector3 push, double now, float share);
  void AddTo(SceneView& view, double now) const;
  float Random();

  std::vector<Particle> particles_;
  std::deque<SkidMark> marks_;
  std::map<const GameObject*, Track> tracks_;
  std::map<const void*, int> crashCounts_;
  double last_ = -1;
  double shakeStart_ = -10;
  uint32_t seed_ = 12345;
};

}  // namespace patrol::desktop
