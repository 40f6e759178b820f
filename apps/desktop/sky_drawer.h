#pragma once
// Draws the sky where no shape is: a graded dome with the sun's glow, then clouds drifting round it and the sun's
// disc by day, or stars and the moon at night.
#include <cstdint>
#include <vector>

#include "apps/desktop/gl_math.h"

namespace patrol::desktop {

struct SceneView;
struct ViewPose;

class SkyDrawer {
 public:
  SkyDrawer();  // needs a current GL 3.3 context
  ~SkyDrawer();
  SkyDrawer(const SkyDrawer&) = delete;
  SkyDrawer& operator=(const SkyDrawer&) = delete;

  bool ok() const { return domeProgram_ != 0 && thingsProgram_ != 0; }
  // With depth writes off and the depth test on, after the solid shapes.
  void Draw(const SceneView& view, float aspect, double time);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
  };
  void DrawDome(const SceneView& view, float aspect);
  std::vector<uint32_t> domeIndices_;
  void DrawThings(const Mesh& mesh, bool points, float turnDegrees, Vector3 tint);

  unsigned domeProgram_ = 0, thingsProgram_ = 0;
  Mesh dome_, clouds_, stars_, sun_, moon_;
  Vector3 sunFor_;  // the sun's direction its disc was made for
};

// Which cells of a grid of `columns` x `rows` over the screen (row by row from the bottom left) may show sky: all but
// those the ground hides, each corner's view ray meeting the ground (y 0) between the near and the far plane and
// within `groundReach` of the centre on both axes. With no ground (`groundReach` 0), all of them.
std::vector<bool> DomeCellsShown(const ViewPose& camera, float aspect, float groundReach, int columns, int rows);

// Degrees the clouds have drifted round the sky after `time` seconds.
float CloudDrift(double time);

}  // namespace patrol::desktop
