#pragma once
// The desktop client: the game's engine in a window, drawn every frame from its scene graph.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace patrol {
class Engine;
class KeyValueStore;
}  // namespace patrol

namespace patrol::desktop {
class AdsOverlay;
class Window;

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
  int systemMemoryMB = 0;                  // the device's memory as the host knows it (0: as SDL reports it)
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// The game as a player runs it: the save store in the user's data folder, the machine's clock and memory.
int RunInteractive(const Options& options);

// The same game advanced one frame at a time, for hosts whose main loop calls back once a display frame.
class InteractiveGame {
 public:
  // Opens the window, the store and the engine and launches the game; null when the window cannot open.
  static std::unique_ptr<InteractiveGame> Start(const Options& options);
  ~InteractiveGame();
  // Input, one engine frame, sound and drawing; false when the game is to close.
  bool Frame();
  // Prints the frame statistics when they were asked for.
  void Finish();
  Engine& engine();
  KeyValueStore& store();
  Window& window();
  const AdsOverlay& ads() const;
  // A line shown at the bottom of the screen, such as the store's notice that progress is not saved.
  void SetNotice(const std::string& text);
  const std::string& notice() const;

 private:
  InteractiveGame() = default;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
// A scripted run (plain launch, scenario or demo) on a simulated phone, drawn frame by frame or shot at one moment,
// or (a scenario or the demo) heard: its sound recorded at full speed, without a window.
int RunScripted(const Options& options);
// The photo tour from a fresh install, drawn only at its stops (see tour.h).
int RunTour(const Options& options);

}  // namespace patrol::desktop
