#pragma once
// Traffic lights at a crossing with lights: a post at the near right corner of each way in, its head facing the
// cars that arrive, showing the colour the junction gives that road.
#include <vector>

#include "apps/desktop/scene_view.h"
#include "platform/junction.h"

namespace patrol::desktop::art {

// The lights of the crossing of square `halfSize` round `centre`, the north-south road shown `northSouth` and the
// east-west road `eastWest`.
void AddTrafficLights(Vector3 centre, float halfSize, SignalLight northSouth, SignalLight eastWest,
                      std::vector<DrawItem>& out);

}  // namespace patrol::desktop::art
