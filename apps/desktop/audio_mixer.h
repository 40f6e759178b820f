#pragma once
// SDL audio output: mixes the voices the game sounds, each made in code, into the sound card's stream.
#include <SDL.h>

#include <map>
#include <vector>

#include "apps/desktop/sound_scene.h"

namespace patrol::desktop {

class AudioMixer {
 public:
  static constexpr int kRate = 44100;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default output; false (with a warning in the log) when there is none, and the game plays silent.
  bool Open();
  // From the frame loop: loops that are listed keep playing (or start), those no longer listed stop; one-shots
  // are added and play to their end.
  void Update(const std::vector<Voice>& voices);
  // Fills `frames` stereo frames; the audio thread calls it, tests call it directly.
  void Mix(float* out, int frames);
  size_t playing() const { return playing_.size(); }

 private:
  struct Playing {
    Sound sound;
    float volume, pitch;
    bool once;
    double t = 0;
  };
  static void Callback(void* self, Uint8* stream, int bytes);

  std::map<uintptr_t, Playing> playing_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace patrol::desktop
