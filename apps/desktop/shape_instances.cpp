/*
 * Packs an ordered list of shapes into one buffer of per-instance floats and draws it with one
 * instanced call for each run of neighbours that share mesh and winding. Fill has to come before
 * Draw: it writes the instances in list order, so a run's first index is also its place in the
 * buffer. Draw then points each mesh's vertex array at that place. Splitting the runs and choosing
 * the coarse mesh are plain arithmetic and need no GL context.
 */
#include "apps/desktop/shape_instances.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/gl.h"
#include "apps/desktop/meshes.h"

namespace patrol::desktop {
namespace {

constexpr int kInstanceFloats = 16 + 9 + 4 + 1;  // model, normal matrix, colour, glow
constexpr int kInstanceStride = kInstanceFloats * sizeof(float);

// Points the per-instance attributes of the bound vertex array at the instances from `first` on.
void PointInstances(int first) {
  // The draw call takes no first instance, so the offset goes into the pointers: run start 5 lies
  // at 5 * 120 = 600 bytes.
  size_t base = static_cast<size_t>(first) * kInstanceStride;
  auto at = [base](int floats) { return reinterpret_cast<void*>(base + static_cast<size_t>(floats) * sizeof(float)); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(4 * c));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + 3 * c));
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
  glVertexAttribPointer(kInstanceGlow, 1, GL_FLOAT, GL_FALSE, kInstanceStride, at(29));
}

}  // namespace

bool Mirrors(const Mat4& m) {
  Vector3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  // The sign of the determinant: one negative scale mirrors, two cancel out, and a zero scale
  // counts as not mirrored.
  return Vector3::Dot(a, Vector3::Cross(b, c)) < 0;
}

bool NormalMatrix(const Mat4& m, float out[9]) {
  Vector3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  // Cofactors carry the determinant's sign, so a mirrored model would turn its normals inward
  // without this factor. The columns are not unit length: scale (2, 1, 1) gives lengths 1, 2 and
  // 2.
  float sign = Mirrors(m) ? -1.0f : 1.0f;
  Vector3 cols[3] = {Vector3::Cross(b, c) * sign, Vector3::Cross(c, a) * sign, Vector3::Cross(a, b) * sign};
  for (int i = 0; i < 3; ++i) {
    out[i * 3] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
  return sign < 0;
}

std::vector<ShapeRun> RunsOf(const std::vector<ShapeDraw>& items) {
  std::vector<ShapeRun> runs;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const auto& [item, coarse] = items[static_cast<size_t>(i)];
    bool mirrored = Mirrors(item->model);
    ShapeRun* last = runs.empty() ? nullptr : &runs.back();
    // Only neighbours merge, which keeps the drawing order: kinds A A B A give three runs,
    // starting at 0, 2 and 3.
    if (last && last->kind == item->kind && last->coarse == coarse && last->mirrored == mirrored)
      ++last->count;
    else
      runs.push_back({item->kind, coarse, mirrored, i, 1});
  }
  return runs;
}

bool DrawnCoarse(const DrawItem& item, const ViewPose& camera, int height) {
  float below = CoarseBelowPixels(item.kind);
  if (below <= 0) return false;
  const Mat4& m = item.model;
  float radius = 0;
  for (int c = 0; c < 3; ++c) radius = std::max(radius, Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.Magnitude() * 0.5f);
  Vector3 forward = camera.rotation * Vector3{0, 0, 1};
  float depth = Vector3::Dot(m.TransformPoint({0, 0, 0}) - camera.eye, forward) - radius;
  // A shape reaching the near plane or behind the eye stays full, which also keeps the division
  // below from a zero or negative depth.
  if (depth <= camera.nearClip) return false;
  // Pixels per unit of size over distance: 1080 pixels at 60 degrees give about 935, so radius 0.5
  // at depth 50 covers about 9.4 pixels.
  float focal = static_cast<float>(height) * 0.5f / std::tan(camera.fieldOfView * kDegToRad * 0.5f);
  return radius * focal / depth < below;
}

ShapeInstances::ShapeInstances() { glGenBuffers(1, &buffer_); }

ShapeInstances::~ShapeInstances() { glDeleteBuffers(1, &buffer_); }

void ShapeInstances::Fill(const std::vector<ShapeDraw>& items) {
  runs_ = RunsOf(items);
  data_.resize(items.size() * kInstanceFloats);
  float* out = data_.data();
  for (const auto& [item, coarse] : items) {
    // The float offsets here must match those in PointInstances.
    std::copy(item->model.m, item->model.m + 16, out);
    NormalMatrix(item->model, out + 16);
    const Color& c = item->color;
    out[25] = c.r;
    out[26] = c.g;
    out[27] = c.b;
    out[28] = c.a;
    out[29] = item->emissive ? 1.0f : 0.0f;
    out += kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<long>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void ShapeInstances::Draw(const ShapeMeshes& meshes, bool winding) const {
  if (runs_.empty()) return;
  // Attribute pointers take the buffer bound at the time they are set, so this must precede
  // PointInstances.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (const ShapeRun& run : runs_) {
    const ShapeMesh& mesh = meshes[static_cast<size_t>(run.kind)][run.coarse ? 1 : 0];
    glBindVertexArray(mesh.vao);
    PointInstances(run.first);
    if (winding) glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
  }
}

}  // namespace patrol::desktop
