#pragma once
// Draws a SceneView with OpenGL 3.3: the sun's shadow, lit and fogged shapes, the sky where no shape is.
#include <array>
#include <memory>

#include "apps/desktop/scene_view.h"
#include "apps/desktop/shape_instances.h"

namespace patrol::desktop::art {
class TownDrawer;
}

namespace patrol::desktop {

class SkyDrawer;
class SunShadow;
struct ShadowUse;

class SceneRenderer {
 public:
  // Needs a current GL 3.3 context; `ok()` tells whether the shaders compiled.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool ok() const;
  void Draw(const SceneView& view, int width, int height);
  // For when something opaque hides the whole scene: the screen cleared to black, and what the next drawn frame of
  // the view needs made ready (the town's meshes).
  void DrawHidden(const SceneView& view, int width, int height);

 private:
  // The sun's shadow of the town and the solid shapes; off when there is no sun or the quality level has none.
  ShadowUse DrawShadow(const SceneView& view, int width, int height);
  // The solid or the see-through shapes on a screen `height` pixels tall.
  void DrawShapes(const SceneView& view, const Mat4& viewProj, const ShadowUse& shadow, bool transparent, int height);

  unsigned shapeProgram_ = 0, shapeDepthProgram_ = 0;
  ShapeMeshes meshes_{};
  std::unique_ptr<ShapeInstances> instances_, shadowInstances_;
  std::unique_ptr<SkyDrawer> sky_;
  std::unique_ptr<SunShadow> shadow_;
  double shadowTime_ = -1;  // the view time the shadow picture was drawn at; -1: never
  Mat4 shadowMatrix_;
  std::unique_ptr<art::TownDrawer> town_;
};

}  // namespace patrol::desktop
