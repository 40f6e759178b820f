/*
 * Checks the path from audio sources to mixed samples in two halves. The scene tests build objects
 * in a small engine and look at the voices Collect returns, where repeated calls matter because
 * the SoundScene remembers what it has already reported. The mixer tests feed voice lists by hand
 * and pull samples out with Mix, so time passes only as frames are mixed and no audio device is
 * needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "apps/desktop/audio_mixer.h"
#include "apps/desktop/sound_scene.h"
#include "apps/desktop/tests/one_scene_engine.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

class SoundTest : public OneSceneEngine {
 protected:
  // The active vehicle is a static pointer to a component of the test's engine, so it is cleared
  // before the base class tears down, or the next test could start with a stale one.
  void TearDown() override {
    VehicleKit::SetActivePlayerVehicle(nullptr);
    OneSceneEngine::TearDown();
  }
  // The first voice of the sound, or nothing.
  std::optional<Voice> Find(const std::vector<Voice>& voices, Sound sound) {
    // Returns a copy, so a result stays usable after the list it came from is replaced or
    // destroyed.
    for (const Voice& v : voices)
      if (v.sound == sound) return v;
    return std::nullopt;
  }
};

TEST_F(SoundTest, LoopsPlayWhileOnOneShotsOnceEachUnderTheMasterVolume) {
  AudioSource *music = nullptr, *horn = nullptr;
  GameObject* musicObject = nullptr;
  Launch([&](Engine& e) {
    musicObject = e.CreateObject("music");
    music = musicObject->AddComponent<AudioSource>("free-roam", true);
    music->playOnAwake = true;
    music->volume = 0.5f;
    // Created without looping and never told to play on awake, so the first Collect must list the
    // music alone.
    horn = e.CreateObject("horn")->AddComponent<AudioSource>("horn");
  });
  engine_->SetAudioVolume(0.8f);
  SoundScene scene;
  auto voices = scene.Collect(*engine_);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].sound, Sound::FreeRoamMusic);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
  EXPECT_FALSE(voices[0].once);

  horn->Play();
  voices = scene.Collect(*engine_);
  auto h = Find(voices, Sound::Horn);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->once);
  EXPECT_FALSE(Find(scene.Collect(*engine_), Sound::Horn)) << "a one-shot starts once";
  horn->Play();
  auto again = Find(scene.Collect(*engine_), Sound::Horn);
  ASSERT_TRUE(again) << "and again when played again";
  EXPECT_NE(again->id, h->id) << "as a new voice, from its start";

  // An empty list also shows that the horn's second start, reported above, is not reported again.
  musicObject->SetActive(false);
  EXPECT_TRUE(scene.Collect(*engine_).empty()) << "a hidden source is silent";
}

TEST_F(SoundTest, TheEngineNoteRisesWithTheSpeedOfTheRunningPlayerVehicle) {
  VehicleController* car = nullptr;
  Rigidbody* body = nullptr;
  Launch([&](Engine& e) {
    GameObject* o = e.CreateObject("car");
    car = o->AddComponent<VehicleController>();
    body = o->AddComponent<Rigidbody>();
  });
  VehicleKit::SetActivePlayerVehicle(car);
  SoundScene scene;
  EXPECT_FALSE(Find(scene.Collect(*engine_), Sound::Engine)) << "engine off";
  car->engineRunning = true;
  auto idle = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(idle);
  // 15 m/s is 54 km/h. The same scene is kept for both readings, so the gear it holds carries over
  // between them.
  body->velocity = {0, 0, 15};
  auto fast = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(fast);
  EXPECT_GT(fast->pitch, idle->pitch * 1.5f);
}

// Root mean square over both channels, hence two samples per frame. Mixing also moves the mixer's
// clock on, so some calls below are made just to let time pass.
double Loudness(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  double sum = 0;
  for (float s : out) sum += s * s;
  return std::sqrt(sum / static_cast<double>(out.size()));
}

TEST(AudioMixer, OneShotsEndLoopsStopWhenNoLongerListedSilenceAtZeroVolume) {
  AudioMixer mixer;  // not opened: mixed by hand
  mixer.Update({{1, Sound::Horn, 1, 1, true}});
  EXPECT_GT(Loudness(mixer, AudioMixer::kRate / 10), 0.05);
  mixer.Update({});
  EXPECT_EQ(mixer.playing(), 1u) << "a one-shot outlives the frame that started it";
  // The horn lasts 0.6 seconds; 0.1 was mixed above and this adds a whole second.
  Loudness(mixer, AudioMixer::kRate);  // past its end
  EXPECT_EQ(mixer.playing(), 0u);
  EXPECT_EQ(Loudness(mixer, 512), 0);

  mixer.Update({{2, Sound::MissionMusic, 1, 1, false}});
  double loud = Loudness(mixer, AudioMixer::kRate / 2);
  mixer.Update({{2, Sound::MissionMusic, 0.25f, 1, false}});
  double quiet = Loudness(mixer, AudioMixer::kRate / 2);
  EXPECT_GT(loud, 0.02);
  // The bound is looser than the quarter volume suggests, as the two half seconds may hold
  // different notes of the tune.
  EXPECT_LT(quiet, loud * 0.5);
  mixer.Update({{2, Sound::MissionMusic, 0, 1, false}});
  EXPECT_EQ(Loudness(mixer, 512), 0) << "master volume at zero";
  // The silent loop was still listed until now; leaving it out of the list is what ends it.
  mixer.Update({});
  EXPECT_EQ(mixer.playing(), 0u) << "a loop no longer listed stops";
}

TEST(AudioMixer, EverySoundStaysInRange) {
  const Sound kAll[] = {Sound::FreeRoamMusic, Sound::MissionMusic, Sound::Horn, Sound::SeatBelt,
                        Sound::Coins,         Sound::Engine,       Sound::Blip};
  for (Sound s : kAll) {
    double peak = 0;
    for (int i = 0; i < AudioMixer::kRate; ++i)
      peak = std::max(peak, static_cast<double>(std::fabs(Synthesize(s, i / double(AudioMixer::kRate), 4))));
    EXPECT_LE(peak, 1.0) << static_cast<int>(s);
    EXPECT_GT(peak, 0.05) << static_cast<int>(s) << " makes a sound";
  }
}

}  // namespace
}  // namespace patrol::desktop
