// Recordings of scripted play: what a player hears, measured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "apps/desktop/audio_recorder.h"
#include "apps/desktop/client.h"
#include "tests/apps/desktop/audio_measures.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

// Records the scenario tests/apps/desktop/audio/NAME.scn; the wave, or empty with a test failure.
std::vector<float> Record(const std::string& name) {
  std::filesystem::path wav =
      std::filesystem::temp_directory_path() / ("patrol-" + std::to_string(getpid()) + "-" + name + ".wav");
  Options o;
  o.scenario = std::string(PATROL_SOURCE_DIR) + "/tests/apps/desktop/audio/" + name + ".scn";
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

}  // namespace
}  // namespace patrol::desktop
