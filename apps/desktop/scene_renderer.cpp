#include "apps/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "apps/desktop/art/town_drawer.h"
#include "apps/desktop/gl.h"
#include "apps/desktop/gl_program.h"
#include "apps/desktop/lighting.h"
#include "apps/desktop/sky_drawer.h"
#include "apps/desktop/sun_shadow.h"
#include "apps/desktop/meshes.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = uNormal * aNormal;
  float len = length(n);
  Lighting(world.xyz, len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0));
  gl_Position = uViewProj * world;
}
)";

const char* kShapeFragment = R"(
in vec3 vWorld;
uniform vec4 uColor;
uniform int uEmissive;
out vec4 fragColor;
void main() {
  vec3 color = uEmissive == 0 ? uColor.rgb * Light() : min(uColor.rgb * 1.25, vec3(1.0));
  fragColor = vec4(Fogged(color, vWorld, uEmissive != 0 ? 0.5 : 1.0), uColor.a);
}
)";

constexpr float kShadowReach = 60;
constexpr double kShadowRedraw = 0.025;  // seconds: sooner than this after the last, the shadow picture is kept  //
                                         // metres either side of the middle of the sun's shadow square

int U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// The cofactor matrix of the model's 3x3 part turns normals the right way even when a scale is zero (a flat plane).
// Returns whether the model mirrors (a negative scale), which turns its faces' winding over.
bool NormalMatrix(const Mat4& m, float out[9]) {
  Vector3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  float sign = Vector3::Dot(a, Vector3::Cross(b, c)) < 0 ? -1.0f : 1.0f;
  Vector3 cols[3] = {Vector3::Cross(b, c) * sign, Vector3::Cross(c, a) * sign, Vector3::Cross(a, b) * sign};
  for (int i = 0; i < 3; ++i) {
    out[i * 3] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
  return sign < 0;
}

}  // namespace

SceneRenderer::SceneRenderer() {
  shapeProgram_ = LinkProgram(WithLighting(kLightingVertexGlsl, kShapeVertex).c_str(),
                              WithLighting(kLightingFragmentGlsl, kShapeFragment).c_str());
  sky_ = std::make_unique<SkyDrawer>();
  town_ = std::make_unique<art::TownDrawer>();
  for (int k = 0; k < static_cast<int>(meshes_.size()); ++k) {
    MeshData data = MakeMesh(static_cast<ShapeKind>(k));
    Mesh& m = meshes_[k];
    UploadIndexedMesh(data.vertices, data.indices, m.vao, m.vbo, m.ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.indexCount = static_cast<int>(data.indices.size());
  }
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
  }
  if (shapeProgram_) glDeleteProgram(shapeProgram_);
}

bool SceneRenderer::ok() const { return shapeProgram_ != 0 && sky_->ok(); }

void SceneRenderer::Draw(const SceneView& view, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ok() || width <= 0 || height <= 0) return;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  const ViewPose& cam = view.camera;
  Mat4 viewProj = Perspective(cam.fieldOfView, aspect, cam.nearClip, cam.farClip) * ViewMatrix(cam.eye, cam.rotation);
  town_->Prepare(view);
  ShadowUse shadow = DrawShadow(view, width, height);
  glEnable(GL_DEPTH_TEST);
  // The view turns the world's handedness over, so outside faces reach the screen clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  town_->Draw(view, viewProj, shadow);  // first: its buildings hide much of the ground, whose hidden pixels are skipped
  DrawShapes(view, viewProj, shadow, false);
  // The sky after the solid shapes, so that its pixels are worked out only where it shows.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_->Draw(view, aspect, view.time);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawShapes(view, viewProj, shadow, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

ShadowUse SceneRenderer::DrawShadow(const SceneView& view, int width, int height) {
  ShadowUse use;
  int size = ShadowSizeFor(view.quality);
  if (!view.sunOn || size == 0 || view.sunDirection.y > -0.05f) return use;
  if (!shadow_ || shadow_->size() != size) {
    shadow_ = std::make_unique<SunShadow>(size);
    shadowTime_ = -1;
  }
  if (!shadow_->ok()) return use;
  use.on = true;
  // Drawn every other frame at 60 a second; between, the last picture serves with the matrix it was drawn with.
  if (shadowTime_ >= 0 && view.time >= shadowTime_ && view.time - shadowTime_ < kShadowRedraw) {
    use.matrix = shadowMatrix_;
    shadow_->Bind(use.unit);
    return use;
  }
  use.matrix = SunShadowMatrix(view.camera, view.sunDirection, kShadowReach, size);
  shadowMatrix_ = use.matrix;
  shadowTime_ = view.time;
  shadow_->Begin();
  unsigned p = shadow_->program();
  int matrix = U(p, "uMatrix");
  town_->DrawDepth(use.matrix, matrix);
  int bound = -1;
  for (const DrawItem& item : view.items) {
    if (item.emissive || item.color.a < 0.999f || item.kind == ShapeKind::Plane) continue;
    const Mat4& w = item.model;
    if (std::fabs(w.at(1, 0)) + std::fabs(w.at(1, 1)) + std::fabs(w.at(1, 2)) < 0.3f) continue;  // flat on the ground
    float reach = 0;
    for (int c = 0; c < 3; ++c) reach = std::max(reach, Vector3{w.at(0, c), w.at(1, c), w.at(2, c)}.Magnitude());
    if (reach < 0.5f) continue;  // small pieces (lamps, rims, crows) cast shadows too small to see
    Mat4 m = use.matrix * w;
    Vector3 c = m.TransformPoint({0, 0, 0});
    Vector3 corner = m.TransformPoint({0.5f, 0.5f, 0.5f}) - c;
    float r = corner.Magnitude() + 0.01f;
    if (std::fabs(c.x) > 1 + r || std::fabs(c.y) > 1 + r) continue;  // outside the shadow's square
    int k = static_cast<int>(item.kind);
    if (k != bound) glBindVertexArray(meshes_[k].vao);
    bound = k;
    glUniformMatrix4fv(matrix, 1, GL_FALSE, m.m);
    glDrawElements(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT, nullptr);
  }
  shadow_->End(width, height);
  shadow_->Bind(use.unit);
  return use;
}

void SceneRenderer::DrawShapes(const SceneView& view, const Mat4& viewProj, const ShadowUse& shadow, bool transparent) {
  unsigned p = shapeProgram_;
  glUseProgram(p);
  glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
  SetLighting(p, view, shadow);
  int model = U(p, "uModel"), normal = U(p, "uNormal"), color = U(p, "uColor"), emissive = U(p, "uEmissive");
  // Solid shapes near to far, so that hidden pixels are not worked out; see-through ones far to near, to blend.
  std::vector<std::pair<float, const DrawItem*>> order;
  for (const DrawItem& item : view.items) {
    if ((item.color.a < 0.999f) != transparent) continue;
    Vector3 centre = item.model.TransformPoint({0, 0, 0}) - view.camera.eye;
    float d = Vector3::Dot(centre, centre);
    order.push_back({transparent ? -d : d, &item});
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int bound = -1;
  for (const auto& [distance, item] : order) {
    int k = static_cast<int>(item->kind);
    if (k != bound) glBindVertexArray(meshes_[k].vao);
    bound = k;
    glUniformMatrix4fv(model, 1, GL_FALSE, item->model.m);
    float n[9];
    bool mirrored = NormalMatrix(item->model, n);
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glUniformMatrix3fv(normal, 1, GL_FALSE, n);
    glUniform4f(color, item->color.r, item->color.g, item->color.b, item->color.a);
    glUniform1i(emissive, item->emissive ? 1 : 0);
    glDrawElements(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

}  // namespace patrol::desktop
