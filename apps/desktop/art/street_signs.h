#pragma once
// Street-name signs at the town's junctions: a post on a corner's sidewalk with a blade along each of the two
// streets, each blade lettered with its street's name on both faces.
#include <string>
#include <vector>

#include "apps/desktop/art/art_mesh.h"
#include "scenes/town_plan.h"

namespace patrol::desktop::art {

struct StreetSign {
  Vector3 base;  // the foot of the post, on the sidewalk
  struct Blade {
    Vector3 along;  // the world axis the blade (and its street) runs along, pointing from the post to its far end
    std::string name;
  };
  Blade blades[2];
};

// A scene's street name as a sign reads it: its words apart, in capitals ("RingNorth": "RING NORTH").
std::string SignName(const std::string& sceneName);
// One sign at each junction of two streets, on a corner both streets run on from; at a crossing of two through
// streets also one on the opposite corner.
std::vector<StreetSign> PlaceStreetSigns(const town::StreetPlan& plan);
void AddStreetSign(ArtMesh& m, const StreetSign& sign);

}  // namespace patrol::desktop::art
