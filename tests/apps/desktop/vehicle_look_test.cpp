// The vehicles' looks: a body type and paint from the name and tag, and the police light bar's flashing.
#include <gtest/gtest.h>

#include <set>

#include "apps/desktop/art/vehicles.h"
#include "tests/apps/desktop/one_scene_engine.h"

namespace patrol::desktop {
namespace {

using art::BodyType;

class VehicleLookTest : public OneSceneEngine {
 protected:
  void SetUp() override {
    OneSceneEngine::SetUp();
    Launch([](Engine&) {});
  }
  art::VehicleLook LookOf(const std::string& name, const std::string& tag = "") {
    GameObject* car = engine_->CreateObject(name);
    car->tag = tag;
    return art::LookOf(*car, {0.6f, 0.4f, 0.2f, 1});
  }
};

TEST_F(VehicleLookTest, ChosenFromNameAndTag) {
  struct Case {
    const char* name;
    const char* tag;
    BodyType body;
    bool police;
  };
  const Case kCases[] = {
      {"PoliceCruiser", "", BodyType::Sedan, true},     {"PoliceSuv", "", BodyType::Suv, true},
      {"PoliceVan", "", BodyType::Van, true},           {"PoliceInterceptor", "", BodyType::Sports, true},
      {"MissionCar0", "car0", BodyType::Sports, false}, {"MissionCar1", "car1", BodyType::Van, false},
      {"SomeCar", "", BodyType::Sedan, false}};
  for (const Case& c : kCases) {
    art::VehicleLook look = LookOf(c.name, c.tag);
    EXPECT_EQ(look.body, c.body) << c.name;
    EXPECT_EQ(look.police, c.police) << c.name;
  }
}

TEST_F(VehicleLookTest, TrafficHasFiveBodyTypesInVariedColours) {
  std::set<BodyType> bodies;
  std::set<float> reds;
  for (int n = 0; n < 10; ++n) {
    art::VehicleLook look = LookOf("TrafficCar" + std::to_string(n));
    bodies.insert(look.body);
    reds.insert(look.paint.r + 10 * look.paint.g + 100 * look.paint.b);
  }
  EXPECT_EQ(bodies.size(), 5u);
  EXPECT_GE(reds.size(), 5u);
}

// The glowing pieces of a police car: none when it does not flash, else red and blue in turn.
std::vector<Color> Glowing(bool flashing, double time) {
  std::vector<DrawItem> items;
  art::AddVehicle({BodyType::Sedan, {0.1f, 0.2f, 0.7f, 1}, true}, Mat4{}, flashing, time, items);
  std::vector<Color> lit;
  for (const DrawItem& i : items)
    if (i.emissive) lit.push_back(i.color);
  return lit;
}

TEST(VehicleLook, LightBarFlashesRedThenBlueOnlyWhileFlashing) {
  EXPECT_TRUE(Glowing(false, 0.1).empty());
  std::vector<Color> first = Glowing(true, 0.1), second = Glowing(true, 0.35);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_GT(first[0].r, first[0].b);    // red
  EXPECT_GT(second[0].b, second[0].r);  // then blue
}

}  // namespace
}  // namespace patrol::desktop
