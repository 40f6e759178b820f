#pragma once
// The loops of the map's roads that AI cars drive round.

namespace patrol {

// A loop of four road centre lines (x of the west and east roads, z of the south and north roads).
struct RoadLoop {
  float west, east, south, north;
};

// The blocks between the avenue (x = 0), the boulevard (z = 0) and the ring road (at 200 m), and the halves.
namespace loops {
constexpr RoadLoop kNorthEast{0, 200, 0, 200}, kNorthWest{-200, 0, 0, 200}, kSouthEast{0, 200, -200, 0},
    kSouthWest{-200, 0, -200, 0}, kWestHalf{-200, 0, -200, 200}, kEastHalf{0, 200, -200, 200};
}

}  // namespace patrol
