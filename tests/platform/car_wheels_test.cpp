// A car's own wheels: the springs carry its weight evenly on level ground and let go in the air, and a tyre holds
// no more than its friction circle allows.
#include "platform/physics/car_wheels.h"

#include <gtest/gtest.h>

#include "platform/physics/tyre.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

TEST(CarWheels, SpringsCarryTheCarsWeightEvenlyAndLetGoInTheAir) {
  CarOnGroundFixture f;
  Input::State().handbrake = true;
  f.Run(2);
  const physics::CarWheels& wheels = *f.physics->vehicles().WheelsOf(*f.vc);
  const float weight = 1500 * 9.81f;
  float carried = 0;
  for (const physics::CarWheels::Wheel& w : wheels.wheels) {
    EXPECT_TRUE(w.touching);
    EXPECT_NEAR(w.push, weight / 4, weight * 0.01f);
    EXPECT_NEAR(w.length, wheels.wheels[0].length, 1e-3f);
    EXPECT_LT(w.length, wheels.suspension.restLength - 0.05f);  // squeezed by the load
    carried += float(w.push);
  }
  EXPECT_NEAR(carried, weight, weight * 0.005f);
  EXPECT_NEAR(f.car->transform.up().y, 1, 1e-4f);

  // Lifted clear of the ground, its wheels hang free and it falls as anything falls.
  Input::State().handbrake = false;
  Input::State().throttle = 1;  // awake, its engine pulling at nothing
  f.car->transform.SetPosition(f.car->transform.position() + Vector3{0, 5, 0});
  f.Run(0.5);
  for (const physics::CarWheels::Wheel& w : wheels.wheels) {
    EXPECT_FALSE(w.touching);
    EXPECT_EQ(w.push, 0);
    EXPECT_EQ(w.length, wheels.suspension.restLength);
  }
  EXPECT_NEAR(f.rb().velocity.y, -9.81f * 0.5f, 0.2f);
  EXPECT_NEAR(f.rb().velocity.z, 0, 0.01f);
}

// The sideways part counts in full against the grip and the rolling part at half; a tyre asked for more slides,
// keeping the same share of both, and one with no sideways slide keeps whatever rolling impulse it was asked.
TEST(Tyre, HoldsWhatItsFrictionCircleAllows) {
  struct Case {
    physics::TyreImpulse asked;
    btScalar most;
    physics::TyreImpulse held;
  };
  const Case cases[] = {
      {{6, 4}, 5, {6, 4}},                   // 3 and 4 on a circle of 5: held
      {{6, 8}, 5, {3.511f, 4.682f}},         // 3 and 8 make 8.54: both scaled to the circle
      {{-20, 0.5f}, 2, {-3.995f, 0.0999f}},  // braking hard while barely sliding: the brakes give way
      {{50, 0}, 1, {50, 0}},                 // rolling only, with no slide to share it with
      {{0, -9}, 3, {0, -3}},                 // sliding sideways alone
  };
  for (const Case& c : cases) {
    const physics::TyreImpulse held = physics::Tyre::Held(c.asked, c.most);
    EXPECT_NEAR(held.ahead, c.held.ahead, 0.002f) << c.asked.ahead << " " << c.asked.side;
    EXPECT_NEAR(held.side, c.held.side, 0.002f) << c.asked.ahead << " " << c.asked.side;
  }
}

}  // namespace
}  // namespace patrol::testing
