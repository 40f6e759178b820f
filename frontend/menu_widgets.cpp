/*
 * Holds three independent widgets: one writes the stored score into a text, one counts a
 * percentage up frame by frame, and one ties two sliders to two audio sources. References are
 * tested before use, so a widget with only some of its parts assigned still works with those it
 * has.
 */
#include "frontend/menu_widgets.h"

#include "foundation/saved_keys.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/store/key_value_store.h"

namespace patrol {

const ClassInfo& coins::Class() {
  static const ClassInfo info = ClassBuilder<coins>("coins").field("Totalcoins", &coins::totalCoins).build();
  return info;
}

const ClassInfo& countingprogress::Class() {
  static const ClassInfo info = ClassBuilder<countingprogress>("countingprogress")
                                    .field("ProgressIndicator", &countingprogress::ProgressIndicator)
                                    .field("speed", &countingprogress::speed)
                                    .field("currentValue", &countingprogress::currentValue)
                                    .build();
  return info;
}

const ClassInfo& DualVolumeControl::Class() {
  static const ClassInfo info = ClassBuilder<DualVolumeControl>("DualVolumeControl")
                                    .field("musicSlider", &DualVolumeControl::musicSlider)
                                    .field("effectsSlider", &DualVolumeControl::effectsSlider)
                                    .field("musicSource", &DualVolumeControl::musicSource)
                                    .field("effectsSource", &DualVolumeControl::effectsSource)
                                    .build();
  return info;
}

// Reads the score once, so a later change is not shown by this widget, unlike the main menu's
// total, which is read every frame.
void coins::Start() {
  if (totalCoins) totalCoins->text = std::to_string(Engine::Get().store().GetInt(keys::Score, 0));
}

void countingprogress::Update() {
  // speed is in percent per second: at 20, a frame of 0.05 seconds adds 1, and counting from 0
  // takes about 5 seconds. The frame that reaches 100 still writes a percentage; "Done" follows on
  // the next Update.
  if (currentValue < 100) {
    currentValue += speed * static_cast<float>(Engine::Get().time().deltaTime);
    // A plain cast of a float outside the int range is undefined behaviour, and a very large speed
    // could produce one.
    if (ProgressIndicator) ProgressIndicator->text = std::to_string(SaturatingInt<int>(currentValue)) + "%";
  } else if (ProgressIndicator) {
    ProgressIndicator->text = "Done";
  }
}

void DualVolumeControl::Start() {
  // The sliders take over the current volumes before the callbacks are added below, so setting
  // these start values does not call back into this class.
  if (musicSource && musicSlider) musicSlider->value = musicSource->volume;
  if (effectsSource && effectsSlider) effectsSlider->value = effectsSource->volume;
  // The callback captures this, so it may run only while this component exists.
  if (musicSlider) musicSlider->onValueChanged.Add([this](float v) { SetMusicVolume(v); });
  if (effectsSlider) effectsSlider->onValueChanged.Add([this](float v) { SetEffectsVolume(v); });
}

void DualVolumeControl::SetMusicVolume(float value) {
  // Start subscribes whenever the slider exists, so the source can still be missing here.
  if (musicSource) musicSource->volume = value;
}

void DualVolumeControl::SetEffectsVolume(float value) {
  if (effectsSource) effectsSource->volume = value;
}

}  // namespace patrol
