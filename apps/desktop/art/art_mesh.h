#pragma once
// A mesh of many coloured pieces built in code, drawn in one call: the town's buildings, streets and trees.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/shape.h"

namespace patrol::desktop::art {

// Per vertex: position xyz, normal xyz, colour rgb, and a glow: 1 where the piece glows at night (windows, lamps),
// from 2 to 3 where it is only seen at night, a surface lit by a lamp that much (the pools of lamp light).
inline constexpr int kArtVertexFloats = 10;
inline constexpr float kGlowAtNight = 1, kOnlyAtNight = 2;  // kOnlyAtNight + how much it is lit

// A range of a mesh's indices that is one thing standing on the ground at `base` (a tree).
struct StandingSpan {
  size_t from = 0, to = 0;
  Vector3 base;
};

struct ArtMesh {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};  // bounds of what was added
  std::vector<std::pair<size_t, size_t>> fine;            // ranges of `indices` that are fine detail (see FineDetail)
  std::vector<StandingSpan> trees;                        // ranges of `indices` that are each one tree

  // A flat four-cornered face; `outward` tells which side faces out (the winding follows it).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Color color, float glow = 0);
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color, float glow = 0);
  // A flat disc facing up, its glow fading from `middle` at the centre to `rim` at the edge.
  void Disc(Vector3 centre, float radius, int sides, Color color, float middle, float rim);
  bool empty() const { return indices.empty(); }

 private:
  uint32_t Vertex(Vector3 p, Vector3 n, Color c, float glow);
};

// Marks what is added to the mesh while it lives as fine detail, a few centimetres thin and short (the garden fences'
// posts and rails): under half a pixel across from far off, where it is left out.
class FineDetail {
 public:
  explicit FineDetail(ArtMesh& m) : mesh_(m), from_(m.indices.size()) {}
  ~FineDetail() { mesh_.fine.push_back({from_, mesh_.indices.size()}); }
  FineDetail(const FineDetail&) = delete;
  FineDetail& operator=(const FineDetail&) = delete;

 private:
  ArtMesh& mesh_;
  size_t from_;
};

// Where a piece stands: local x runs along a street front, y up, z away from the street; the frame's axes are
// world axes turned in quarter turns, so boxes stay boxes.
struct Frame {
  Vector3 origin;
  Vector3 along{1, 0, 0};
  Vector3 out{0, 0, 1};
  Vector3 At(Vector3 local) const { return origin + along * local.x + Vector3{0, local.y, 0} + out * local.z; }
};

// A box from its local centre and size.
void Box(ArtMesh& m, const Frame& f, Vector3 centre, Vector3 size, Color color, float glow = 0);
// A roof with two slopes over the box `centre`/`size`, its ridge along local x at the box's top plus `rise`.
void GableRoof(ArtMesh& m, const Frame& f, Vector3 centre, Vector3 size, float rise, Color color);
// An upright prism or cone of `sides` sides round `base` (its bottom centre); `topRadius` 0 makes a point.
void Column(ArtMesh& m, Vector3 base, float radius, float topRadius, float height, int sides, Color color,
            float glow = 0);

}  // namespace patrol::desktop::art
