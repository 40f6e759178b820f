// Recordings of scripted play: what a player hears, measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "apps/desktop/audio_recorder.h"
#include "apps/desktop/client.h"
#include "tests/apps/desktop/audio_measures.h"
#include "apps/sim/runner.h"
#include "level/game_manager.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

std::string ScenarioPath(const std::string& name) {
  return std::string(PATROL_SOURCE_DIR) + "/tests/apps/desktop/audio/" + name + ".scn";
}

// Records the scenario tests/apps/desktop/audio/NAME.scn, or the demo; the wave, or empty with a test failure.
std::vector<float> Record(const std::string& name) {
  std::filesystem::path wav =
      std::filesystem::temp_directory_path() / ("patrol-" + std::to_string(getpid()) + "-" + name + ".wav");
  Options o;
  if (name == "demo")
    o.demo = true;
  else
    o.scenario = ScenarioPath(name);
  o.recordAudio = wav.string();
  EXPECT_EQ(RunScripted(o), 0) << name << ": the scenario's checks hold";
  std::optional<Recording> r = ReadWav(wav.string());
  std::filesystem::remove(wav);
  if (!r) {
    ADD_FAILURE() << name << ": no readable recording";
    return {};
  }
  EXPECT_EQ(r->rate, AudioMixer::kRate);
  EXPECT_LE(Peak(r->samples), 1.0) << name << ": no sample above full scale";
  return std::move(r->samples);
}

// The samples of [from, to) seconds before the end of a recording.
struct Tail {
  const std::vector<float>& w;
  size_t At(double secondsBeforeEnd) const {
    return w.size() - static_cast<size_t>(secondsBeforeEnd * AudioMixer::kRate);
  }
  double Rms(double from, double to) const { return desktop::Rms(w, At(from), At(to)); }
  double Peak(double from, double to) const { return desktop::Peak(w, At(from), At(to)); }
};

TEST(Recording, TheEngineNoteFollowsSpeedWithinASemitone) {
  std::vector<float> w = Record("engine-speeds");
  ASSERT_GT(w.size(), static_cast<size_t>(16 * AudioMixer::kRate));
  Tail tail{w};
  const float kSpeeds[] = {0, 20, 40, 60, 80};
  int gear = 1;
  double lastRms = 0;
  for (int k = 0; k < 5; ++k) {
    gear = GearFor(kSpeeds[k], gear);
    double intended = EngineHz(kSpeeds[k], gear);
    double from = (5 - k) * 3 - 1.5, to = (4 - k) * 3;  // the settled second half of each stretch
    double heard = Fundamental(w, tail.At(from), tail.At(to), AudioMixer::kRate);
    EXPECT_NEAR(Semitones(heard, intended), 0, 1)
        << kSpeeds[k] << " km/h: heard " << heard << " Hz, meant " << intended << " Hz";
    double rms = tail.Rms(from, to);
    EXPECT_GT(rms, 0.05) << kSpeeds[k] << " km/h: the engine is heard";
    if (k > 0) {
      EXPECT_NEAR(rms, lastRms, 0.25 * lastRms) << "a steady engine keeps its loudness";
    }
    lastRms = rms;
    // The idle holds steady: the note found in each half of the stretch is the same.
    double early = Fundamental(w, tail.At(from), tail.At(from - 0.5), AudioMixer::kRate);
    double late = Fundamental(w, tail.At(to + 0.5), tail.At(to), AudioMixer::kRate);
    EXPECT_NEAR(Semitones(early, late), 0, 0.3) << kSpeeds[k] << " km/h";
  }
  EXPECT_LT(MaxJump(w, tail.At(15), w.size()), 0.05) << "speed changes bend the note, never break it";
}

TEST(Recording, TheMusicSliderAtZeroAndPauseGiveSilence) {
  struct Case {
    const char* scenario;
    double heardFrom, silentFor;  // seconds before the end
  };
  for (const Case& c : {Case{"music-slider", 5.5, 3}, Case{"pause", 3.5, 2}}) {
    std::vector<float> w = Record(c.scenario);
    ASSERT_GT(w.size(), static_cast<size_t>(c.heardFrom * AudioMixer::kRate)) << c.scenario;
    Tail tail{w};
    EXPECT_GT(tail.Rms(c.heardFrom - 0.5, c.silentFor), 0.02) << c.scenario << ": heard before";
    EXPECT_EQ(tail.Peak(c.silentFor - 0.03, 0), 0) << c.scenario << ": silent within 30 ms";
    EXPECT_LT(MaxJump(w, tail.At(c.heardFrom - 0.5), w.size()), 0.05) << c.scenario << ": it fades, not cuts";
  }
}

// The menu's music gives way to the game's as the scene changes: no pop, the new music heard.
TEST(Recording, TheSceneChangeFadesOneMusicIntoTheNext) {
  std::vector<float> w = Record("scene-change");
  ASSERT_GT(w.size(), static_cast<size_t>(6 * AudioMixer::kRate));
  Tail tail{w};
  EXPECT_GT(tail.Rms(6, 3.2), 0.02) << "the menu's music";
  EXPECT_GT(tail.Rms(2.5, 0), 0.02) << "the game's music";
  EXPECT_LT(MaxJump(w, tail.At(6), w.size()), 0.05);
}

// The whole demo, from the splash through a mission and back, is heard within full scale.
TEST(Recording, TheDemoIsHeardFromStartToEnd) {
  std::vector<float> w = Record("demo");
  ASSERT_GT(w.size(), static_cast<size_t>(60 * AudioMixer::kRate));
  for (size_t from = 0; from + 10 * AudioMixer::kRate <= w.size(); from += 10 * AudioMixer::kRate)
    EXPECT_GT(Rms(w, from, from + 10 * AudioMixer::kRate), 0.02) << "heard from " << from / AudioMixer::kRate << " s";
}

// A cue heard over the music: for its length it is well above the bed of the two seconds before it.
TEST(Recording, ADailyClaimAndAMissionRewardRiseAboveTheMusic) {
  struct Case {
    const char* scenario;
    double cueAt, cueLength;  // seconds before the end, seconds
  };
  for (const Case& c : {Case{"daily-claim", 2 + 1 / 60.0, 0.5}, Case{"mission-reward", 2.0, 1.1}}) {
    std::vector<float> w = Record(c.scenario);
    ASSERT_GT(w.size(), static_cast<size_t>((c.cueAt + 2) * AudioMixer::kRate)) << c.scenario;
    Tail tail{w};
    double bed = tail.Rms(c.cueAt + 2, c.cueAt + 0.05), cue = tail.Rms(c.cueAt - 0.03, c.cueAt - c.cueLength);
    EXPECT_GT(bed, 0.02) << c.scenario << ": the music plays";
    EXPECT_GT(cue, 1.5 * bed) << c.scenario << ": bed " << bed << ", cue " << cue;
  }
}

TEST(Recording, ButtonsClickOnTheEffectsChannel) {
  std::vector<float> w = Record("clicks");
  ASSERT_GT(w.size(), static_cast<size_t>(3 * AudioMixer::kRate));
  Tail tail{w};
  EXPECT_EQ(tail.Peak(2.9, 2.02), 0) << "the music slider at 0";
  EXPECT_GT(tail.Peak(2.02, 1.9), 0.1) << "a click";
  EXPECT_EQ(tail.Peak(1.9, 0), 0) << "no click with the effects slider at 0";
}

// The sounds the mixer is told of in each frame of a scenario (those with some loudness).
std::vector<std::set<Sound>> Heard(const std::string& name) {
  std::ifstream in(ScenarioPath(name));
  std::stringstream text;
  text << in.rdbuf();
  std::optional<sim::Scenario> scenario = sim::ParseScenario(ScenarioPath(name), text.str());
  std::vector<std::set<Sound>> frames;
  if (!scenario) {
    ADD_FAILURE() << name << " does not parse";
    return frames;
  }
  SoundScene scene;
  sim::SimApp::afterFrame = [&](sim::SimApp& app) {
    std::set<Sound> heard;
    for (const Voice& v : scene.Collect(*app.engine()))
      if (v.volume > 0) heard.insert(v.sound);
    frames.push_back(heard);
  };
  sim::Runner runner;
  runner.Run(*scenario);
  sim::SimApp::afterFrame = nullptr;
  EXPECT_EQ(runner.failed(), 0) << name;
  return frames;
}

// Through a mission: the intro's and the outro's own scores, the chase music and the siren in the drive (never in
// a cut-scene), the jingle with the completion panel, and no free-roam music meanwhile.
TEST(Recording, AMissionIsHeardThroughItsOwnObjects) {
  std::vector<std::set<Sound>> frames = Heard("mission-reward");
  auto count = [&](Sound s) {
    return std::count_if(frames.begin(), frames.end(), [&](const std::set<Sound>& f) { return f.count(s) > 0; });
  };
  EXPECT_GT(count(Sound::IntroScore), 19 * 60);
  EXPECT_GT(count(Sound::OutroScore), 21 * 60);
  EXPECT_GT(count(Sound::MissionMusic), 45 * 60);
  EXPECT_GT(count(Sound::Siren), 2 * 60);
  EXPECT_EQ(count(Sound::Jingle), 1);
  for (const std::set<Sound>& f : frames) {
    EXPECT_FALSE(f.count(Sound::Siren) && (f.count(Sound::IntroScore) || f.count(Sound::OutroScore)));
    EXPECT_FALSE(f.count(Sound::FreeRoamMusic) && f.count(Sound::MissionMusic));
  }
}

// A mission started with the music off has no chase music until the music switch turns it on: from then on it
// plays to the end.
TEST(Recording, TheMusicSwitchSilencesTheChaseMusic) {
  std::vector<std::set<Sound>> frames = Heard("chase-music-off");
  auto heard = [](const std::set<Sound>& f) { return f.count(Sound::MissionMusic) > 0; };
  auto first = std::find_if(frames.begin(), frames.end(), heard);
  ASSERT_NE(first, frames.end()) << "the switch brings the chase music";
  // The switch comes 27.6 s in; the mission root is shown at 18.6 s.
  EXPECT_GT(first - frames.begin(), 27 * 60) << "silent through the intro and the first seconds of the drive";
  EXPECT_TRUE(std::all_of(first, frames.end(), heard)) << "heard from the switch to the end";
  EXPECT_GT(frames.end() - first, 60) << "heard for the last 2 s";
}

// Every cut-scene carries an audio track of its own: intros their score, outros theirs.
TEST(Recording, EveryCutsceneHasItsOwnAudioTrack) {
  sim::SimApp app;
  app.Start("Gameplay");
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->timelines.size(), 10u);
  SoundScene scene;
  for (size_t i = 0; i < gm->timelines.size(); ++i) {
    gm->timelines[i]->SetActive(true);
    app.Frame();
    Sound score = i % 2 == 0 ? Sound::IntroScore : Sound::OutroScore;
    std::vector<Voice> voices = scene.Collect(*app.engine());
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.sound == score; })) << i;
    gm->timelines[i]->SetActive(false);
    app.Frame();
    voices = scene.Collect(*app.engine());
    EXPECT_TRUE(std::none_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.sound == score; })) << i;
  }
}

}  // namespace
}  // namespace patrol::desktop
