#pragma once
// The scene's shapes drawn in batches: one instanced draw for each run of shapes of the same unit mesh and winding,
// their model, normal matrix, colour and glow read per instance, since a software renderer pays much for every draw.
#include <array>
#include <vector>

#include "apps/desktop/scene_view.h"

namespace patrol::desktop {

// A unit mesh of one shape kind in GL buffers.
struct ShapeMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
};
using ShapeMeshes = std::array<std::array<ShapeMesh, 2>, kShapeKindCount>;  // by kind, then full or coarse

// The per-instance attributes' locations: the model matrix takes four, the normal matrix three.
inline constexpr int kInstanceModel = 2, kInstanceNormal = 6, kInstanceColor = 9, kInstanceGlow = 10;

// Whether the model mirrors (a negative scale), which turns its faces' winding over.
bool Mirrors(const Mat4& m);
// The cofactor matrix of the model's 3x3 part turns normals the right way even when a scale is zero (a flat plane).
// Returns Mirrors(m).
bool NormalMatrix(const Mat4& m, float out[9]);

// An item to draw, with its mesh full or coarse.
struct ShapeDraw {
  const DrawItem* item;
  bool coarse;
};

// Consecutive items of one mesh and winding, drawn with one call.
struct ShapeRun {
  ShapeKind kind;
  bool coarse, mirrored;
  int first, count;
};

// Splits `items` (in drawing order) into runs.
std::vector<ShapeRun> RunsOf(const std::vector<ShapeDraw>& items);

// Whether the item, seen from `camera` on a screen `height` pixels tall, is small enough to be drawn coarse.
bool DrawnCoarse(const DrawItem& item, const ViewPose& camera, int height);

class ShapeInstances {
 public:
  ShapeInstances();  // needs a current GL context
  ~ShapeInstances();
  ShapeInstances(const ShapeInstances&) = delete;
  ShapeInstances& operator=(const ShapeInstances&) = delete;

  // Puts `items` into the instance buffer in this order, and their runs.
  void Fill(const std::vector<ShapeDraw>& items);
  // Draws the runs filled last; with `winding`, each run's front faces as its mirroring makes them.
  void Draw(const ShapeMeshes& meshes, bool winding) const;

 private:
  unsigned buffer_ = 0;
  std::vector<float> data_;
  std::vector<ShapeRun> runs_;
};

}  // namespace patrol::desktop
