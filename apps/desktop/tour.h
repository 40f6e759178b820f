#pragma once
// The photo tour: a scripted play-through from a fresh install that stops at the game's screens and views, each
// stop written as a PNG named after it, with an index.html that shows them all. Between the stops the game runs at
// full speed and nothing is drawn.
#include <functional>
#include <string>

#include "platform/engine.h"

namespace patrol::desktop {

// Draws what the engine shows now into the PNG at the path; false when it cannot be written.
using Shoot = std::function<bool(const Engine&, const std::string& path)>;

// Plays the tour into the folder `dir` (made if missing); 0 when every stop was written and every check of the
// script held.
int PlayTour(const std::string& dir, const Shoot& shoot);

}  // namespace patrol::desktop
