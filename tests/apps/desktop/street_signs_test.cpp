// The street-name signs at the town's junctions: one at every junction, on a corner's sidewalk, its blades naming
// the two streets that meet there, the names lettered so that they read from either side.
#include "apps/desktop/art/street_signs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "apps/desktop/art/lettering.h"
#include "apps/desktop/scene_view.h"
#include "apps/sim/sim_app.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

using art::ArtMesh;
using art::kArtVertexFloats;

TEST(StreetSigns, SceneNamesReadAsWordsInCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"Avenue", "AVENUE"}, {"RingNorth", "RING NORTH"}, {"Boulevard", "BOULEVARD"}, {"", ""}};
  for (const auto& [scene, sign] : cases) EXPECT_EQ(art::SignName(scene), sign) << scene;
}

bool Inside(const town::GroundRect& r, Vector3 p) {
  return std::fabs(p.x - r.x) < r.width / 2 && std::fabs(p.z - r.z) < r.depth / 2;
}

TEST(StreetSigns, EveryJunctionHasOneOnACornerNamingBothStreets) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Gameplay");
  art::TownPlan plan = CollectScene(*app.engine()).town;
  ASSERT_EQ(plan.streetNames.size(), plan.streets.size());
  std::vector<art::StreetSign> signs = art::PlaceStreetSigns(plan);
  int junctions = 0;
  for (size_t i = 0; i < plan.streets.size(); ++i)
    for (size_t j = 0; j < plan.streets.size(); ++j) {
      const town::GroundRect &ns = plan.streets[i], &ew = plan.streets[j];
      bool meet =
          std::fabs(ns.x - ew.x) < (ns.width + ew.width) / 2 && std::fabs(ns.z - ew.z) < (ns.depth + ew.depth) / 2;
      if (ns.depth <= ns.width || ew.depth >= ew.width || !meet) continue;
      ++junctions;
      int here = 0;
      for (const art::StreetSign& s : signs) {
        float dx = std::fabs(s.base.x - ns.x) - ns.width / 2, dz = std::fabs(s.base.z - ew.z) - ew.depth / 2;
        if (dx < 0 || dx > town::kSidewalk || dz < 0 || dz > town::kSidewalk) continue;  // on a corner's sidewalk
        ++here;
        EXPECT_EQ(s.blades[0].name, art::SignName(plan.streetNames[i]));
        EXPECT_EQ(std::fabs(s.blades[0].along.z), 1.0f) << "the north-south street's blade runs north-south";
        EXPECT_EQ(s.blades[1].name, art::SignName(plan.streetNames[j]));
        EXPECT_EQ(std::fabs(s.blades[1].along.x), 1.0f);
      }
      EXPECT_GE(here, 1) << plan.streetNames[i] << " and " << plan.streetNames[j];
    }
  EXPECT_EQ(junctions, 9) << "the central crossing, four where the avenue and the boulevard meet the ring, its corners";
  for (const art::StreetSign& s : signs) {
    for (const auto* rects : {&plan.streets, &plan.lots})
      for (const town::GroundRect& r : *rects) EXPECT_FALSE(Inside(r, s.base)) << s.base.x << " " << s.base.z;
    for (const auto& blade : s.blades)
      for (char c : blade.name) EXPECT_TRUE(c == ' ' || art::CanLetter(c)) << blade.name << ": " << c;
  }
}

// Seen from in front of each lettered face, an "L" reaches its top only with its upright, on the left: the names
// are not mirrored on either face, whichever way the blade points.
TEST(StreetSigns, TheNamesReadFromBothSidesOfEveryBlade) {
  const Vector3 up{0, 1, 0};
  for (Vector3 along : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}}) {
    ArtMesh m;
    art::AddStreetSign(m, {{0, 0, 0}, {{along, "L"}, {Vector3::Cross(along, up), "L"}}});
    // The letters' vertices, by the face they lie on.
    struct Face {
      Vector3 normal;
      std::vector<Vector3> points;
    };
    std::vector<Face> faces;
    for (size_t v = 0; v < m.vertices.size(); v += kArtVertexFloats) {
      const float* p = &m.vertices[v];
      if (p[9] < 0.5f) continue;  // the lettering glows at night, nothing else of a sign does
      Vector3 n{p[3], p[4], p[5]}, at{p[0], p[1], p[2]};
      auto face = std::find_if(faces.begin(), faces.end(), [&](const Face& f) {
        return Vector3::Dot(f.normal, n) > 0.99f && std::fabs(Vector3::Dot(f.normal, at - f.points[0])) < 0.01f;
      });
      if (face == faces.end())
        faces.push_back({n, {at}});
      else
        face->points.push_back(at);
    }
    ASSERT_EQ(faces.size(), 4u) << "two blades, each lettered on both faces";
    for (const Face& f : faces) {
      Vector3 right = Vector3::Cross(f.normal, up);  // for a reader facing the face
      float highest = -1e9f;
      for (Vector3 p : f.points) highest = std::max(highest, p.y);
      float top = 0, all = 0;
      int tops = 0;
      for (Vector3 p : f.points) {
        all += Vector3::Dot(p, right);
        if (p.y < highest - 0.01f) continue;
        top += Vector3::Dot(p, right);
        ++tops;
      }
      ASSERT_GT(tops, 0);
      EXPECT_LT(top / static_cast<float>(tops), all / static_cast<float>(f.points.size()))
          << "mirrored on the face towards " << f.normal.x << " " << f.normal.z;
    }
  }
}

}  // namespace
}  // namespace patrol::desktop
