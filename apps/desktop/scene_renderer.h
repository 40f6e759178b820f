#pragma once
// Draws a SceneView with OpenGL 3.3: a sky gradient, then lit, fogged shapes.
#include <array>
#include <memory>

#include "apps/desktop/scene_view.h"

namespace patrol::desktop::art {
class TownDrawer;
}

namespace patrol::desktop {

class SceneRenderer {
 public:
  // Needs a current GL 3.3 context; `ok()` tells whether the shaders compiled.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool ok() const { return shapeProgram_ != 0 && skyProgram_ != 0; }
  void Draw(const SceneView& view, int width, int height);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  void MakeSkyGrid();
  void DrawSky(const SceneView& view, float aspect);
  void DrawShapes(const SceneView& view, const Mat4& viewProj, bool transparent);

  unsigned shapeProgram_ = 0;
  unsigned skyProgram_ = 0;
  unsigned skyVao_ = 0, skyVbo_ = 0, skyEbo_ = 0;
  int skyIndexCount_ = 0;
  std::array<Mesh, kShapeKindCount> meshes_{};
  std::unique_ptr<art::TownDrawer> town_;
};

}  // namespace patrol::desktop
