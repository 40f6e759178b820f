#include <gtest/gtest.h>

#include <cmath>

#include "platform/colliders.h"
#include "platform/vehicle_kit.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

struct RigTest : ::testing::Test {
  EngineFixture f;
  VehicleController* car = nullptr;
  VehicleCameraRig* rig = nullptr;
  void SetUp() override {
    f.buildA = [this](Engine& e) {
      car = e.CreateObject("car")->AddComponent<VehicleController>();
      car->transform().SetPosition({10, 0, 20});
      car->transform().SetEulerAngles({0, 90, 0});  // facing +x
      rig = e.CreateObject("rig")->AddComponent<VehicleCameraRig>();
      rig->SetFollowed(car);
    };
    f.Launch();
  }
  Vector3 RigAt() const { return rig->transform().position(); }
  float FromCar() const { return Vector3::Distance(RigAt(), car->transform().position()); }
  // How far the rig's view turns away from looking straight at the car, in degrees.
  float OffTarget() const {
    Vector3 toCar = (car->transform().position() - RigAt()).Normalized();
    float cos = Vector3::Dot(rig->transform().forward().Normalized(), toCar);
    return std::acos(std::min(1.0f, cos)) * kRadToDeg;
  }
};

// The car has no collider here: its body is the rig's default, 2 x 1.5 x 4.6 m, centred on the car.
TEST_F(RigTest, EachViewPlacesTheRigAroundTheCar) {
  rig->chaseDistance = 7.5f;
  rig->chaseHeight = 2;
  f.Frames(1);
  EXPECT_NEAR(RigAt().x, 10 - 2.3f - 7.5f, 1e-3) << "chase: the distance behind the car's back";
  EXPECT_NEAR(RigAt().y, 0.75f + 2, 1e-3) << "and the height above its roof";
  EXPECT_GT(rig->transform().forward().x, 0.9f) << "looking along the road ahead";
  EXPECT_LT(rig->transform().forward().y, 0) << "over the roof";

  rig->NextView();  // first person
  f.Frames(1);
  EXPECT_LT(FromCar(), 1.0f);
  EXPECT_GT(rig->transform().forward().x, 0.9f);

  rig->NextView();  // wheel: low, beside the front of the car and outside its body
  f.Frames(1);
  EXPECT_LT(RigAt().y, 0);
  EXPECT_GT(std::fabs(RigAt().z - 20), 1.0f + 0.3f) << "out of the body's side by more than the near clip";

  rig->NextView();  // fixed: stays put and keeps the car in view as it drives off
  f.Frames(1);
  Vector3 stand = RigAt();
  EXPECT_GT(stand.x, 10) << "ahead of the car, which drives past it";
  car->transform().SetPosition({40, 0, 20});
  f.Frames(1);
  EXPECT_EQ(RigAt(), stand);
  EXPECT_LT(OffTarget(), 0.5f);
  car->transform().SetPosition({90, 0, 20});
  f.Frames(1);
  EXPECT_GT(RigAt().x, 90) << "once far off, a new spot ahead";

  rig->NextView();  // cinematic: circles the car at a distance, looking at it
  f.Frames(30);
  Vector3 flat = RigAt() - car->transform().position();
  EXPECT_NEAR(std::sqrt(flat.x * flat.x + flat.z * flat.z), 12, 1e-2);
  EXPECT_LT(OffTarget(), 0.5f);

  rig->NextView();  // top: high above, looking steeply down at the car
  f.Frames(1);
  EXPECT_NEAR(RigAt().y, 30, 1e-3);
  EXPECT_LT(rig->transform().forward().y, -0.9f);
  EXPECT_LT(OffTarget(), 1.0f);

  rig->NextView();
  EXPECT_EQ(rig->viewMode, VehicleCameraRig::Chase) << "the sixth press comes back to the chase view";
}

// A wall behind the car pulls the chase view in to stand clear in front of it.
TEST_F(RigTest, AWallBehindTheCarPullsTheChaseViewIn) {
  GameObject* wall = f.engine->CreateObject("wall");
  wall->transform.SetPosition({4, 0, 20});
  wall->AddComponent<Collider>(ColliderShape::Box)->size = {1, 20, 20};
  rig->chaseDistance = 7.5f;
  f.Frames(1);
  EXPECT_GT(RigAt().x, 4.5f) << "in front of the wall's face";
  EXPECT_LT(RigAt().x, 10 - 2.3f) << "still behind the car";
}

TEST_F(RigTest, WithNoCarToFollowTheRigStaysWhereItIs) {
  rig->followed = nullptr;
  rig->transform().SetPosition({1, 2, 3});
  for (int i = 0; i < VehicleCameraRig::kViewCount; ++i) {
    f.Frames(1);
    EXPECT_EQ(RigAt(), (Vector3{1, 2, 3}));
    rig->NextView();
  }
}

}  // namespace
}  // namespace patrol::testing
