#pragma once
// The shader package's shine effect: an animated highlight drawn over a button's image while it is enabled.
#include "platform/ui.h"

namespace patrol {

class ShineEffect : public Widget {
 public:
  float speed = 1;  // sweeps per second, for the desktop client's drawing
};

}  // namespace patrol
