/*
 * Scales one Next01 draw into either kind of range, so a fixed draw settles both.
 */
#include "platform/random.h"

#include <cmath>

namespace patrol {

double Random::Next01() {
  if (fixed_) return *fixed_;
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

float Random::Range(float a, float b) { return static_cast<float>(a + Next01() * (static_cast<double>(b) - a)); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  double v = std::floor(a + Next01() * (static_cast<double>(b) - a));
  // A fixed draw of 1 lands on b: Range(0, 3) gets 3, pulled back to 2.
  if (v >= b) v = b - 1;
  if (v < a) v = a;
  return static_cast<int>(v);
}

}  // namespace patrol
