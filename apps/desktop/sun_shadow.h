#pragma once
// The sun's shadow: a depth picture of the ground round the camera as the sun sees it.
#include "apps/desktop/gl_math.h"

namespace patrol::desktop {

struct ViewPose;

// Takes world points into the sun's view of a square `reach` metres either side of the ground a little ahead of the
// camera (x, y and depth in -1..1). Its centre moves in whole texels of a `size` picture, so still shadows stay still
// while the camera moves.
Mat4 SunShadowMatrix(const ViewPose& camera, Vector3 sunDirection, float reach, int size);

// Texels of the shadow picture for a quality level; 0 for none (the lowest level).
int ShadowSizeFor(int qualityLevel);

class SunShadow {
 public:
  explicit SunShadow(int size);  // needs a current GL 3.3 context
  ~SunShadow();
  SunShadow(const SunShadow&) = delete;
  SunShadow& operator=(const SunShadow&) = delete;

  bool ok() const { return fbo_ != 0 && program_ != 0; }
  int size() const { return size_; }
  // Draws into the depth picture from here to End with the depth program bound; its uniform "uMatrix" takes a
  // shape's points to the sun's view.
  void Begin();
  void End(int width, int height);
  unsigned program() const { return program_; }
  // Binds the picture to texture unit `unit` for the lit shaders to read.
  void Bind(int unit) const;

 private:
  int size_;
  unsigned fbo_ = 0, texture_ = 0, program_ = 0;
};

}  // namespace patrol::desktop
