// On foot, the player sees the character from its own camera: behind and above it, swung round by the way it walks
// and by the player's turns, pulled in before a wall; the character's legs swing while it walks.
#include <cmath>

#include "gameplay_fixture.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/solid_query.h"
#include "platform/third_person_camera.h"
#include "platform/walk_cycle.h"

namespace patrol::testing {
namespace {

class OnFootCameraTest : public GameplayTest {
 protected:
  void SetUp() override {
    Input::Reset();
    app.physics = true;
    GameplayTest::SetUp();
    Run(14.5);  // the opening sequence has handed over to the character
    view = FindCamera();
  }
  void TearDown() override { Input::Reset(); }
  ThirdPersonCamera* FindCamera() {
    ThirdPersonCamera* found = nullptr;
    app.engine()->ForEachObject([&](GameObject& o) {
      if (!found) found = o.GetComponent<ThirdPersonCamera>();
    });
    return found;
  }
  GameObject& character() { return *gm().ThirdPerson_Controller; }
  Vector3 Eye() { return view->transform().position(); }
  // The camera's heading on the ground, in degrees (0 north, 90 east).
  float Heading() {
    Vector3 f = view->transform().forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  }
  float FromCharacter() {
    Vector3 d = Eye() - character().transform.position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  ThirdPersonCamera* view = nullptr;
};

TEST_F(OnFootCameraTest, ShownWithTheCharacterBehindAndAboveItAndGoneInTheVehicle) {
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ThirdPersonCamera::Live(), view);
  Camera* lens = view->gameObject().GetComponent<Camera>();
  EXPECT_TRUE(lens->isActiveAndEnabled());
  EXPECT_NEAR(FromCharacter(), view->distance, 0.05f);
  EXPECT_GT(Eye().y, character().transform.position().y + 1) << "above the character";
  Vector3 toCharacter = (character().transform.position() - Eye()).Normalized();
  EXPECT_GT(Vector3::Dot(view->transform().forward(), toCharacter), 0.95f) << "looking at it";

  GameManager::activePlayerIndex = 0;
  gm().OnCarEnter();
  Run(2.1);
  EXPECT_FALSE(lens->isActiveAndEnabled()) << "in the vehicle, the vehicle camera takes over";
  EXPECT_EQ(ThirdPersonCamera::Live(), nullptr);
}

TEST_F(OnFootCameraTest, WalkingSwingsTheCameraRoundAndTheLegs) {
  auto* walk = character().GetComponent<WalkCycle>();
  ASSERT_NE(walk, nullptr);
  EXPECT_LT(walk->swing(), 1) << "standing still";
  float before = Heading();
  // Walking east, seen from a camera that looks north: the camera swings round to the east behind the character.
  Input::State().moveX = 1;
  Run(3);
  EXPECT_GT(walk->swing(), 0.6f * walk->strideDegrees) << "the legs swing while it walks";
  EXPECT_GT(Heading() - before, 45) << "from " << before << " to " << Heading();
  EXPECT_NEAR(FromCharacter(), view->distance, 0.3f) << "and keeps its distance";
  Input::State().moveX = 0;
  Run(2);
  EXPECT_LT(walk->swing(), 1) << "and come to rest";
}

TEST_F(OnFootCameraTest, ThePlayerTurnsTheCameraAndWalksTheWayItLooks) {
  float before = Heading();
  ThirdPersonCamera::Turn(90);
  Run(1.0 / 60);
  EXPECT_NEAR(std::remainder(Heading() - before - 90, 360.0f), 0, 0.5f);
  // Forward on the stick is the camera's forward on the ground.
  float x = 0, y = 1;
  view->ToGround(x, y);
  Vector3 f = view->transform().forward();
  Vector3 flat = Vector3{f.x, 0, f.z}.Normalized();
  EXPECT_NEAR(x, flat.x, 1e-3);
  EXPECT_NEAR(y, flat.z, 1e-3);
}

TEST_F(OnFootCameraTest, AWallBehindTheCharacterPullsTheCameraIn) {
  Vector3 at = character().transform.position();
  Vector3 back = (Eye() - at);
  back.y = 0;
  back = back.Normalized();
  GameObject* wall = app.engine()->CreateObject("Wall");
  wall->transform.SetPosition(at + back * 2.5f);
  wall->transform.SetRotation(view->transform().rotation() * Quaternion::Identity());
  wall->AddComponent<Collider>(ColliderShape::Box)->size = {10, 10, 0.5f};
  Run(1.0 / 60);
  EXPECT_LT(FromCharacter(), 2.3f) << "in front of the wall";
  EXPECT_FALSE(InsideAnySolid(*app.engine(), Eye()));
}

}  // namespace
}  // namespace patrol::testing
