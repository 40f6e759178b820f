#include <gtest/gtest.h>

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

TEST_F(RigTest, EachViewPlacesTheRigAroundTheCar) {
  rig->chaseDistance = 7.5f;
  rig->chaseHeight = 2;
  f.Frames(1);
  EXPECT_NEAR(RigAt().x, 2.5f, 1e-3) << "chase: behind the car";
  EXPECT_NEAR(RigAt().y, 2, 1e-3);

  rig->NextView();  // first person
  f.Frames(1);
  EXPECT_LT(FromCar(), 1.5f);
  EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), car->transform().rotation()), 0.01f);

  rig->NextView();  // wheel: low, beside the front of the car
  f.Frames(1);
  EXPECT_LT(RigAt().y, 0);
  EXPECT_LT(FromCar(), 2.5f);

  rig->NextView();  // fixed: stays put and keeps the car in view as it drives off
  f.Frames(1);
  Vector3 stand = RigAt();
  car->transform().SetPosition({40, 0, 20});
  f.Frames(1);
  EXPECT_EQ(RigAt(), stand);
  EXPECT_LT(OffTarget(), 0.5f);

  rig->NextView();  // cinematic: circles the car at a distance, looking at it
  f.Frames(30);
  Vector3 flat = RigAt() - car->transform().position();
  EXPECT_NEAR(std::sqrt(flat.x * flat.x + flat.z * flat.z), 12, 1e-2);
  EXPECT_LT(OffTarget(), 0.5f);

  rig->NextView();  // top: high above, looking straight down
  f.Frames(1);
  EXPECT_NEAR(RigAt().y, 30, 1e-3);
  EXPECT_NEAR(rig->transform().forward().y, -1, 1e-3);

  rig->NextView();
  EXPECT_EQ(rig->viewMode, VehicleCameraRig::Chase) << "the sixth press comes back to the chase view";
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
