#include "apps/desktop/scene_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dressing/cutscene_staging.h"
#include "tests/apps/desktop/one_scene_engine.h"
#include "platform/camera.h"
#include "platform/render_settings.h"
#include "platform/renderer.h"
#include "platform/timeline.h"

namespace patrol::desktop {
namespace {

class SceneViewTest : public OneSceneEngine {
 protected:
  void TearDown() override {
    RenderSettings::Reset();
    OneSceneEngine::TearDown();
  }
};

// The sun lights the scene only while the directional light is on; an ambient light left on is no sun.
TEST_F(SceneViewTest, TheSunShinesOnlyWhileTheDirectionalLightIsOn) {
  GameObject* sun = nullptr;
  Launch([&](Engine& e) {
    sun = e.CreateObject("DirectionalLight");
    sun->AddComponent<Light>()->intensity = 2;
    sun->transform.SetEulerAngles({90, 0, 0});  // straight down
    e.CreateObject("EnvLight")->AddComponent<Light>();
  });
  SceneView day = CollectScene(*engine_);
  EXPECT_TRUE(day.sunOn);
  EXPECT_NEAR(day.sunDirection.y, -1, 1e-4);
  EXPECT_FLOAT_EQ(day.sunColor.r, 2);
  sun->SetActive(false);
  EXPECT_FALSE(CollectScene(*engine_).sunOn);
}

TEST_F(SceneViewTest, ActiveShapesFromTheirWorldPoseAndTheViewFromTheActiveCamera) {
  GameObject *parent = nullptr, *hidden = nullptr, *cam = nullptr;
  Launch([&](Engine& e) {
    parent = e.CreateObject("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = {2, 2, 2};
    GameObject* child = e.CreateObject("child", parent);
    child->transform.localPosition = {1, 0, 0};
    auto* shape = child->AddComponent<Shape>(ShapeKind::Box, Vector3{1, 1, 1}, Color{1, 0, 0, 1});
    shape->offset = {0, 1, 0};
    hidden = e.CreateObject("hidden");
    hidden->AddComponent<Shape>();
    hidden->SetActive(false);
    e.CreateObject("off")->AddComponent<Shape>()->SetEnabled(false);
    GameObject* unrendered = e.CreateObject("unrendered");
    unrendered->AddComponent<Shape>();
    unrendered->AddComponent<Renderer>()->SetEnabled(false);
    cam = e.CreateObject("camera");
    cam->transform.localPosition = {0, 3, -8};
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50;
    c->farClipPlane = 300;
  });
  SceneView view = CollectScene(*engine_);
  ASSERT_EQ(view.items.size(), 1u);
  Vector3 centre = view.items[0].model.TransformPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 12, 1e-4) << "the parent's scale moves the child";
  EXPECT_NEAR(centre.y, 2, 1e-4) << "the offset is scaled too";
  Vector3 corner = view.items[0].model.TransformPoint({0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(corner.x - centre.x, 1, 1e-4) << "a unit box of a scaled object is twice as large";
  EXPECT_EQ(view.camera.eye, (Vector3{0, 3, -8}));
  EXPECT_EQ(view.camera.fieldOfView, 50);
  EXPECT_EQ(view.camera.farClip, 300);
  cam->SetActive(false);
  ViewPose framing = CollectScene(*engine_).camera;
  EXPECT_NE(framing.eye, (Vector3{0, 3, -8})) << "without a camera, a view that frames the shapes";
}

// A cut-scene camera sees past the scene's big trees near it: a tree within 20 m of its eye is left out, trunk and
// crown, while the player's camera at the same place draws it; trees further off are drawn for both.
// A cut-scene's camera is kept clear of the trees near its way through the shot it is in, for all of that shot (so
// that none pops away as the camera nears it): two moves that run on one from the other are one shot, a cut begins
// another. The player's camera sees every tree.
TEST_F(SceneViewTest, ACutsceneCameraIsKeptClearOfTreesNearItsWayThroughTheShot) {
  GameObject* camera = nullptr;
  Timeline* timeline = nullptr;
  const Vector3 a{0, 12, -60}, b{0, 12, -30}, c{0, 12, 0}, d{200, 12, 0}, e2{200, 12, 20};
  Launch([&](Engine& e) {
    for (Vector3 at : {Vector3{12, 4, 0}, Vector3{40, 4, 6}, Vector3{210, 4, 10}}) {
      GameObject* tree = e.CreateObject("Tree");
      tree->transform.localPosition = at;
      tree->AddComponent<Shape>(ShapeKind::Cylinder, Vector3{3, 8, 3}, Color{0.2f, 0.4f, 0.2f, 1});
      e.CreateObject("Crown", tree)->AddComponent<Shape>(ShapeKind::Box, Vector3{6, 5, 0.05f}, Color{0, 1, 0, 1});
    }
    GameObject* cutscene = e.CreateObject("Intro");
    timeline = cutscene->AddComponent<Timeline>("intro", 6);
    camera = e.CreateObject("CutsceneCamera", cutscene);
    camera->AddComponent<Camera>();
    const Quaternion ahead = Quaternion::Identity();
    timeline->clips = {CameraMove(camera, 0, 2, {a, ahead}, {b, ahead}),
                       CameraMove(camera, 2, 4, {b, ahead}, {c, ahead}),
                       CameraMove(camera, 4, 6, {d, ahead}, {e2, ahead})};
  });
  auto at = [&](double t) {
    timeline->time = t;
    timeline->Evaluate();
  };
  auto treePiecesAround = [&](float x) {
    int n = 0;
    for (const DrawItem& i : CollectScene(*engine_).items) n += std::fabs(i.model.TransformPoint({0, 0, 0}).x - x) < 4;
    return n;
  };
  at(0.5);
  EXPECT_EQ(ShotPath(*camera).size(), 2u) << "the first two moves run on: one shot";
  EXPECT_EQ(treePiecesAround(12), 0) << "55 m from the eye, but 12 m from where the shot goes";
  EXPECT_EQ(treePiecesAround(40), 2) << "trunk and crown of the far one";
  EXPECT_EQ(treePiecesAround(210), 2) << "near the next shot only";
  EXPECT_EQ(CollectScene(*engine_).cutscenePath.size(), 2u) << "the town leaves its own out along the same way";
  at(3.9);
  EXPECT_EQ(treePiecesAround(12), 0);
  at(4.1);
  ASSERT_EQ(ShotPath(*camera).size(), 1u) << "after the cut";
  EXPECT_EQ(ShotPath(*camera)[0].from, d);
  EXPECT_EQ(treePiecesAround(12), 2);
  EXPECT_EQ(treePiecesAround(210), 0);
  at(7);
  EXPECT_EQ(ShotPath(*camera).size(), 1u) << "the last move's end held";
  camera->name = "MainCamera";
  EXPECT_EQ(treePiecesAround(210), 2) << "the player's camera sees every tree";
  EXPECT_TRUE(CollectScene(*engine_).cutscenePath.empty());
}

}  // namespace
}  // namespace patrol::desktop
