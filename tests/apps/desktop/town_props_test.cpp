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

// An "L" on a sign reads the right way round from the face's side, in plain and mirrored frames (buildings on either
// side of a street) turned every way: its upright stands on the reader's left.
TEST(Lettering, ReadsLeftToRightFromTheFacesSideInEveryFrame) {
  struct Case {
    const char* what;
    Vector3 along, out;
  };
  const Case kCases[] = {{"plain", {1, 0, 0}, {0, 0, 1}},
                         {"mirrored", {-1, 0, 0}, {0, 0, 1}},
                         {"plain, turned", {0, 0, 1}, {-1, 0, 0}},
                         {"mirrored, turned", {0, 0, -1}, {-1, 0, 0}},
                         {"plain, reversed", {-1, 0, 0}, {0, 0, -1}}};
  for (const Case& c : kCases) {
    art::ArtMesh m;
    art::Lettering(m, art::Frame{{5, 0, 5}, c.along, c.out}, {0.4f, 2, 0}, 0.5f, "L", {1, 1, 1, 1});
    ASSERT_FALSE(m.empty()) << c.what;
    Vector3 right{c.out.z, 0, -c.out.x};  // the reader faces the sign, looking along `out`
    float top = 0, foot = 0;              // the mean place across of the top row's corners, and of the foot's
    int nTop = 0, nFoot = 0;
    for (size_t v = 0; v < m.vertices.size(); v += art::kArtVertexFloats) {
      Vector3 p{m.vertices[v], m.vertices[v + 1], m.vertices[v + 2]};
      float across = Vector3::Dot(p, right);
      if (p.y > 2.2f) top += across, ++nTop;
      if (p.y < 1.8f) foot += across, ++nFoot;
    }
    ASSERT_GT(nTop, 0) << c.what;
    ASSERT_GT(nFoot, 0) << c.what;
    EXPECT_LT(top / nTop, foot / nFoot - 0.05f) << c.what << ": the upright on the left";
    Vector3 middle = (m.lo + m.hi) * 0.5f;
    Vector3 expected = Vector3{5, 0, 5} + c.along * 0.4f;
    EXPECT_NEAR(Vector3::Dot(middle - expected, right), 0, 1e-3f) << c.what << ": centred where it was asked";
  }
}

}  // namespace
}  // namespace patrol::desktop
