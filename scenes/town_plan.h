#pragma once
// The town round the free-roam map's streets, as scene data: where its buildings stand and which of their parts are
// solid. The scene gives each building's solid parts a static collider; the desktop client draws the buildings on
// the same parts, so what is drawn is what a car runs into and what a camera keeps out of.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace patrol::town {

// A flat rectangle on the ground: centre and extents along x and z.
struct GroundRect {
  float x = 0, z = 0, width = 0, depth = 0;
  bool operator==(const GroundRect&) const = default;
};

// What the town is laid out round: the streets, the lots (parking, the police station's) and the places of the
// scene's own things that no building may cover.
struct StreetPlan {
  std::vector<GroundRect> streets;
  std::vector<std::string> streetNames;  // the scene's name of each street, in the order of `streets`
  std::vector<GroundRect> lots;
  GroundRect stationLot;  // the police station stands behind it; zero size: no station
  std::vector<Vector3> keepClear;
  float groundHalf = 300;  // the ground reaches this far from the centre
};

// Distances across a street side: the sidewalk, the gap from its back edge to a building's front, how deep behind
// its front a building may reach.
inline constexpr float kSidewalk = 3.2f, kSetBack = 1.5f, kBuildDepth = 22;

// A range along a street.
struct Span {
  float from, to;
};
// `free` minus [cut.from, cut.to].
std::vector<Span> Cut(const std::vector<Span>& free, Span cut);

// One side of one street, in the street's own coordinates: u along it, v across it from its centre line.
struct StreetSide {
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
  bool Overlap(const GroundRect& r, float v0, float v1, Span& out) const;
};

// The stretches of `side`'s band from v0 to v1 that no other street crosses (widened by `grow` each way) and, with
// `withLots`, no lot covers.
std::vector<Span> FreeSpans(const StreetPlan& plan, const StreetSide& side, float v0, float v1, float grow,
                            bool withLots);
// Whether `side` faces out of the town (the outer side of the ring road), where the country begins.
bool FacesOut(const StreetPlan& plan, const StreetSide& side);
// Whether the ground between `a` and `b` (and 2 m round) holds nothing kept clear and no lot.
bool Clear(const StreetPlan& plan, Vector3 a, Vector3 b);
// A well-mixed number from a place, for choices that vary from place to place and stay the same every run.
unsigned Hash(float a, float b);

// A garden is a plot left to a tree because something of the scene stands where a building would.
enum class BuildingKind { House, Shop, Flats, PetrolStation, PoliceStation, Garden };

// A box in a building's own frame: x along its street front, y up from the ground, z back from the front.
struct Block {
  Vector3 centre, size;
};
// The solid parts of a kind of building; the first is its body. A garden has none.
const std::vector<Block>& SolidParts(BuildingKind kind);
// The frontage each kind of building takes along its street.
float FrontageOf(BuildingKind kind);

// A building on its plot: the middle of its front on the ground, the street front's direction and the direction away
// from the street (world axes turned in quarter turns).
struct Building {
  BuildingKind kind = BuildingKind::House;
  Vector3 front;
  Vector3 along{1, 0, 0};
  Vector3 out{0, 0, 1};
  unsigned seed = 0;  // varies colours and which windows are lit
  bool operator==(const Building&) const = default;
  Vector3 At(Vector3 local) const { return front + along * local.x + Vector3{0, local.y, 0} + out * local.z; }
  // A solid part in world space, as the centre and size of an axis-aligned box.
  Block InWorld(const Block& local) const;
};

// The buildings along every street: shops near the central crossing, blocks of flats a little further, houses
// beyond, one petrol station, the police station behind its lot; none on the outer side of the ring.
std::vector<Building> PlaceBuildings(const StreetPlan& plan);

// The scene's record of its town: the plan it was laid out on and the buildings standing on it.
class TownTable : public Component {
 public:
  StreetPlan plan;
  std::vector<Building> buildings;
};

// The tag of the objects holding the buildings' solid parts.
inline const std::string kBuildingTag = "Building";

}  // namespace patrol::town
