#pragma once
// The AI cars' routes: loops along the map's roads in which a car keeps the lane on the loop's inside and turns
// right at every corner (right-hand traffic).
#include "level/road_loops.h"
#include "platform/object.h"
#include "platform/physics/waypoint_route.h"

namespace patrol::gameplay {

// Gives `car` a WaypointRoute around `loop`, first to the corner ahead of a car facing `heading` (0 north, 90 east,
// 180 south, 270 west) on the loop's lane; each corner is a quarter circle of points.
WaypointRoute* DriveLoop(GameObject& car, const RoadLoop& loop, float heading);

// A place in the loop's lane: on side 0 (the west road, going north), 1 (north road, east), 2 (east road, south)
// or 3 (south road, west), `fraction` of the way along it, with the heading a car there drives in.
struct LanePlace {
  Vector3 position;
  float heading;
};
LanePlace OnLoop(const RoadLoop& loop, int side, float fraction);

}  // namespace patrol::gameplay
