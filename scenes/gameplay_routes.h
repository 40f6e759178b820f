#pragma once
// The AI cars' routes: loops along the map's roads in which a car keeps the lane on the loop's inside and turns
// right at every corner (right-hand traffic).
#include "platform/object.h"
#include "platform/physics/waypoint_route.h"

namespace patrol::gameplay {

// A loop of four road centre lines (x of the west and east roads, z of the south and north roads).
struct RoadLoop {
  float west, east, south, north;
};

// The blocks between the avenue (x = 0), the boulevard (z = 0) and the ring road (at 200 m), and the halves.
namespace loops {
constexpr RoadLoop kNorthEast{0, 200, 0, 200}, kNorthWest{-200, 0, 0, 200}, kSouthEast{0, 200, -200, 0},
    kSouthWest{-200, 0, -200, 0}, kWestHalf{-200, 0, -200, 200}, kEastHalf{0, 200, -200, 200};
}

// Gives `car` a WaypointRoute around `loop`, first to the corner ahead of a car facing `heading` (0 north, 90 east,
// 180 south, 270 west) on the loop's lane; each corner is a quarter circle of points.
WaypointRoute* DriveLoop(GameObject& car, const RoadLoop& loop, float heading);

}  // namespace patrol::gameplay
