#pragma once
// The town round the scene's roads: sidewalks with kerbs, lane markings, zebra crossings and stop lines, buildings
// along every street, lamps, trees and street furniture, and hills closing the map's edge.
#include <map>
#include <utility>
#include <vector>

#include "apps/desktop/art/art_mesh.h"

namespace patrol::desktop::art {

// A flat rectangle on the ground: centre and extents along x and z.
struct GroundRect {
  float x = 0, z = 0, width = 0, depth = 0;
  bool operator==(const GroundRect&) const = default;
};

// What the town is built from, read from the scene: its streets, its lots (parking, the police station's) and the
// places of the scene's own things that no building may cover.
struct TownPlan {
  std::vector<GroundRect> streets;
  std::vector<GroundRect> lots;
  GroundRect stationLot;  // the police station stands behind it; zero size: no station
  std::vector<Vector3> keepClear;
  float groundHalf = 300;
  bool detailed = true;  // false on the lowest quality level: no lamp pools, benches, hydrants, bins, small trees  //
                         // the ground reaches this far from the centre; the hills stand at its edge
};

// The town in pieces of one square of `kTownCell` metres each, so that pieces out of view are not drawn.
inline constexpr float kTownCell = 100;
using TownPieces = std::map<std::pair<int, int>, ArtMesh>;
TownPieces BuildTown(const TownPlan& plan);

}  // namespace patrol::desktop::art
