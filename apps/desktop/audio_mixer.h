#pragma once
// SDL audio output: mixes the voices the game sounds, each made in code, into the sound card's stream. Every
// change of loudness ramps over a few milliseconds, and the engine note keeps its phase as its pitch moves.
#include <SDL.h>

#include <map>
#include <vector>

#include "apps/desktop/sound_scene.h"

namespace patrol::desktop {

// A gain that moves to each new target in a straight line over `kFrames` samples, never in a step.
class GainRamp {
 public:
  static constexpr int kFrames = 882;  // 20 ms at the mixer's rate

  explicit GainRamp(float value = 0) : value_(value), target_(value) {}
  void Set(float target);
  float Next();
  float value() const { return value_; }

 private:
  float value_, target_, step_ = 0;
};

class AudioMixer {
 public:
  static constexpr int kRate = 44100;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default output; false (with a warning in the log) when there is none, and the game plays silent.
  bool Open();
  // From the frame loop: loops that are listed keep playing (or start), those no longer listed fade out; one-shots
  // are added and play to their end. `master` scales everything.
  void Update(const std::vector<Voice>& voices, float master = 1);
  // Fills `frames` stereo frames; the audio thread calls it, recordings and tests call it directly.
  void Mix(float* out, int frames);
  size_t playing() const { return playing_.size(); }

 private:
  struct Playing {
    Sound sound;
    bool once;
    GainRamp gain;
    float pitch = 1;     // target; the engine glides to it
    float throttle = 0;  // target
    bool fading = false;
    double t = 0;
    double glidedPitch = 0, phase = 0, tone = 0;  // the engine note's state
  };
  static void Callback(void* self, Uint8* stream, int bytes);
  static double Sample(Playing& p);
  // Whether a cut-scene's score or the reward jingle plays: the music loops then step back under it.
  bool MusicStepsBack() const;

  std::map<VoiceId, Playing> playing_;
  GainRamp master_{1};
  GainRamp musicDuck_{1};
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace patrol::desktop
