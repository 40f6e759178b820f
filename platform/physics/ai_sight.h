#pragma once
// What an AI driver sees of the other cars: each car's pose worked out once a sync, the cars sorted along x so that
// a driver looks only at those near enough to matter, and the speed the cars ahead and crossing in front allow.
#include <vector>

#include "platform/math.h"

namespace patrol {
class Transform;
}

namespace patrol::physics {

// A car as the AI sees it, its pose worked out once a sync.
struct Seen {
  const Transform* transform;
  Vector3 at, forward, right, velocity;
  size_t order;  // in the scene's order of bodies: breaks ties the same way wherever the cars were allocated
};

// The cars of one sync, sorted along x.
class CarsAround {
 public:
  explicit CarsAround(const std::vector<Seen>& cars);
  // Every car within `reach` metres of `at` along x and along z (and any whose place is no number), in no
  // particular order.
  void Near(const Vector3& at, float reach, std::vector<const Seen*>& out) const;
  // How far along the ground another car may be from `self` and still slow it in AllowedSpeed: the look-ahead,
  // the height between the cars for a car that is not level, and how far a fast car crossing reaches in time.
  float LookAheadReach(const Seen& self) const;

 private:
  std::vector<std::pair<float, const Seen*>> byX_;
  std::vector<const Seen*> unplaced_;
  float lowest_ = 0, highest_ = 0;  // the cars' heights
  float fastest_ = 0;               // the fastest car's speed along the ground
  bool unbounded_ = false;          // a speed or height that is no number: every car is near
};

// The speed `self` may drive at, given the other cars ahead of it in its lane and those crossing in front; `others`
// (pointers into the same list as `self`) may hold `self` and any car too far away to matter.
float AllowedSpeed(const Seen& self, const std::vector<const Seen*>& others, float wanted);

// Whether `other` is about to cross `self`'s way just ahead from its right: across the road close in front, or
// heading into its lane soon.
bool CrossesFromTheRight(const Seen& self, const Seen& other);

// The speed that lets a car stop with `room` metres left before the point it must not pass.
float StopWithin(float room, float wanted);

}  // namespace patrol::physics
