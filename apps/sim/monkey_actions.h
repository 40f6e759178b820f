#pragma once
// The monkey's actions as text lines: choosing a random one that fits the game's current state, and performing one.
//   call CLASS#K OP ARG...   an operation of the K-th live behaviour of a class (CLASS OP ...: a static operation)
//   click K                  the K-th button of the scene        type K TEXT / slide K VALUE: inputs and sliders
//   enter|leave|collide A B  a contact between the A-th and B-th colliders
//   timescale X | scene N | restart | save restart | app background|foreground
//   ads earn|close | ads consent yes|no | ads fill on|off FORMAT | ads latency S | ads fail-open FORMAT
//   ads auto on|off | ads paid none|MICROS | ads init-fail | ads consent-here on|off | ads consent-error on|off
//   memory MB | internet on|off | clock advance S | clock set YYYY-MM-DD HH:MM:SS
//   drive THROTTLE BRAKE STEER HANDBRAKE | walk X Y   the player's held controls
// Anything after " # " is a comment (the names of what an index stood for).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "apps/sim/sim_app.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace patrol::sim {

class MonkeyActions {
 public:
  MonkeyActions(SimApp& app, uint64_t seed) : app_(app), rng_(seed) {}

  // A random action for the game as it is now, weighted towards what a player does; empty when the kind drawn has
  // nothing to act on.
  std::string Choose();
  // Performs an action line; false when it names nothing in the game as it is now.
  bool Perform(const std::string& line);
  // Whether the player acts in the coming frame (about one frame in four).
  bool ActsThisFrame() { return Chance(0.25); }

 private:
  std::string ChooseCall();
  std::string ChooseClick();
  std::string ChooseWidget();
  std::string ChooseContact();
  std::string ChooseAds();
  std::string ChooseDevice();
  std::string ChooseClock();
  std::string ChooseDriving();
  std::string Argument();
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

  SimApp& app_;
  std::mt19937_64 rng_;
  // The buttons that could be pressed when a click was last chosen; weak, so that a new button that takes a
  // destroyed one's address still counts as new.
  std::vector<Ref<Button>> pressable_;
};

}  // namespace patrol::sim
