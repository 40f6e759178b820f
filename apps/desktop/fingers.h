#pragma once
// The fingers on a touch screen, each a pointer of its own, from SDL's finger events.
#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "apps/desktop/ui_layer.h"

namespace patrol::desktop {

class Fingers {
 public:
  // A finger went down, moved or was lifted; SDL gives its place in parts of the window, `width` x `height` pixels.
  void OnEvent(const SDL_TouchFingerEvent& f, int width, int height);
  // Every finger down or lifted since the last call, by its id, with what happened to it meanwhile (a tap can go
  // down and up between two frames); lifted fingers are forgotten.
  std::vector<std::pair<long long, Pointer>> TakeFrame();

 private:
  std::map<long long, Pointer> fingers_;
};

}  // namespace patrol::desktop
