#pragma once
// Small widgets of the menu: the coin total shown once, a percentage that counts up to "Done", and two volume
// sliders bound to a music and an effects source.
#include "platform/audio.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class coins : public Behaviour {
  PATROL_CLASS(coins)
 public:
  Ref<Text> totalCoins;
  void Start() override;
};

class countingprogress : public Behaviour {
  PATROL_CLASS(countingprogress)
 public:
  Ref<Text> ProgressIndicator;
  float speed = 0;
  void Update() override;
  // How far the count has gone, 0 to 100.
  float progress() const { return currentValue; }

 private:
  float currentValue = 0;
};

class DualVolumeControl : public Behaviour {
  PATROL_CLASS(DualVolumeControl)
 public:
  Ref<Slider> musicSlider, effectsSlider;
  Ref<AudioSource> musicSource, effectsSource;
  void Start() override;

 private:
  void SetMusicVolume(float value);
  void SetEffectsVolume(float value);
};

}  // namespace patrol
