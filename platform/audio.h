#pragma once
// Audio sources: a clip that plays, with a volume; the count of plays lets checks see a sound was started. A source
// set to play on awake plays each time its object is shown, and a hidden source stops.
#include <string>

#include "platform/behaviour.h"

namespace patrol {

class AudioSource : public Behaviour {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  AudioSource() { wantsUpdate_ = false; }
  explicit AudioSource(std::string c, bool looping = false) : clip(std::move(c)), loop(looping) {
    wantsUpdate_ = false;
  }

  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { playing_ = false; }
  void Play() {
    playing_ = true;
    ++playCount_;
  }
  // Plays a one-shot sound over whatever is playing.
  void PlayOneShot(const std::string& /*oneShotClip*/) { ++playCount_; }
  void Stop() { playing_ = false; }
  void Pause() { playing_ = false; }
  bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace patrol
