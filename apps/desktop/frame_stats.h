#pragma once
// Frame times of a run and the figures printed from them.
#include <algorithm>
#include <cmath>
#include <vector>

namespace patrol::desktop {

// The nearest-rank percentile (0..100) of the samples; 0 with none.
inline double Percentile(std::vector<double> samples, double percent) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  double rank = std::ceil(percent / 100.0 * static_cast<double>(samples.size()));
  size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

}  // namespace patrol::desktop
