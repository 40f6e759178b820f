#include "apps/desktop/art/street_signs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "apps/desktop/art/lettering.h"

namespace patrol::desktop::art {
namespace {

constexpr Color kPost{0.45f, 0.47f, 0.5f, 1}, kBlade{0.08f, 0.42f, 0.24f, 1}, kLetters{0.97f, 0.97f, 0.95f, 1};
constexpr float kPostHeight = 3.3f, kLetterHeight = 0.3f, kBladeHeight = 0.46f, kBladeThickness = 0.05f;
constexpr float kFromKerb = 0.6f;  // how far from both kerbs the post stands

bool AlongZ(const town::GroundRect& r) { return r.depth > r.width; }

// How far `r` runs on past `edge` (a coordinate along its own axis) in direction `dir`.
float RunsOn(const town::GroundRect& r, float edge, float dir) {
  float centre = AlongZ(r) ? r.z : r.x, half = (AlongZ(r) ? r.depth : r.width) / 2;
  return dir * (centre + dir * half - edge);
}

bool OnAny(const std::vector<town::GroundRect>& rects, Vector3 p) {
  return std::any_of(rects.begin(), rects.end(), [&](const town::GroundRect& r) {
    return std::fabs(p.x - r.x) < r.width / 2 + 0.2f && std::fabs(p.z - r.z) < r.depth / 2 + 0.2f;
  });
}

// The signs of the junction of the north-south street `ns` and the east-west street `ew`.
void SignsAt(const town::StreetPlan& plan, size_t ns, size_t ew, std::vector<StreetSign>& out) {
  const town::GroundRect &a = plan.streets[ns], &b = plan.streets[ew];
  float halfA = a.width / 2, halfB = b.depth / 2;
  const float corners[][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};  // corner k ^ 1 is opposite corner k
  // The sign on corner k, if both streets run on past it for more than a sidewalk (so that the corner has both
  // sidewalks) and nothing else takes the place.
  auto signAt = [&](int k, StreetSign& sign) {
    float sx = corners[k][0], sz = corners[k][1];
    if (RunsOn(a, b.z + sz * halfB, sz) < town::kSidewalk + 2 || RunsOn(b, a.x + sx * halfA, sx) < town::kSidewalk + 2)
      return false;
    Vector3 base{a.x + sx * (halfA + kFromKerb), 0.18f, b.z + sz * (halfB + kFromKerb)};
    if (OnAny(plan.streets, base) || OnAny(plan.lots, base) || !town::Clear(plan, base, base)) return false;
    sign = {base, {{{0, 0, sz}, SignName(plan.streetNames[ns])}, {{sx, 0, 0}, SignName(plan.streetNames[ew])}}};
    return true;
  };
  for (int k = 0; k < 4; ++k) {
    StreetSign sign;
    if (!signAt(k, sign)) continue;
    out.push_back(sign);
    if ((k ^ 1) > k && signAt(k ^ 1, sign)) out.push_back(sign);
    return;
  }
}

// A blade from the post along `along`, `y` high, lettered on both faces so that it reads from either side.
void Blade(ArtMesh& m, Vector3 post, const StreetSign::Blade& blade, float y) {
  float length = LetteringWidth(blade.name, kLetterHeight) + 0.35f;
  Vector3 out{-blade.along.z, 0, blade.along.x};  // with `along` and up a frame that is not mirrored
  Frame f{post + blade.along * (length / 2 + 0.02f) + Vector3{0, y, 0}, blade.along, out};
  Box(m, f, {}, {length, kBladeHeight, kBladeThickness}, kBlade);
  const float face = kBladeThickness / 2 + 0.01f;
  Lettering(m, f, {0, 0, -face}, kLetterHeight, blade.name, kLetters, kGlowAtNight);
  Frame back{f.origin, blade.along * -1, out * -1};
  Lettering(m, back, {0, 0, -face}, kLetterHeight, blade.name, kLetters, kGlowAtNight);
}

}  // namespace

std::string SignName(const std::string& sceneName) {
  std::string out;
  for (size_t i = 0; i < sceneName.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sceneName[i]);
    if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(sceneName[i - 1]))) out += ' ';
    out += static_cast<char>(std::toupper(c));
  }
  return out;
}

std::vector<StreetSign> PlaceStreetSigns(const town::StreetPlan& plan) {
  std::vector<StreetSign> out;
  if (plan.streetNames.size() != plan.streets.size()) return out;  // a plan without names has no signs
  for (size_t i = 0; i < plan.streets.size(); ++i)
    for (size_t j = 0; j < plan.streets.size(); ++j) {
      const town::GroundRect &a = plan.streets[i], &b = plan.streets[j];
      if (!AlongZ(a) || AlongZ(b)) continue;
      bool meet = std::fabs(a.x - b.x) < (a.width + b.width) / 2 && std::fabs(a.z - b.z) < (a.depth + b.depth) / 2;
      if (meet) SignsAt(plan, i, j, out);
    }
  return out;
}

void AddStreetSign(ArtMesh& m, const StreetSign& sign) {
  Column(m, sign.base, 0.06f, 0.05f, kPostHeight, 6, kPost);
  Blade(m, sign.base, sign.blades[0], kPostHeight - 0.3f);
  Blade(m, sign.base, sign.blades[1], kPostHeight - 0.3f - kBladeHeight - 0.06f);
}

}  // namespace patrol::desktop::art
