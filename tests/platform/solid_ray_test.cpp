// The solid ray of the wheels: where it meets boxes (turned and scaled into compounds as the world holds them)
// and other shapes, and what it never meets.
#include "platform/physics/solid_ray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/physics_object.h"

namespace patrol::physics {
namespace {

struct RayWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  ~RayWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  // A collision object holding `piece` at `offset` inside a compound, as the physics system builds them.
  btCollisionObject* Add(std::unique_ptr<btCollisionShape> piece, const btTransform& pose, int group,
                         const btVector3& offset = {0, 0, 0}) {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), offset), piece.get());
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(compound.get());
    o->setWorldTransform(pose);
    world.addCollisionObject(o.get(), group, MaskOf(group));
    shapes.push_back(std::move(piece));
    shapes.push_back(std::move(compound));
    objects.push_back(std::move(o));
    return objects.back().get();
  }
};

btTransform At(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) { return btTransform(q, p); }

constexpr int kSolids = group::kStatic | group::kDynamic | group::kKinematic;

TEST(SolidRay, MeetsTheNearestSolidFaceWithItsNormal) {
  RayWorld w;
  // Ground top at y = 0; a box turned 45 degrees about z above it, its lowest edge at y = 2; a zone in between.
  w.Add(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)), At({0, -0.5f, 0}), group::kStatic);
  btCollisionObject* tilted =
      w.Add(std::make_unique<btBoxShape>(btVector3(1, 1, 1)),
            At({10, 2 + std::sqrt(2.0f), 0}, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4)), group::kDynamic);
  w.Add(std::make_unique<btBoxShape>(btVector3(3, 3, 3)), At({0, 1, 0}), group::kStaticTrigger);
  w.Add(std::make_unique<btSphereShape>(1), At({-10, 0, 0}), group::kStatic, {0, 2, 0});  // top at y = 3

  const btScalar top = 2 + 2 * std::sqrt(2.0f), slope = std::sqrt(0.5f);
  struct Case {
    btVector3 from, to;
    const btCollisionObject* object;  // null: meets nothing
    btScalar y, normalY;              // of the hit point and its normal
  };
  const btCollisionObject* ground = w.objects[0].get();
  const btCollisionObject* sphere = w.objects[3].get();
  const Case cases[] = {
      {{0, 5, 0}, {0, -5, 0}, ground, 0, 1},                          // through the zone onto the ground
      {{10, 0.5f, 0}, {10, 10, 0}, tilted, 2, -slope},                // up into the turned box's lowest edge
      {{10.5f, 10, 0}, {10.5f, 0.5f, 0}, tilted, top - 0.5f, slope},  // down onto a sloping upper face
      {{-10, 10, 0}, {-10, -10, 0}, sphere, 3, 1},                    // the sphere, by Bullet's own ray test
      {{0, 5, 0}, {0, 0.5f, 0}, nullptr, 0, 0},                       // stops short of the ground: only the zone
      {{0, -0.2f, 0}, {0, -0.4f, 0}, nullptr, 0, 0},                  // starts inside the ground
  };
  for (const Case& c : cases) {
    SolidHit hit;
    bool got = CastSolidRay(w.world, c.from, c.to, kSolids, nullptr, hit);
    ASSERT_EQ(got, c.object != nullptr) << c.from.x() << " " << c.from.y();
    // The same ray among the solids gathered round it gives the same answer.
    SolidsNear near(w.world, kSolids, nullptr);
    btVector3 lo = c.from, hi = c.from;
    lo.setMin(c.to);
    hi.setMax(c.to);
    near.Gather(lo, hi);
    SolidHit nearHit;
    EXPECT_EQ(near.Cast(c.from, c.to, nearHit), got);
    EXPECT_EQ(nearHit.object, hit.object);
    EXPECT_EQ(nearHit.fraction, hit.fraction);
    if (!got) continue;
    EXPECT_EQ(hit.object, c.object);
    EXPECT_NEAR(hit.point.y(), c.y, 0.02f);
    EXPECT_NEAR(hit.normal.y(), c.normalY, 0.01f);
    EXPECT_NEAR(hit.fraction, (c.from.y() - hit.point.y()) / (c.from.y() - c.to.y()), 1e-4f);
  }
}

TEST(SolidRay, SkipsItsOwnChassisAndWhatTheMaskLeavesOut) {
  RayWorld w;
  w.Add(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)), At({0, -0.5f, 0}), group::kStatic);
  btCollisionObject* chassis =
      w.Add(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 2)), At({0, 1, 0}), group::kDynamic);
  SolidHit hit;
  ASSERT_TRUE(CastSolidRay(w.world, {0, 3, 0}, {0, -1, 0}, kSolids, nullptr, hit));
  EXPECT_EQ(hit.object, chassis);
  ASSERT_TRUE(CastSolidRay(w.world, {0, 3, 0}, {0, -1, 0}, kSolids, chassis, hit));
  EXPECT_NEAR(hit.point.y(), 0, 0.01f);
  EXPECT_FALSE(CastSolidRay(w.world, {0, 3, 0}, {0, -1, 0}, group::kKinematic, nullptr, hit));
}

// Solids gathered round one place answer rays there; a ray reaching out of the gathered box is cast through
// the whole world instead.
TEST(SolidRay, SolidsGatheredRoundAPlaceAnswerOnlyRaysInsideIt) {
  RayWorld w;
  w.Add(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)), At({0, -0.5f, 0}), group::kStatic);
  btCollisionObject* chassis =
      w.Add(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 2)), At({0, 1, 0}), group::kDynamic);
  btCollisionObject* other =
      w.Add(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 2)), At({20, 1, 0}), group::kDynamic);
  SolidsNear near(w.world, kSolids, chassis);
  near.Gather({-2, -1, -3}, {2, 2, 3});
  SolidHit hit;
  ASSERT_TRUE(near.Cast({1, 1, 2}, {1, -0.5f, 2}, hit));  // under its own chassis, onto the ground
  EXPECT_EQ(hit.object, w.objects[0].get());
  EXPECT_NEAR(hit.point.y(), 0, 0.01f);
  ASSERT_TRUE(near.Cast({20, 3, 0}, {20, -1, 0}, hit));  // out of the box: the other car, found all the same
  EXPECT_EQ(hit.object, other);
}

}  // namespace
}  // namespace patrol::physics
