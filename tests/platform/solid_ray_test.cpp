// The solid ray of the wheels: where it meets boxes (turned and scaled into compounds as the world holds them)
// and other shapes, and what it never meets.
#include "platform/physics/solid_ray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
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
  void Remove(const btCollisionObject* o) {
    auto it = std::find_if(objects.begin(), objects.end(), [o](const auto& p) { return p.get() == o; });
    world.removeCollisionObject(it->get());
    objects.erase(it);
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
    MovingSolids moving;
    moving.Refresh(w.world);
    btVector3 lo = c.from, hi = c.from;
    lo.setMin(c.to);
    hi.setMax(c.to);
    near.Gather(lo, hi, moving, 0, 0);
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
  MovingSolids moving;
  moving.Refresh(w.world);
  near.Gather({-2, -1, -3}, {2, 2, 3}, moving, 0, 0);
  SolidHit hit;
  ASSERT_TRUE(near.Cast({1, 1, 2}, {1, -0.5f, 2}, hit));  // under its own chassis, onto the ground
  EXPECT_EQ(hit.object, w.objects[0].get());
  EXPECT_NEAR(hit.point.y(), 0, 0.01f);
  ASSERT_TRUE(near.Cast({20, 3, 0}, {20, -1, 0}, hit));  // out of the box: the other car, found all the same
  EXPECT_EQ(hit.object, other);
}

// A car's wheels kept over many steps: the fixed solids gathered once within a margin, the moving ones found each
// step among the world's. Driven through a field of fixed boxes while boxes (some long) move round it, and fixed
// boxes are put down under it and taken away beside it, every wheel's ray answers what a ray cast through the
// whole world answers, to the last bit.
TEST(SolidRay, AMovingCarsKeptSolidsAnswerAsTheWholeWorld) {
  RayWorld w;
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto box = [&](btVector3 half, btVector3 at, int group) {
    return w.Add(std::make_unique<btBoxShape>(half), At(at, btQuaternion(btVector3(0, 1, 0), uniform(0, 3))), group);
  };
  w.Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), At({0, -0.5f, 0}), group::kStatic);
  for (int i = 0; i < 60; ++i)
    box({uniform(0.2f, 1.5f), uniform(0.1f, 0.5f), uniform(0.2f, 1.5f)}, {uniform(-35, 35), 0, uniform(-8, 8)},
        group::kStatic);
  std::vector<btCollisionObject*> moving;
  for (int i = 0; i < 20; ++i) {
    const btVector3 half(i % 4 == 0 ? 4 : uniform(0.3f, 1), uniform(0.1f, 0.4f), uniform(0.3f, 1));
    moving.push_back(box(half, {uniform(-35, 35), 0.2f, uniform(-8, 8)}, i % 2 ? group::kDynamic : group::kKinematic));
  }
  btCollisionObject* chassis = box({1, 0.5f, 2}, {-30, 1.5f, 0}, group::kDynamic);
  chassis->setWorldTransform(At({-30, 1.5f, 0}));
  const btVector3 mounts[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
  const btVector3 down(0, -1.6f, 0);

  SolidsNear near(w.world, kSolids, chassis);
  MovingSolids solids;
  uint64_t fixedChanges = 0;
  int hits = 0, movingHits = 0;
  for (int step = 0; step < 300; ++step) {
    const btTransform pose(btQuaternion(btVector3(0, 1, 0), std::sin(step * 0.03f)),
                           btVector3(-30 + 0.2f * step, 1.2f, 5 * std::sin(step * 0.02f)));
    chassis->setWorldTransform(pose);
    for (btCollisionObject* o : moving) {
      btTransform t = o->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)));
      o->setWorldTransform(t);
    }
    if (step % 25 == 10) {  // a fixed box put down under a wheel
      box({0.5f, 0.3f, 0.5f}, pose(btVector3(0.8f, -1.0f, 1.4f)), group::kStatic);
      ++fixedChanges;
    }
    if (step % 40 == 20) {  // the fixed box nearest the car (not the ground) taken away
      const btCollisionObject* nearest = nullptr;
      for (const auto& o : w.objects)
        if (o.get() != w.objects[0].get() && o->getBroadphaseHandle()->m_collisionFilterGroup == group::kStatic &&
            (!nearest || o->getWorldTransform().getOrigin().distance(pose.getOrigin()) <
                             nearest->getWorldTransform().getOrigin().distance(pose.getOrigin())))
          nearest = o.get();
      w.Remove(nearest);
      ++fixedChanges;
    }
    w.world.updateAabbs();
    solids.Refresh(w.world);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const btVector3& m : mounts) {
      lo.setMin(pose(m));
      hi.setMax(pose(m));
      lo.setMin(pose(m) + down);
      hi.setMax(pose(m) + down);
    }
    near.Gather(lo, hi, solids, fixedChanges, 3);
    for (const btVector3& m : mounts) {
      SolidHit whole, kept;
      const bool got = CastSolidRay(w.world, pose(m), pose(m) + down, kSolids, chassis, whole);
      ASSERT_EQ(near.Cast(pose(m), pose(m) + down, kept), got) << "step " << step;
      EXPECT_EQ(kept.object, whole.object) << "step " << step;
      EXPECT_EQ(kept.fraction, whole.fraction) << "step " << step;
      hits += got && whole.object != w.objects[0].get();
      movingHits += got && std::count(moving.begin(), moving.end(), whole.object);
    }
  }
  EXPECT_GT(hits, 200);  // most rays met a box, not the ground
  EXPECT_GT(movingHits, 10);
}

}  // namespace
}  // namespace patrol::physics
