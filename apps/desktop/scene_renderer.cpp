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
#include "apps/desktop/shape_instances.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmissive;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
flat out int vEmissive;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  vEmissive = aEmissive > 0.5 ? 1 : 0;
  vec3 n = aNormalMatrix * aNormal;
  float len = length(n);
  Lighting(world.xyz, len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0));
  gl_Position = uViewProj * world;
}
)";

const char* kShapeFragment = R"(
in vec3 vWorld;
flat in vec4 vColor;
flat in int vEmissive;
out vec4 fragColor;
void main() {
  vec3 color = vEmissive == 0 ? vColor.rgb * Light() : min(vColor.rgb * 1.25, vec3(1.0));
  fragColor = vec4(Fogged(color, vWorld, vEmissive != 0 ? 0.5 : 1.0), vColor.a);
}
)";

// The depth of the shapes the sun sees.
const char* kShapeDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * (aModel * vec4(aPosition, 1.0)); }
)";

const char* kShapeDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr float kShadowReach = 60;       // metres either side of the middle of the sun's shadow square
constexpr double kShadowRedraw = 0.025;  // seconds: sooner than this after the last, the shadow picture is kept

int U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// Whether the item casts a shadow worth drawing into the sun's picture `sun`: solid, standing up from the ground,
// not too small to see, and inside the picture's square.
bool CastsShadow(const DrawItem& item, const Mat4& sun) {
  if (item.emissive || item.color.a < 0.999f || item.kind == ShapeKind::Plane) return false;
  const Mat4& w = item.model;
  if (std::fabs(w.at(1, 0)) + std::fabs(w.at(1, 1)) + std::fabs(w.at(1, 2)) < 0.3f) return false;  // flat on the ground
  float reach = 0;
  for (int c = 0; c < 3; ++c) reach = std::max(reach, Vector3{w.at(0, c), w.at(1, c), w.at(2, c)}.Magnitude());
  if (reach < 0.5f) return false;  // small pieces (lamps, rims, crows) cast shadows too small to see
  Mat4 m = sun * w;
  Vector3 c = m.TransformPoint({0, 0, 0});
  Vector3 corner = m.TransformPoint({0.5f, 0.5f, 0.5f}) - c;
  float r = corner.Magnitude() + 0.01f;
  return std::fabs(c.x) <= 1 + r && std::fabs(c.y) <= 1 + r;  // else outside the shadow's square
}

}  // namespace

SceneRenderer::SceneRenderer() {
  shapeProgram_ = LinkProgram(WithLighting(kLightingVertexGlsl, kShapeVertex).c_str(),
                              WithLighting(kLightingFragmentGlsl, kShapeFragment).c_str());
  sky_ = std::make_unique<SkyDrawer>();
  town_ = std::make_unique<art::TownDrawer>();
  shapeDepthProgram_ = LinkProgram(kShapeDepthVertex, kShapeDepthFragment);
  for (int i = 0; i < static_cast<int>(meshes_.size()) * 2; ++i) {
    MeshData data = MakeMesh(static_cast<ShapeKind>(i / 2), i % 2 ? MeshDetail::Coarse : MeshDetail::Full);
    ShapeMesh& m = meshes_[static_cast<size_t>(i / 2)][static_cast<size_t>(i % 2)];
    UploadIndexedMesh(data.vertices, data.indices, m.vao, m.vbo, m.ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    for (int a = kInstanceModel; a <= kInstanceGlow; ++a) {
      glEnableVertexAttribArray(static_cast<unsigned>(a));
      glVertexAttribDivisor(static_cast<unsigned>(a), 1);
    }
    m.indexCount = static_cast<int>(data.indices.size());
  }
  instances_ = std::make_unique<ShapeInstances>();
  shadowInstances_ = std::make_unique<ShapeInstances>();
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (auto& details : meshes_)
    for (ShapeMesh& m : details) {
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
      glDeleteVertexArrays(1, &m.vao);
    }
  if (shapeProgram_) glDeleteProgram(shapeProgram_);
  if (shapeDepthProgram_) glDeleteProgram(shapeDepthProgram_);
}

bool SceneRenderer::ok() const { return shapeProgram_ != 0 && shapeDepthProgram_ != 0 && sky_->ok(); }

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
  // The town first: its buildings hide much of the ground, whose hidden pixels are skipped.
  town_->Draw(view, viewProj, shadow, height);
  // Handed over now, a software renderer's threads work out the town's pixels while the shapes are still given.
  glFlush();
  DrawShapes(view, viewProj, shadow, false, height);
  // The sky after the solid shapes, so that its pixels are worked out only where it shows.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_->Draw(view, aspect, view.time);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawShapes(view, viewProj, shadow, true, height);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glFlush();  // the scene's pixels are worked out while the menus over it are laid out
}

void SceneRenderer::DrawHidden(const SceneView& view, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (ok()) town_->Prepare(view);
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
  town_->DrawDepth(use.matrix, matrix, view.camera.eye, art::FineDetailReach(height, view.camera.fieldOfView),
                   view.cutscenePath);
  // Coarse round shapes cast the same shadow at the picture's texel of about 12 cm.
  std::vector<ShapeDraw> casters;
  for (const DrawItem& item : view.items)
    if (CastsShadow(item, use.matrix)) casters.push_back({&item, true});
  std::stable_sort(casters.begin(), casters.end(), [](auto& a, auto& b) { return a.item->kind < b.item->kind; });
  shadowInstances_->Fill(casters);
  glUseProgram(shapeDepthProgram_);
  glUniformMatrix4fv(U(shapeDepthProgram_, "uMatrix"), 1, GL_FALSE, use.matrix.m);
  shadowInstances_->Draw(meshes_, false);
  shadow_->End(width, height);
  shadow_->Bind(use.unit);
  return use;
}

void SceneRenderer::DrawShapes(const SceneView& view, const Mat4& viewProj, const ShadowUse& shadow, bool transparent,
                               int height) {
  // Solid shapes by mesh and winding, near to far in each, so that hidden pixels are not worked out; see-through
  // ones far to near, to blend.
  // Round shapes a few pixels across are drawn coarse.
  struct Entry {
    int group;
    float key;
    ShapeDraw draw;
  };
  std::vector<Entry> order;
  for (const DrawItem& item : view.items) {
    if ((item.color.a < 0.999f) != transparent) continue;
    Vector3 centre = item.model.TransformPoint({0, 0, 0}) - view.camera.eye;
    float d = Vector3::Dot(centre, centre);
    bool coarse = DrawnCoarse(item, view.camera, height);
    int group =
        transparent ? 0 : (static_cast<int>(item.kind) * 2 + (coarse ? 1 : 0)) * 2 + (Mirrors(item.model) ? 1 : 0);
    order.push_back({group, transparent ? -d : d, {&item, coarse}});
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(),
            [](const Entry& a, const Entry& b) { return a.group != b.group ? a.group < b.group : a.key < b.key; });
  std::vector<ShapeDraw> items;
  items.reserve(order.size());
  for (const Entry& e : order) items.push_back(e.draw);
  instances_->Fill(items);
  unsigned p = shapeProgram_;
  glUseProgram(p);
  glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
  SetLighting(p, view, shadow);
  instances_->Draw(meshes_, true);
}

}  // namespace patrol::desktop
