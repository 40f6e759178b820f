#include "apps/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "apps/desktop/art/town_drawer.h"
#include "apps/desktop/gl.h"
#include "apps/desktop/gl_program.h"
#include "apps/desktop/meshes.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProj * world;
}
)";

const char* kShapeFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uEmissive;
uniform vec3 uEye;
uniform int uSunOn;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 color = uColor.rgb;
  if (uEmissive == 0) {
    float len = length(vNormal);
    vec3 n = len > 1e-8 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    vec3 light = vec3(0.38) + 0.12 * n.y;
    if (uSunOn != 0) light += uSunColor * max(dot(n, -uSunDirection), 0.0) * 0.75;
    color *= light;
  } else {
    color = min(color * 1.25, vec3(1.0));
  }
  if (uFog != 0) {
    float d = length(vWorld - uEye) * uFogDensity * (uEmissive != 0 ? 0.5 : 1.0);
    color = mix(uFogColor, color, exp(-d * d));
  }
  fragColor = vec4(color, uColor.a);
}
)";

// The sky on a coarse grid over the screen: each grid point's view ray picks a colour between the horizon and the
// sky, with soft cloud bands and the sun's glow, and the pixels blend between them (cheap on a software renderer).
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aScreen;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform int uSunOn;
uniform vec3 uSunDirection;
uniform float uRotation;
out vec3 vColor;
void main() {
  vec3 ray = normalize(uForward + uRight * aScreen.x * uTanHalf.x + uUp * aScreen.y * uTanHalf.y);
  float up = clamp(ray.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uSky, pow(up, 0.6));
  float azimuth = atan(ray.z, ray.x) + radians(uRotation);
  float cloud = smoothstep(0.35, 1.0, sin(azimuth * 5.0) * sin(azimuth * 3.0 + ray.y * 9.0)) * (1.0 - up) * up * 2.5;
  color = mix(color, max(uSky, uHorizon) * 1.15 + 0.05, clamp(cloud, 0.0, 0.6));
  if (ray.y < 0.0) color = uHorizon * 0.9;
  if (uSunOn != 0) color += vec3(1.0, 0.9, 0.7) * pow(max(dot(ray, -uSunDirection), 0.0), 64.0) * 0.6;
  vColor = color;
  gl_Position = vec4(aScreen, 0.99999, 1.0);  // at the far plane: drawn only where no shape is
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr int kSkyColumns = 48, kSkyRows = 32;

int U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
void Set3(unsigned program, const char* name, const Vector3& v) { glUniform3f(U(program, name), v.x, v.y, v.z); }
void SetColor3(unsigned program, const char* name, const Color& c) { glUniform3f(U(program, name), c.r, c.g, c.b); }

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
  shapeProgram_ = LinkProgram(kShapeVertex, kShapeFragment);
  skyProgram_ = LinkProgram(kSkyVertex, kSkyFragment);
  MakeSkyGrid();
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
  glDeleteBuffers(1, &skyVbo_);
  glDeleteBuffers(1, &skyEbo_);
  glDeleteVertexArrays(1, &skyVao_);
  if (shapeProgram_) glDeleteProgram(shapeProgram_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
}

void SceneRenderer::MakeSkyGrid() {
  std::vector<float> points;
  std::vector<uint32_t> indices;
  for (int r = 0; r <= kSkyRows; ++r)
    for (int c = 0; c <= kSkyColumns; ++c) {
      points.push_back(-1 + 2.0f * c / kSkyColumns);
      points.push_back(-1 + 2.0f * r / kSkyRows);
    }
  for (uint32_t r = 0; r < kSkyRows; ++r)
    for (uint32_t c = 0; c < kSkyColumns; ++c) {
      uint32_t a = r * (kSkyColumns + 1) + c, b = a + kSkyColumns + 1;
      indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  UploadIndexedMesh(points, indices, skyVao_, skyVbo_, skyEbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  skyIndexCount_ = static_cast<int>(indices.size());
}

void SceneRenderer::Draw(const SceneView& view, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ok() || width <= 0 || height <= 0) return;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  const ViewPose& cam = view.camera;
  Mat4 viewProj = Perspective(cam.fieldOfView, aspect, cam.nearClip, cam.farClip) * ViewMatrix(cam.eye, cam.rotation);
  glEnable(GL_DEPTH_TEST);
  // The view turns the world's handedness over, so outside faces reach the screen clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  town_->Draw(view, viewProj);  // first: its buildings hide much of the ground, whose hidden pixels are then skipped
  DrawShapes(view, viewProj, false);
  // The sky after the solid shapes, so that its pixels are worked out only where it shows.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawSky(view, aspect);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawShapes(view, viewProj, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const SceneView& view, float aspect) {
  glUseProgram(skyProgram_);
  const ViewPose& cam = view.camera;
  Set3(skyProgram_, "uRight", cam.rotation * Vector3{1, 0, 0});
  Set3(skyProgram_, "uUp", cam.rotation * Vector3{0, 1, 0});
  Set3(skyProgram_, "uForward", cam.rotation * Vector3{0, 0, 1});
  float tanHalf = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
  glUniform2f(U(skyProgram_, "uTanHalf"), tanHalf * aspect, tanHalf);
  SetColor3(skyProgram_, "uSky", view.sky);
  SetColor3(skyProgram_, "uHorizon", view.fog ? view.fogColor : view.sky);
  glUniform1i(U(skyProgram_, "uSunOn"), view.sunOn ? 1 : 0);
  glUniform1f(U(skyProgram_, "uRotation"), view.skyRotation);
  Set3(skyProgram_, "uSunDirection", view.sunDirection.Normalized());
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawShapes(const SceneView& view, const Mat4& viewProj, bool transparent) {
  unsigned p = shapeProgram_;
  glUseProgram(p);
  glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
  Set3(p, "uEye", view.camera.eye);
  glUniform1i(U(p, "uSunOn"), view.sunOn ? 1 : 0);
  Set3(p, "uSunDirection", view.sunDirection.Normalized());
  SetColor3(p, "uSunColor", view.sunColor);
  glUniform1i(U(p, "uFog"), view.fog ? 1 : 0);
  SetColor3(p, "uFogColor", view.fogColor);
  glUniform1f(U(p, "uFogDensity"), view.fogDensity);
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
