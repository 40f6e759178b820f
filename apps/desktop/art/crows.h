#pragma once
// The crows: a flock of black birds circling where the scene's flock is, each flapping its wings.
#include <vector>

#include "apps/desktop/scene_view.h"

namespace patrol::desktop::art {

inline constexpr int kCrowCount = 7;

// The flock round `centre`, spread over `spread` metres, at `time` seconds.
void AddCrows(Vector3 centre, float spread, double time, std::vector<DrawItem>& out);
// How far a crow's wings are raised at `time` (degrees, up positive): a quick beat, now and then a glide.
float WingAngle(int crow, double time);

}  // namespace patrol::desktop::art
