/*
 * Draws the sky in layers behind the solid shapes. Draw first lays down the dome, leaving out grid
 * cells wholly covered by the ground, then blends the stars and moon or the sun's disc over it,
 * and the clouds last. Everything but the sun's disc is uploaded once by the constructor; the disc
 * is made on first use and again when the light's direction changes. The dome's corner points are
 * fixed, while its index list is rebuilt for each view. The two programs are shared by all layers,
 * so Draw sets the common uniforms and blending before it calls DrawThings.
 */
#include "apps/desktop/sky_drawer.h"

#include <cmath>
#include <vector>

#include "apps/desktop/art/sky.h"
#include "apps/desktop/gl.h"
#include "apps/desktop/gl_program.h"
#include "apps/desktop/scene_view.h"

namespace patrol::desktop {
namespace {

// The dome on a coarse grid over the screen: each pixel's view ray (interpolated exactly, it is linear across the
// screen) picks a colour between the horizon and the sky, with the sun's glow.
const char* kDomeVertex = R"(#version 330 core
layout(location = 0) in vec2 aScreen;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
out vec3 vRay;
void main() {
  vRay = uForward + uRight * aScreen.x * uTanHalf.x + uUp * aScreen.y * uTanHalf.y;
  gl_Position = vec4(aScreen, 0.99999, 1.0);  // at the far plane: drawn only where no shape is
}
)";

const char* kPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The power 0.6 makes the sky colour take over quickly above the horizon: a ray with height 0.1 is
// already a quarter of the way there. Below the horizon the colour is flat. The sun's direction is
// negated because it is the way the light travels, and the glow narrows fast: 10 degrees from the
// sun it is down to about 0.38 of its peak.
const char* kDomeFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform int uSunOn;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(vRay);
  float up = clamp(ray.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uSky, pow(up, 0.6));
  if (ray.y < 0.0) color = uHorizon * 0.9;
  if (uSunOn != 0) {
    float glow = max(dot(ray, -uSunDirection), 0.0);  // to the 64th power, by squaring six times
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    color += vec3(1.0, 0.9, 0.7) * glow * 0.6;
  }
  fragColor = vec4(color, 1.0);
}
)";

// Things in the sky, placed by their direction from the eye, turned `uTurn` radians round the vertical.
const char* kThingsVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec4 aColor;
uniform mat4 uRotationOnly;
uniform float uTurn;
uniform vec3 uTint;
uniform float uPointSize;
out vec4 vColor;
void main() {
  float c = cos(uTurn), s = sin(uTurn);
  vec3 d = vec3(c * aDirection.x + s * aDirection.z, aDirection.y, -s * aDirection.x + c * aDirection.z);
  vColor = vec4(aColor.rgb * uTint, aColor.a);
  vec4 p = uRotationOnly * vec4(d, 0.0);
  gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
  gl_PointSize = uPointSize;
}
)";

// Cells, not corners: the grid has 17 x 13 points.
constexpr int kDomeColumns = 16, kDomeRows = 12;

// Relies on UploadIndexedMesh leaving the new vertex array and vertex buffer bound for the
// attribute calls. The count is of indices for an indexed mesh and of vertices for points, as
// DrawThings needs for its two kinds of draw call.
void Upload(const art::SkyMesh& mesh, bool indexed, unsigned& vao, unsigned& vbo, unsigned& ebo, int& count) {
  static const std::vector<uint32_t> kNone;
  UploadIndexedMesh(mesh.vertices, indexed ? mesh.indices : kNone, vao, vbo, ebo);
  constexpr int kStride = art::kSkyVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
  count =
      indexed ? static_cast<int>(mesh.indices.size()) : static_cast<int>(mesh.vertices.size() / art::kSkyVertexFloats);
}

}  // namespace

std::vector<bool> DomeCellsShown(const ViewPose& camera, float aspect, float groundReach, int columns, int rows) {
  std::vector<bool> shown(static_cast<size_t>(columns * rows), true);
  // An eye at or below the ground has no ground beneath it to hide the sky, so nothing is left
  // out.
  if (groundReach <= 0 || camera.eye.y <= 0) return shown;
  Vector3 right = camera.rotation * Vector3{1, 0, 0}, up = camera.rotation * Vector3{0, 1, 0},
          forward = camera.rotation * Vector3{0, 0, 1};
  float tanHalf = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
  // Whether the ground hides the sky at each corner of the grid.
  std::vector<bool> hidden(static_cast<size_t>((columns + 1) * (rows + 1)));
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      float x = -1 + 2.0f * static_cast<float>(c) / static_cast<float>(columns);
      float y = -1 + 2.0f * static_cast<float>(r) / static_cast<float>(rows);
      Vector3 ray = (forward + right * (x * tanHalf * aspect) + up * (y * tanHalf)).Normalized();
      // Level and rising rays never meet the ground, so their corner stays unhidden; this also
      // keeps the division below away from zero.
      if (ray.y >= -1e-4f) continue;
      // Distance along the ray to y 0: an eye 10 up with a ray falling 0.5 per unit meets the
      // ground after 20.
      float along = camera.eye.y / -ray.y;
      Vector3 ground = camera.eye + ray * along;
      // Clip planes are measured along the view direction, not along the ray. The margins, twice
      // the near and 0.95 of the far distance, make a doubtful corner count as sky, which costs
      // some pixels but leaves no hole.
      float depth = along * Vector3::Dot(ray, forward);  // in front of the near plane and short of the far one
      hidden[static_cast<size_t>(r * (columns + 1) + c)] =
          depth > camera.nearClip * 2 && depth < camera.farClip * 0.95f && std::fabs(ground.x) < groundReach &&
          std::fabs(ground.z) < groundReach;
    }
  // The ground under a cell is the four-sided patch its corners' rays meet, and wholly inside the square (and the
  // far plane) when they are.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Corners a and a + 1 are the cell's lower edge, b and b + 1 its upper one. With 16 columns,
      // row 1 and column 2 give a = 19 and b = 36. A single unhidden corner is enough to draw the
      // cell.
      size_t a = static_cast<size_t>(r * (columns + 1) + c), b = a + static_cast<size_t>(columns) + 1;
      shown[static_cast<size_t>(r * columns + c)] = !(hidden[a] && hidden[a + 1] && hidden[b] && hidden[b + 1]);
    }
  return shown;
}

// A full turn takes about 1029 seconds; 1100 seconds give 385, so 25 degrees. The remainder is
// taken in double, so a long running time loses no precision in the float.
float CloudDrift(double time) { return static_cast<float>(std::fmod(time * 0.35, 360.0)); }

SkyDrawer::SkyDrawer() {
  domeProgram_ = LinkProgram(kDomeVertex, kDomeFragment);
  thingsProgram_ = LinkProgram(kThingsVertex, kPlainFragment);
  std::vector<float> points;
  std::vector<uint32_t> indices;
  for (int r = 0; r <= kDomeRows; ++r)
    for (int c = 0; c <= kDomeColumns; ++c) {
      points.push_back(-1 + 2.0f * c / kDomeColumns);
      points.push_back(-1 + 2.0f * r / kDomeRows);
    }
  // The index list is still empty here: DrawDome fills the element buffer for each view.
  UploadIndexedMesh(points, indices, dome_.vao, dome_.vbo, dome_.ebo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  dome_.count = static_cast<int>(indices.size());
  Upload(art::Clouds(), true, clouds_.vao, clouds_.vbo, clouds_.ebo, clouds_.count);
  Upload(art::Stars(), false, stars_.vao, stars_.vbo, stars_.ebo, stars_.count);
  Upload(art::Moon(art::SkyDirection(15, 10)), true, moon_.vao, moon_.vbo, moon_.ebo, moon_.count);
  glBindVertexArray(0);
}

SkyDrawer::~SkyDrawer() {
  // The sun's disc may never have been made; GL ignores the name 0 in these deletes.
  for (Mesh* m : {&dome_, &clouds_, &stars_, &sun_, &moon_}) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
    glDeleteVertexArrays(1, &m->vao);
  }
  if (domeProgram_) glDeleteProgram(domeProgram_);
  if (thingsProgram_) glDeleteProgram(thingsProgram_);
}

void SkyDrawer::DrawDome(const SceneView& view, float aspect) {
  unsigned p = domeProgram_;
  glUseProgram(p);
  auto set3 = [p](const char* name, Vector3 v) { glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z); };
  const ViewPose& cam = view.camera;
  set3("uRight", cam.rotation * Vector3{1, 0, 0});
  set3("uUp", cam.rotation * Vector3{0, 1, 0});
  set3("uForward", cam.rotation * Vector3{0, 0, 1});
  float tanHalf = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
  glUniform2f(glGetUniformLocation(p, "uTanHalf"), tanHalf * aspect, tanHalf);
  // Without fog both ends of the gradient are the sky's colour, so above the horizon only the
  // sun's glow varies it.
  const Color& horizon = view.fog ? view.fogColor : view.sky;
  set3("uSky", {view.sky.r, view.sky.g, view.sky.b});
  set3("uHorizon", {horizon.r, horizon.g, horizon.b});
  glUniform1i(glGetUniformLocation(p, "uSunOn"), view.sunOn ? 1 : 0);
  set3("uSunDirection", view.sunDirection.Normalized());
  // Only the cells that may show sky: the ground hides much of the screen, and every pixel tested costs.
  float reach = view.town.streets.empty() ? 0 : view.town.groundHalf + art::kTownSkirt - 20;
  // A town without streets gives reach 0, and all 192 cells are drawn.
  std::vector<bool> shown = DomeCellsShown(cam, aspect, reach, kDomeColumns, kDomeRows);
  domeIndices_.clear();
  for (uint32_t r = 0; r < kDomeRows; ++r)
    for (uint32_t c = 0; c < kDomeColumns; ++c) {
      if (!shown[r * kDomeColumns + c]) continue;
      uint32_t a = r * (kDomeColumns + 1) + c, b = a + kDomeColumns + 1;
      domeIndices_.insert(domeIndices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  if (domeIndices_.empty()) return;
  // The element buffer binding belongs to the vertex array, so this must come before the upload,
  // or the indices would go into another mesh's buffer.
  glBindVertexArray(dome_.vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<long>(domeIndices_.size() * sizeof(uint32_t)), domeIndices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<int>(domeIndices_.size()), GL_UNSIGNED_INT, nullptr);
}

// Needs the things program in use with its rotation and point size set, as Draw does; only the
// turn and tint differ between layers.
void SkyDrawer::DrawThings(const Mesh& mesh, bool points, float turnDegrees, Vector3 tint) {
  unsigned p = thingsProgram_;
  glUniform1f(glGetUniformLocation(p, "uTurn"), turnDegrees * kDegToRad);
  glUniform3f(glGetUniformLocation(p, "uTint"), tint.x, tint.y, tint.z);
  glBindVertexArray(mesh.vao);
  if (points)
    glDrawArrays(GL_POINTS, 0, mesh.count);
  else
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

void SkyDrawer::Draw(const SceneView& view, float aspect, double time) {
  if (!ok()) return;
  DrawDome(view, aspect);
  const ViewPose& cam = view.camera;
  // The view matrix has its eye at the origin, so moving the camera never brings the sky's things
  // nearer.
  Mat4 rotationOnly = Perspective(cam.fieldOfView, aspect, cam.nearClip, cam.farClip) * ViewMatrix({}, cam.rotation);
  unsigned p = thingsProgram_;
  glUseProgram(p);
  glUniformMatrix4fv(glGetUniformLocation(p, "uRotationOnly"), 1, GL_FALSE, rotationOnly.m);
  glUniform1f(glGetUniformLocation(p, "uPointSize"), 2);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ShaderPointSize(true);
  float turn = view.skyRotation;
  // Night takes precedence over a sun that is still on. The stars turn with the sky; the moon and
  // the sun's disc keep their own directions.
  if (view.night) {
    DrawThings(stars_, true, turn, {1, 1, 1});
    DrawThings(moon_, false, 0, {1, 1, 1});
  } else if (view.sunOn && view.sunDirection.y < 0) {
    // The direction is compared exactly, so a steady sun costs no upload, while a moving one
    // rebuilds the disc each time it is drawn. The disc lies against the light: direction (0.35,
    // -0.8, 0.45) puts it towards (-0.35, 0.8, -0.45).
    if (!sun_.vao || sunFor_ != view.sunDirection) {
      glDeleteBuffers(1, &sun_.vbo);
      glDeleteBuffers(1, &sun_.ebo);
      glDeleteVertexArrays(1, &sun_.vao);
      Upload(art::SunDisc(-view.sunDirection), true, sun_.vao, sun_.vbo, sun_.ebo, sun_.count);
      sunFor_ = view.sunDirection;
    }
    DrawThings(sun_, false, 0, {1, 1, 1});
  }
  // The tint scales colour but not opacity, so clouds darken at night and still cover the stars as
  // much.
  Vector3 tint = view.night ? Vector3{0.22f, 0.25f, 0.34f} : Vector3{1, 1, 1};
  // Drift adds to the sky's own turn: 30 degrees plus 35 after 100 seconds make 65.
  DrawThings(clouds_, false, turn + CloudDrift(time), tint);
  ShaderPointSize(false);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace patrol::desktop
