#pragma once
// Street furniture and greenery: lamps, trees, bushes, benches, hydrants, bins and fences, the hills round the map.
#include "apps/desktop/art/art_mesh.h"

namespace patrol::desktop::art {

inline constexpr float kLampHeight = 6.5f;

// A lamp post at `base` whose arm and head reach towards `towardRoad`; the head glows at night.
void StreetLamp(ArtMesh& m, Vector3 base, Vector3 towardRoad);
void Tree(ArtMesh& m, Vector3 base, float scale, unsigned seed);
void Bush(ArtMesh& m, Vector3 base, float scale);
void Bench(ArtMesh& m, const Frame& f);
void Hydrant(ArtMesh& m, Vector3 base);
void Bin(ArtMesh& m, Vector3 base);
// A low picket fence from `a` to `b` on the ground: posts and two rails.
void Fence(ArtMesh& m, Vector3 a, Vector3 b, float height = 0.9f);
void Hill(ArtMesh& m, Vector3 base, float radius, float height, unsigned seed);

}  // namespace patrol::desktop::art
