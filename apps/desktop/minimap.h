#pragma once
// The navigation display: a small top-down map of the shapes around the player reference, turned so that the
// player's heading points up, with the player as an arrow in the middle.
#include "apps/desktop/scene_view.h"
#include "platform/ui_layout.h"

struct ImDrawList;

namespace patrol::desktop {

constexpr float kMapRange = 120;  // metres from the middle to the map's edge

// Where a world point lies on the map: the rectangle's centre is `centre`, up is `heading` (a direction on the ground).
void MapPoint(const Rect& map, const Vector3& centre, const Vector3& heading, const Vector3& world, float& x, float& y);

// A shape's quad on the map, its corners in order round it, grown by `by` pixels outwards along both of its sides.
// Quads under a few pixels across are drawn so, in one solid piece of two triangles, as wide as an anti-aliased
// fringe of half a pixel would have made them (the fringe takes eight more triangles).
struct MapQuad {
  float x[4], y[4];
};
MapQuad Grown(const MapQuad& quad, float by);
constexpr float kSmallOnMap = 8;  // pixels: quads whose sides are all shorter are drawn grown, without a fringe

void DrawMinimap(ImDrawList* dl, const Rect& map, const SceneView& view, const GameObject* player);

}  // namespace patrol::desktop
