/*
 * Computes the sun's view of a square of ground near the camera and fills a depth picture from it.
 * The matrix is plain arithmetic, while the class owns the framebuffer, texture and depth program.
 * In a frame the matrix comes first, then Begin, the casting shapes drawn with uMatrix set, End,
 * and Bind for the pass that reads the picture. The matrix needs the picture's own size, or its
 * rounding to whole texels does not match.
 */
#include "apps/desktop/sun_shadow.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/gl.h"
#include "apps/desktop/gl_program.h"
#include "apps/desktop/scene_view.h"

namespace patrol::desktop {
namespace {

// The depth of what the sun sees.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";

// Empty because only depth is kept, and rasterising writes that by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr float kDepthReach = 150;  // metres of depth either side of the square's centre

// The ground the camera sees most of: where its view meets the ground when it looks down (no further than `reach`
// and a half), else `reach` / 2 ahead of it.
Vector3 ShadowCentre(const ViewPose& camera, float reach) {
  Vector3 look = camera.rotation * Vector3{0, 0, 1};
  Vector3 ahead{look.x, 0, look.z};
  // A look straight up or down has no heading; the zero vector then keeps the centre under the
  // camera.
  ahead = ahead.Magnitude() > 0.01f ? ahead.Normalized() : Vector3{};
  float distance = reach * 0.5f;
  if (look.y < -0.05f && camera.eye.y > 0) {
    // Height times the horizontal over the vertical part of the unit look vector: 6 m up with
    // look.y at -0.6 gives 6 / 0.6 * 0.8 = 8 m, which a reach of 40 raises to its minimum of 12.
    float along = camera.eye.y / -look.y * std::sqrt(std::max(0.0f, 1 - look.y * look.y));
    distance = std::clamp(along, reach * 0.3f, reach * 1.5f);
  }
  Vector3 centre = camera.eye + ahead * distance;
  centre.y = 0;
  return centre;
}

}  // namespace

Mat4 SunShadowMatrix(const ViewPose& camera, Vector3 sunDirection, float reach, int size) {
  Vector3 f = sunDirection.Normalized();
  // Near the vertical, f is almost parallel to the y axis and the cross product would shrink
  // towards zero, so the x axis takes over.
  Vector3 helper = std::fabs(f.y) > 0.99f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  Vector3 r = Vector3::Cross(helper, f).Normalized();
  Vector3 u = Vector3::Cross(f, r);
  Vector3 centre = ShadowCentre(camera, reach);
  // With a reach of 40 and 1024 texels a texel is 80 / 1024 = 0.078 m. Depth is not rounded, as it
  // has no texels to line up.
  float texel = 2 * reach / static_cast<float>(size);
  float cx = std::round(Vector3::Dot(r, centre) / texel) * texel;
  float cy = std::round(Vector3::Dot(u, centre) / texel) * texel;
  float cz = Vector3::Dot(f, centre);
  const Vector3 rows[3] = {r * (1 / reach), u * (1 / reach), f * (1 / kDepthReach)};
  const float shift[3] = {-cx / reach, -cy / reach, -cz / kDepthReach};
  Mat4 m;
  for (int row = 0; row < 3; ++row) {
    m.at(row, 0) = rows[row].x;
    m.at(row, 1) = rows[row].y;
    m.at(row, 2) = rows[row].z;
    m.at(row, 3) = shift[row];
  }
  return m;
}

int ShadowSizeFor(int qualityLevel) { return qualityLevel <= 0 ? 0 : qualityLevel == 1 ? 512 : 1024; }

SunShadow::SunShadow(int size) : size_(size) {
  program_ = LinkProgram(kDepthVertex, kDepthFragment);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Shadow samplers then get the result of the depth comparison, which linear filtering blends
  // between neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // A zero fbo_ makes ok() false. Callers check that before Begin, since binding 0 would select
    // the window's framebuffer.
    glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
}

SunShadow::~SunShadow() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
  if (program_) glDeleteProgram(program_);
}

void SunShadow::Begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // flat cards and open shapes cast from both sides
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);  // depths pushed back by their slope, so lit faces do not shadow themselves
  glPolygonOffset(2.5f, 8.0f);
  glUseProgram(program_);
}

// Culling and blending stay off and the depth program stays bound, so the next pass sets its own.
void SunShadow::End(int width, int height) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

void SunShadow::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace patrol::desktop
