#include "apps/desktop/sound_scene.h"

#include <algorithm>

#include "level/game_manager.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {
namespace {

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

constexpr float kRevsPerKmh[5] = {120, 70, 48, 36, 28};  // revs a minute per km/h in each gear
constexpr float kIdleRevs = 900, kShiftUpRevs = 3200, kShiftDownRevs = 1500;
constexpr float kHandbrakeSlide = 1.5f;  // metres per second: slower, the handbrake only holds the car

float Revs(float speedKmh, int gear) { return speedKmh * kRevsPerKmh[std::clamp(gear, 1, 5) - 1]; }

}  // namespace

Sound SoundForClip(const std::string& clip) {
  if (Has(clip, "score")) return Has(clip, "intro") ? Sound::IntroScore : Sound::OutroScore;
  if (Has(clip, "intro")) return Sound::Dispatch;
  if (Has(clip, "menu")) return Sound::MenuMusic;
  if (Has(clip, "free") || Has(clip, "ui")) return Sound::FreeRoamMusic;
  if (Has(clip, "siren")) return Sound::Siren;
  if (Has(clip, "chase") || Has(clip, "gameplay") || clip == "mission") return Sound::MissionMusic;
  if (Has(clip, "horn")) return Sound::Horn;
  if (Has(clip, "belt")) return Sound::SeatBelt;
  if (Has(clip, "jingle")) return Sound::Jingle;
  if (Has(clip, "coin") || Has(clip, "cash") || Has(clip, "reward")) return Sound::Coins;
  if (Has(clip, "click")) return Sound::Click;
  if (Has(clip, "crash")) return Sound::Crash;
  if (Has(clip, "engine")) return Sound::Engine;
  return Sound::Blip;
}

float EngineHz(float speedKmh, int gear) {
  return std::max(kIdleRevs, Revs(std::max(speedKmh, 0.0f), gear)) * kIdleHz / kIdleRevs;
}

int GearFor(float speedKmh, int gear) {
  gear = std::clamp(gear, 1, 5);
  while (gear < 5 && Revs(speedKmh, gear) > kShiftUpRevs) ++gear;
  while (gear > 1 && Revs(speedKmh, gear) < kShiftDownRevs && Revs(speedKmh, gear - 1) <= kShiftUpRevs) --gear;
  return gear;
}

bool InChase(const VehicleController& player) {
  const GameManager* gm = GameManager::instance.get();
  if (!gm || !player.engineRunning || !player.isActiveAndEnabled() || !ActiveInHierarchy(gm->VehicleCamera))
    return false;
  return std::any_of(gm->levels.begin(), gm->levels.end(),
                     [](const Ref<GameObject>& l) { return ActiveInHierarchy(l); });
}

// One voice for each looping sound: two sources of the same loop (the mission music and a mission's chase music,
// say) would play it twice, out of step; the loudest of them sets the volume.
namespace {
void AddLoop(std::vector<Voice>& voices, const Voice& loop) {
  for (Voice& v : voices)
    if (!v.once && v.sound == loop.sound) {
      v.volume = std::max(v.volume, loop.volume);
      return;
    }
  voices.push_back(loop);
}
}  // namespace

std::vector<Voice> SoundScene::Collect(const Engine& engine) {
  std::vector<Voice> voices;
  std::map<uintptr_t, int> counts;
  engine.ForEachObject([&](GameObject& o) {
    for (AudioSource* s : o.GetComponents<AudioSource>()) {
      auto source = reinterpret_cast<uintptr_t>(s);
      counts[source] = s->playCount();
      if (!s->isActiveAndEnabled()) continue;
      Sound sound = SoundForClip(s->clip);
      float volume = std::clamp(s->volume, 0.0f, 1.0f);
      if (s->loop && s->isPlaying()) {
        AddLoop(voices, {{source, 0}, sound, volume});
      } else if (!s->loop) {
        auto it = playCounts_.find(source);
        int before = it == playCounts_.end() ? 0 : it->second;
        if (s->playCount() > before) voices.push_back({{source, s->playCount()}, sound, volume, 1, true});
      }
    }
  });
  playCounts_ = std::move(counts);
  AddEngine(voices);
  return voices;
}

// The running player vehicle's engine: revs from its speed and gear, loudness and brightness from the throttle,
// softer while it slides on the handbrake.
void SoundScene::AddEngine(std::vector<Voice>& voices) {
  VehicleController* v = VehicleKit::ActivePlayerVehicle();
  if (!v || !v->engineRunning || !v->isActiveAndEnabled()) {
    gear_ = 1;
    return;
  }
  const Rigidbody* body = v->gameObject().GetComponent<Rigidbody>();
  float speed = body ? body->velocity.Magnitude() : 0;  // metres per second
  float kmh = speed * 3.6f;
  gear_ = GearFor(kmh, gear_);
  float volume = 0.5f * std::clamp(v->maxEngineSoundVolume, 0.0f, 1.0f);
  float throttle = std::clamp(v->throttleInput, 0.0f, 1.0f);
  if (v->handbrakeInput && speed > kHandbrakeSlide) {
    volume *= 0.55f;
    throttle *= 0.3f;
  }
  auto car = reinterpret_cast<uintptr_t>(v);
  voices.push_back({{car, 0}, Sound::Engine, volume, EngineHz(kmh, gear_) / kIdleHz, false, throttle});
  if (InChase(*v)) voices.push_back({{car, 1}, Sound::Siren, 0.6f});
}

}  // namespace patrol::desktop
