/*
 * Feeds hand-made SDL events to BackgroundWatch and compares the change reported for each event
 * with an expected list. The watch remembers its state between events, so a row is a whole
 * sequence for one watch, and a second notice of the same state yields None.
 */
#include "apps/desktop/app_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace patrol::desktop {
namespace {

// SDL gives all window events one type and tells them apart by window.event, unlike the
// application events below, whose type says everything.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

using Change = BackgroundWatch::Change;

TEST(BackgroundWatch, MinimisingAndTheSystemsBackgroundCountFocusDoesNot) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Change> changes;
  } cases[] = {
      {"focus going and coming",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {Change::None, Change::None}},
      {"minimised and restored",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
        Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {Change::None, Change::ToBackground, Change::ToForeground, Change::None}},
      {"the phone's background, told twice each way",
       {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERBACKGROUND), App(SDL_APP_WILLENTERFOREGROUND),
        App(SDL_APP_DIDENTERFOREGROUND)},
       {Change::ToBackground, Change::None, Change::ToForeground, Change::None}},
      {"restored from maximised, never minimised", {Window(SDL_WINDOWEVENT_RESTORED)}, {Change::None}},
      {"hidden, then shown",
       {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
       {Change::ToBackground, Change::ToForeground}},
  };
  for (const Case& c : cases) {
    // A fresh watch starts in the foreground, which is why a lone RESTORED event changes nothing.
    BackgroundWatch watch;
    std::vector<Change> seen;
    // None is recorded too, so a change reported at the wrong event of the sequence fails the
    // comparison.
    for (const SDL_Event& e : c.events) seen.push_back(watch.OnEvent(e));
    EXPECT_EQ(seen, c.changes) << c.what;
    EXPECT_FALSE(watch.background()) << c.what << ": back in the foreground at the end";
  }
}

}  // namespace
}  // namespace patrol::desktop
