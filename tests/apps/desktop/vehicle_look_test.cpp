// The vehicles' looks: a body type and paint from the name and tag, and the police light bar's flashing.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "apps/desktop/art/vehicles.h"
#include "apps/desktop/scene_view.h"
#include "platform/shape.h"
#include "platform/vehicle_kit.h"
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

// The glowing pieces drawn at the front (+z) and at the back of a car whose body box is centred on x.
struct LampsSeen {
  int front = 0, back = 0;
};
LampsSeen GlowingEnds(const SceneView& view, float x) {
  LampsSeen seen;
  for (const DrawItem& i : view.items) {
    Vector3 at = i.model.TransformPoint({0, 0, 0});
    if (!i.emissive || std::fabs(at.x - x) > 1.5f) continue;
    seen.front += at.z > 2;
    seen.back += at.z < -2;
  }
  return seen;
}

// At night the traffic, the suspects and a cut-scene's stand-in of one drive with their head and tail lamps lit;
// a player's car only with its headlights switched on. By day only the stand-in's glow: it is ready to go.
TEST_F(VehicleLookTest, AtNightLampsGlowAtBothEndsUnlessAPlayersHeadlightsAreOffAndByDayOnlyAStandInsDo) {
  struct Case {
    const char* name;
    const char* headlights;  // the player's car's headlights: "on", "off", or none
    bool lit;
  };
  const Case kCases[] = {{"TrafficCar3", nullptr, true},
                         {"MissionCar1", nullptr, true},
                         {"MissionCar1StandIn", nullptr, true},
                         {"PoliceCruiser", "off", false},
                         {"PoliceCruiser", "on", true}};
  GameObject* night = nullptr;
  Launch([&](Engine& e) {
    night = e.CreateObject("NightEnv");
    float x = 0;
    for (const Case& c : kCases) {
      GameObject* car = e.CreateObject(c.name);
      car->transform.SetPosition({x, 0.8f, 0});
      x += 10;
      car->AddComponent<Shape>(ShapeKind::Box, Vector3{1.9f, 1.4f, 4.4f}, Color{0.5f, 0.5f, 0.5f, 1});
      if (std::string(c.name).find("StandIn") == std::string::npos) car->AddComponent<VehicleController>();
      car->tag = std::string(c.name).rfind("MissionCar", 0) == 0 ? "car1" : "";
      if (c.headlights) e.CreateObject("Headlights", car)->SetActive(std::string(c.headlights) == "on");
    }
  });
  SceneView view = CollectScene(*engine_);
  ASSERT_TRUE(view.night);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    LampsSeen seen = GlowingEnds(view, 10.0f * static_cast<float>(i));
    std::string what = std::string(c.name) + (c.headlights ? std::string(" headlights ") + c.headlights : "");
    EXPECT_EQ(seen.front, c.lit ? 2 : 0) << what;
    EXPECT_EQ(seen.back, c.lit ? 2 : 0) << what;
  }
  night->SetActive(false);
  SceneView day = CollectScene(*engine_);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    LampsSeen seen = GlowingEnds(day, 10.0f * static_cast<float>(i));
    bool standIn = std::string(kCases[i].name).ends_with("StandIn");
    EXPECT_EQ(seen.front + seen.back, standIn ? 4 : 0) << kCases[i].name << " by day";
  }
}

}  // namespace
}  // namespace patrol::desktop
