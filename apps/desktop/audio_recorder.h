#pragma once
// Renders the game's mixed sound to a WAV file (32-bit float stereo), with the mixer of live play stepped once
// per frame: what a player would hear, at the speed the frames are run.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/audio_mixer.h"

namespace patrol::desktop {

class AudioRecorder {
 public:
  explicit AudioRecorder(const std::string& path);
  bool ok() const { return static_cast<bool>(out_); }
  // After a frame: reads what the engine sounds and mixes `seconds` of it into the file.
  void Frame(const Engine& engine, double seconds);
  // Completes the file's header; false when the file could not be written.
  bool Finish();

 private:
  void WriteHeader();

  std::ofstream out_;
  AudioMixer mixer_;
  SoundScene scene_;
  double owed_ = 0;  // frames of sound not yet mixed (the part of a sample a frame's length leaves over)
  uint32_t frames_ = 0;
  std::vector<float> buffer_;
};

// A WAV file as the recorder writes it: its rate and the first channel's samples.
struct Recording {
  int rate = 0;
  std::vector<float> samples;
};
std::optional<Recording> ReadWav(const std::string& path);

}  // namespace patrol::desktop
