/*
 * Uploads the town's meshes to the GPU in pieces and draws those in view, once as depth for the
 * sun's shadow and once shaded. Prepare compares the plan with the one last built and rebuilds
 * only on a difference. Draw calls Prepare itself, but DrawDepth draws whatever was built last, so
 * Prepare has to run first for the shadow to follow a changed plan. Both cull pieces by their
 * boxes and end in DrawPiece, which reuses one list of index ranges.
 */
#include "apps/desktop/art/town_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "apps/desktop/gl.h"
#include "apps/desktop/gl_program.h"
#include "apps/desktop/lighting.h"
#include "apps/desktop/scene_view.h"

namespace patrol::desktop::art {
namespace {

// The locations match the order in which Rebuild sets up the attributes. aGlow passes through
// unchanged: near 1 it marks what shines at night, and above 1.5 a lamp's pool, where 2 adds no
// light and 2.5 adds 1.1 times the warm colour.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vColor;
out float vGlow;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  vGlow = aGlow;
  Lighting(aPosition, aNormal);  // the town's normals are made of unit length
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// At night what glows (windows, lamps, signs) shines warm.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vColor;
in float vGlow;
uniform int uNight;
out vec4 fragColor;
void main() {
  vec3 light = Light();
  // A lamp's pool: the ground lit as the scene's shapes are, plus the lamp's warm light fading to its rim.
  if (vGlow > 1.5) light += vec3(1.0, 0.85, 0.55) * (vGlow - 2.0) * 2.2;
  vec3 color = vColor * light;
  bool glows = uNight != 0 && vGlow > 0.5 && vGlow < 1.5;  // windows, signs and lamp heads
  if (glows) color = mix(vec3(1.0, 0.82, 0.5), vColor, 0.25) * 1.1;
  fragColor = vec4(Fogged(color, vWorld, glows ? 0.5 : 1.0), 1.0);
}
)";

// Whether the box from `lo` to `hi` lies wholly outside one of the clip planes of `m`.
bool OutOfView(const Mat4& m, Vector3 lo, Vector3 hi) {
  // A point is in view when x, y and z all lie between -w and w. Plane 3, for example, takes row 1
  // with sign -1, so w - y < 0 is outside. Only a plane with all eight corners beyond it rejects
  // the box, so a box just off a corner of the view may still be drawn, but none in view is
  // dropped.
  for (int plane = 0; plane < 6; ++plane) {
    int row = plane / 2;
    float sign = plane % 2 ? -1.0f : 1.0f;
    bool allOut = true;
    for (int c = 0; c < 8 && allOut; ++c) {
      Vector3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
      float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
      float v = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
      allOut = w + sign * v < 0;
    }
    if (allOut) return true;
  }
  return false;
}

}  // namespace

TownDrawer::TownDrawer() {
  program_ = LinkProgram(WithLighting(kLightingVertexGlsl, kVertex).c_str(),
                         WithLighting(kLightingFragmentGlsl, kFragment).c_str());
}

TownDrawer::~TownDrawer() {
  Release();
  if (program_) glDeleteProgram(program_);
}

void TownDrawer::Release() {
  // A Piece holds bare GL names and frees nothing itself, so they are deleted before the list is
  // cleared.
  for (Piece& p : pieces_) {
    glDeleteBuffers(1, &p.vbo);
    glDeleteBuffers(1, &p.ebo);
    glDeleteVertexArrays(1, &p.vao);
  }
  pieces_.clear();
}

void TownDrawer::Rebuild(const TownPlan& plan) {
  Release();
  builtFor_ = plan.streets;
  builtBuildings_ = plan.buildings;
  builtDetailed_ = plan.detailed;
  for (auto& [cell, mesh] : BuildTown(plan)) {
    if (mesh.empty()) continue;
    Piece p{0, 0, 0, OrderForDrawing(mesh), mesh.lo, mesh.hi};
    UploadIndexedMesh(mesh.vertices, mesh.indices, p.vao, p.vbo, p.ebo);
    constexpr int kStride = kArtVertexFloats * sizeof(float);
    const int sizes[] = {3, 3, 3, 1};
    // The offsets come to 0, 3, 6 and 9 floats; sizes[a] has to be added before a moves on. Each
    // pointer call records the buffer bound at that moment in the bound vertex array, so this
    // relies on UploadIndexedMesh leaving both bound.
    for (int a = 0, offset = 0; a < 4; offset += sizes[a], ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(static_cast<size_t>(offset) * sizeof(float)));
    }
    pieces_.push_back(p);
  }
  glBindVertexArray(0);
}

void TownDrawer::Prepare(const SceneView& view) {
  if (!program_ || view.town.streets.empty()) return;
  if (view.town.streets != builtFor_ || view.town.buildings != builtBuildings_ || view.town.detailed != builtDetailed_)
    Rebuild(view.town);
}

// The distance from `p` to the nearest point of the box from `lo` to `hi`.
float DistanceToBox(Vector3 p, Vector3 lo, Vector3 hi) {
  // Each axis gives the gap to the box, or 0 within its span: for a span of 10 to 20, 4 gives 6
  // and 15 gives 0. A point inside the box is at distance 0.
  Vector3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
            std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
  return d.Magnitude();
}

namespace {

// The path of a cut-scene's camera whose trees are left out of the piece from `lo` to `hi`, when one of them could
// stand near enough to it; else none.
const std::vector<Leg>* ClearOf(const std::vector<Leg>& cutscenePath, Vector3 lo, Vector3 hi) {
  if (cutscenePath.empty()) return nullptr;
  Vector3 centre = (lo + hi) * 0.5f;
  // Half the diagonal on the ground reaches from the centre to the farthest corner, 50 for a piece
  // of 60 by 80. Added to the clearance, it keeps a tree at the piece's edge from being missed.
  float halfDiagonal = std::hypot(hi.x - lo.x, hi.z - lo.z) * 0.5f;
  return NearPath(centre, cutscenePath, kCutsceneTreeClearance + halfDiagonal) ? &cutscenePath : nullptr;
}

}  // namespace

void TownDrawer::DrawPiece(const Piece& piece, bool fine, bool night, const std::vector<Leg>* clearOf) {
  ranges_.clear();
  DrawRanges(piece.parts, fine, night, clearOf, ranges_);
  glBindVertexArray(piece.vao);
  for (const IndexRange& r : ranges_)
    glDrawElements(GL_TRIANGLES, static_cast<int>(r.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
}

void TownDrawer::DrawDepth(const Mat4& sunView, int matrixUniform, Vector3 eye, float fineReach,
                           const std::vector<Leg>& cutscenePath) {
  // Without a shader program Prepare never builds, so this stays empty and no shadow is drawn
  // either.
  if (builtFor_.empty()) return;
  glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, sunView.m);
  for (const Piece& piece : pieces_) {
    if (OutOfView(sunView, piece.lo, piece.hi)) continue;
    DrawPiece(piece, DistanceToBox(eye, piece.lo, piece.hi) < fineReach, false,
              ClearOf(cutscenePath, piece.lo, piece.hi));
  }
}

void TownDrawer::Draw(const SceneView& view, const Mat4& viewProj, const ShadowUse& shadow, int height) {
  if (!program_ || view.town.streets.empty()) return;
  // This has to come before inView_ is filled, since that list points into pieces_ and a rebuild
  // replaces the pieces.
  Prepare(view);
  unsigned p = program_;
  glUseProgram(p);
  glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform1i(glGetUniformLocation(p, "uNight"), view.night ? 1 : 0);
  SetLighting(p, view, shadow);
  glFrontFace(GL_CW);  // the view turns the world's handedness over
  // Near pieces first, so that what they hide is not shaded.
  inView_.clear();
  for (const Piece& piece : pieces_)
    if (!OutOfView(viewProj, piece.lo, piece.hi))
      inView_.push_back({DistanceToBox(view.camera.eye, piece.lo, piece.hi), &piece});
  std::sort(inView_.begin(), inView_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  float fineReach = FineDetailReach(height, view.camera.fieldOfView);
  for (const auto& [distance, piece] : inView_)
    DrawPiece(*piece, distance < fineReach, view.night, ClearOf(view.cutscenePath, piece->lo, piece->hi));
}

}  // namespace patrol::desktop::art
