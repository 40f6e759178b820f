/*
 * Reduces a picture, or a rectangle of it, to single figures that a test can compare with limits.
 * Load fills a Picture with three bytes a pixel, row after row, and the measuring functions index
 * those bytes from width and height, so the three fields must stay in step. Bounds turns a
 * rectangle into clipped pixel limits, which ForEachLuminance and MeanDifference walk. A picture
 * that holds no pixels measures as 0 rather than dividing by zero.
 */
#include "apps/desktop/image_stats.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace patrol::desktop {
namespace {

// The rectangle clipped to the picture, in whole pixels; the whole picture for an empty one.
void Bounds(const Picture& p, Rect area, int& x0, int& y0, int& x1, int& y1) {
  // One side of zero or less is enough to select the whole picture.
  if (area.w <= 0 || area.h <= 0) area = {0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
  x0 = std::clamp(static_cast<int>(area.x), 0, p.width);
  y0 = std::clamp(static_cast<int>(area.y), 0, p.height);
  // The right and bottom limits are exclusive, and fractions are cut off: x 10.6 with width 5
  // covers columns 10 to 14.
  x1 = std::clamp(static_cast<int>(area.x + area.w), 0, p.width);
  y1 = std::clamp(static_cast<int>(area.y + area.h), 0, p.height);
}

}  // namespace

bool Picture::Load(const std::string& path) {
  int channels = 0;
  // The last argument asks for three channels, so grey files and files with alpha also arrive as
  // RGB, whatever `channels` reports.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (!data) return false;
  // Widened before multiplying, so that the byte count is not worked out in int.
  rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
  stbi_image_free(data);
  return true;
}

// Calls `f` with the luminance of every pixel of the rectangle; returns how many there were.
template <typename F>
long ForEachLuminance(const Picture& p, Rect area, F f) {
  int x0, y0, x1, y1;
  Bounds(p, area, x0, y0, x1, y1);
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const unsigned char* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      // The weights add up to 1, which keeps the result within 0..255.
      f(0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]);
    }
  return n;
}

double MeanLuminance(const Picture& p, Rect area) {
  double sum = 0;
  long n = ForEachLuminance(p, area, [&](double l) { sum += l; });
  return n ? sum / static_cast<double>(n) : 0;
}

int PixelsBrighterThan(const Picture& p, Rect area, double luminance) {
  int count = 0;
  ForEachLuminance(p, area, [&](double l) { count += l > luminance; });
  return count;
}

int ColourCount(const Picture& p) {
  std::set<int> buckets;
  // Writing the test as i + 2 < size avoids an unsigned wrap-around on an empty vector. The bucket
  // key packs 4 bits a channel: (255, 128, 16) becomes 15, 8, 1, or 3969.
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    buckets.insert((p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4));
  return static_cast<int>(buckets.size());
}

double MeanDifference(const Picture& a, const Picture& b, Rect area) {
  // A real mean cannot be negative, so -1 is unmistakable.
  if (a.width != b.width || a.height != b.height) return -1;
  int x0, y0, x1, y1;
  Bounds(a, area, x0, y0, x1, y1);
  double sum = 0;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c, ++n) {
        // `n` counts channels, not pixels, so black against white gives 255.
        size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
      }
  return n ? sum / static_cast<double>(n) : 0;
}

}  // namespace patrol::desktop
