#include "apps/desktop/art/town.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/art/buildings.h"
#include "apps/desktop/art/street.h"

namespace patrol::desktop::art {
namespace {

constexpr float kRoadTop = 0.08f;  // the scene's road slabs' top
constexpr float kKerbTop = 0.18f;  // the sidewalk's top
constexpr float kSidewalk = 3.2f;  // sidewalk width
constexpr float kSetBack = 1.5f;   // from the sidewalk's back edge to a building's front
constexpr float kBuildDepth = 22;  // how deep behind its front a building may reach
constexpr Color kPaving{0.66f, 0.66f, 0.64f, 1}, kKerb{0.80f, 0.80f, 0.78f, 1}, kPaint{0.95f, 0.95f, 0.92f, 1};

unsigned Hash(float a, float b) {
  // Multiplied as unsigned: it wraps where a signed product would overflow, and gives the same bits.
  auto u = static_cast<unsigned>(static_cast<int>(a * 7 + 10007)) * 73856093u ^
           static_cast<unsigned>(static_cast<int>(b * 7 + 10007)) * 19349663u;
  return (u ^ (u >> 13)) * 0x5bd1e995u;
}

struct Span {
  float from, to;
};

// `free` minus [cut.from, cut.to].
std::vector<Span> Cut(const std::vector<Span>& free, Span cut) {
  std::vector<Span> out;
  for (const Span& s : free) {
    if (cut.to <= s.from || cut.from >= s.to) {
      out.push_back(s);
      continue;
    }
    if (cut.from > s.from) out.push_back({s.from, cut.from});
    if (cut.to < s.to) out.push_back({cut.to, s.to});
  }
  return out;
}

// One side of one street, in the street's own coordinates: u along it, v across it from its centre line.
struct Side {
  const GroundRect& street;
  bool alongZ;
  float sign;  // +1: the side of larger x (or z)
  float half() const { return (alongZ ? street.width : street.depth) * 0.5f; }
  float length() const { return alongZ ? street.depth : street.width; }
  float centreU() const { return alongZ ? street.z : street.x; }
  Vector3 At(float u, float v, float y = 0) const {
    return alongZ ? Vector3{street.x + sign * v, y, u} : Vector3{u, y, street.z + sign * v};
  }
  // Away from the street, as a world direction.
  Vector3 Out() const { return alongZ ? Vector3{sign, 0, 0} : Vector3{0, 0, sign}; }
  Vector3 Along() const { return alongZ ? Vector3{0, 0, 1} : Vector3{1, 0, 0}; }
  // The u-range of `r` where it overlaps the band from v0 to v1 off this side, or nothing.
  bool Overlap(const GroundRect& r, float v0, float v1, Span& out) const {
    float a = alongZ ? street.x + sign * v0 : street.z + sign * v0;
    float b = alongZ ? street.x + sign * v1 : street.z + sign * v1;
    float lo = std::min(a, b), hi = std::max(a, b);
    float c = alongZ ? r.x : r.z, h = (alongZ ? r.width : r.depth) * 0.5f;
    if (c + h <= lo || c - h >= hi) return false;
    float cu = alongZ ? r.z : r.x, hu = (alongZ ? r.depth : r.width) * 0.5f;
    out = {cu - hu, cu + hu};
    return true;
  }
};

class TownBuilder {
 public:
  explicit TownBuilder(const TownPlan& plan) : plan_(plan) {}

  TownPieces Build() {
    for (const GroundRect& s : plan_.streets) {
      bool alongZ = s.depth > s.width;
      Markings(s, alongZ);
      for (float sign : {-1.0f, 1.0f}) Roadside(Side{s, alongZ, sign});
    }
    Station();
    Edge();
    return std::move(pieces_);
  }

 private:
  ArtMesh& At(Vector3 p) {
    return pieces_[{static_cast<int>(std::floor(p.x / kTownCell)), static_cast<int>(std::floor(p.z / kTownCell))}];
  }

  std::vector<Span> Free(const Side& side, float v0, float v1, float grow, bool withLots) const {
    float u = side.centreU(), l = side.length() * 0.5f;
    std::vector<Span> free{{u - l, u + l}};
    Span cut;
    for (const GroundRect& r : plan_.streets)
      if (&r != &side.street && side.Overlap(r, v0, v1, cut)) free = Cut(free, {cut.from - grow, cut.to + grow});
    if (withLots)
      for (const GroundRect& r : plan_.lots)
        if (side.Overlap(r, v0, v1, cut)) free = Cut(free, {cut.from - 1, cut.to + 1});
    return free;
  }

  // A dashed centre line; zebra crossings and stop lines where another street crosses.
  void Markings(const GroundRect& s, bool alongZ) {
    Side centre{s, alongZ, 1};
    float half = centre.half();
    auto patch = [&](float u, float v, float lu, float lv) {
      Frame f{centre.At(u, v, kRoadTop + 0.012f), centre.Along(), centre.Out()};
      Box(At(f.origin), f, {}, {lu, 0.024f, lv}, kPaint);
    };
    for (const Span& span : Free(centre, -0.1f, 0.1f, 14, false))
      for (float u = span.from + 4; u + 3 < span.to - 4; u += 9) patch(u + 1.5f, 0, 3, 0.15f);
    Span cut;
    for (const GroundRect& r : plan_.streets) {
      if (&r == &s || !centre.Overlap(r, -half, half, cut)) continue;
      for (float dir : {-1.0f, 1.0f}) {
        float edge = dir < 0 ? cut.from : cut.to;
        float zebra = edge + dir * (kSidewalk + 2.0f);
        if (zebra < centre.centreU() - centre.length() * 0.5f + 5 ||
            zebra > centre.centreU() + centre.length() * 0.5f - 5)
          continue;
        for (float v = -half + 1; v < half - 0.5f; v += 1.3f) patch(zebra, v + 0.35f, 3, 0.7f);
        // The stop line across the lane that arrives here: right-hand traffic, so the right of the way it drives.
        float lane = (alongZ ? -dir : dir) * half * 0.5f;
        patch(zebra + dir * 2.4f, lane, 0.45f, half - 0.4f);
      }
    }
  }

  // Sidewalk and kerb, lamps, trees and furniture, then the buildings behind.
  void Roadside(const Side& side) {
    float h = side.half();
    for (const Span& span : Free(side, h, h + kSidewalk, 0, true)) {
      if (span.to - span.from < 1) continue;
      float mid = (span.from + span.to) * 0.5f, len = span.to - span.from;
      Frame f{side.At(mid, h + kSidewalk * 0.5f), side.Along(), side.Out()};
      Box(At(f.origin), f, {0, kKerbTop / 2, 0.15f}, {len, kKerbTop, kSidewalk - 0.3f}, kPaving);
      Box(At(f.origin), f, {0, kKerbTop / 2 + 0.01f, -kSidewalk / 2 + 0.15f}, {len, kKerbTop + 0.02f, 0.3f}, kKerb);
      Furniture(side, span);
    }
    bool outer = Vector3::Dot(side.At(side.centreU(), 0), side.Out()) > plan_.groundHalf * 0.5f;
    float front = h + kSidewalk + kSetBack;
    for (const Span& span : Free(side, front, front + kBuildDepth, kSidewalk + kBuildDepth, true))
      outer ? Greenery(side, span, front) : Buildings(side, span, front);
  }

  void Furniture(const Side& side, const Span& span) {
    float h = side.half();
    for (float u = span.from + 6; u < span.to - 3; u += 30) {
      Vector3 base = side.At(u, h + kSidewalk - 0.4f, kKerbTop);
      StreetLamp(At(base), base, side.Out() * -1);
      if (!plan_.detailed) continue;
      LampPool(side, u);
      unsigned seed = Hash(base.x, base.z);
      Vector3 extra = side.At(u + 15, h + kSidewalk - 0.6f, kKerbTop);
      if (u + 15 > span.to - 3) continue;
      switch (seed % 4) {
        case 0:
          Bench(At(extra), Frame{extra, side.Along(), side.Out()});
          break;
        case 1:
          Hydrant(At(extra), side.At(u + 15, h + 0.7f, kKerbTop));
          break;
        case 2:
          Bin(At(extra), extra);
          break;
        default:
          Tree(At(extra), extra, 0.8f, seed);
          break;
      }
    }
  }

  // The lamp's light on the road and the sidewalk under it, seen only at night.
  void LampPool(const Side& side, float u) {
    constexpr Color kAsphalt{0.18f, 0.18f, 0.20f, 1};  // the scene's road colour
    float h = side.half();
    Vector3 road = side.At(u, h - 1.0f, kRoadTop + 0.004f);
    At(road).Disc(road, 5.5f, 12, kAsphalt, kOnlyAtNight + 1, kOnlyAtNight);
    Vector3 walk = side.At(u, h + kSidewalk * 0.5f, kKerbTop + 0.004f);
    At(walk).Disc(walk, kSidewalk * 0.5f, 10, kPaving, kOnlyAtNight + 0.8f, kOnlyAtNight + 0.2f);
  }

  bool Clear(Vector3 a, Vector3 b) const {
    float x0 = std::min(a.x, b.x) - 2, x1 = std::max(a.x, b.x) + 2, z0 = std::min(a.z, b.z) - 2,
          z1 = std::max(a.z, b.z) + 2;
    for (const Vector3& p : plan_.keepClear)
      if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return false;
    for (const GroundRect& r : plan_.lots)
      if (r.x + r.width / 2 > x0 && r.x - r.width / 2 < x1 && r.z + r.depth / 2 > z0 && r.z - r.depth / 2 < z1)
        return false;
    return true;
  }

  // The kind of building for a place: shops near the central crossing, blocks of flats a little further, houses
  // beyond; the petrol station at one chosen place.
  void Buildings(const Side& side, const Span& span, float front) {
    for (float u = span.from + 1; u < span.to;) {
      Vector3 at = side.At(u, front);
      float d = std::hypot(at.x, at.z);
      unsigned seed = Hash(at.x, at.z);
      float width = d < 70 ? kShopWidth : (d < 150 && seed % 4 == 0) ? kApartmentWidth : kHouseWidth;
      bool petrol = !petrolBuilt_ && side.alongZ == false && side.sign < 0 && at.x < -60 && d > 90;
      if (petrol) width = kPetrolWidth;
      if (u + width > span.to) break;
      Frame f{side.At(u + width / 2, front), side.Along(), side.Out()};
      if (!Clear(f.At({-width / 2, 0, 0}), f.At({width / 2, 0, kBuildDepth}))) {
        Tree(At(f.origin), f.At({0, 0, 4}), 1.1f, seed);
        u += 6;
        continue;
      }
      ArtMesh& m = At(f.origin);
      if (petrol) {
        PetrolStation(m, f);
        petrolBuilt_ = true;
      } else if (width == kShopWidth) {
        Shop(m, f, seed);
      } else if (width == kApartmentWidth) {
        ApartmentBlock(m, f, seed);
      } else {
        House(m, f, seed);
      }
      u += width + 1;
    }
  }

  // Along the outer side of the ring: a hedge and trees, with the open country behind.
  void Greenery(const Side& side, const Span& span, float front) {
    for (float u = span.from + 4; u < span.to - 4; u += 11) {
      unsigned seed = Hash(u, front);
      Vector3 p = side.At(u, front + 3 + static_cast<float>(seed % 7));
      if (Clear(p, p)) Tree(At(p), p, 0.9f + 0.1f * static_cast<float>(seed % 4), seed);
      Vector3 b = side.At(u + 5, front + 1);
      if (Clear(b, b)) Bush(At(b), b, 0.8f);
    }
  }

  // The police station behind its lot, on the side away from the street it opens to.
  void Station() {
    const GroundRect& lot = plan_.stationLot;
    if (lot.width <= 0) return;
    float sign = lot.z < 0 ? -1.0f : 1.0f;
    Frame f{{lot.x, 0, lot.z + sign * (lot.depth / 2 + 3)}, {1, 0, 0}, {0, 0, sign}};
    PoliceStation(At(f.origin), f);
  }

  // Hills all round beyond the ground's edge, on a skirt of grass, so that the map ends in country.
  void Edge() {
    float g = plan_.groundHalf;
    constexpr Color kFar{0.30f, 0.50f, 0.26f, 1};
    for (int k = 0; k < 4; ++k) {
      Vector3 out = k == 0   ? Vector3{1, 0, 0}
                    : k == 1 ? Vector3{-1, 0, 0}
                    : k == 2 ? Vector3{0, 0, 1}
                             : Vector3{0, 0, -1};
      Vector3 along{out.z, 0, out.x};
      Frame f{out * (g + 250), along, out};
      Box(At(out * (g + 10)), f, {0, -0.05f, 0}, {2 * g + 1000, 0.1f, 500}, kFar);
      for (float s = -g - 40; s <= g + 40; s += 45) {
        unsigned seed = Hash(s, static_cast<float>(k));
        Vector3 base = out * (g + 10 + static_cast<float>(seed % 20)) + along * s;
        Hill(At(out * (g - 1) + along * s), base, 38 + static_cast<float>(seed % 17),
             22 + static_cast<float>(seed % 19), seed);
      }
    }
  }

  const TownPlan& plan_;
  TownPieces pieces_;
  bool petrolBuilt_ = false;
};

}  // namespace

TownPieces BuildTown(const TownPlan& plan) { return TownBuilder(plan).Build(); }

}  // namespace patrol::desktop::art
