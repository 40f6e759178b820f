#pragma once
// Figures of a screenshot that the desktop test checks: how bright, how varied, how different from another.
#include <string>
#include <vector>

#include "platform/ui_layout.h"

namespace patrol::desktop {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path);
};

// Mean luminance 0..255 over the rectangle (the whole picture when it is empty).
double MeanLuminance(const Picture& p, Rect area = {});
// Number of pixels in the rectangle whose luminance is above `luminance` (0..255).
int PixelsBrighterThan(const Picture& p, Rect area, double luminance);
// Number of distinct colours, counted on 4-bit-per-channel buckets.
int ColourCount(const Picture& p);
// Mean absolute difference per channel 0..255 over the rectangle of two pictures of the same size; -1 otherwise.
double MeanDifference(const Picture& a, const Picture& b, Rect area = {});

}  // namespace patrol::desktop
