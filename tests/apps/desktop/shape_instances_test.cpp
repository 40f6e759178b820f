// The scene's shapes in batches: runs of one mesh and winding, and the normal matrix that keeps mirrored shapes lit
// on their outside.
#include <gtest/gtest.h>

#include "apps/desktop/gl_math.h"
#include "apps/desktop/shape_instances.h"

namespace patrol::desktop {
namespace {

DrawItem Item(ShapeKind kind, Vector3 scale) { return {kind, Compose({1, 2, 3}, Quaternion{}, scale), {}, false}; }

TEST(ShapeRuns, GroupNeighboursOfOneMeshAndWinding) {
  const Vector3 plain{1, 2, 1}, mirrored{-1, 2, 1};
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    std::vector<ShapeRun> runs;
  };
  const Case kCases[] = {
      {"nothing", {}, {}},
      {"one mesh", {Item(ShapeKind::Box, plain), Item(ShapeKind::Box, plain)}, {{ShapeKind::Box, false, 0, 2}}},
      {"a mirrored one apart",
       {Item(ShapeKind::Box, plain), Item(ShapeKind::Box, mirrored), Item(ShapeKind::Box, mirrored)},
       {{ShapeKind::Box, false, 0, 1}, {ShapeKind::Box, true, 1, 2}}},
      {"the same mesh again after another one starts a new run",
       {Item(ShapeKind::Box, plain), Item(ShapeKind::Sphere, plain), Item(ShapeKind::Box, plain)},
       {{ShapeKind::Box, false, 0, 1}, {ShapeKind::Sphere, false, 1, 1}, {ShapeKind::Box, false, 2, 1}}},
  };
  for (const Case& c : kCases) {
    std::vector<const DrawItem*> items;
    for (const DrawItem& item : c.items) items.push_back(&item);
    std::vector<ShapeRun> runs = RunsOf(items);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, c.runs[i].kind) << c.what << " run " << i;
      EXPECT_EQ(runs[i].mirrored, c.runs[i].mirrored) << c.what << " run " << i;
      EXPECT_EQ(runs[i].first, c.runs[i].first) << c.what << " run " << i;
      EXPECT_EQ(runs[i].count, c.runs[i].count) << c.what << " run " << i;
    }
  }
}

TEST(ShapeRuns, NormalsOfMirroredAndFlatShapesPointOut) {
  struct Case {
    const char* what;
    Vector3 scale, normal, expected;
    bool mirrors;
  };
  const Case kCases[] = {
      {"plain", {2, 1, 1}, {1, 0, 0}, {1, 0, 0}, false},
      {"mirrored in x", {-2, 1, 1}, {1, 0, 0}, {-1, 0, 0}, true},
      {"flat plane", {3, 0, 3}, {0, 1, 0}, {0, 1, 0}, false},
  };
  for (const Case& c : kCases) {
    Mat4 model = Compose({}, Quaternion{}, c.scale);
    float n[9];
    EXPECT_EQ(NormalMatrix(model, n), c.mirrors) << c.what;
    EXPECT_EQ(Mirrors(model), c.mirrors) << c.what;
    // Column-major, as the shader reads it: n * normal.
    Vector3 out{n[0] * c.normal.x + n[3] * c.normal.y + n[6] * c.normal.z,
                n[1] * c.normal.x + n[4] * c.normal.y + n[7] * c.normal.z,
                n[2] * c.normal.x + n[5] * c.normal.y + n[8] * c.normal.z};
    Vector3 unit = out.Normalized();
    EXPECT_NEAR(unit.x, c.expected.x, 1e-5) << c.what;
    EXPECT_NEAR(unit.y, c.expected.y, 1e-5) << c.what;
    EXPECT_NEAR(unit.z, c.expected.z, 1e-5) << c.what;
  }
}

}  // namespace
}  // namespace patrol::desktop
