// The scenes as data carry every behaviour the game folders register: a class no scene object carries is code the
// game never runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/gizmos.h"
#include "platform/reflect.h"
#include "scenes/game.h"

namespace patrol::testing {
namespace {

// The game's classes, taken before any test registers classes of its own.
const std::vector<const ClassInfo*> kGameClasses = [] {
  RegisterGameClasses();
  return Registry::All();
}();

// Classes that no scene carries on purpose, each with the reason.
const std::map<std::string, std::string> kNotCarried = {
    {"SceneLoad",
     "the build starts at the splash scene itself; a scene holding it would be left for build index 1 at once"},
    {"VehicleKit", "the vehicle package's process-wide state, reflected for its values; not a behaviour of an object"},
};

// The class names carried by the objects of every scene of the build list, the persistent ones included.
std::set<std::string> CarriedClasses() {
  std::set<std::string> carried;
  sim::SimApp app;
  for (const char* scene : {"Splash", "Mainmenu", "Gameplay"}) {
    app.Start(scene);
    app.engine()->ForEachObject([&](GameObject& o) {
      for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->Info()) carried.insert(b->Info()->name);
    });
  }
  return carried;
}

TEST(SceneCoverage, EveryRegisteredBehaviourIsCarriedBySomeSceneObject) {
  std::set<std::string> carried = CarriedClasses();
  for (const ClassInfo* info : kGameClasses) {
    bool excepted = kNotCarried.count(info->name) > 0;
    EXPECT_TRUE(carried.count(info->name) > 0 || excepted) << info->name << " is carried by no scene object";
    EXPECT_FALSE(carried.count(info->name) > 0 && excepted) << info->name << " is listed as not carried, but is";
  }
}

// The crows' roaming box is an overlay of the editor's scene view: an outline in opaque blue round the flock, 60 m
// wide and deep and 12 m high; the game's frame loop never asks for it.
TEST(SceneCoverage, TheCrowsRoamingBoxIsTheGameplaySceneOnlyEditorOverlay) {
  sim::SimApp app;
  app.Start("Gameplay");
  app.Frame();
  GameObject* flock = GameManager::instance ? GameManager::instance->crowflock.get() : nullptr;
  ASSERT_NE(flock, nullptr);
  std::vector<GizmoLine> lines = DrawSceneGizmos(*app.engine());
  ASSERT_EQ(lines.size(), 12u);
  Vector3 lo = lines[0].from, hi = lines[0].from;
  for (const GizmoLine& l : lines) {
    EXPECT_EQ(l.color.r, 0);
    EXPECT_EQ(l.color.g, 0);
    EXPECT_EQ(l.color.b, 1);
    EXPECT_EQ(l.color.a, 1);
    for (const Vector3& p : {l.from, l.to}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  Vector3 centre = flock->transform.position();
  EXPECT_NEAR(hi.x - lo.x, 60, 1e-3);
  EXPECT_NEAR(hi.y - lo.y, 12, 1e-3);
  EXPECT_NEAR(hi.z - lo.z, 60, 1e-3);
  EXPECT_NEAR((hi.x + lo.x) / 2, centre.x, 1e-3);
  EXPECT_NEAR((hi.y + lo.y) / 2, centre.y, 1e-3);
  EXPECT_NEAR((hi.z + lo.z) / 2, centre.z, 1e-3);
}

}  // namespace
}  // namespace patrol::testing
