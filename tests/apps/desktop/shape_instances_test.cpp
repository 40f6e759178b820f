// The scene's shapes in batches: runs of one mesh and winding, and the normal matrix that keeps mirrored shapes lit
// on their outside.
#include <gtest/gtest.h>

#include "apps/desktop/gl_math.h"
#include "apps/desktop/shape_instances.h"

namespace patrol::desktop {
namespace {

// Neither rotated nor sheared, so the sign of the scale alone decides whether the model is
// mirrored.
DrawItem Item(ShapeKind kind, Vector3 scale, Vector3 at = {1, 2, 3}) {
  return {kind, Compose(at, Quaternion{}, scale), {}, false};
}

TEST(ShapeRuns, GroupNeighboursOfOneMeshAndWinding) {
  // One negative axis turns the winding inside out; two would cancel each other.
  const Vector3 plain{1, 2, 1}, mirrored{-1, 2, 1};
  const DrawItem box = Item(ShapeKind::Box, plain), flipped = Item(ShapeKind::Box, mirrored),
                 ball = Item(ShapeKind::Sphere, plain);
  struct Case {
    const char* what;
    // Each draw points at one of the items above and carries its own coarse flag, so the same ball
    // can appear both full and coarse.
    std::vector<ShapeDraw> items;
    // In order: kind, coarse, mirrored, first, count. With one plain box and then two flipped
    // ones, the second run starts at draw 1 and holds 2.
    std::vector<ShapeRun> runs;
  };
  const Case kCases[] = {
      {"nothing", {}, {}},
      {"one mesh", {{&box, false}, {&box, false}}, {{ShapeKind::Box, false, false, 0, 2}}},
      {"a mirrored one apart",
       {{&box, false}, {&flipped, false}, {&flipped, false}},
       {{ShapeKind::Box, false, false, 0, 1}, {ShapeKind::Box, false, true, 1, 2}}},
      {"a coarse one apart",
       {{&ball, false}, {&ball, true}},
       {{ShapeKind::Sphere, false, false, 0, 1}, {ShapeKind::Sphere, true, false, 1, 1}}},
      {"the same mesh again after another one starts a new run",
       {{&box, false}, {&ball, false}, {&box, false}},
       {{ShapeKind::Box, false, false, 0, 1},
        {ShapeKind::Sphere, false, false, 1, 1},
        {ShapeKind::Box, false, false, 2, 1}}},
  };
  for (const Case& c : kCases) {
    std::vector<ShapeRun> runs = RunsOf(c.items);
    // Stops here on a mismatch, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, c.runs[i].kind) << c.what << " run " << i;
      EXPECT_EQ(runs[i].coarse, c.runs[i].coarse) << c.what << " run " << i;
      EXPECT_EQ(runs[i].mirrored, c.runs[i].mirrored) << c.what << " run " << i;
      EXPECT_EQ(runs[i].first, c.runs[i].first) << c.what << " run " << i;
      EXPECT_EQ(runs[i].count, c.runs[i].count) << c.what << " run " << i;
    }
  }
}

// A round shape goes coarse only when it is a few pixels across: far, small, or on a small screen.
TEST(ShapeRuns, RoundShapesFewPixelsAcrossAreDrawnCoarse) {
  ViewPose camera;  // at the origin looking along +z, 60 degrees high: 720 pixels span 1.15 m at 1 m
  struct Case {
    const char* what;
    DrawItem item;
    int height;
    bool coarse;
  };
  // At 40 m the 720 pixels span about 46 m, so the 0.7 m wheel is some 11 pixels across and goes
  // coarse; at 5 m it is about 87, and on the 2880 screen about 44, both drawn in full. The pole
  // is under 2 pixels wide but 12 m long, about 187 pixels, so its longest side must be what
  // counts. The last two stay full whatever their size: a box has no coarse form here, and a shape
  // behind the eye has no meaningful size on screen.
  const Case kCases[] = {
      {"a wheel 5 m ahead", Item(ShapeKind::Cylinder, {0.7f, 0.3f, 0.7f}, {0, 0, 5}), 720, false},
      {"a wheel 40 m ahead", Item(ShapeKind::Cylinder, {0.7f, 0.3f, 0.7f}, {0, 0, 40}), 720, true},
      {"the same wheel on a screen four times as tall", Item(ShapeKind::Cylinder, {0.7f, 0.3f, 0.7f}, {0, 0, 40}), 2880,
       false},
      {"a head 30 m ahead", Item(ShapeKind::Sphere, {0.25f, 0.25f, 0.25f}, {0, 0, 30}), 720, true},
      {"a head 2 m ahead", Item(ShapeKind::Sphere, {0.25f, 0.25f, 0.25f}, {0, 0, 2}), 720, false},
      {"a long pole far off, long across", Item(ShapeKind::Cylinder, {0.1f, 12, 0.1f}, {0, 0, 40}), 720, false},
      {"a box is never coarse", Item(ShapeKind::Box, {0.1f, 0.1f, 0.1f}, {0, 0, 200}), 720, false},
      {"behind the near plane", Item(ShapeKind::Sphere, {0.25f, 0.25f, 0.25f}, {0, 0, -3}), 720, false},
  };
  for (const Case& c : kCases) EXPECT_EQ(DrawnCoarse(c.item, camera, c.height), c.coarse) << c.what;
}

TEST(ShapeRuns, NormalsOfMirroredAndFlatShapesPointOut) {
  struct Case {
    const char* what;
    Vector3 scale, normal, expected;
    bool mirrors;
  };
  // A mirrored x turns the +x face's normal to -x. The plane has no height, so its matrix has no
  // inverse to take a normal matrix from; its normal must still come out straight up, and a zero
  // scale must not count as mirrored.
  const Case kCases[] = {
      {"plain", {2, 1, 1}, {1, 0, 0}, {1, 0, 0}, false},
      {"mirrored in x", {-2, 1, 1}, {1, 0, 0}, {-1, 0, 0}, true},
      {"flat plane", {3, 0, 3}, {0, 1, 0}, {0, 1, 0}, false},
  };
  for (const Case& c : kCases) {
    Mat4 model = Compose({}, Quaternion{}, c.scale);
    float n[9];
    // The returned flag and Mirrors must agree, or the winding and the lighting of a shape would
    // part ways.
    EXPECT_EQ(NormalMatrix(model, n), c.mirrors) << c.what;
    EXPECT_EQ(Mirrors(model), c.mirrors) << c.what;
    // Column-major, as the shader reads it: n * normal.
    Vector3 out{n[0] * c.normal.x + n[3] * c.normal.y + n[6] * c.normal.z,
                n[1] * c.normal.x + n[4] * c.normal.y + n[7] * c.normal.z,
                n[2] * c.normal.x + n[5] * c.normal.y + n[8] * c.normal.z};
    // Only the direction is compared: the matrix may stretch or shrink a normal, as long as it
    // points the right way.
    Vector3 unit = out.Normalized();
    EXPECT_NEAR(unit.x, c.expected.x, 1e-5) << c.what;
    EXPECT_NEAR(unit.y, c.expected.y, 1e-5) << c.what;
    EXPECT_NEAR(unit.z, c.expected.z, 1e-5) << c.what;
  }
}

}  // namespace
}  // namespace patrol::desktop
