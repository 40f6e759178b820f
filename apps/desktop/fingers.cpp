/*
 * Gathers SDL's finger events into one pointer per finger id until TakeFrame copies them out for a
 * frame, which clears the pressed mark and drops lifted fingers.
 */
#include "apps/desktop/fingers.h"

#include <iterator>

namespace patrol::desktop {

void Fingers::OnEvent(const SDL_TouchFingerEvent& f, int width, int height) {
  Pointer& p = fingers_[static_cast<long long>(f.fingerId)];
  p.x = f.x * static_cast<float>(width);
  p.y = f.y * static_cast<float>(height);
  if (f.type == SDL_FINGERDOWN) p.down = p.pressed = true;
  if (f.type == SDL_FINGERUP) {
    p.down = false;
    p.released = true;
  }
}

std::vector<std::pair<long long, Pointer>> Fingers::TakeFrame() {
  std::vector<std::pair<long long, Pointer>> out;
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    out.emplace_back(it->first, it->second);
    it->second.pressed = false;
    // erase returns the following entry, so the walk continues validly after a removal.
    it = it->second.released ? fingers_.erase(it) : std::next(it);
  }
  return out;
}

}  // namespace patrol::desktop
