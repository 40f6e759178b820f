#pragma once
// What the game is sounding this frame, read from its audio sources: looping sounds that play, one-shots just
// started, and the engine note of the player's running vehicle; each with its loudness under the master volume.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace patrol::desktop {

enum class Sound { FreeRoamMusic, MissionMusic, Horn, SeatBelt, Coins, Engine, Blip };

// The sound a clip is made as, from words in its name; unknown clips make a short blip.
Sound SoundForClip(const std::string& clip);

struct Voice {
  uintptr_t id;  // stays the same while the same source keeps playing; never read through
  Sound sound;
  float volume;
  float pitch = 1;    // the engine note's rise with speed
  bool once = false;  // a one-shot that has just started: it plays to its end whatever comes next
};

class SoundScene {
 public:
  // Looping sources that play, the one-shots started since the last call, the engine note.
  std::vector<Voice> Collect(const Engine& engine);

 private:
  std::map<uintptr_t, int> playCounts_;
};

// One sample (-1..1) of a sound `t` seconds after it started; one-shots fall silent after `Length`.
float Synthesize(Sound sound, double t, float pitch);
double Length(Sound sound);  // seconds; 0 for the loops

}  // namespace patrol::desktop
