/*
 * Keeps a set of playing voices, turns each into samples and sums them into stereo frames with the
 * same signal on both sides. Update, called from the frame loop, sets targets for gain, pitch and
 * throttle; Mix moves towards them sample by sample and removes voices that have ended. With a
 * device open, Mix runs on SDL's audio thread, which holds the device lock during the callback, so
 * Update takes that lock before touching the shared state.
 */
#include "apps/desktop/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/log.h"

namespace patrol::desktop {
namespace {

constexpr double kDt = 1.0 / AudioMixer::kRate;
// Per sample, the share of the way the engine's pitch and tone move to their targets (about 40 ms to settle).
const double kGlide = 1 - std::exp(-kDt / 0.04);
constexpr float kDuckedMusic = 0.3f;

bool IsMusic(Sound s) { return s == Sound::FreeRoamMusic || s == Sound::MenuMusic || s == Sound::MissionMusic; }
bool OverMusic(Sound s) { return s == Sound::IntroScore || s == Sound::OutroScore || s == Sound::Jingle; }

}  // namespace

void GainRamp::Set(float target) {
  // Update sets the same targets again and again; without this return each call would stretch the
  // ramp anew.
  if (target == target_) return;
  target_ = target;
  step_ = (target_ - value_) / kFrames;
}

float GainRamp::Next() {
  if (value_ != target_) {
    value_ += step_;
    // Landing exactly on the target keeps rounding from overshooting it, and lets Mix recognise a
    // finished fade by a gain of exactly 0.
    if ((step_ > 0 && value_ > target_) || (step_ < 0 && value_ < target_) || step_ == 0) value_ = target_;
  }
  return value_;
}

AudioMixer::~AudioMixer() {
  // Closing stops the callback before the voices it reads are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("desktop: no sound: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  // With no format changes allowed, SDL converts for the hardware itself, so the callback gets the
  // format asked for and `have` needs no check.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("desktop: no sound: ") + SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::Update(const std::vector<Voice>& voices, float master) {
  if (device_) SDL_LockAudioDevice(device_);
  master_.Set(std::clamp(master, 0.0f, 1.0f));
  std::set<VoiceId> listed;
  for (const Voice& v : voices) {
    listed.insert(v.id);
    auto it = playing_.find(v.id);
    if (it == playing_.end()) {
      // One-shots shape their own start; loops rise from silence.
      Playing p{v.sound, v.once, GainRamp(v.once ? v.volume : 0), v.pitch, v.throttle};
      // The glide starts at its target, or a new engine would sweep up from pitch 0.
      p.glidedPitch = v.pitch;
      p.tone = v.throttle;
      it = playing_.emplace(v.id, p).first;
    }
    Playing& p = it->second;
    p.gain.Set(v.volume);
    p.pitch = v.pitch;
    p.throttle = v.throttle;
    p.fading = false;
  }
  for (auto& [id, p] : playing_) {
    if (p.once || listed.count(id)) continue;
    p.fading = true;
    p.gain.Set(0);
  }
  if (device_) SDL_UnlockAudioDevice(device_);
}

double AudioMixer::Sample(Playing& p) {
  double v;
  if (p.sound == Sound::Engine) {
    p.glidedPitch += (p.pitch - p.glidedPitch) * kGlide;
    p.tone += (p.throttle - p.tone) * kGlide;
    // Phase adds up step by step instead of being worked out from t, so a change of pitch bends
    // the note without a click.
    p.phase += kIdleHz * p.glidedPitch * kDt;
    p.phase -= std::floor(p.phase);
    v = EngineWave(p.phase, 0.2 + 0.8 * p.tone) * (0.55 + 0.45 * p.tone);
  } else {
    v = Synthesize(p.sound, p.t);
  }
  p.t += kDt;
  return v * p.gain.Next();
}

bool AudioMixer::MusicStepsBack() const {
  return std::any_of(playing_.begin(), playing_.end(),
                     [](const auto& entry) { return OverMusic(entry.second.sound) && !entry.second.fading; });
}

void AudioMixer::Mix(float* out, int frames) {
  // A score that is fading out no longer counts, so the music rises again while it dies away.
  musicDuck_.Set(MusicStepsBack() ? kDuckedMusic : 1);
  for (int i = 0; i < frames; ++i) {
    double sum = 0;
    double duck = musicDuck_.Next();
    for (auto& [id, p] : playing_) sum += Sample(p) * (IsMusic(p.sound) ? duck : 1);
    // Several voices at once stay within range.
    float s = static_cast<float>(std::tanh(sum * 0.8) * master_.Next());
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  for (auto it = playing_.begin(); it != playing_.end();) {
    const Playing& p = it->second;
    // One-shots end by length even when no longer listed; a loop goes only once its fade has
    // reached silence, so one listed at volume 0 stays.
    bool ended = p.once ? p.t >= Length(p.sound) : p.fading && p.gain.value() == 0;
    it = ended ? playing_.erase(it) : std::next(it);
  }
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace patrol::desktop
