/*
 * Builds the town's scenery from a plan and prepares it for drawing. TownBuilder walks the
 * streets, buildings, signs, park and map edge, and puts each shape into the mesh of the grid
 * square that a chosen point falls in, so a shape may reach beyond its square. OrderForDrawing
 * then regroups one finished mesh's triangles and returns the counts, and DrawRanges turns those
 * counts into index ranges for a view, with NearPath picking the trees to leave out. The counts
 * fit only the mesh they came from, in its new order.
 */
#include "apps/desktop/art/town.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/art/buildings.h"
#include "apps/desktop/art/street.h"
#include "apps/desktop/art/street_signs.h"

namespace patrol::desktop::art {
namespace {

constexpr float kRoadTop = 0.08f;  // the scene's road slabs' top
constexpr float kKerbTop = 0.18f;  // the sidewalk's top
constexpr Color kPaving{0.66f, 0.66f, 0.64f, 1}, kKerb{0.80f, 0.80f, 0.78f, 1}, kPaint{0.95f, 0.95f, 0.92f, 1};

using town::FreeSpans, town::Hash, town::kSetBack, town::kSidewalk, town::Span;
using Side = town::StreetSide;

constexpr Vector3 kFourWays[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};  // the four sides of a square

class TownBuilder {
 public:
  explicit TownBuilder(const TownPlan& plan) : plan_(plan) {}

  TownPieces Build() {
    for (const GroundRect& s : plan_.streets) {
      bool alongZ = s.depth > s.width;
      Markings(s, alongZ);
      for (float sign : {-1.0f, 1.0f}) Roadside(Side{s, alongZ, sign});
    }
    for (const town::Building& b : plan_.buildings) Building(b);
    for (const StreetSign& sign : PlaceStreetSigns(plan_)) AddStreetSign(At(sign.base), sign);
    Park();
    Edge();
    return std::move(pieces_);
  }

 private:
  ArtMesh& At(Vector3 p) {
    // Floor, not truncation, keeps the squares either side of zero apart: x = -5 falls in square
    // -1 and x = 5 in square 0. Looking up a new square creates its empty mesh, and references to
    // map entries stay valid as more are added.
    return pieces_[{static_cast<int>(std::floor(p.x / kTownCell)), static_cast<int>(std::floor(p.z / kTownCell))}];
  }

  std::vector<Span> Free(const Side& side, float v0, float v1, float grow, bool withLots) const {
    return FreeSpans(plan_, side, v0, v1, grow, withLots);
  }

  // A dashed centre line; zebra crossings and stop lines where another street crosses.
  void Markings(const GroundRect& s, bool alongZ) {
    Side centre{s, alongZ, 1};
    float half = centre.half();
    auto patch = [&](float u, float v, float lu, float lv) {
      // Half the 0.024 thickness is added to the road's top, so the paint rests on the surface.
      Frame f{centre.At(u, v, kRoadTop + 0.012f), centre.Along(), centre.Out()};
      Box(At(f.origin), f, {}, {lu, 0.024f, lv}, kPaint);
    };
    for (const Span& span : Free(centre, -0.1f, 0.1f, 14, false)) {
      // Dashes of 3 metres with gaps of 6: a stretch from 0 to 40 gets them at 4, 13, 22 and 31.
      for (float u = span.from + 4; u + 3 < span.to - 4; u += 9) patch(u + 1.5f, 0, 3, 0.15f);
      ParkingBays(s, alongZ, span);
    }
    Span cut;
    for (const GroundRect& r : plan_.streets) {
      if (&r == &s || !centre.Overlap(r, -half, half, cut)) continue;
      for (float dir : {-1.0f, 1.0f}) {
        float edge = dir < 0 ? cut.from : cut.to;
        // The zebra's middle lies 2 metres past the crossing street's sidewalk. A spot within 5
        // metres of this street's end, or beyond it, gets no crossing, as at a junction where this
        // street stops.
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

  // Bays for parked cars along the kerb of the town's two main streets, in the middle of each free stretch.
  void ParkingBays(const GroundRect& s, bool alongZ, const Span& span) {
    if (town::FacesOut(plan_, Side{s, alongZ, 1}) || town::FacesOut(plan_, Side{s, alongZ, -1})) return;  // the ring
    constexpr float kBay = 5.5f, kBayDepth = 2.3f;
    constexpr int kBays = 5;
    float mid = (span.from + span.to) * 0.5f, from = mid - kBay * kBays / 2;
    // Five bays take 27.5 metres and the stretch needs 30 more, so nothing under 57.5 metres gets
    // bays.
    if (span.to - span.from < kBay * kBays + 30) return;
    for (float sign : {-1.0f, 1.0f}) {
      Side side{s, alongZ, sign};
      float h = side.half();
      auto line = [&](float u, float v, float lu, float lv) {
        Frame f{side.At(u, v, kRoadTop + 0.012f), side.Along(), side.Out()};
        Box(At(f.origin), f, {}, {lu, 0.024f, lv}, kPaint);
      };
      line(mid, h - kBayDepth, kBay * kBays, 0.12f);
      for (int i = 0; i <= kBays; ++i) line(from + kBay * static_cast<float>(i), h - kBayDepth / 2, 0.12f, kBayDepth);
    }
  }

  // A park in the middle of the first quarter of the town with room for it: a lawn inside a fence, paths crossing
  // at a pond, trees, bushes, flower beds and benches.
  void Park() {
    constexpr float kHalf = 36;
    for (Vector3 centre : {Vector3{-100, 0, 100}, Vector3{100, 0, 100}, Vector3{-100, 0, -100}}) {
      if (!Clear(centre - Vector3{kHalf, 0, kHalf}, centre + Vector3{kHalf, 0, kHalf})) continue;
      if (!InsideStreets(centre, kHalf)) continue;
      BuildPark(At(centre), centre, kHalf);
      return;
    }
  }

  // Whether the square round `centre` lies clear of the streets and the buildings along them.
  bool InsideStreets(Vector3 centre, float half) const {
    // How far the belt of sidewalk and buildings reaches past a street's edge, with 2 metres to
    // spare. The square meets a belt only when they overlap on both axes, so being apart on one is
    // enough to pass.
    float reach = kSidewalk + kSetBack + town::kBuildDepth + 2;
    for (const GroundRect& r : plan_.streets)
      if (std::fabs(centre.x - r.x) < half + r.width / 2 + reach &&
          std::fabs(centre.z - r.z) < half + r.depth / 2 + reach)
        return false;
    return true;
  }

  void BuildPark(ArtMesh& m, Vector3 c, float half) {
    constexpr Color kLawn{0.42f, 0.66f, 0.32f, 1}, kPath{0.80f, 0.72f, 0.56f, 1}, kWater{0.25f, 0.50f, 0.75f, 1};
    // Heights step up from lawn to path to pond, so that differently coloured tops do not share a
    // plane; the two paths do, but in the same colour.
    Frame f{c, {1, 0, 0}, {0, 0, 1}};
    Box(m, f, {0, 0.01f, 0}, {2 * half, 0.02f, 2 * half}, kLawn);
    Box(m, f, {0, 0.03f, 0}, {2 * half, 0.02f, 3}, kPath);
    Box(m, f, {0, 0.03f, 0}, {3, 0.02f, 2 * half}, kPath);
    m.Disc(c + Vector3{0, 0.045f, 0}, 9, 16, kPath, 0, 0);
    m.Disc(c + Vector3{0, 0.06f, 0}, 6.5f, 16, kWater, 0, 0);
    // The fence round it, open where the paths go out.
    for (Vector3 out : kFourWays) {
      Vector3 along{out.z, 0, out.x};
      Vector3 mid = c + out * half;
      // Each side is two runs that stop 2.5 metres short of its middle, a 5 metre opening for the
      // 3 metre path.
      Fence(m, mid - along * half, mid - along * 2.5f);
      Fence(m, mid + along * 2.5f, mid + along * half);
      Bench(m, Frame{c + out * 11 + along * 3, along * -1, out * -1});
    }
    const Color kFlowers[] = {{0.90f, 0.30f, 0.35f, 1}, {0.95f, 0.80f, 0.25f, 1}, {0.70f, 0.40f, 0.85f, 1}};
    for (int i = 0; i < 16; ++i) {
      // The half step keeps the ring off the paths: the nearest plants stand 11.25 degrees from an
      // axis, which at 20 metres is about 3.9 metres from the path's middle.
      float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 16;
      unsigned seed = Hash(static_cast<float>(i), c.x);
      Vector3 p = c + Vector3{std::cos(a), 0, std::sin(a)} * (20 + static_cast<float>(seed % 9));
      if (i % 4 == 1) {
        Bush(m, p, 0.9f);
      } else {
        Tree(m, p, 1.0f + 0.1f * static_cast<float>(seed % 4), seed);
      }
      Vector3 bed = c + Vector3{std::cos(a), 0, std::sin(a)} * 12.5f;
      if (i % 2 == 0) Box(m, Frame{bed, {1, 0, 0}, {0, 0, 1}}, {0, 0.15f, 0}, {1.6f, 0.3f, 1.6f}, kFlowers[i % 3]);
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
    if (!town::FacesOut(plan_, side)) return;  // the scene placed the buildings there
    float front = h + kSidewalk + kSetBack;
    for (const Span& span : Free(side, front, front + town::kBuildDepth, kSidewalk + town::kBuildDepth, true))
      Greenery(side, span, front);
  }

  void Furniture(const Side& side, const Span& span) {
    float h = side.half();
    // Lamps stand 30 metres apart, and with detail on an extra goes 15 metres after each if there
    // is room: a stretch from 0 to 60 has lamps at 6 and 36 and extras at 21 and 51.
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
    // The strength is added on top of the kOnlyAtNight mark, by which OrderForDrawing finds these
    // triangles. It tests half a unit below the mark, so a strength of 0 still counts as night.
    At(road).Disc(road, 5.5f, 12, kAsphalt, kOnlyAtNight + 1, kOnlyAtNight);
    Vector3 walk = side.At(u, h + kSidewalk * 0.5f, kKerbTop + 0.004f);
    At(walk).Disc(walk, kSidewalk * 0.5f, 10, kPaving, kOnlyAtNight + 0.8f, kOnlyAtNight + 0.2f);
  }

  bool Clear(Vector3 a, Vector3 b) const { return town::Clear(plan_, a, b); }

  // One building of the scene's town, drawn on its solid parts; a garden is a tree.
  void Building(const town::Building& b) {
    Frame f{b.front, b.along, b.out};
    ArtMesh& m = At(f.origin);
    switch (b.kind) {
      case town::BuildingKind::House:
        return House(m, f, b.seed);
      case town::BuildingKind::Shop:
        return Shop(m, f, b.seed);
      case town::BuildingKind::Flats:
        return ApartmentBlock(m, f, b.seed);
      case town::BuildingKind::PetrolStation:
        return PetrolStation(m, f);
      case town::BuildingKind::PoliceStation:
        return PoliceStation(m, f);
      case town::BuildingKind::Garden:
        return Tree(m, f.At({0, 0, 4}), 1.1f, b.seed);
    }
  }

  // Along the outer side of the ring: a hedge and trees, with the open country behind.
  void Greenery(const Side& side, const Span& span, float front) {
    for (float u = span.from + 4; u < span.to - 4; u += 11) {
      unsigned seed = Hash(u, front);
      Vector3 p = side.At(u, front + 3 + static_cast<float>(seed % 7));
      // The same point passed twice makes this a test of a single spot.
      if (Clear(p, p)) Tree(At(p), p, 0.9f + 0.1f * static_cast<float>(seed % 4), seed);
      Vector3 b = side.At(u + 5, front + 1);
      if (Clear(b, b)) Bush(At(b), b, 0.8f);
    }
  }

  // Hills all round beyond the ground's edge, on a skirt of grass, so that the map ends in country.
  void Edge() {
    float g = plan_.groundHalf;
    constexpr Color kFar{0.30f, 0.50f, 0.26f, 1};
    for (int k = 0; k < 4; ++k) {
      Vector3 out = kFourWays[k];
      Vector3 along{out.z, 0, out.x};
      // Each strip starts at the ground's edge and is long enough to cover the corners, where
      // neighbouring strips overlap at the same height and in the same colour.
      Frame f{out * (g + kTownSkirt / 2), along, out};
      Box(At(out * (g + 10)), f, {0, -0.05f, 0}, {2 * g + 2 * kTownSkirt, 0.1f, kTownSkirt}, kFar);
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
};

}  // namespace

TownPieces BuildTown(const TownPlan& plan) { return TownBuilder(plan).Build(); }

// Sorts the triangles into four lists and joins them again. Both span lists must be ascending and
// free of overlaps, since the cursors only move forward. Call it once for a mesh and keep the
// result: the spans are cleared at the end because they point into the old order.
PieceParts OrderForDrawing(ArtMesh& mesh) {
  auto nightOnly = [&](uint32_t index) { return mesh.vertices[index * kArtVertexFloats + 9] > kOnlyAtNight - 0.5f; };
  std::vector<uint32_t> parts[4];  // main, trees, fine, night
  PieceParts counts;
  size_t span = 0, tree = 0, treeBegun = mesh.trees.size();  // the tree whose span was last begun in the tree part
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    while (span < mesh.fine.size() && mesh.fine[span].second <= i) ++span;
    while (tree < mesh.trees.size() && mesh.trees[tree].to <= i) ++tree;
    bool fine = span < mesh.fine.size() && mesh.fine[span].first <= i;
    bool inTree = tree < mesh.trees.size() && mesh.trees[tree].from <= i;
    // Night wins over fine, and fine over tree, so a tree's fine triangles leave its span. The
    // first corner decides the night test for the whole triangle.
    int part = nightOnly(mesh.indices[i]) ? 3 : fine ? 2 : inTree ? 1 : 0;
    // A tree gets its entry with its first triangle in the tree list, so one with none there gets
    // no entry. treeBegun starts past the last tree and so matches none.
    if (part == 1 && treeBegun != tree) {
      counts.trees.push_back({parts[1].size(), parts[1].size(), mesh.trees[tree].base});
      treeBegun = tree;
    }
    std::vector<uint32_t>& to = parts[part];
    to.insert(to.end(), mesh.indices.begin() + static_cast<long>(i), mesh.indices.begin() + static_cast<long>(i) + 3);
    if (part == 1) counts.trees.back().to = parts[1].size();
  }
  counts.main = parts[0].size() + parts[1].size();
  counts.fine = parts[2].size();
  counts.night = parts[3].size();
  // The spans were counted within the tree list, which now follows the main list: after 30 plain
  // indices, a tree at 0 to 12 moves to 30 to 42.
  for (StandingSpan& t : counts.trees) {
    t.from += parts[0].size();
    t.to += parts[0].size();
  }
  mesh.indices = std::move(parts[0]);
  for (int k = 1; k < 4; ++k) mesh.indices.insert(mesh.indices.end(), parts[k].begin(), parts[k].end());
  mesh.fine.clear();
  mesh.trees.clear();
  return counts;
}

bool NearPath(Vector3 point, const std::vector<Leg>& path, float reach) {
  for (const Leg& leg : path) {
    float ax = leg.to.x - leg.from.x, az = leg.to.z - leg.from.z;
    float px = point.x - leg.from.x, pz = point.z - leg.from.z;
    float length2 = ax * ax + az * az;
    // Clamping keeps the nearest point on the leg: from (0, 0) to (10, 0), the point (13, 4) gives
    // 1.3, cut to 1, and a distance of 5. A leg without length counts as its starting point.
    float t = length2 > 1e-8f ? std::clamp((px * ax + pz * az) / length2, 0.0f, 1.0f) : 0;
    float dx = px - ax * t, dz = pz - az * t;
    if (dx * dx + dz * dz < reach * reach) return true;
  }
  return false;
}

void DrawRanges(const PieceParts& parts, bool fine, bool night, const std::vector<Leg>* clearOf,
                std::vector<IndexRange>& out) {
  auto add = [&](size_t from, size_t to) {
    if (to <= from) return;
    // Touching ranges are joined into one. The test looks at what out already holds, so ranges put
    // there earlier should belong to the same indices.
    if (!out.empty() && out.back().first + out.back().count == from)
      out.back().count += to - from;
    else
      out.push_back({from, to - from});
  };
  // The trees must be in ascending order, as OrderForDrawing leaves them. With 42 main indices, a
  // near tree at 30 to 42 and 6 fine ones wanted, the result covers 0 to 30 and 42 to 48; without
  // clearOf it is one range of 48.
  size_t from = 0;  // the start of what is still to be drawn of the main part
  if (clearOf)
    for (const StandingSpan& t : parts.trees) {
      if (!NearPath(t.base, *clearOf, kCutsceneTreeClearance)) continue;
      add(from, t.from);
      from = t.to;
    }
  add(from, parts.main);
  if (fine) add(parts.main, parts.main + parts.fine);
  if (night) add(parts.main + parts.fine, parts.main + parts.fine + parts.night);
}

float FineDetailReach(int height, float fieldOfView) {
  constexpr float kFine = 0.08f;  // metres: a fence post
  // The pixels that one metre covers at a distance of one metre. Size on screen falls with
  // distance, so solving for half a pixel gives the reach: 1080 pixels and 60 degrees make focal
  // about 935 and the reach about 150 metres.
  float focal = static_cast<float>(height) * 0.5f / std::tan(fieldOfView * kDegToRad * 0.5f);
  return kFine * focal / 0.5f;
}

}  // namespace patrol::desktop::art
