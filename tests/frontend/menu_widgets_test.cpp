/*
 * Checks that volume sliders take their starting values from audio sources and then drive them,
 * and that a coin label is filled once. The volume tests share a rig that adds its objects to the
 * running menu scene, wires the control and runs one frame, so they begin with the control already
 * started. The coin test builds its own small scene in the same order.
 */
#include "frontend/menu_widgets.h"

#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"

namespace patrol {
namespace {

struct VolumeRig {
  sim::SimApp app;
  Slider* music = nullptr;
  Slider* effects = nullptr;
  AudioSource* musicSource = nullptr;
  AudioSource* effectsSource = nullptr;
  int musicChanges = 0;

  explicit VolumeRig(bool withEffectsSource) {
    Log::SetEcho(false);
    app.Start("Mainmenu");
    Engine& e = *app.engine();
    GameObject* o = e.CreateObject("Volumes");
    music = e.CreateObject("Music", o)->AddComponent<Slider>();
    effects = e.CreateObject("Effects", o)->AddComponent<Slider>();
    // Added before the control starts, so a starting value that raised onValueChanged would be
    // counted.
    music->onValueChanged.Add([this](float) { ++musicChanges; });
    musicSource = e.CreateObject("MusicSource")->AddComponent<AudioSource>("song");
    musicSource->volume = 0.6f;
    auto* control = o->AddComponent<DualVolumeControl>();
    control->musicSlider = music;
    control->effectsSlider = effects;
    control->musicSource = musicSource;
    if (withEffectsSource) {
      effectsSource = e.CreateObject("EffectsSource")->AddComponent<AudioSource>("click");
      effectsSource->volume = 0.3f;
      control->effectsSource = effectsSource;
    }
    // The control starts in this frame, so its fields have to be set before it.
    app.Frame();
  }
};

TEST(DualVolumeControl, SlidersStartAtTheSourceVolumesAndSetThemWhenMoved) {
  VolumeRig rig(true);
  EXPECT_FLOAT_EQ(rig.music->value, 0.6f);
  EXPECT_FLOAT_EQ(rig.effects->value, 0.3f);
  EXPECT_EQ(rig.musicChanges, 0) << "the starting values are set before any listener";
  rig.music->SetValue(0.25f);
  rig.effects->SetValue(0.9f);
  EXPECT_FLOAT_EQ(rig.musicSource->volume, 0.25f);
  EXPECT_FLOAT_EQ(rig.effectsSource->volume, 0.9f);
  EXPECT_EQ(rig.musicChanges, 1) << "the scene's own listener still runs";
}

// The slider without a source stays at 0, and moving it must not reach the music source instead.
TEST(DualVolumeControl, SliderWithoutASourceIsInert) {
  VolumeRig rig(false);
  EXPECT_FLOAT_EQ(rig.effects->value, 0);
  rig.effects->SetValue(0.7f);
  EXPECT_FLOAT_EQ(rig.musicSource->volume, 0.6f);
}

// The stored score changes after the first frame, and the label must still show 4321.
TEST(Coins, ShowsTheTotalOnceWhenItStarts) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.store().SetInt(keys::Score, 4321);
  app.Start("Mainmenu");
  auto* text = app.engine()->CreateObject("CoinText")->AddComponent<Text>();
  app.engine()->CreateObject("Coins")->AddComponent<coins>()->totalCoins = text;
  app.Frame();
  EXPECT_EQ(text->text, "4321");
  app.store().SetInt(keys::Score, 5);
  app.Frame();
  EXPECT_EQ(text->text, "4321");
}

}  // namespace
}  // namespace patrol
