/*
 * Turns SDL's application and window events into single background or foreground moves. OnEvent
 * picks the side an event stands for, and Move compares it with the stored flag, so a second event
 * for the same side gives None.
 */
#include "apps/desktop/app_state.h"

namespace patrol::desktop {

BackgroundWatch::Change BackgroundWatch::Move(bool toBackground) {
  // The flag starts as foreground, so a window's first SHOWN event changes nothing.
  if (background_ == toBackground) return Change::None;
  background_ = toBackground;
  return toBackground ? Change::ToBackground : Change::ToForeground;
}

BackgroundWatch::Change BackgroundWatch::OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return Move(true);
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return Move(false);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) return Move(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        return Move(false);
      return Change::None;
    default:
      return Change::None;
  }
}

}  // namespace patrol::desktop
