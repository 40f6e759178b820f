#pragma once
// Whether the game is in the background, told from the window's and the system's events: minimised or sent to the
// background by the system, then restored or brought back. Focus moving to another window is neither.
#include <SDL.h>

namespace patrol::desktop {

class BackgroundWatch {
 public:
  enum class Change { None, ToBackground, ToForeground };
  // What the event changes; each move is reported once, however many events tell of it.
  Change OnEvent(const SDL_Event& e);
  bool background() const { return background_; }

 private:
  Change Move(bool toBackground);
  bool background_ = false;
};

}  // namespace patrol::desktop
