#pragma once
// The game's state as JSON, read by the browser test through the page.
#include <string>

#include "apps/desktop/client.h"

namespace patrol::web {

// {"scene", "score", "frame", "width", "height", "notice" (the line at the bottom of the screen), "device":
// {"memoryMB", "online"}, "input": {"moveX", "moveY", "throttle", "steer"}, "vehicle": {"x", "z", "speed", "engine"} or
// null,
//  "walker": {"x", "z", "yaw"} or null, "controls": [{"name", "label", "x", "y", "w", "h"}]} in drawable pixels: the
//  ads'
// and the consent form's controls first, then those a tap on their centre reaches.
std::string Describe(desktop::InteractiveGame& game);

}  // namespace patrol::web
