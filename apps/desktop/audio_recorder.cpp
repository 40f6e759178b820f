/*
 * Writes the mixer's output to a WAV file and reads such a file back. The constructor writes a
 * header for zero frames to hold its place, Frame appends sound, and Finish goes back to fill in
 * the real sizes, so Finish comes last. The mixer's device is never opened here; Mix runs on the
 * caller's thread.
 */
#include "apps/desktop/audio_recorder.h"

#include <cstring>

namespace patrol::desktop {
namespace {

constexpr int kChannels = 2;
constexpr uint16_t kFloatFormat = 3;

template <typename T>
void Put(std::ostream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);  // WAV is little-endian, as are our targets
}

template <typename T>
bool Get(std::istream& in, T& value) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

}  // namespace

AudioRecorder::AudioRecorder(const std::string& path) : out_(path, std::ios::binary) { WriteHeader(); }

void AudioRecorder::WriteHeader() {
  uint32_t dataBytes = frames_ * kChannels * sizeof(float);
  out_.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
  Put<uint32_t>(out_, 36 + dataBytes);
  out_.write("WAVEfmt ", 8);
  Put<uint32_t>(out_, 16);
  Put<uint16_t>(out_, kFloatFormat);
  Put<uint16_t>(out_, kChannels);
  Put<uint32_t>(out_, AudioMixer::kRate);
  Put<uint32_t>(out_, AudioMixer::kRate * kChannels * sizeof(float));
  Put<uint16_t>(out_, kChannels * sizeof(float));
  Put<uint16_t>(out_, 32);
  out_.write("data", 4);
  Put<uint32_t>(out_, dataBytes);
}

void AudioRecorder::Frame(const Engine& engine, double seconds) {
  mixer_.Update(scene_.Collect(engine), engine.audioVolume());
  // The fraction is carried over so that sound does not drift from game time: steps of 0.016 s are
  // 705.6 frames each, giving 705, then 706.
  owed_ += seconds * AudioMixer::kRate;
  int frames = static_cast<int>(owed_);
  owed_ -= frames;
  buffer_.resize(static_cast<size_t>(frames) * kChannels);
  mixer_.Mix(buffer_.data(), frames);
  out_.write(reinterpret_cast<const char*>(buffer_.data()),
             static_cast<std::streamsize>(buffer_.size() * sizeof(float)));
  frames_ += static_cast<uint32_t>(frames);
}

bool AudioRecorder::Finish() {
  out_.seekp(0);
  WriteHeader();
  // Flushing first lets a failed write show in the result.
  out_.flush();
  return ok();
}

std::optional<Recording> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char riff[4], wave[8];
  uint32_t size = 0, fmtSize = 0, rate = 0, byteRate = 0, dataBytes = 0;
  uint16_t format = 0, channels = 0, align = 0, bits = 0;
  char data[4];
  if (!in.read(riff, 4) || !Get(in, size) || !in.read(wave, 8) || !Get(in, fmtSize) || !Get(in, format) ||
      !Get(in, channels) || !Get(in, rate) || !Get(in, byteRate) || !Get(in, align) || !Get(in, bits) ||
      !in.read(data, 4) || !Get(in, dataBytes))
    return std::nullopt;
  // Only the recorder's own layout passes; a file with another chunk before the data is refused.
  if (std::memcmp(riff, "RIFF", 4) || std::memcmp(wave, "WAVEfmt ", 8) || std::memcmp(data, "data", 4) ||
      fmtSize != 16 || format != kFloatFormat || bits != 32 || channels == 0)
    return std::nullopt;
  std::vector<float> all(dataBytes / sizeof(float));
  if (!in.read(reinterpret_cast<char*>(all.data()), static_cast<std::streamsize>(all.size() * sizeof(float))))
    return std::nullopt;
  Recording r{static_cast<int>(rate), {}};
  // Samples are interleaved, so stepping by the channel count keeps the first channel.
  for (size_t i = 0; i < all.size(); i += channels) r.samples.push_back(all[i]);
  return r;
}

}  // namespace patrol::desktop
