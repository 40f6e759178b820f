// The town the desktop client builds round the gameplay map's streets: nothing tall stands on a road or a lot,
// every face is wound to face out, the buildings have windows that glow at night, and the night is read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <string>

#include "apps/desktop/art/buildings.h"
#include "apps/desktop/art/street.h"
#include "apps/desktop/art/town.h"
#include "apps/desktop/scene_view.h"
#include "apps/sim/sim_app.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

using art::ArtMesh;
using art::kArtVertexFloats;

Vector3 Position(const ArtMesh& m, uint32_t i) {
  const float* v = &m.vertices[i * kArtVertexFloats];
  return {v[0], v[1], v[2]};
}

// Every triangle's corners turn counter-clockwise about its stored normal (seen from outside, by the right hand).
bool WoundOutward(const ArtMesh& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vector3 a = Position(m, m.indices[t]), b = Position(m, m.indices[t + 1]), c = Position(m, m.indices[t + 2]);
    const float* n = &m.vertices[m.indices[t] * kArtVertexFloats + 3];
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), {n[0], n[1], n[2]}) <= 0) return false;
  }
  return true;
}

bool Glows(const ArtMesh& m) {
  for (size_t i = 9; i < m.vertices.size(); i += kArtVertexFloats)
    if (m.vertices[i] > 0.5f) return true;
  return false;
}

bool Inside(const art::GroundRect& r, Vector3 p, float margin) {
  return std::fabs(p.x - r.x) < r.width / 2 - margin && std::fabs(p.z - r.z) < r.depth / 2 - margin;
}

class TownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
    SceneView view = CollectScene(*app.engine());
    plan = view.town;
  }
  sim::SimApp app;
  art::TownPlan plan;
};

TEST_F(TownTest, StreetsAndLotsOfTheMapAreFoundAndKeptFree) {
  ASSERT_EQ(plan.streets.size(), 6u);  // the avenue, the boulevard and the four sides of the ring road
  ASSERT_GT(plan.stationLot.width, 0);
  art::TownPieces town = art::BuildTown(plan);
  size_t vertices = 0;
  for (const auto& [cell, mesh] : town) {
    vertices += mesh.vertices.size() / kArtVertexFloats;
    EXPECT_TRUE(WoundOutward(mesh));
    for (size_t i = 0; i < mesh.vertices.size() / kArtVertexFloats; ++i) {
      Vector3 p = Position(mesh, static_cast<uint32_t>(i));
      if (p.y < 0.3f) continue;  // markings and kerbs lie on the road's edge
      for (const art::GroundRect& r : plan.streets) ASSERT_FALSE(Inside(r, p, 0.1f)) << p.x << " " << p.y << " " << p.z;
      for (const art::GroundRect& r : plan.lots) ASSERT_FALSE(Inside(r, p, 0.1f)) << p.x << " " << p.y << " " << p.z;
    }
  }
  std::printf("town: %zu pieces, %zu vertices\n", town.size(), vertices);
}

// What is drawn is what is solid: each building of the scene's town table is drawn with the corners of its solid
// parts, where the scene put their colliders.
TEST_F(TownTest, EveryBuildingIsDrawnOnItsSolidParts) {
  ASSERT_GT(plan.buildings.size(), 50u);
  std::set<std::tuple<long, long, long>> drawn;
  auto key = [](Vector3 p) {
    return std::tuple{std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
  };
  for (const auto& [cell, mesh] : art::BuildTown(plan))
    for (size_t i = 0; i < mesh.vertices.size() / kArtVertexFloats; ++i)
      drawn.insert(key(Position(mesh, static_cast<uint32_t>(i))));
  size_t parts = 0;
  for (const town::Building& b : plan.buildings)
    for (size_t i = 0; i < town::SolidParts(b.kind).size(); ++i) {
      if (b.kind == town::BuildingKind::House && i == 1) continue;  // the roof slopes up to its ridge
      town::Block box = b.InWorld(town::SolidParts(b.kind)[i]);
      ++parts;
      for (float dx : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f}) {
          Vector3 corner = box.centre + Vector3{box.size.x * dx, box.size.y / 2, box.size.z * dz};
          EXPECT_TRUE(drawn.count(key(corner))) << corner.x << " " << corner.y << " " << corner.z;
        }
    }
  EXPECT_GT(parts, plan.buildings.size());
}

size_t Vertices(const art::TownPieces& town, float glowAbove) {
  size_t n = 0;
  for (const auto& [cell, mesh] : town)
    for (size_t i = 9; i < mesh.vertices.size(); i += kArtVertexFloats) n += mesh.vertices[i] > glowAbove;
  return n;
}

TEST_F(TownTest, TheLowestQualityLevelLeavesTheSmallThingsOut) {
  EXPECT_TRUE(plan.detailed);
  art::TownPieces full = art::BuildTown(plan);
  app.engine()->SetQualityLevel(0);
  art::TownPlan low = CollectScene(*app.engine()).town;
  ASSERT_FALSE(low.detailed);
  art::TownPieces lean = art::BuildTown(low);
  EXPECT_GT(Vertices(full, 1.5f), 0u);
  EXPECT_EQ(Vertices(lean, 1.5f), 0u) << "no lamp pools";
  EXPECT_LT(Vertices(lean, -1), Vertices(full, -1));
  EXPECT_GT(Vertices(lean, 0.5f), 0u) << "the windows still glow";
}

// Each piece is ordered for drawing: what is always drawn, then the fence posts and rails (left out far off), then
// the lamp pools (seen only at night); no triangle is lost or changed.
TEST_F(TownTest, PiecesAreOrderedMainThenFineDetailThenLampPools) {
  const Color kFencePaint{0.93f, 0.92f, 0.88f, 1};
  size_t fine = 0, night = 0, trees = 0;
  for (auto& [cell, mesh] : art::BuildTown(plan)) {
    auto triangles = [&] {
      std::multiset<std::array<uint32_t, 3>> all;
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        all.insert({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
      return all;
    };
    auto before = triangles();
    art::PieceParts parts = art::OrderForDrawing(mesh);
    EXPECT_EQ(triangles(), before);
    ASSERT_EQ(parts.main + parts.fine + parts.night, mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
      const float* v = &mesh.vertices[mesh.indices[i] * kArtVertexFloats];
      bool nightOnly = v[9] > 1.5f, painted = std::fabs(v[6] - kFencePaint.r) < 1e-4f &&
                                              std::fabs(v[7] - kFencePaint.g) < 1e-4f &&
                                              std::fabs(v[8] - kFencePaint.b) < 1e-4f;
      EXPECT_EQ(nightOnly, i >= parts.main + parts.fine) << "index " << i;
      if (i >= parts.main && i < parts.main + parts.fine) {
        EXPECT_TRUE(painted) << "fine detail is fencing";
      }
    }
    fine += parts.fine / 3;
    night += parts.night / 3;
    // The trees one after the other at the end of the main part.
    for (size_t t = 0; t < parts.trees.size(); ++t) {
      EXPECT_LT(parts.trees[t].from, parts.trees[t].to);
      EXPECT_EQ(parts.trees[t].to, t + 1 < parts.trees.size() ? parts.trees[t + 1].from : parts.main);
    }
    trees += parts.trees.size();
  }
  EXPECT_GT(fine, 1000u) << "the garden fences";
  EXPECT_GT(night, 100u);
  EXPECT_GT(trees, 50u) << "the street trees, the park's, the gardens' and those along the ring";
}

TEST(TownPieces, FineDetailIsWhatItsScopeAddsAndGoesBeyondItsReach) {
  ArtMesh m;
  art::Box(m, art::Frame{}, {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
  size_t before = m.indices.size();
  {
    art::FineDetail fine(m);
    art::Fence(m, {0, 0, 3}, {4, 0, 3});
  }
  size_t fence = m.indices.size() - before;
  art::Fence(m, {0, 0, 6}, {4, 0, 6});  // one not so marked, as the park's
  art::PieceParts parts = art::OrderForDrawing(m);
  EXPECT_EQ(parts.main, m.indices.size() - fence);
  EXPECT_EQ(parts.fine, fence);
  EXPECT_GT(parts.fine, 0u);
  // A fence post, 8 cm, is half a pixel across at the reach: about 100 m at 720 pixels and 60 degrees.
  EXPECT_NEAR(art::FineDetailReach(720, 60), 100, 1);
  EXPECT_NEAR(art::FineDetailReach(1440, 60), 2 * art::FineDetailReach(720, 60), 0.01);
  EXPECT_GT(art::FineDetailReach(720, 30), art::FineDetailReach(720, 60)) << "a narrower view sees further";
}

// A piece's trees are each one span at the end of its main part; a cut-scene's camera draws the piece without the
// trees within the clearance of its way through the shot along the ground (and only those), everything else as ever.
TEST(TownPieces, TreesNearACutscenesEyeAreLeftOutOfThePiece) {
  ArtMesh m;
  const Vector3 kTrees[] = {{5, 0, 0}, {30, 0, 0}};
  art::Tree(m, kTrees[0], 1, 1);
  art::Box(m, art::Frame{}, {10, 1, 10}, {2, 2, 2}, {1, 0, 0, 1});
  {
    art::FineDetail fine(m);
    art::Fence(m, {0, 0, 3}, {4, 0, 3});
  }
  art::Tree(m, kTrees[1], 1, 2);
  m.Disc({0, 0.1f, 0}, 5, 12, {0.2f, 0.2f, 0.2f, 1}, art::kOnlyAtNight + 1, art::kOnlyAtNight);
  art::PieceParts parts = art::OrderForDrawing(m);
  ASSERT_EQ(parts.trees.size(), 2u);
  EXPECT_EQ(parts.trees[0].base, kTrees[0]);
  EXPECT_EQ(parts.trees[1].from, parts.trees[0].to);
  EXPECT_EQ(parts.trees[1].to, parts.main) << "the trees end the main part";
  ASSERT_GT(parts.fine, 0u);
  ASSERT_GT(parts.night, 0u);

  // Which of the trees, and how many indices of what is not a tree, the ranges draw.
  struct Drawn {
    std::set<int> trees;
    size_t others = 0;
  };
  auto draw = [&](bool fine, bool night, const std::vector<art::Leg>* clearOf, size_t& ranges) {
    std::vector<art::IndexRange> out;
    art::DrawRanges(parts, fine, night, clearOf, out);
    ranges = out.size();
    Drawn d;
    for (const art::IndexRange& r : out)
      for (size_t i = r.first; i < r.first + r.count; ++i) {
        int tree = -1;
        for (int t = 0; t < 2; ++t)
          if (i >= parts.trees[t].from && i < parts.trees[t].to) tree = t;
        if (tree >= 0)
          d.trees.insert(tree);
        else
          ++d.others;
      }
    return d;
  };
  const size_t mainOthers = parts.trees[0].from;
  using Path = std::vector<art::Leg>;
  const Path nearFirst{{{0, 12, 0}, {0, 12, 0}}}, nearBoth{{{24, 12, 0}, {24, 12, 0}}},
      atTheEdge{{{25, 12, 0}, {25, 12, 0}}}, farOff{{{100, 12, 0}, {100, 12, 0}}},
      passingBoth{{{5, 12, -60}, {5, 12, -15}}, {{5, 12, -15}, {30, 12, -15}}};
  struct Case {
    const char* what;
    bool fine, night;
    const Path* path;
    std::set<int> trees;
    size_t others, ranges;
  } cases[] = {
      {"the player's view, near and by night", true, true, nullptr, {0, 1}, mainOthers + parts.fine + parts.night, 1},
      {"the player's view, far and by day", false, false, nullptr, {0, 1}, mainOthers, 1},
      {"far off by night: the pools after the main part", false, true, nullptr, {0, 1}, mainOthers + parts.night, 2},
      {"a cut-scene's eye 5 m from the first tree",
       true,
       true,
       &nearFirst,
       {1},
       mainOthers + parts.fine + parts.night,
       2},
      {"one within 20 m of both", true, false, &nearBoth, {}, mainOthers + parts.fine, 2},
      {"one 20 m from the first tree: at the clearance it stands",
       true,
       false,
       &atTheEdge,
       {0},
       mainOthers + parts.fine,
       2},
      {"one far off", false, false, &farOff, {0, 1}, mainOthers, 1},
      {"a shot whose way passes within 20 m of both, from far off", false, false, &passingBoth, {}, mainOthers, 1},
  };
  for (const Case& c : cases) {
    size_t ranges = 0;
    Drawn d = draw(c.fine, c.night, c.path, ranges);
    EXPECT_EQ(d.trees, c.trees) << c.what;
    EXPECT_EQ(d.others, c.others) << c.what;
    EXPECT_EQ(ranges, c.ranges) << c.what << ": touching ranges are drawn in one";
  }
}

TEST(TownBuildings, EachKindHasLitWindowsAndOutwardFacesInATurnedFrame) {
  const std::pair<const char*, std::function<void(ArtMesh&, const art::Frame&)>> kinds[] = {
      {"house", [](ArtMesh& m, const art::Frame& f) { art::House(m, f, 3); }},
      {"shop", [](ArtMesh& m, const art::Frame& f) { art::Shop(m, f, 3); }},
      {"apartments", [](ArtMesh& m, const art::Frame& f) { art::ApartmentBlock(m, f, 3); }},
      {"police", [](ArtMesh& m, const art::Frame& f) { art::PoliceStation(m, f); }},
      {"petrol", [](ArtMesh& m, const art::Frame& f) { art::PetrolStation(m, f); }}};
  // A frame as on the far side of a street (mirrored against the plain one) and the plain one.
  const art::Frame frames[] = {{{10, 0, 5}, {1, 0, 0}, {0, 0, 1}}, {{10, 0, 5}, {0, 0, 1}, {1, 0, 0}}};
  for (const auto& [name, build] : kinds)
    for (const art::Frame& f : frames) {
      ArtMesh m;
      build(m, f);
      EXPECT_TRUE(Glows(m)) << name;
      EXPECT_TRUE(WoundOutward(m)) << name;
      EXPECT_GT(m.lo.y, -0.01f) << name;  // nothing below the ground
    }
}

TEST_F(TownTest, NightIsReadFromTheNightScenery) {
  EXPECT_FALSE(CollectScene(*app.engine()).night);
  GameObject* night = nullptr;
  app.engine()->ForEachObject([&](GameObject& o) {
    if (o.name == "NightEnv") night = &o;
  });
  ASSERT_NE(night, nullptr);
  night->SetActive(true);
  EXPECT_TRUE(CollectScene(*app.engine()).night);
}

TEST_F(TownTest, TheScenesTreesAreDrawnWithTrunkAndCrown) {
  SceneView view = CollectScene(*app.engine());
  int trees = 0;
  Color leaves;
  app.engine()->ForEachObject([&](GameObject& o) {
    if (o.name != "Crown" || !o.activeInHierarchy()) return;
    ++trees;
    leaves = o.GetComponent<Shape>()->color;
  });
  int crowns = 0;  // cones in the crowns' colour
  for (const DrawItem& i : view.items)
    crowns += i.kind == ShapeKind::Cone && i.color.r == leaves.r && i.color.g == leaves.g && i.color.b == leaves.b;
  ASSERT_GT(trees, 0);
  EXPECT_EQ(crowns, trees);
}

}  // namespace
}  // namespace patrol::desktop
