#pragma once
// The town round the scene's roads: sidewalks with kerbs, lane markings, zebra crossings and stop lines, buildings
// along every street as the scene placed them, lamps, trees and street furniture, and hills closing the map's edge.
#include <map>
#include <utility>
#include <vector>

#include "apps/desktop/art/art_mesh.h"
#include "scenes/town_plan.h"

namespace patrol::desktop::art {

using town::GroundRect;

// What the town is built from: the scene's town table (its streets, lots, the places kept clear and the buildings
// standing there) and the quality level.
struct TownPlan : town::StreetPlan {
  std::vector<town::Building> buildings;
  bool detailed = true;  // false on the lowest quality level: no lamp pools, benches, hydrants, bins, small trees
};

// The town in pieces of one square of `kTownCell` metres each, so that pieces out of view are not drawn (smaller
// pieces leave more out, and each costs a draw).
inline constexpr float kTownCell = 40;
using TownPieces = std::map<std::pair<int, int>, ArtMesh>;
TownPieces BuildTown(const TownPlan& plan);

// Metres of grass skirt round the ground's edge, under the hills, out to the country beyond.
inline constexpr float kTownSkirt = 500;

// How many of a piece's indices each part takes once ordered for drawing: first what is always drawn, then the fine
// detail (left out far off), then what is seen only at night (the lamp pools). The trees come last in the main part,
// one after the other, each in its span of the indices.
struct PieceParts {
  size_t main = 0, fine = 0, night = 0;
  std::vector<StandingSpan> trees;
};
// Orders the mesh's triangles so, keeping the order within each part.
PieceParts OrderForDrawing(ArtMesh& mesh);

// A cut-scene's camera is kept clear of trees: none is drawn within this many metres along the ground of the way its
// eye goes through the shot, where one would fill a corner of the picture (for the whole shot, so none pops away).
inline constexpr float kCutsceneTreeClearance = 20;
struct Leg {
  Vector3 from, to;
};
// Whether `point` lies within `reach` of one of the legs of `path`, along the ground.
bool NearPath(Vector3 point, const std::vector<Leg>& path, float reach);

// The ranges of a piece's indices to draw, as first index and count, appended to `out`: the main part, the fine
// detail when `fine`, the lamp pools when `night`; when `clearOf` is given, without the trees too near that path.
struct IndexRange {
  size_t first = 0, count = 0;
};
void DrawRanges(const PieceParts& parts, bool fine, bool night, const std::vector<Leg>* clearOf,
                std::vector<IndexRange>& out);

// How far off fine detail is under half a pixel across on a screen `height` pixels tall with the field of view.
float FineDetailReach(int height, float fieldOfView);

}  // namespace patrol::desktop::art
