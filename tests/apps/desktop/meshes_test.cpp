#include "apps/desktop/meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace patrol::desktop {
namespace {

Vector3 Position(const MeshData& m, uint32_t i) {
  return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]};
}
Vector3 Normal(const MeshData& m, uint32_t i) {
  return {m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]};
}

// Back faces are culled, so a face wound the wrong way would vanish from the screen; and a normal pointing inwards
// would light it from the wrong side. Every triangle's winding must agree with its normals, and the mesh must fill
// its unit size.
TEST(Meshes, FacesAreWoundOutwardsAndFillTheUnitSize) {
  for (int i = 0; i < kShapeKindCount * 2; ++i) {
    ShapeKind kind = static_cast<ShapeKind>(i / 2);
    MeshDetail detail = i % 2 ? MeshDetail::Coarse : MeshDetail::Full;
    MeshData m = MakeMesh(kind, detail);
    if (detail == MeshDetail::Coarse && CoarseBelowPixels(kind) > 0) {
      EXPECT_LT(m.indices.size(), MakeMesh(kind).indices.size()) << "coarse kind " << static_cast<int>(kind);
    }
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    int wrong = 0, faces = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      ASSERT_LT(std::max({a, b, c}), m.vertices.size() / 6);
      Vector3 face = Vector3::Cross(Position(m, b) - Position(m, a), Position(m, c) - Position(m, a));
      if (face.Magnitude() < 1e-7f) continue;  // the degenerate triangles at a sphere's poles
      ++faces;
      Vector3 normal = Normal(m, a) + Normal(m, b) + Normal(m, c);
      if (Vector3::Dot(face, normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "shape kind " << static_cast<int>(kind) << ": " << wrong << " of " << faces;
    float top = -1e9f, bottom = 1e9f, side = 0;
    for (uint32_t i = 0; i < m.vertices.size() / 6; ++i) {
      Vector3 p = Position(m, i);
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
      side = std::max(side, std::fabs(p.x));
    }
    float height = kind == ShapeKind::Plane ? 0 : MeshHeight(kind);
    EXPECT_NEAR(top - bottom, height, 1e-4) << "shape kind " << static_cast<int>(kind);
    EXPECT_NEAR(side, 0.5f, 1e-4) << "shape kind " << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace patrol::desktop
