#pragma once
// The one source of random numbers; tests and scenarios replace it with a fixed draw.
#include <cstdint>
#include <optional>
#include <random>

namespace patrol {

class Random {
 public:
  explicit Random(uint32_t seed = 12345) : engine_(seed) {}

  // A float in [a, b].
  float Range(float a, float b);
  // An integer in [a, b); a when the range is empty.
  int Range(int a, int b);
  // A uniform draw in [0, 1].
  double Next01();

  void Seed(uint32_t seed) { engine_.seed(seed); }
  // Every draw returns this point of its range (0 = low end, 1 = high end) until cleared.
  void SetFixed(double u) { fixed_ = u; }
  void ClearFixed() { fixed_.reset(); }

 private:
  std::mt19937 engine_;
  std::optional<double> fixed_;
};

}  // namespace patrol
