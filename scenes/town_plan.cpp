/*
 * Lays out buildings along the streets of a plan, giving the same list for the same plan.
 * PlaceBuildings runs a Placer once: for each street side that does not face out of town,
 * FreeSpans starts from the street's whole length and uses Overlap and Cut to take out crossing
 * streets and lots. AlongSpan then fills each span that is left, choosing a kind from the distance
 * to the centre and a hash of the position. A plot that Clear rejects becomes a garden, and the
 * police station is added last.
 */
#include "scenes/town_plan.h"

#include <algorithm>
#include <cmath>

namespace patrol::town {

// A span that only touches the cut stays whole, one inside it disappears, and one that contains it
// splits: 0..10 cut by 4..6 leaves 0..4 and 6..10.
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

// With sign -1 the band runs towards smaller coordinates, so its ends are sorted first: a street
// at x = 0 with v from 5 to 27 gives -27..-5. Touching edges do not count, and `out` is then left
// as it was. The range is the rectangle's full extent, not clipped to the street.
bool StreetSide::Overlap(const GroundRect& r, float v0, float v1, Span& out) const {
  float a = alongZ ? street.x + sign * v0 : street.z + sign * v0;
  float b = alongZ ? street.x + sign * v1 : street.z + sign * v1;
  float lo = std::min(a, b), hi = std::max(a, b);
  float c = alongZ ? r.x : r.z, h = (alongZ ? r.width : r.depth) * 0.5f;
  if (c + h <= lo || c - h >= hi) return false;
  float cu = alongZ ? r.z : r.x, hu = (alongZ ? r.depth : r.width) * 0.5f;
  out = {cu - hu, cu + hu};
  return true;
}

std::vector<Span> FreeSpans(const StreetPlan& plan, const StreetSide& side, float v0, float v1, float grow,
                            bool withLots) {
  float u = side.centreU(), l = side.length() * 0.5f;
  std::vector<Span> free{{u - l, u + l}};
  Span cut;
  // The side's own street is recognised by address, so `side.street` must refer to an element of
  // `plan.streets`, not to a copy.
  for (const GroundRect& r : plan.streets)
    if (&r != &side.street && side.Overlap(r, v0, v1, cut)) free = Cut(free, {cut.from - grow, cut.to + grow});
  if (withLots)
    for (const GroundRect& r : plan.lots)
      if (side.Overlap(r, v0, v1, cut)) free = Cut(free, {cut.from - 1, cut.to + 1});
  return free;
}

// Measures how far the middle of the centre line lies in the outward direction. With groundHalf
// 300, a street along z at x = 200 scores 200 on its +1 side, above 150, and -200 on the other.
bool FacesOut(const StreetPlan& plan, const StreetSide& side) {
  return Vector3::Dot(side.At(side.centreU(), 0), side.Out()) > plan.groundHalf * 0.5f;
}

bool Clear(const StreetPlan& plan, Vector3 a, Vector3 b) {
  float x0 = std::min(a.x, b.x) - 2, x1 = std::max(a.x, b.x) + 2, z0 = std::min(a.z, b.z) - 2,
        z1 = std::max(a.z, b.z) + 2;
  for (const Vector3& p : plan.keepClear)
    if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return false;
  for (const GroundRect& r : plan.lots)
    if (r.x + r.width / 2 > x0 && r.x - r.width / 2 < x1 && r.z + r.depth / 2 > z0 && r.z - r.depth / 2 < z1)
      return false;
  return true;
}

// The factor 7 makes places closer than a seventh of a unit able to share a number. The offset
// keeps the value positive for coordinates above about -1429, so the cast rounds the same way on
// both sides of zero.
unsigned Hash(float a, float b) {
  // Multiplied as unsigned: it wraps where a signed product would overflow, and gives the same bits.
  auto u = static_cast<unsigned>(static_cast<int>(a * 7 + 10007)) * 73856093u ^
           static_cast<unsigned>(static_cast<int>(b * 7 + 10007)) * 19349663u;
  return (u ^ (u >> 13)) * 0x5bd1e995u;
}

const std::vector<Block>& SolidParts(BuildingKind kind) {
  // Body first, then what stands on it or beside it: a pitched roof, a parapet, a hedge, shop signs and awnings,
  // the petrol station's pump islands with their pumps, the canopy's posts and the price sign's post.
  static const std::vector<Block> kHouse{
      {{0, 2.6f, 6}, {8.5f, 5.2f, 8}}, {{0, 6.5f, 6}, {9.1f, 2.6f, 8.8f}}, {{0, 0.45f, 0.4f}, {9.5f, 0.9f, 0.25f}}};
  static const std::vector<Block> kShop{{{0, 2.3f, 5}, {12, 4.6f, 10}},
                                        {{0, 4.9f, 5}, {12.3f, 0.6f, 10.3f}},
                                        {{0, 3.7f, -0.15f}, {11, 0.9f, 0.3f}},   // the sign over the window
                                        {{0, 3.0f, -1.0f}, {12, 0.12f, 2.0f}}};  // the awning
  static const std::vector<Block> kFlats{{{0, 9.5f, 7}, {14, 19, 12}}, {{0, 19.4f, 7}, {14.4f, 0.8f, 12.4f}}};
  static const std::vector<Block> kStation{{{0, 3.5f, 7}, {22, 7, 14}},
                                           {{0, 7.3f, 7}, {22.4f, 0.6f, 14.4f}},
                                           {{0, 5.9f, -0.25f}, {6, 1.1f, 0.5f}}};  // the sign board
  static const std::vector<Block> kPetrol{{{0, 2, 15}, {10, 4, 6}},
                                          {{-3, 0.2f, 6}, {1.4f, 0.4f, 5}},
                                          {{3, 0.2f, 6}, {1.4f, 0.4f, 5}},
                                          {{-3, 1.1f, 6}, {0.8f, 1.6f, 0.5f}},
                                          {{3, 1.1f, 6}, {0.8f, 1.6f, 0.5f}},
                                          {{-6.5f, 2.5f, 2.5f}, {0.4f, 5, 0.4f}},
                                          {{6.5f, 2.5f, 2.5f}, {0.4f, 5, 0.4f}},
                                          {{-6.5f, 2.5f, 9.5f}, {0.4f, 5, 0.4f}},
                                          {{6.5f, 2.5f, 9.5f}, {0.4f, 5, 0.4f}},
                                          {{9.5f, 3.5f, -0.5f}, {0.3f, 7, 0.3f}}};
  static const std::vector<Block> kNone;
  switch (kind) {
    case BuildingKind::House:
      return kHouse;
    case BuildingKind::Shop:
      return kShop;
    case BuildingKind::Flats:
      return kFlats;
    case BuildingKind::PetrolStation:
      return kPetrol;
    case BuildingKind::PoliceStation:
      return kStation;
    case BuildingKind::Garden:
      break;
  }
  return kNone;
}

// Each width has to hold the kind's solid parts on both sides of the middle: flats reach 7.2 of
// their 8, and the petrol station's price sign 9.65 of its 11.
float FrontageOf(BuildingKind kind) {
  switch (kind) {
    case BuildingKind::House:
      return 11;
    case BuildingKind::Shop:
      return 14;
    case BuildingKind::Flats:
      return 16;
    case BuildingKind::PetrolStation:
      return 22;
    case BuildingKind::PoliceStation:
      return 24;
    case BuildingKind::Garden:
      return 6;
  }
  return 6;
}

// `along` and `out` may point down an axis, which swaps the corners, so they are sorted again to
// keep the size positive. Two corners are enough only because buildings stand in quarter turns.
Block Building::InWorld(const Block& local) const {
  Vector3 a = At(local.centre - local.size * 0.5f), b = At(local.centre + local.size * 0.5f);
  Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  return {(lo + hi) * 0.5f, hi - lo};
}

namespace {

class Placer {
 public:
  explicit Placer(const StreetPlan& plan) : plan_(plan) {}

  std::vector<Building> Place() {
    for (const GroundRect& s : plan_.streets)
      for (float sign : {-1.0f, 1.0f}) {
        StreetSide side{s, s.depth > s.width, sign};
        if (FacesOut(plan_, side)) continue;  // the country: the client plants it
        float front = side.half() + kSidewalk + kSetBack;
        // Spans stay 25.2 away from a crossing street's edge. The deepest solid part ends 4.7 + 18
        // = 22.7 from its own street, so buildings round a corner do not meet.
        for (const Span& span : FreeSpans(plan_, side, front, front + kBuildDepth, kSidewalk + kBuildDepth, true))
          AlongSpan(side, span, front);
      }
    Station();
    // Moving empties the member, so a Placer serves for one call.
    return std::move(out_);
  }

 private:
  // The order of the tests matters: the petrol station is tried first, or its plot would go to a
  // house or flats. At distance 100 a seed of 8 gives flats and 9 a house. The distance is taken
  // at the plot's near corner, not its middle.
  BuildingKind KindAt(const StreetSide& side, Vector3 at, unsigned seed) const {
    float d = std::hypot(at.x, at.z);
    if (!petrolBuilt_ && !side.alongZ && side.sign < 0 && at.x < -60 && d > 90) return BuildingKind::PetrolStation;
    if (d < 70) return BuildingKind::Shop;
    return d < 150 && seed % 4 == 0 ? BuildingKind::Flats : BuildingKind::House;
  }

  void AlongSpan(const StreetSide& side, const Span& span, float front) {
    for (float u = span.from + 1; u < span.to;) {
      Vector3 at = side.At(u, front);
      unsigned seed = Hash(at.x, at.z);
      BuildingKind kind = KindAt(side, at, seed);
      float width = FrontageOf(kind);
      // A kind too wide for the rest ends the span; no narrower one is tried.
      if (u + width > span.to) break;
      Building b{kind, side.At(u + width / 2, front), side.Along(), side.Out(), seed};
      if (!Clear(plan_, b.At({-width / 2, 0, 0}), b.At({width / 2, 0, kBuildDepth}))) {
        b.kind = BuildingKind::Garden;
        out_.push_back(b);
        // Moves on by 6 rather than the rejected building's width, so the next try starts soon
        // after the obstacle.
        u += FrontageOf(BuildingKind::Garden);
        continue;
      }
      // Set only once the station really stands, so a rejected plot leaves the chance to a later
      // one.
      petrolBuilt_ = petrolBuilt_ || kind == BuildingKind::PetrolStation;
      out_.push_back(b);
      u += width + 1;
    }
  }

  // The police station behind its lot, on the side away from the street it opens to.
  void Station() {
    const GroundRect& lot = plan_.stationLot;
    if (lot.width <= 0) return;
    float sign = lot.z < 0 ? -1.0f : 1.0f;
    // The front lies 3 beyond the lot's far edge: a lot at z = 40 with depth 20 puts it at z = 53,
    // facing away from the centre.
    out_.push_back(
        {BuildingKind::PoliceStation, {lot.x, 0, lot.z + sign * (lot.depth / 2 + 3)}, {1, 0, 0}, {0, 0, sign}, 0});
  }

  const StreetPlan& plan_;
  std::vector<Building> out_;
  bool petrolBuilt_ = false;
};

}  // namespace

std::vector<Building> PlaceBuildings(const StreetPlan& plan) { return Placer(plan).Place(); }

}  // namespace patrol::town
