// The game's sounds, made in code: music loops whose notes rise and fall smoothly, and short cues.
#include <algorithm>
#include <cmath>

#include "apps/desktop/sound_scene.h"

namespace patrol::desktop {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kAttack = 0.006;  // seconds from silence to a note's full level
constexpr double kRelease = 0.03;  // seconds from a note's level to silence at its end

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One note of `f` Hz, `local` seconds after its start and `length` long: it rises from silence, decays, and falls
// back to silence by its end, so that nothing steps at either end.
double Tone(double f, double local, double length, double decay) {
  if (local < 0 || local >= length) return 0;
  double envelope = std::min(1.0, local / kAttack) * std::min(1.0, (length - local) / kRelease);
  return std::sin(kTau * f * local) * envelope * std::exp(-local * decay);
}

// A music loop: a bass note per bar of eight steps, an arpeggio over it, and on request a soft kick on the beat.
struct Tune {
  const int* chords;  // the root of each bar, in semitones from A4
  int bars;
  const int* arpeggio;  // eight steps above the root
  double step;          // seconds
  double lead, bass, kick;

  double Length() const { return bars * 8 * step; }

  double Sample(double t) const {
    t = std::fmod(t, Length());
    int stepIndex = static_cast<int>(t / step);
    int bar = stepIndex / 8;
    double local = t - stepIndex * step;
    double inBar = t - bar * 8 * step;
    int chord = chords[bar];
    double v = lead * Tone(Note(chord + arpeggio[stepIndex % 8]), local, step, 6) +
               bass * Tone(Note(chord - 24), inBar, 8 * step, 0.8);
    if (kick > 0) {
      double beat = 2 * step, inBeat = std::fmod(t, beat);
      v += kick * Tone(55, inBeat, beat, 14);
    }
    return v;
  }
};

constexpr int kMajor[8] = {0, 4, 7, 12, 7, 4, 0, 7};
constexpr int kMinor[8] = {0, 3, 7, 12, 7, 3, 0, 7};
constexpr int kCalm[8] = {0, 7, 12, 7, 4, 7, 12, 16};
constexpr int kFreeRoamChords[4] = {-9, -4, -2, -12};  // C, F, G, A
constexpr int kMenuChords[4] = {-12, -4, -9, -2};      // A, F, C, G
constexpr int kChaseChords[4] = {-12, -12, -4, -5};    // A, A, F, E
constexpr Tune kFreeRoam{kFreeRoamChords, 4, kMajor, 0.18, 0.30, 0.25, 0};
constexpr Tune kMenu{kMenuChords, 4, kCalm, 0.3, 0.25, 0.22, 0};
constexpr Tune kChase{kChaseChords, 4, kMinor, 0.12, 0.28, 0.25, 0.35};
constexpr int kIntroChords[4] = {-12, -7, -4, -5};  // A minor, D minor, F, E
constexpr int kOutroChords[4] = {-9, -4, -2, -9};   // C, F, G, C
constexpr Tune kIntro{kIntroChords, 4, kMinor, 0.36, 0.16, 0.3, 0.2};
constexpr Tune kOutro{kOutroChords, 4, kCalm, 0.3, 0.2, 0.25, 0};

// A tone with its odd harmonics, a rounded square: the horn's reed.
double Reed(double f, double t) {
  return std::sin(kTau * f * t) + std::sin(3 * kTau * f * t) / 3 + std::sin(5 * kTau * f * t) / 5;
}

// The siren's wail: a tone sweeping between 400 and 1100 Hz and back every 2.5 seconds.
double Siren(double t) {
  constexpr double kCentre = 750, kSwing = 350, kRate = 0.4;
  double phase = kCentre * t - kSwing / (kTau * kRate) * std::cos(kTau * kRate * t);
  return 0.22 * std::sin(kTau * phase) + 0.06 * std::sin(2 * kTau * phase);
}

// The police radio: two beeps, then a burst of static made of many close, unrelated tones.
double Dispatch(double t) {
  static const double kStatic[] = {701, 913, 1187, 1543, 1741, 2011, 2333};
  double v = 0.3 * (Tone(1200, t, 0.09, 0) + Tone(880, t - 0.12, 0.09, 0));
  for (double f : kStatic) v += 0.05 * Tone(f, t - 0.28, 0.5, 3);
  return v;
}

// A crash: a low thump and the ring of bent metal.
double Crash(double t) {
  return 0.5 * Tone(70, t, 0.45, 9) + 0.12 * (Tone(193, t, 0.3, 14) + Tone(347, t, 0.25, 18) + Tone(563, t, 0.2, 22));
}

double Jingle(double t) {
  static const int kNotes[4] = {3, 7, 10, 15};  // C, E, G, C above
  double v = 0;
  for (int i = 0; i < 4; ++i) {
    double start = 0.11 * i;
    v += Tone(Note(kNotes[i]), t - start, i == 3 ? 0.85 : 0.35, 2.5);
  }
  return 0.45 * v + 0.25 * Tone(Note(-9), t, 1.15, 1.5);
}

}  // namespace

double Length(Sound sound) {
  switch (sound) {
    case Sound::Horn:
      return 0.6;
    case Sound::SeatBelt:
      return 1.2;
    case Sound::Coins:
      return 0.5;
    case Sound::Jingle:
      return 1.2;
    case Sound::Click:
      return 0.04;
    case Sound::Dispatch:
      return 0.8;
    case Sound::Crash:
      return 0.45;
    case Sound::Blip:
      return 0.15;
    default:
      return 0;
  }
}

double LoopLength(Sound sound) {
  switch (sound) {
    case Sound::FreeRoamMusic:
      return kFreeRoam.Length();
    case Sound::MenuMusic:
      return kMenu.Length();
    case Sound::MissionMusic:
      return kChase.Length();
    case Sound::IntroScore:
      return kIntro.Length();
    case Sound::OutroScore:
      return kOutro.Length();
    default:
      return 0;
  }
}

double EngineWave(double phase, double tone) {
  double a = kTau * phase;
  double harmonics = 0.5 * std::sin(2 * a) + 0.3 * std::sin(3 * a) + 0.2 * std::sin(4 * a);
  return (std::sin(a) + tone * harmonics) / (1 + 0.5 * tone);
}

float Synthesize(Sound sound, double t) {
  double length = Length(sound);
  if (t < 0 || (length > 0 && t >= length)) return 0;
  double v = 0;
  switch (sound) {
    case Sound::FreeRoamMusic:
      v = kFreeRoam.Sample(t);
      break;
    case Sound::MenuMusic:
      v = kMenu.Sample(t);
      break;
    case Sound::MissionMusic:
      v = kChase.Sample(t);
      break;
    case Sound::IntroScore:
      v = kIntro.Sample(t);
      break;
    case Sound::OutroScore:
      v = kOutro.Sample(t);
      break;
    case Sound::Dispatch:
      v = Dispatch(t);
      break;
    case Sound::Crash:
      v = Crash(t);
      break;
    case Sound::Horn:
      v = 0.22 * (Reed(415, t) + Reed(523, t)) * std::min(1.0, t / kAttack) * std::min(1.0, (length - t) / kRelease);
      break;
    case Sound::Siren:
      v = Siren(t);
      break;
    case Sound::SeatBelt:
      v = 0.5 * Tone(988, std::fmod(t, 0.6), 0.6, 8);
      break;
    case Sound::Coins:
      v = 0.45 * (Tone(988, t, 0.09, 10) + Tone(1319, t - 0.08, 0.42, 7));
      break;
    case Sound::Jingle:
      v = Jingle(t);
      break;
    case Sound::Click:
      v = 0.4 * Tone(1400, t, length, 60);
      break;
    case Sound::Engine:
      v = EngineWave(kIdleHz * t, 0);
      break;
    case Sound::Blip:
      v = 0.5 * Tone(660, t, length, 25);
      break;
  }
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

}  // namespace patrol::desktop
