#pragma once
// What the game is sounding this frame, read from its audio sources: looping sounds that play, one-shots just
// started, and the engine note of the player's running vehicle; each with its source's own loudness (the master
// volume is applied by the mixer).
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {

enum class Sound {
  FreeRoamMusic,
  MenuMusic,
  MissionMusic,
  IntroScore,
  OutroScore,
  Horn,
  Siren,
  SeatBelt,
  Coins,
  Jingle,
  Click,
  Dispatch,
  Crash,
  Engine,
  Blip
};

// The sound a clip is made as, from words in its name; unknown clips make a short blip.
Sound SoundForClip(const std::string& clip);

// Which source a voice comes from and which start of it: a sound started again is a new voice, from its start.
struct VoiceId {
  uintptr_t source = 0;  // the source's address; never read through
  int start = 0;
  auto operator<=>(const VoiceId&) const = default;
};

struct Voice {
  VoiceId id;
  Sound sound;
  float volume;
  float pitch = 1;     // the engine note: its fundamental as a multiple of the idle note
  bool once = false;   // a one-shot that has just started: it plays to its end whatever comes next
  float throttle = 0;  // the engine note: 0 coasting .. 1 full throttle, louder and brighter
};

// The engine's revs from the car's speed through a five-gear box: rising within a gear, dropping at a shift.
constexpr float kIdleHz = 45;  // six cylinders at 900 revs a minute
float EngineHz(float speedKmh, int gear);
// The gear after `gear` at this speed: up above the shift revs, down when the revs fall low (gears 1 to 5).
int GearFor(float speedKmh, int gear);

// A chase: a mission's drive is on (its level shown, the vehicle camera on) and the player's engine runs. The
// police car then flashes its light bar and sounds its siren.
bool InChase(const VehicleController& player);

class SoundScene {
 public:
  // Looping sources that play, the one-shots started since the last call, the engine note.
  std::vector<Voice> Collect(const Engine& engine);

 private:
  void AddEngine(std::vector<Voice>& voices);

  std::map<uintptr_t, int> playCounts_;
  int gear_ = 1;
};

// One sample (about -1..1) of a sound `t` seconds after it started; loops repeat, one-shots fall silent after
// `Length`. The engine note depends on its changing pitch and is made by the mixer.
float Synthesize(Sound sound, double t);
double Length(Sound sound);      // seconds; 0 for the loops
double LoopLength(Sound sound);  // seconds the tune of a music loop takes before it repeats; 0 for the others
// One sample of the engine note at `phase` (in turns) with `tone` (0 dull .. 1 bright).
double EngineWave(double phase, double tone);

}  // namespace patrol::desktop
