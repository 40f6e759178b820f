#include "apps/desktop/sound_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

constexpr double kTau = 6.283185307179586;

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Saw(double phase) { return 2 * std::fmod(phase, 1.0) - 1; }
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A looping tune: a bass note per bar and an arpeggio over it, in steps of `step` seconds.
double Tune(double t, const int* chords, int chordCount, double step) {
  int stepIndex = static_cast<int>(t / step);
  int chord = chords[(stepIndex / 8) % chordCount];
  static const int kArpeggio[8] = {0, 4, 7, 12, 7, 4, 0, 7};
  double local = t - stepIndex * step;
  double envelope = std::exp(-local * 6);
  double lead = std::sin(kTau * Note(chord + kArpeggio[stepIndex % 8]) * t) * envelope;
  double bass = std::sin(kTau * Note(chord - 24) * t);
  return 0.35 * lead + 0.25 * bass;
}

}  // namespace

Sound SoundForClip(const std::string& clip) {
  if (Has(clip, "free") || Has(clip, "menu") || Has(clip, "ui")) return Sound::FreeRoamMusic;
  if (Has(clip, "mission") || Has(clip, "gameplay")) return Sound::MissionMusic;
  if (Has(clip, "horn") || Has(clip, "siren")) return Sound::Horn;
  if (Has(clip, "belt")) return Sound::SeatBelt;
  if (Has(clip, "coin") || Has(clip, "cash") || Has(clip, "reward")) return Sound::Coins;
  if (Has(clip, "engine")) return Sound::Engine;
  return Sound::Blip;
}

double Length(Sound sound) {
  switch (sound) {
    case Sound::Horn:
      return 0.6;
    case Sound::SeatBelt:
      return 1.2;
    case Sound::Coins:
      return 0.5;
    case Sound::Blip:
      return 0.15;
    default:
      return 0;
  }
}

float Synthesize(Sound sound, double t, float pitch) {
  double v = 0;
  switch (sound) {
    case Sound::FreeRoamMusic: {
      static const int kChords[4] = {-9, -4, -2, -7};  // C, F, G, A minor
      v = Tune(t, kChords, 4, 0.18);
      break;
    }
    case Sound::MissionMusic: {
      static const int kChords[4] = {-12, -12, -4, -5};  // A minor, A minor, F, E
      v = Tune(t, kChords, 4, 0.12) + 0.1 * Square(t * 2) * std::exp(-std::fmod(t, 0.5) * 20);
      break;
    }
    case Sound::Horn:
      v = 0.3 * (Square(t * 415) + Square(t * 523));
      break;
    case Sound::SeatBelt:
      v = std::sin(kTau * 988 * t) * std::exp(-std::fmod(t, 0.6) * 8) * 0.6;
      break;
    case Sound::Coins:
      v = std::sin(kTau * (t < 0.08 ? 988 : 1319) * t) * std::exp(-t * 6) * 0.6;
      break;
    case Sound::Engine: {
      double f = 45 * pitch;
      v = 0.35 * Saw(f * t) + 0.15 * Square(f * 0.5 * t);
      break;
    }
    case Sound::Blip:
      v = std::sin(kTau * 660 * t) * std::exp(-t * 25) * 0.5;
      break;
  }
  double length = Length(sound);
  if (length > 0 && t >= length) return 0;
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

std::vector<Voice> SoundScene::Collect(const Engine& engine) {
  std::vector<Voice> voices;
  float master = engine.audioVolume();
  std::map<uintptr_t, int> counts;
  engine.ForEachObject([&](GameObject& o) {
    for (AudioSource* s : o.GetComponents<AudioSource>()) {
      auto id = reinterpret_cast<uintptr_t>(s);
      counts[id] = s->playCount();
      if (!s->isActiveAndEnabled()) continue;
      Sound sound = SoundForClip(s->clip);
      float volume = std::clamp(s->volume, 0.0f, 1.0f) * master;
      if (s->loop && s->isPlaying()) {
        voices.push_back({id, sound, volume});
      } else if (!s->loop) {
        auto it = playCounts_.find(id);
        int before = it == playCounts_.end() ? 0 : it->second;
        // A new id for every start, so that a sound started again begins from its start.
        if (s->playCount() > before)
          voices.push_back({id ^ (static_cast<uintptr_t>(s->playCount()) << 48), sound, volume, 1, true});
      }
    }
  });
  playCounts_ = std::move(counts);
  if (VehicleController* v = VehicleKit::ActivePlayerVehicle(); v && v->engineRunning && v->isActiveAndEnabled()) {
    const Rigidbody* body = v->gameObject().GetComponent<Rigidbody>();
    float speed = body ? body->velocity.Magnitude() : 0;  // metres per second
    float pitch = 1 + std::min(speed, 30.0f) / 10;        // up to four times the idle note at top speed
    voices.push_back({reinterpret_cast<uintptr_t>(v), Sound::Engine, 0.5f * v->maxEngineSoundVolume * master, pitch});
  }
  return voices;
}

}  // namespace patrol::desktop
