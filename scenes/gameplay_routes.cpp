#include "scenes/gameplay_routes.h"

#include <cmath>

namespace patrol::gameplay {
namespace {

constexpr float kLaneOffset = 3.5f;  // lane centre from the road's centre line
constexpr float kCornerRadius = 8;   // of the quarter circle a car turns along
constexpr float kArriveRadius = 4;   // the corner points lie about 4 m apart
constexpr float kRideHeight = 0.8f;
constexpr int kArcSteps = 3;  // quarter circle in 30 degree steps

// The lane's corners in driving order, each with the direction the car arrives in: north-west (reached going
// north), north-east (going east), south-east (going south), south-west (going west).
struct Corner {
  Vector3 at;
  Vector3 in;
};

void Corners(const RoadLoop& l, Corner out[4]) {
  const float w = l.west + kLaneOffset, e = l.east - kLaneOffset, s = l.south + kLaneOffset, n = l.north - kLaneOffset;
  out[0] = {{w, kRideHeight, n}, {0, 0, 1}};
  out[1] = {{e, kRideHeight, n}, {1, 0, 0}};
  out[2] = {{e, kRideHeight, s}, {0, 0, -1}};
  out[3] = {{w, kRideHeight, s}, {-1, 0, 0}};
}

}  // namespace

WaypointRoute* DriveLoop(GameObject& car, const RoadLoop& loop, float heading) {
  Corner corners[4];
  Corners(loop, corners);
  auto* route = car.AddComponent<WaypointRoute>();
  route->arriveRadius = kArriveRadius;
  const int first = (static_cast<int>(std::lround(heading / 90)) % 4 + 4) % 4;
  for (int k = 0; k < 4; ++k) {
    const Corner& c = corners[(first + k) % 4];
    const Vector3 out = corners[(first + k + 1) % 4].in;
    // The turn's centre lies inside the corner; the arc runs from the incoming lane to the outgoing one.
    const Vector3 centre = c.at - c.in * kCornerRadius + out * kCornerRadius;
    for (int step = 0; step <= kArcSteps; ++step) {
      float a = static_cast<float>(step) / kArcSteps * static_cast<float>(M_PI / 2);
      route->points.push_back(centre + (out * -std::cos(a) + c.in * std::sin(a)) * kCornerRadius);
    }
  }
  return route;
}

LanePlace OnLoop(const RoadLoop& loop, int side, float fraction) {
  Corner corners[4];
  Corners(loop, corners);
  const int from = ((side % 4) + 4) % 4;
  // Side k runs from corner k - 1 to corner k, the way the car arrives at corner k.
  const Vector3 a = corners[(from + 3) % 4].at, b = corners[from].at;
  return {Vector3::Lerp(a, b, fraction), 90.0f * static_cast<float>(from)};
}

}  // namespace patrol::gameplay
