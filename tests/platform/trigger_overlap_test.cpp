// The overlap test of trigger boxes: side by side, turned, edge to edge and one inside the other.
#include "platform/physics/trigger_overlap.h"

#include <gtest/gtest.h>

namespace patrol::physics {
namespace {

TEST(TriggerOverlap, BoxesOverlapOnlyWhereTheyShareSpace) {
  const btVector3 unit(1, 1, 1);
  const btQuaternion none = btQuaternion::getIdentity();
  // Turned 45 degrees about y and then about x: an edge points at the other box.
  const btQuaternion edge =
      btQuaternion(btVector3(1, 0, 0), SIMD_PI / 4) * btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4);
  struct Case {
    const char* what;
    btVector3 at;
    btQuaternion turn;
    bool overlaps;
  };
  const Case cases[] = {
      {"side by side, apart", {2.1f, 0, 0}, none, false},
      {"side by side, sharing a sliver", {1.9f, 0, 0}, none, true},
      {"turned, its corner reaching in", {2.3f, 0, 0}, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), true},
      {"turned, its corner short of the face", {2.5f, 0, 0}, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), false},
      {"diagonal, edge to edge, apart", {2.05f, 2.05f, 0}, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), false},
      {"inside", {0.2f, 0.1f, 0}, edge, true},
  };
  for (const Case& c : cases) {
    btTransform a = btTransform::getIdentity();
    btTransform b(c.turn, c.at);
    EXPECT_EQ(BoxesOverlap(unit, a, unit, b), c.overlaps) << c.what;
    EXPECT_EQ(BoxesOverlap(unit, b, unit, a), c.overlaps) << c.what << ", the other way round";
  }
}

// Boxes of unlike sizes: a car's volume over the ground slab, deep in, just in, just clear, and a wide thin
// plate just clear, which a ball as wide as the plate would wrongly find overlapping.
TEST(TriggerOverlap, UnlikeBoxesOverTheGround) {
  const btVector3 ground(20, 0.5f, 20);
  struct Case {
    const char* what;
    btVector3 half;
    btScalar y;
    btQuaternion turn;
    bool overlaps;
  };
  const btQuaternion none = btQuaternion::getIdentity(), tilted(btVector3(0, 0, 1), SIMD_PI / 8);
  const Case cases[] = {
      {"deep in", {4, 1.5f, 6}, 1.4f, none, true},
      {"its bottom just in", {4, 1.5f, 6}, 1.9f, none, true},
      {"its bottom just clear", {4, 1.5f, 6}, 2.1f, none, false},
      {"a thin plate just clear", {3, 0.2f, 3}, 1.0f, none, false},
      {"a tilted plate dipping in", {3, 0.2f, 3}, 1.5f, tilted, true},
      {"a tilted plate clear", {3, 0.2f, 3}, 2.0f, tilted, false},
  };
  for (const Case& c : cases) {
    const btTransform slab = btTransform::getIdentity(), box(c.turn, btVector3(0, c.y, 0));
    EXPECT_EQ(BoxesOverlap(ground, slab, c.half, box), c.overlaps) << c.what;
    EXPECT_EQ(BoxesOverlap(c.half, box, ground, slab), c.overlaps) << c.what << ", the other way round";
  }
}

}  // namespace
}  // namespace patrol::physics
