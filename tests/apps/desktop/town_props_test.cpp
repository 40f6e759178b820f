// The town's props: traffic lights showing the junction's colours to the roads they face, and sign lettering.
#include <gtest/gtest.h>

#include "apps/desktop/art/lettering.h"
#include "apps/desktop/art/traffic_lights.h"

namespace patrol::desktop {
namespace {

struct LitLamp {
  Vector3 at;
  Color color;
};

std::vector<LitLamp> LitLamps(const std::vector<DrawItem>& items) {
  std::vector<LitLamp> lit;
  for (const DrawItem& item : items)
    if (item.emissive) lit.push_back({item.model.TransformPoint({0, 0, 0}), item.color});
  return lit;
}

bool Greenish(Color c) { return c.g > 0.8f && c.r < 0.5f; }
bool Reddish(Color c) { return c.r > 0.8f && c.g < 0.3f; }
bool Amberish(Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.3f; }

TEST(TrafficLights, EachWayInSeesItsRoadsColourOnItsRightBeforeTheCrossing) {
  const Vector3 centre{0, 0, 0};
  std::vector<DrawItem> items;
  art::AddTrafficLights(centre, 12, SignalLight::Green, SignalLight::Red, items);
  auto lit = LitLamps(items);
  ASSERT_EQ(lit.size(), 4u) << "one lamp lit in each of four heads";
  for (const LitLamp& l : lit) {
    EXPECT_GT(std::fabs(l.at.x), 12) << "outside the crossing's square";
    EXPECT_GT(std::fabs(l.at.z), 12);
    // The north-south road's heads stand on the corners right of its drivers: south-east and north-west.
    bool northSouthCorner = (l.at.x > 0) != (l.at.z > 0);
    EXPECT_TRUE(northSouthCorner ? Greenish(l.color) : Reddish(l.color)) << l.at.x << " " << l.at.z;
    // The lit lamp faces the drivers who arrive: it sits on the side of its post away from the crossing, along
    // their road.
    EXPECT_GT(std::fabs(northSouthCorner ? l.at.z : l.at.x), 12.8f + 0.1f);
    EXPECT_NEAR(std::fabs(northSouthCorner ? l.at.x : l.at.z), 12.8f, 0.01f);
  }
  items.clear();
  art::AddTrafficLights(centre, 12, SignalLight::Red, SignalLight::Amber, items);
  int amber = 0;
  for (const LitLamp& l : LitLamps(items)) amber += Amberish(l.color);
  EXPECT_EQ(amber, 2);
}

TEST(Lettering, BarsForKnownLettersCentredOnTheSign) {
  art::ArtMesh m;
  art::Frame f;
  art::Lettering(m, f, {0, 2, 0}, 0.5f, "POLICE", {1, 1, 1, 1});
  ASSERT_FALSE(m.empty());
  EXPECT_NEAR(m.lo.x, -m.hi.x, 1e-4f) << "centred";
  EXPECT_NEAR(m.hi.y - m.lo.y, 0.5f, 1e-4f);
  EXPECT_NEAR(m.hi.x - m.lo.x, 0.5f / 5 * 23, 1e-3f) << "six letters of three cells and a gap";
  art::ArtMesh none;
  art::Lettering(none, f, {0, 2, 0}, 0.5f, "??", {1, 1, 1, 1});
  EXPECT_TRUE(none.empty());
  for (const char* word : {"CAFE", "BAKERY", "BOOKS", "MARKET", "SHOP", "PHARMACY", "POLICE", "FUEL", "PETROL"})
    for (const char* c = word; *c; ++c) EXPECT_TRUE(art::CanLetter(*c)) << word << ": " << *c;
}

}  // namespace
}  // namespace patrol::desktop
