// The looks behaviours: texture scroller, spinner, the two camera-facing behaviours and the roaming-area outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "dressing/animated_uvs.h"
#include "dressing/billboard.h"
#include "dressing/herd_sim_controller.h"
#include "dressing/look_at_camera.h"
#include "dressing/rotation.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// Compares each component by absolute difference. The default suits unit vectors and small
// positions; callers that compare angles in degrees pass a wider tolerance.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Counts the warning lines that contain the text, over the whole log. A test that expects an exact
// count has to clear the log before it launches the engine.
size_t Warnings(const std::string& part) {
  return std::count_if(Log::Lines().begin(), Log::Lines().end(), [&](const LogLine& l) {
    return l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
  });
}

// The tag is what makes this camera the main one. The tests below also place cameras without it,
// which must not be picked up.
GameObject* MainCamera(Engine& e, const Vector3& at, const Vector3& euler = {}) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform.SetPosition(at);
  cam->transform.SetEulerAngles(euler);
  return cam;
}

// --- AnimatedUVs ---

struct ScrollCase {
  // Speeds are in texture offsets per second. Sixty frames of 1/60 s make one second, so the
  // expected offset is speed times timeScale: 0.5 at half time gives 0.25.
  float speedY, speedx, timeScale;
  TextureOffset after60Frames;
};

class AnimatedUVsScroll : public ::testing::TestWithParam<ScrollCase> {};

// Two renderers start with the same material, and only "river" scrolls. The offset must land in a
// copy that belongs to "river", with the shared material and the renderer of "bank" left as they
// were.
TEST_P(AnimatedUVsScroll, ScrollsItsOwnMaterialByScaledTime) {
  const ScrollCase& k = GetParam();
  auto shared = std::make_shared<TextureOffsets>();
  EngineFixture f;
  // The scene builder has to be set before Launch, which is when the objects are made.
  f.buildA = [&](Engine& e) {
    GameObject* o = e.CreateObject("river");
    o->AddComponent<Renderer>(shared);
    auto* uv = o->AddComponent<AnimatedUVs>();
    if (k.speedY >= 0) uv->speedY = k.speedY;  // a negative case value keeps the default
    uv->speedx = k.speedx;
    e.CreateObject("bank")->AddComponent<Renderer>(shared);
  };
  Engine& e = f.Launch();
  // The scale changes only after Launch has run its first frame. The paused case still expects an
  // offset of 0, so that first frame must add nothing.
  e.SetTimeScale(k.timeScale);
  f.Frames(60);
  TextureOffset got = e.FindByName("river")->GetComponent<Renderer>()->material().GetTextureOffset("_MainTex");
  EXPECT_NEAR(got.x, k.after60Frames.x, 1e-4);
  EXPECT_NEAR(got.y, k.after60Frames.y, 1e-4);
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), TextureOffset{});
  EXPECT_FALSE(e.FindByName("bank")->GetComponent<Renderer>()->hasOwnMaterial());
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatedUVsScroll,
                         ::testing::Values(ScrollCase{-1, 0, 1, {0, 0.5f}},      // defaults: vertical only
                                           ScrollCase{2, -1, 1, {-1, 2}},        // past 1: never wrapped
                                           ScrollCase{-1, 0, 0.5f, {0, 0.25f}},  // scaled delta
                                           ScrollCase{-1, 3, 0, {0, 0}}));       // paused

// The default speedY of 0.5 over 30 frames of 1/60 s gives 0.25, so the offset keeps growing with
// no renderer to show it. The warning must not repeat with each frame.
TEST(AnimatedUVs, WithoutRendererWarnsOnceAndKeepsCounting) {
  Log::Clear();
  EngineFixture f;
  f.buildA = [](Engine& e) { e.CreateObject("bare")->AddComponent<AnimatedUVs>(); };
  Engine& e = f.Launch();
  f.Frames(30);
  EXPECT_EQ(Warnings("AnimatedUVs on bare"), 1u);
  auto* uv = e.FindByName("bare")->GetComponent<AnimatedUVs>();
  EXPECT_NEAR(std::stod(uv->Info()->Field("offsety")->get(uv)), 0.25, 1e-5);
}

// --- Rotation ---

struct SpinCase {
  // The flags choose the axes that turn, and speed is in degrees per second, shared by the chosen
  // axes.
  bool x, y, z;
  float speed;
  Vector3 forward, up;  // the object's axes after one frame of 1/60 s
};

class RotationSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(RotationSpin, TurnsAboutOwnAxesInOrderXYZ) {
  const SpinCase& k = GetParam();
  EngineFixture f;
  f.buildA = [&](Engine& e) {
    auto* r = e.CreateObject("sign")->AddComponent<Rotation>();
    r->x = k.x;
    r->y = k.y;
    r->z = k.z;
    r->speed = k.speed;
  };
  Engine& e = f.Launch();
  f.Frames(1);
  Transform& t = e.FindByName("sign")->transform;
  ExpectNear(t.forward(), k.forward);
  ExpectNear(t.up(), k.up);
}

constexpr float kQuarterPerFrame = 90 * 60;  // a quarter turn in one frame of 1/60 s

// In the last case the x turn takes forward to (0,-1,0) and up to (0,0,1). The y turn about that
// new up takes forward to (1,0,0) and right to (0,1,0). The z turn about the new forward then
// takes up to the opposite of right, (0,-1,0). A different order or fixed world axes would end
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationSpin,
    ::testing::Values(SpinCase{false, false, false, kQuarterPerFrame, {0, 0, 1}, {0, 1, 0}},  // no axis
                      SpinCase{true, true, true, 0, {0, 0, 1}, {0, 1, 0}},                    // speed 0
                      SpinCase{true, false, false, kQuarterPerFrame, {0, -1, 0}, {0, 0, 1}},
                      SpinCase{false, true, false, kQuarterPerFrame, {1, 0, 0}, {0, 1, 0}},
                      SpinCase{false, false, true, -kQuarterPerFrame, {0, 0, 1}, {1, 0, 0}},
                      // x, then y, then z about the axes as turned so far (not one Euler turn)
                      SpinCase{true, true, true, kQuarterPerFrame, {1, 0, 0}, {0, -1, 0}}));

// One second at 45 degrees per second turns the fan to 45, and the sixty paused frames must leave
// it there. The tolerance is in degrees and leaves room for the rounding of sixty small turns.
TEST(Rotation, StandsStillWhilePaused) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    auto* r = e.CreateObject("fan")->AddComponent<Rotation>();
    r->y = true;
    r->speed = 45;
  };
  Engine& e = f.Launch();
  f.Frames(60);
  e.SetTimeScale(0);
  f.Frames(60);
  ExpectNear(e.FindByName("fan")->transform.eulerAngles(), {0, 45, 0}, 1e-2f);
}

// Frame steps that come and go (a changed speed, a slower frame, a pause, back again) turn it exactly as turning its
// transform by each frame's step does.
TEST(Rotation, TurnsByEachFramesStepWhenTheStepChanges) {
  EngineFixture f;
  Rotation* r = nullptr;
  f.buildA = [&r](Engine& e) {
    r = e.CreateObject("fan")->AddComponent<Rotation>();
    r->x = r->y = r->z = true;
    r->speed = 70;
  };
  Engine& e = f.Launch();
  Transform& fan = e.FindByName("fan")->transform;
  // A copy by value, taken after Launch, so it starts at the same orientation as the fan and is
  // then turned only by this test.
  Transform expected = fan;
  // The turn per frame goes from 70/60 = 1.17 degrees twice to 70/30 = 2.33, then to -0.67, to 0
  // and back to 1.17. A step remembered from an earlier frame would therefore show up as a wrong
  // turn.
  const struct {
    float speed;
    double step;
  } frames[] = {{70, 1.0 / 60}, {70, 1.0 / 60}, {70, 1.0 / 30}, {-20, 1.0 / 30}, {0, 1.0 / 60}, {70, 1.0 / 60}};
  for (const auto& frame : frames) {
    r->speed = frame.speed;
    f.Frames(1, frame.step);
    // Uses the delta of the frame that has just run, narrowed to float before the multiplication.
    // The comparison below is exact, so even the rounding has to match.
    const float degrees = frame.speed * static_cast<float>(e.time().deltaTime);
    // Three separate turns, because each one is about the axes left by the one before. A single
    // Rotate with all three angles need not give the same result.
    expected.Rotate({degrees, 0, 0});
    expected.Rotate({0, degrees, 0});
    expected.Rotate({0, 0, degrees});
    const Quaternion& got = fan.localRotation;
    const Quaternion& want = expected.localRotation;
    // Compares with == and no tolerance: the quaternions must agree bit for bit in value, so a
    // change in the order of the float operations can fail here.
    EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w)
        << "speed " << frame.speed << ", step " << frame.step;
  }
}

// --- BillBoard ---

TEST(BillBoard, CopiesTheMainCameraRotationUnderARotatedParent) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    MainCamera(e, {0, 5, -10}, {20, 30, 0});
    GameObject* other = e.CreateObject("side camera");
    // A second camera without the main tag and with another heading, to show that the billboard
    // does not take just any camera.
    other->AddComponent<Camera>()->gameObject().transform.SetEulerAngles({0, 90, 0});
    GameObject* tree = e.CreateObject("tree");
    // With the parent turned, copying the camera's rotation into the local rotation would give a
    // wrong world rotation. The checks below read the world rotation.
    tree->transform.SetEulerAngles({0, 45, 10});
    e.CreateObject("leaves", tree)->AddComponent<BillBoard>();
  };
  Engine& e = f.Launch();
  Transform& leaves = e.FindByName("leaves")->transform;
  EXPECT_LT(Quaternion::Angle(leaves.rotation(), Quaternion::Euler(20, 30, 0)), 0.05f);
  // The second heading shows that the rotation is followed on later frames and not only copied at
  // the start.
  e.FindByName("Main Camera")->transform.SetEulerAngles({0, -60, 0});
  f.Frames(1);
  EXPECT_LT(Quaternion::Angle(leaves.rotation(), Quaternion::Euler(0, -60, 0)), 0.05f);
}

// The scene does have a camera, but an untagged one, which must not count as the main camera. The
// ten frames after Launch must not repeat the warning.
TEST(BillBoard, WithoutMainCameraKeepsItsRotationAndWarnsOnce) {
  Log::Clear();
  EngineFixture f;
  f.buildA = [](Engine& e) {
    e.CreateObject("untagged")->AddComponent<Camera>();
    GameObject* o = e.CreateObject("sign");
    o->transform.SetEulerAngles({0, 10, 0});
    o->AddComponent<BillBoard>();
  };
  Engine& e = f.Launch();
  f.Frames(10);
  ExpectNear(e.FindByName("sign")->transform.eulerAngles(), {0, 10, 0}, 1e-3f);
  EXPECT_EQ(Warnings("BillBoard on sign"), 1u);
}

// --- LookAtCamera ---

struct LookCase {
  // forwardAfterMove is the heading after both cameras have moved to (-3,0,-4). Seen from the
  // origin that point is 5 away, so a head that follows faces (-0.6,0,-0.8).
  bool onlyOnAwake;
  bool ownCamera;  // a camera set in the field instead of the main one
  Vector3 forwardAfterMove;
};

class LookAtCameraFacing : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAtCameraFacing, AimsAtTheCameraPosition) {
  const LookCase& k = GetParam();
  EngineFixture f;
  f.buildA = [&](Engine& e) {
    // The camera's own heading is (0,0,-1), while the direction to it from the head is (1,0,0).
    // Copying its rotation, as BillBoard does, would fail the first check.
    MainCamera(e, {10, 0, 0}, {0, 180, 0});
    GameObject* own = e.CreateObject("drone camera");
    own->AddComponent<Camera>();
    own->transform.SetPosition({0, 0, 10});
    GameObject* head = e.CreateObject("head");
    head->transform.SetPosition({0, 0, 0});
    auto* look = head->AddComponent<LookAtCamera>();
    look->lookOnlyOnAwake = k.onlyOnAwake;
    if (k.ownCamera) look->lookAtCamera = own->GetComponent<Camera>();
  };
  Engine& e = f.Launch();
  Transform& head = e.FindByName("head")->transform;
  ExpectNear(head.forward(), k.ownCamera ? Vector3{0, 0, 1} : Vector3{1, 0, 0});
  EXPECT_NEAR(Vector3::Dot(head.right(), {0, 1, 0}), 0, 1e-4);  // world up stays up: no roll
  // Both cameras go to the same point, so the two following cases expect one heading. The cases
  // that look only at the start keep the separate headings they began with.
  e.FindByName("Main Camera")->transform.SetPosition({-3, 0, -4});
  e.FindByName("drone camera")->transform.SetPosition({-3, 0, -4});
  f.Frames(1);
  ExpectNear(head.forward(), k.forwardAfterMove);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAtCameraFacing,
                         ::testing::Values(LookCase{false, false, {-0.6f, 0, -0.8f}},
                                           LookCase{false, true, {-0.6f, 0, -0.8f}},
                                           LookCase{true, false, {1, 0, 0}},  // keeps the heading of the start
                                           LookCase{true, true, {0, 0, 1}}));

// The tagged camera sits on an inactive object and so counts as no camera. The lamp keeps its
// starting forward, and several frames bring a single warning.
TEST(LookAtCamera, StraightAboveFacesUpAndWithoutCameraWarnsOnce) {
  Log::Clear();
  EngineFixture f;
  f.buildA = [](Engine& e) {
    e.CreateObject("lamp")->AddComponent<LookAtCamera>();
    MainCamera(e, {0, 8, 0})->SetActive(false);
  };
  Engine& e = f.Launch();
  f.Frames(5);
  EXPECT_EQ(Warnings("LookAtCamera on lamp has no camera"), 1u);
  ExpectNear(e.FindByName("lamp")->transform.forward(), {0, 0, 1});
}

// The direction to the camera is parallel to world up, so their cross product is zero and
// normalising it without a special case could give NaN. A NaN component would fail ExpectNear.
TEST(LookAtCamera, CameraStraightAboveIsFacedWithoutNaN) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    MainCamera(e, {0, 8, 0});
    e.CreateObject("lamp")->AddComponent<LookAtCamera>();
  };
  Engine& e = f.Launch();
  ExpectNear(e.FindByName("lamp")->transform.forward(), {0, 1, 0});
}

// --- HerdSimController ---

TEST(HerdSimController, OverlayIsABlueBoxOfTwiceTheAreaAroundTheObject) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* field = e.CreateObject("field");
    // The parent's offset must count: the herd's world position is (10,0,0) + (0,1,5) = (10,1,5).
    // With 3, 1 and 2 to each side the box runs from (7,0,3) to (13,2,7).
    field->transform.SetPosition({10, 0, 0});
    GameObject* herd = e.CreateObject("herd", field);
    herd->transform.localPosition = {0, 1, 5};
    herd->AddComponent<HerdSimController>()->_roamingArea = {3, 1, 2};
    // An inactive herd must add no lines. Its larger box would change both the line count and the
    // corners.
    GameObject* hidden = e.CreateObject("hidden herd");
    hidden->AddComponent<HerdSimController>()->_roamingArea = {9, 9, 9};
    hidden->SetActive(false);
  };
  Engine& e = f.Launch();
  f.Frames(3);
  std::vector<GizmoLine> lines = DrawSceneGizmos(e);
  ASSERT_EQ(lines.size(), 12u);
  // Starts with the bounds inside out, so the first point replaces both.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  float length = 0;
  for (const GizmoLine& l : lines) {
    EXPECT_EQ((std::array{l.color.r, l.color.g, l.color.b, l.color.a}), (std::array{0.f, 0.f, 1.f, 1.f}));
    for (const Vector3& p : {l.from, l.to}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    length += Vector3::Distance(l.from, l.to);
  }
  ExpectNear(lo, {7, 0, 3});
  ExpectNear(hi, {13, 2, 7});
  EXPECT_NEAR(length, 4 * (6 + 2 + 4), 1e-3);  // every edge of the box once
}

// The default area is zero, yet the box still has its twelve lines, each shrunk to the object's
// position.
TEST(HerdSimController, ZeroAreaIsAPointAndTheGameItselfDrawsNothing) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* herd = e.CreateObject("herd");
    herd->transform.SetPosition({4, 5, 6});
    herd->AddComponent<HerdSimController>();
  };
  Engine& e = f.Launch();
  // Drawing outside the editor's overlay pass leaves no line behind.
  e.FindByName("herd")->GetComponent<HerdSimController>()->OnDrawGizmos();
  f.Frames(3);
  std::vector<GizmoLine> lines = DrawSceneGizmos(e);
  // Exactly twelve also shows that the direct OnDrawGizmos call above left nothing behind, since
  // its lines would add to the count.
  ASSERT_EQ(lines.size(), 12u);
  for (const GizmoLine& l : lines) {
    ExpectNear(l.from, {4, 5, 6});
    ExpectNear(l.to, {4, 5, 6});
  }
}

}  // namespace
}  // namespace patrol::testing
