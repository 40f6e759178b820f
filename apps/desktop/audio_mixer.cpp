#include "apps/desktop/audio_mixer.h"

#include <cmath>
#include <set>
#include <string>

#include "platform/log.h"

namespace patrol::desktop {

AudioMixer::~AudioMixer() {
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
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("desktop: no sound: ") + SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::Update(const std::vector<Voice>& voices) {
  if (device_) SDL_LockAudioDevice(device_);
  std::set<uintptr_t> listed;
  for (const Voice& v : voices) {
    listed.insert(v.id);
    auto it = playing_.find(v.id);
    if (it == playing_.end()) {
      playing_.emplace(v.id, Playing{v.sound, v.volume, v.pitch, v.once});
    } else {
      it->second.volume = v.volume;
      it->second.pitch = v.pitch;
    }
  }
  for (auto it = playing_.begin(); it != playing_.end();)
    it = !it->second.once && !listed.count(it->first) ? playing_.erase(it) : std::next(it);
  if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Mix(float* out, int frames) {
  const double dt = 1.0 / kRate;
  for (int i = 0; i < frames; ++i) {
    double sum = 0;
    for (auto& [id, p] : playing_) {
      double length = Length(p.sound);
      double t = !p.once && length > 0 ? std::fmod(p.t, length) : p.t;  // a looping one-shot sound repeats
      sum += Synthesize(p.sound, t, p.pitch) * p.volume;
      p.t += dt;
    }
    float s = static_cast<float>(std::tanh(sum * 0.8));  // several voices at once stay within range
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  for (auto it = playing_.begin(); it != playing_.end();)
    it = it->second.once && it->second.t >= Length(it->second.sound) ? playing_.erase(it) : std::next(it);
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace patrol::desktop
