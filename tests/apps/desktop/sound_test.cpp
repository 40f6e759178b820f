/*
 * Follows sound from the scene to the samples. SoundScene::Collect turns the scene's audio sources
 * and the active player vehicle into a list of voices, AudioMixer::Update takes such a list with a
 * master volume, and Mix renders the next frames. The two halves are tested apart: SoundTest
 * inspects voices without mixing them, while the mixer tests write their voices by hand. Both
 * carry state from call to call, so the order of Collect, Update and Mix within a test matters.
 * The last tests call the gear and synthesis functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "apps/desktop/audio_mixer.h"
#include "apps/desktop/sound_scene.h"
#include "tests/apps/desktop/audio_measures.h"
#include "tests/apps/desktop/one_scene_engine.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

class SoundTest : public OneSceneEngine {
 protected:
  void TearDown() override {
    // The active vehicle is set on the class and not on a scene, so it is cleared before the base
    // teardown and no later test starts with this one's car.
    VehicleKit::SetActivePlayerVehicle(nullptr);
    OneSceneEngine::TearDown();
  }
  // The first voice of the sound, or nothing.
  std::optional<Voice> Find(const std::vector<Voice>& voices, Sound sound) {
    // Returns a copy, so a result stays valid after the temporary list that Collect returned is
    // gone.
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
    // Starts the music without a Play call. The horn has no such flag, which is why the first
    // Collect lists one voice.
    music->playOnAwake = true;
    music->volume = 0.5f;
    horn = e.CreateObject("horn")->AddComponent<AudioSource>("horn");
  });
  SoundScene scene;
  auto voices = scene.Collect(*engine_);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].sound, Sound::FreeRoamMusic);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f) << "the master volume is the mixer's";
  EXPECT_FALSE(voices[0].once);

  horn->Play();
  voices = scene.Collect(*engine_);
  auto h = Find(voices, Sound::Horn);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->once);
  // Collect uses up a one-shot's start: the call after Play lists it and the next one does not.
  // Each Collect therefore stands for one frame, and an extra call would change what the following
  // lines see.
  EXPECT_FALSE(Find(scene.Collect(*engine_), Sound::Horn)) << "a one-shot starts once";
  horn->Play();
  auto again = Find(scene.Collect(*engine_), Sound::Horn);
  ASSERT_TRUE(again) << "and again when played again";
  EXPECT_NE(again->id, h->id) << "as a new voice, from its start";

  musicObject->SetActive(false);
  EXPECT_TRUE(scene.Collect(*engine_).empty()) << "a hidden source is silent";
}

TEST_F(SoundTest, TwoSourcesOfOneLoopPlayItOnceAtTheLouderVolume) {
  Launch([&](Engine& e) {
    auto* mission = e.CreateObject("gameplaymusic")->AddComponent<AudioSource>("mission", true);
    mission->playOnAwake = true;
    mission->volume = 0.4f;
    auto* chase = e.CreateObject("Mission1")->AddComponent<AudioSource>("chase-music", true);
    chase->playOnAwake = true;
    chase->volume = 0.7f;
  });
  SoundScene scene;
  auto voices = scene.Collect(*engine_);
  ASSERT_EQ(voices.size(), 1u) << "the mission music and the chase music are one loop";
  EXPECT_EQ(voices[0].sound, Sound::MissionMusic);
  // The louder volume wins; the two are not added up to 1.1.
  EXPECT_FLOAT_EQ(voices[0].volume, 0.7f);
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
  // With the engine off there is no voice at all, unlike the end of this test, where a sound
  // volume of 0 still leaves a voice listed.
  EXPECT_FALSE(Find(scene.Collect(*engine_), Sound::Engine)) << "engine off";
  car->engineRunning = true;
  auto idle = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(idle);
  body->velocity = {0, 0, 15};
  auto fast = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(fast);
  EXPECT_GT(fast->pitch, idle->pitch * 1.5f);
  EXPECT_FLOAT_EQ(fast->throttle, 0);

  // From here each step changes one input and compares with an earlier voice, so the order of the
  // steps matters.
  car->throttleInput = 0.8f;
  auto pulling = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(pulling);
  EXPECT_FLOAT_EQ(pulling->throttle, 0.8f);
  EXPECT_FLOAT_EQ(pulling->pitch, fast->pitch) << "the revs come from the speed";
  // Sliding on the handbrake the note is softer and duller; held at a standstill it changes nothing.
  car->handbrakeInput = true;
  auto sliding = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(sliding);
  EXPECT_LT(sliding->volume, pulling->volume * 0.7f);
  EXPECT_LT(sliding->throttle, pulling->throttle * 0.5f);
  // The handbrake stays on while the car stops. The volume coming back shows that the softening
  // needs both the handbrake and movement.
  body->velocity = {};
  auto held = Find(scene.Collect(*engine_), Sound::Engine);
  ASSERT_TRUE(held);
  EXPECT_FLOAT_EQ(held->volume, pulling->volume);
  car->maxEngineSoundVolume = 0;
  EXPECT_FLOAT_EQ(Find(scene.Collect(*engine_), Sound::Engine)->volume, 0) << "the engine sound volume at 0";
}

// The first channel of `frames` mixed frames.
std::vector<float> MixMono(AudioMixer& mixer, int frames) {
  // Mix writes two interleaved floats per frame, so the buffer holds 2 * frames values and the
  // first channel sits at the even indices.
  std::vector<float> out(static_cast<size_t>(frames) * 2), mono(static_cast<size_t>(frames));
  mixer.Mix(out.data(), frames);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = out[2 * i];
  return mono;
}

// Measuring moves the mixer on by `frames`. Some tests call this only to let time pass and drop
// the result.
double Loudness(AudioMixer& mixer, int frames) { return Rms(MixMono(mixer, frames)); }

// Frames per millisecond, rounded down to a whole number.
constexpr int kMs = AudioMixer::kRate / 1000;

TEST(AudioMixer, OneShotsEndLoopsStopWhenNoLongerListedSilenceAtZeroVolume) {
  AudioMixer mixer;  // not opened: mixed by hand
  mixer.Update({{{1, 1}, Sound::Horn, 1, 1, true}});
  EXPECT_GT(Loudness(mixer, AudioMixer::kRate / 10), 0.05);
  mixer.Update({});
  EXPECT_EQ(mixer.playing(), 1u) << "a one-shot outlives the frame that started it";
  Loudness(mixer, AudioMixer::kRate);  // past its end
  EXPECT_EQ(mixer.playing(), 0u);
  EXPECT_EQ(Loudness(mixer, 512), 0);

  Voice music{{2, 0}, Sound::MissionMusic, 1};
  mixer.Update({music});
  double loud = Loudness(mixer, AudioMixer::kRate / 2);
  // The id stays {2, 0}, so the update changes the loop already playing.
  music.volume = 0.25f;
  mixer.Update({music});
  double quiet = Loudness(mixer, AudioMixer::kRate / 2);
  EXPECT_GT(loud, 0.02);
  // A quarter of the volume need only come out below half as loud: the measured stretch includes
  // the ramp down and is a later part of the music.
  EXPECT_LT(quiet, loud * 0.5);
  mixer.Update({music}, 0);
  // Lets the ramp to zero run out first; the exact comparison with 0 below would fail on its tail.
  Loudness(mixer, 30 * kMs);
  EXPECT_EQ(Loudness(mixer, 512), 0) << "master volume at zero";
  mixer.Update({});
  Loudness(mixer, 30 * kMs);
  EXPECT_EQ(mixer.playing(), 0u) << "a loop no longer listed stops";
}

// Every change of loudness, up or down, through the source or the master volume, takes 10 to 30 ms.
TEST(AudioMixer, EveryGainChangeRampsOverTenToThirtyMilliseconds) {
  struct Case {
    const char* what;
    float fromVolume, toVolume, fromMaster, toMaster;
    // The second Update leaves the voice out of the list, so toVolume plays no part.
    bool unlisted;
  };
  const Case kCases[] = {
      {"a slider down", 1, 0.2f, 1, 1, false}, {"a slider up", 0.2f, 1, 1, 1, false}, {"pause", 1, 1, 1, 0, false},
      {"resume", 1, 1, 0, 1, false},           {"a source hidden", 1, 1, 1, 1, true},
  };
  for (const Case& c : kCases) {
    AudioMixer mixer;
    Voice v{{7, 0}, Sound::Siren, c.fromVolume};  // a steady tone
    mixer.Update({v}, c.fromMaster);
    // Half a second brings the gain to its starting level, so the ramp measured next is only the
    // one from the change.
    MixMono(mixer, AudioMixer::kRate / 2);
    v.volume = c.toVolume;
    if (c.unlisted)
      mixer.Update({}, c.toMaster);
    else
      mixer.Update({v}, c.toMaster);
    std::vector<float> out = MixMono(mixer, 60 * kMs);
    double before = Peak(out, 0, 2 * kMs), after = Peak(out, 40 * kMs, 60 * kMs);
    // A window around 10 ms. If the peak follows the gain, "a slider down" goes from P to 0.2P,
    // and the level here must still be more than 0.15 * 0.8P = 0.12P away from its end.
    double at10 = Peak(out, 9 * kMs, 11 * kMs);
    // A ramp still on its way at 10 ms and done by 30 ms.
    EXPECT_GT(std::fabs(at10 - after), 0.15 * std::fabs(before - after)) << c.what;
    // The fixed 0.02 matters where the sound ends in silence, since the relative part is then
    // zero.
    EXPECT_NEAR(Peak(out, 30 * kMs, 32 * kMs), after, 0.02 + 0.1 * after) << c.what;
    EXPECT_LT(MaxJump(out, 0, out.size()), 0.05) << c.what;
  }
}

// The engine note keeps its phase: a sudden change of pitch bends the wave, it does not break it, and its
// fundamental follows the pitch.
TEST(AudioMixer, TheEngineNoteBendsWithoutAStepAndFollowsItsPitch) {
  AudioMixer mixer;
  Voice engine{{3, 0}, Sound::Engine, 0.5f, 1};
  std::vector<float> all;
  for (float pitch : {1.0f, 3.2f, 2.0f, 1.5f}) {
    engine.pitch = pitch;
    // The same mixer and id serve all four pitches, and the stretches are joined in `all`, so the
    // final check also spans the moments of change.
    mixer.Update({engine});
    std::vector<float> part = MixMono(mixer, AudioMixer::kRate / 2);
    // Only the second half of each stretch is measured, well after the change of pitch.
    double hz = Fundamental(part, AudioMixer::kRate / 4, part.size(), AudioMixer::kRate);
    EXPECT_NEAR(Semitones(hz, kIdleHz * pitch), 0, 1) << pitch;
    all.insert(all.end(), part.begin(), part.end());
  }
  EXPECT_LT(MaxJump(all, 0, all.size()), 0.05);
}

TEST(AudioMixer, TheThrottleMakesTheEngineLouderAndBrighter) {
  AudioMixer mixer;
  Voice engine{{3, 0}, Sound::Engine, 0.5f, 2};
  mixer.Update({engine});
  // A quarter of a second is mixed and dropped after each update, so that the measured stretch
  // holds the settled sound and not the change to it.
  MixMono(mixer, AudioMixer::kRate / 4);
  std::vector<float> coasting = MixMono(mixer, AudioMixer::kRate / 4);
  engine.throttle = 1;
  mixer.Update({engine});
  MixMono(mixer, AudioMixer::kRate / 4);
  std::vector<float> pulling = MixMono(mixer, AudioMixer::kRate / 4);
  EXPECT_GT(Rms(pulling), Rms(coasting) * 1.4);
  // Brighter: more of the wave's change is fast change, relative to its size.
  EXPECT_GT(MeanSlope(pulling) / Rms(pulling), MeanSlope(coasting) / Rms(coasting) * 1.2);
}

// Within a gear the note rises with speed; at a shift it drops; the box shifts back down as the car slows.
TEST(EngineNote, RisesWithinAGearDropsAtAShift) {
  EXPECT_FLOAT_EQ(EngineHz(0, 1), kIdleHz);
  int gear = 1, shifts = 0;
  float last = EngineHz(0, 1);
  for (float kmh = 0; kmh <= 110; kmh += 0.5f) {
    // GearFor takes the present gear as well as the speed, so the loop must feed each answer into
    // the next call.
    int next = GearFor(kmh, gear);
    float hz = EngineHz(kmh, next);
    if (next == gear) {
      // Equality is allowed because the first pass, at 0 km/h, repeats the idle value already in
      // `last`.
      EXPECT_GE(hz, last) << kmh;
    } else {
      EXPECT_EQ(next, gear + 1) << kmh;
      EXPECT_LT(hz, last * 0.85f) << "a shift drops the revs at " << kmh;
      ++shifts;
    }
    EXPECT_LE(hz, 165) << kmh;
    gear = next;
    last = hz;
  }
  // Four shifts of one gear each take the box from first to fifth.
  EXPECT_EQ(shifts, 4);
  EXPECT_EQ(GearFor(10, 5), 1) << "coming to a stop";
  // At the same 26 km/h first gear stays first and second stays second. This overlap keeps the box
  // from shifting back and forth when the speed hovers near a shift.
  EXPECT_EQ(GearFor(26, 1), 1) << "no shift up before the shift revs";
  EXPECT_EQ(GearFor(26, 2), 2) << "nor down while the revs hold";
}

// Each music loop: no note starts or ends in a step, and the end of the loop meets its start.
TEST(Music, LoopsHaveNoStepAnywhereNotEvenWhereTheyRepeat) {
  for (Sound s : {Sound::FreeRoamMusic, Sound::MenuMusic, Sound::MissionMusic, Sound::IntroScore, Sound::OutroScore}) {
    double length = LoopLength(s);
    ASSERT_GT(length, 1) << static_cast<int>(s);
    int frames = static_cast<int>(length * AudioMixer::kRate) + AudioMixer::kRate / 2;  // across the seam
    std::vector<float> wave(static_cast<size_t>(frames));
    // The wave is taken straight from Synthesize, so no gain ramp of the mixer can hide a step.
    for (int i = 0; i < frames; ++i) wave[static_cast<size_t>(i)] = Synthesize(s, i / double(AudioMixer::kRate));
    EXPECT_LT(MaxJump(wave, 0, wave.size()), 0.05) << static_cast<int>(s);
    EXPECT_GT(Rms(wave), 0.03) << static_cast<int>(s) << " is heard";
    EXPECT_NEAR(Synthesize(s, 0.37), Synthesize(s, 0.37 + length), 1e-4) << static_cast<int>(s) << " repeats";
  }
  EXPECT_NE(LoopLength(Sound::MenuMusic), LoopLength(Sound::FreeRoamMusic));
  EXPECT_NE(LoopLength(Sound::MissionMusic), LoopLength(Sound::FreeRoamMusic));
}

TEST(AudioMixer, EverySoundStaysInRangeAndOneShotsEndInSilence) {
  const Sound kAll[] = {Sound::FreeRoamMusic, Sound::MenuMusic, Sound::MissionMusic, Sound::IntroScore,
                        Sound::OutroScore,    Sound::Horn,      Sound::Siren,        Sound::SeatBelt,
                        Sound::Coins,         Sound::Jingle,    Sound::Click,        Sound::Dispatch,
                        Sound::Crash,         Sound::Engine,    Sound::Blip};
  for (Sound s : kAll) {
    double peak = 0;
    for (int i = 0; i < AudioMixer::kRate * 2; ++i)
      peak = std::max(peak, static_cast<double>(std::fabs(Synthesize(s, i / double(AudioMixer::kRate)))));
    EXPECT_LE(peak, 1.0) << static_cast<int>(s);
    EXPECT_GT(peak, 0.05) << static_cast<int>(s) << " makes a sound";
    // A sound without a positive Length has no end to check, so only its peak is tested.
    if (Length(s) > 0) {
      EXPECT_LT(std::fabs(Synthesize(s, 0)), 0.01) << static_cast<int>(s) << " starts from silence";
      // One frame before the end, the last sample that still belongs to the sound.
      EXPECT_LT(std::fabs(Synthesize(s, Length(s) - 1.0 / AudioMixer::kRate)), 0.01)
          << static_cast<int>(s) << " ends in silence";
    }
  }
}

}  // namespace
}  // namespace patrol::desktop
