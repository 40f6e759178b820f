#pragma once
// The loop of points an AI car drives along, in order, set on the car by whoever builds the scene.
#include <cstddef>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace patrol {

class WaypointRoute : public Component {
 public:
  std::vector<Vector3> points;  // world positions along the lane, driven in order and round again
  float arriveRadius = 6;       // how close counts as reached
  size_t next = 0;              // the point being driven to

  // The point being driven to, moved on past every point within the arrive radius of `at`; null when empty.
  const Vector3* Target(const Vector3& at) {
    if (points.empty()) return nullptr;
    if (next >= points.size()) next = 0;
    for (size_t tries = 0; tries < points.size() && Vector3::Distance(Flat(at), Flat(points[next])) < arriveRadius;
         ++tries)
      next = (next + 1) % points.size();
    return &points[next];
  }

 private:
  static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
};

}  // namespace patrol
