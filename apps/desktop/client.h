#pragma once
// The desktop client: the game's engine in a window, drawn every frame from its scene graph.
#include <chrono>
#include <optional>
#include <string>

namespace patrol::desktop {

struct Options {
  std::optional<std::string> screenshot;   // write this PNG at `at` seconds and exit
  double at = 0;                           // seconds since launch (unscaled time) of the screenshot
  std::optional<std::string> scenario;     // play this scenario file instead of taking input
  std::optional<std::string> tour;         // play the photo tour into this folder
  bool demo = false;                       // play the headless runner's scripted demo
  std::optional<std::string> recordAudio;  // with a scenario or the demo: write its sound to this WAV file
  bool stats = false;                      // print frame times, start-up time and peak memory at the end
  double quitAfter = 0;                    // with input: close after this many seconds (0: never)
  int width = 1280, height = 720;          // the window's size
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// The game as a player runs it: the save store in the user's data folder, the machine's clock and memory.
int RunInteractive(const Options& options);
// A scripted run (plain launch, scenario or demo) on a simulated phone, drawn frame by frame or shot at one moment,
// or (a scenario or the demo) heard: its sound recorded at full speed, without a window.
int RunScripted(const Options& options);
// The photo tour from a fresh install, drawn only at its stops (see tour.h).
int RunTour(const Options& options);

}  // namespace patrol::desktop
