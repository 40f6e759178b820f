/*
 * Stateless measures of loudness, smoothness and pitch for a wave held in memory. Where a range is
 * given, its end is cut to the length of the wave, and a stretch too short to measure gives 0.
 */
#pragma once
// Measures of a stretch of sound, samples [from, to) of a mono wave.
#include <algorithm>
#include <cmath>
#include <vector>

namespace patrol::desktop {

// The root of the mean square: samples 0.6 and -0.8 give sqrt((0.36 + 0.64) / 2), about 0.707. The
// end is cut before the division, so the default range averages over the real length.
inline double Rms(const std::vector<float>& w, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, w.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(w[i]) * w[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

inline double Peak(const std::vector<float>& w, size_t from = 0, size_t to = SIZE_MAX) {
  double peak = 0;
  for (size_t i = from; i < std::min(to, w.size()); ++i) peak = std::max(peak, double(std::fabs(w[i])));
  return peak;
}

// The largest change from one sample to the next.
inline double MaxJump(const std::vector<float>& w, size_t from, size_t to) {
  double jump = 0;
  // Starting at from + 1 keeps the step into the range out of the result and avoids reading before
  // the first sample.
  for (size_t i = from + 1; i < std::min(to, w.size()); ++i) jump = std::max(jump, double(std::fabs(w[i] - w[i - 1])));
  return jump;
}

// Divides by the number of steps, one less than the samples: 0, 1, 0 gives (1 + 1) / 2 = 1.
inline double MeanSlope(const std::vector<float>& w) {
  double sum = 0;
  for (size_t i = 1; i < w.size(); ++i) sum += std::fabs(w[i] - w[i - 1]);
  return w.size() > 1 ? sum / double(w.size() - 1) : 0;
}

// An octave is 12: 880 against 440 gives 12, and 220 gives -12. Fundamental returns 0 when it
// finds no pitch, which would come out here as minus infinity.
inline double Semitones(double hz, double reference) { return 12 * std::log2(hz / reference); }

// The fundamental (30 to 400 Hz) from the autocorrelation: the shortest period at which the wave nearly repeats.
inline double Fundamental(const std::vector<float>& w, size_t from, size_t to, int rate) {
  to = std::min({to, w.size(), from + 8192});
  // The lags are periods in samples: at a rate of 44100 they run from 110 (400 Hz) to 1470 (30
  // Hz).
  size_t minLag = static_cast<size_t>(rate / 400), maxLag = static_cast<size_t>(rate / 30);
  if (to <= from + 2 * maxLag) return 0;
  size_t n = to - from - maxLag;
  std::vector<double> r(maxLag + 2, 0);
  for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i < from + n; ++i) {
      xy += double(w[i]) * w[i + lag];
      xx += double(w[i]) * w[i];
      yy += double(w[i + lag]) * w[i + lag];
    }
    // Dividing by the energy of both stretches makes the result independent of loudness; silence
    // counts as no match.
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
  }
  double best = *std::max_element(r.begin() + long(minLag), r.end());
  for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
    // Multiples of the period match about as well as the period itself: 100 Hz at 44100 repeats at
    // 441, 882 and 1323. Taking the first local peak within 90% of the best picks 441.
    if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
    double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    // The top of a parabola through the three points gives a fraction of a sample: 0.8, 1.0, 0.9
    // moves the lag by about 0.17 towards the larger neighbour.
    double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    return rate / (double(lag) + shift);
  }
  return 0;
}

}  // namespace patrol::desktop
