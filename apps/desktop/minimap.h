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

void DrawMinimap(ImDrawList* dl, const Rect& map, const SceneView& view, const GameObject* player);

}  // namespace patrol::desktop
