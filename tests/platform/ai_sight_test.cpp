// What an AI driver sees: looking only at the cars near it gives the speed looking at every car gives.
#include "platform/physics/ai_sight.h"

#include <gtest/gtest.h>

#include <random>

namespace patrol::physics {
namespace {

Seen Car(Vector3 at, float heading, float pitch, float roll, Vector3 velocity, size_t order) {
  const Quaternion turn = Quaternion::Euler(pitch, heading, roll);
  return {nullptr, at, turn * Vector3{0, 0, 1}, turn * Vector3{1, 0, 0}, velocity, order};
}

std::vector<const Seen*> All(const std::vector<Seen>& cars) {
  std::vector<const Seen*> all;
  for (const Seen& c : cars) all.push_back(&c);
  return all;
}

// The speed each car may drive at, from the cars near it and from all of them; how many were slowed.
int ExpectTheSameAsLookingAtAll(const std::vector<Seen>& cars) {
  const CarsAround around(cars);
  const std::vector<const Seen*> all = All(cars);
  std::vector<const Seen*> near;
  int slowed = 0;
  for (const Seen& self : cars) {
    around.Near(self.at, around.LookAheadReach(self), near);
    const float everyone = AllowedSpeed(self, all, 10);
    EXPECT_EQ(AllowedSpeed(self, near, 10), everyone) << "car " << self.order << " of " << cars.size();
    slowed += everyone < 10;
  }
  return slowed;
}

TEST(AiSight, CarsThatMatterAreNearWhereverTheyAre) {
  struct Case {
    const char* what;
    std::vector<Seen> cars;
  };
  const Case cases[] = {
      {"in the lane at the end of the look-ahead",
       {Car({0, 0.8f, 0}, 0, 0, 0, {}, 0), Car({1, 0.8f, 24.5f}, 0, 0, 0, {}, 1)}},
      {"a fast car crossing from far to the right",
       {Car({0, 0.8f, 0}, 0, 0, 0, {0, 0, 10}, 0), Car({60, 0.8f, 10}, 270, 0, 0, {-25, 0, 0}, 1)}},
      // Pitched 30 degrees nose up, the lane ahead reaches over 27 m along the ground to a car lower down.
      {"ahead of a car on a ramp, lower down",
       {Car({0, 8, 0}, 0, -30, 0, {}, 0), Car({0, 0.8f, 27.3f}, 0, 0, 0, {}, 1)}},
      // On its side or its nose, the car's "up" lies along the ground: a car far to one side may be in its lane.
      {"ahead of a car on its side", {Car({0, 0.8f, 0}, 0, 0, 90, {}, 0), Car({20, 0.8f, 20}, 0, 0, 0, {}, 1)}},
      {"ahead of a car on its nose",
       {Car({0, 0.8f, 0}, 0, -90, 0, {}, 0), Car({0, 20.8f, 30}, 0, 0, 0, {}, 1), Car({0, 20.8f, -30}, 0, 0, 0, {}, 2),
        Car({0, -19.2f, 30}, 0, 0, 0, {}, 3), Car({0, -19.2f, -30}, 0, 0, 0, {}, 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExpectTheSameAsLookingAtAll(c.cars), 1);
  }
}

TEST(AiSight, AFilledTownGivesEveryCarTheSpeedAllCarsGive) {
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Seen> cars;
  for (size_t i = 0; i < 400; ++i) {
    const bool tilted = i % 10 == 0;
    const float heading = uniform(0, 360), speed = uniform(0, 30);
    const Vector3 velocity{speed * std::sin(heading * kDegToRad), 0, speed * std::cos(heading * kDegToRad)};
    cars.push_back(Car({uniform(-150, 150), tilted ? uniform(0, 12) : 0.8f, uniform(-150, 150)}, heading,
                       tilted ? uniform(-70, 70) : 0, tilted ? uniform(-70, 70) : 0, velocity, i));
  }
  EXPECT_GT(ExpectTheSameAsLookingAtAll(cars), 40);
  // A level car looks at the cars round it, not at the whole town.
  std::vector<const Seen*> near;
  const CarsAround around(cars);
  around.Near(cars[1].at, around.LookAheadReach(cars[1]), near);
  EXPECT_LT(near.size(), cars.size() / 2);
}

}  // namespace
}  // namespace patrol::physics
