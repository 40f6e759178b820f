// What the gameplay scene puts on screen: no volume of the scene editor, and flat layers on the ground far enough
// apart for the depth buffer in every view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/scene_view.h"
#include "apps/sim/sim_app.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

class GameplayLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
  }
  Engine& engine() { return *app.engine(); }
  sim::SimApp app;
};

// A volume only the editor shows: it has colliders, all of them triggers, and no body that moves it as a prop.
bool EditorVolume(const GameObject& o) {
  auto colliders = o.GetComponents<Collider>();
  if (colliders.empty() || o.GetComponent<Rigidbody>()) return false;
  return std::all_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger; });
}

// Whether the object, or anything it holds, is drawn once it and all its parents are shown.
bool DrawnWhenShown(const GameObject& o) {
  for (const Shape* s : o.GetComponents<Shape>())
    if (s->enabled()) return true;
  return false;
}

TEST_F(GameplayLookTest, TriggerVolumesAreNeverDrawn) {
  int volumes = 0;
  engine().ForEachObject([&](GameObject& o) {
    if (!EditorVolume(o)) return;
    ++volumes;
    EXPECT_FALSE(DrawnWhenShown(o)) << o.name << " (tag " << o.tag << ") is a trigger volume with a shape";
  });
  EXPECT_GT(volumes, 10) << "the get-in volumes, check-point zones, finish zones and the spawn area";
}

// The box a drawn item fills in the world, from the corners of its unit mesh.
struct Box3 {
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Box3 Bounds(const DrawItem& item) {
  Box3 b;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        Vector3 p = item.model.TransformPoint({x, y, z});
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
      }
  return b;
}

bool SameColour(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a) < 1e-3f;
}

// Ground, roads and markings: two flat surfaces of different colour over the same patch of ground, their tops closer
// than the depth buffer resolves at 400 m, would flicker through each other. Every shape of the scene is looked at,
// shown or hidden (a mission's markers lie on the roads only while it runs).
TEST_F(GameplayLookTest, FlatLayersOnTheGroundLieApartInDepth) {
  struct Flat {
    std::string name;
    Box3 box;
    Color color;
  };
  std::vector<Flat> flats;
  engine().ForEachObject([&](GameObject& o) {
    for (const Shape* s : o.GetComponents<Shape>()) {
      Box3 b = Bounds(ShapeItem(o, *s));
      if (b.hi.y - b.lo.y <= 0.2f && b.hi.y < 0.5f) flats.push_back({o.name, b, s->color});
    }
  });
  ASSERT_GT(flats.size(), 10u);
  constexpr float kLeastSeparation = 0.05f;
  int pairs = 0;
  for (size_t i = 0; i < flats.size(); ++i)
    for (size_t j = i + 1; j < flats.size(); ++j) {
      const Flat &a = flats[i], &b = flats[j];
      bool overlap =
          a.box.lo.x < b.box.hi.x && b.box.lo.x < a.box.hi.x && a.box.lo.z < b.box.hi.z && b.box.lo.z < a.box.hi.z;
      if (!overlap || SameColour(a.color, b.color)) continue;
      ++pairs;
      EXPECT_GE(std::fabs(a.box.hi.y - b.box.hi.y), kLeastSeparation) << a.name << " and " << b.name;
    }
  EXPECT_GT(pairs, 5) << "the roads on the ground, the lines and markers on the roads";
  // The least separation is told apart where the depth step d^2 / (near * 2^24) stays below it.
  constexpr float kFarthestLayer = 400;
  engine().ForEachObject([&](GameObject& o) {
    for (const Camera* c : o.GetComponents<Camera>()) {
      float step = kFarthestLayer * kFarthestLayer / (std::max(c->nearClipPlane, 0.01f) * 16777216.0f);
      EXPECT_LE(step, kLeastSeparation) << "camera on " << o.name << " with near clip " << c->nearClipPlane;
    }
  });
  ViewPose framing = FramingView(CollectScene(engine()).items);
  EXPECT_GE(framing.nearClip, kLeastNearClip);
}

}  // namespace
}  // namespace patrol::desktop
