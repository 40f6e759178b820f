// Clips of cut-scene timelines: camera moves, clip weights and the mixers of the missions' captions and fades.
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "dressing/timeline_clips.h"
#include "level/game_manager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/main_camera.h"
#include "platform/render_settings.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// The clip is added after launch and the time is set by hand, so each pose follows from `time` and
// one Evaluate call, with no frames run in between.
TEST(TimelineClipTest, CameraMovePoseAtItsStartMiddleAndEndAndHeldAfter) {
  EngineFixture f;
  GameObject* camera = nullptr;
  Timeline* t = nullptr;
  f.buildA = [&](Engine& e) {
    camera = e.CreateObject("Cam");
    // Far from both ends of the move, so a camera the clip has not touched can be told from one it
    // has placed.
    camera->transform.localPosition = {100, 100, 100};
    t = e.CreateObject("Cut")->AddComponent<Timeline>("cut", 10.0);
  };
  f.Launch();
  TimelineClip move;
  move.start = 2;
  move.end = 6;
  move.target = camera;
  move.moves = true;
  move.fromPosition = {0, 10, 0};
  move.toPosition = {8, 2, -4};
  move.fromRotation = Quaternion::Euler(0, 0, 0);
  move.toRotation = Quaternion::Euler(0, 90, 0);
  t->clips.push_back(move);

  t->time = 1;  // before the clip: the camera stays where it was
  t->Evaluate();
  EXPECT_FLOAT_EQ(camera->transform.position().x, 100);
  struct Case {
    double time;
    Vector3 position;
    float yaw;
  };
  // Time 4 is (4 - 2) / (6 - 2) = 0.5 of the way: x goes 0 to 8 and gives 4, y 10 to 2 gives 6, z
  // 0 to -4 gives -2, yaw 45. Time 9 is past the end and still gives the end pose.
  const Case cases[] = {{2, {0, 10, 0}, 0}, {4, {4, 6, -2}, 45}, {6, {8, 2, -4}, 90}, {9, {8, 2, -4}, 90}};
  for (const Case& c : cases) {
    t->time = c.time;
    t->Evaluate();
    Vector3 p = camera->transform.position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4) << c.time;
    EXPECT_NEAR(p.y, c.position.y, 1e-4) << c.time;
    EXPECT_NEAR(p.z, c.position.z, 1e-4) << c.time;
    // The angle between the two rotations is compared, since one rotation can be written as
    // different Euler angles.
    EXPECT_LT(Quaternion::Angle(camera->transform.rotation(), Quaternion::Euler(0, c.yaw, 0)), 0.05f) << c.time;
  }
  // The camera was left at x = 8 by the last case. Time 3 lies inside the clip, so a clip still
  // driving the camera would pull it back towards the start.
  t->clips[0].target = nullptr;  // a clip whose object is gone is passed over
  t->time = 3;
  t->Evaluate();
  EXPECT_NEAR(camera->transform.position().x, 8, 1e-4);
}

TEST(TimelineClipTest, AnActivationClipShowsItsObjectOnlyInsideTheClip) {
  EngineFixture f;
  GameObject* shown = nullptr;
  Timeline* t = nullptr;
  f.buildA = [&](Engine& e) {
    shown = e.CreateObject("Skip");
    t = e.CreateObject("Cut")->AddComponent<Timeline>("cut", 10.0);
  };
  f.Launch();
  TimelineClip c;
  c.start = 1;
  c.end = 4;
  c.target = shown;
  c.activates = true;
  t->clips.push_back(c);
  // The start belongs to the clip and the end does not: shown at exactly 1.0, hidden at exactly
  // 4.0.
  for (auto [time, active] : {std::pair{0.5, false}, {1.0, true}, {3.9, true}, {4.0, false}, {9.0, false}}) {
    t->time = time;
    t->Evaluate();
    EXPECT_EQ(shown->activeSelf(), active) << time;
  }
}

TEST(TimelineClipTest, WeightRisesOverTheEaseInAndFallsOverTheEaseOut) {
  TimelineClip c;
  c.start = 10;
  c.end = 20;
  c.easeIn = 2;
  c.easeOut = 4;
  struct Case {
    double time;
    float weight;
  };
  // Rising, 11 gives (11 - 10) / 2 = 0.5; falling, 18 gives (20 - 18) / 4 = 0.5 and 19 gives 0.25.
  // Between 12 and 16 neither ease applies and the weight is 1.
  const Case cases[] = {{9.9, 0}, {10, 0}, {11, 0.5f}, {12, 1}, {15, 1}, {18, 0.5f}, {19, 0.25f}, {20, 0}, {25, 0}};
  for (const Case& k : cases) EXPECT_NEAR(c.Weight(k.time), k.weight, 1e-5) << k.time;
  // An ease of zero length must not be divided by; the start then has weight 1, where with an
  // ease-in it had 0.
  c.easeIn = c.easeOut = 0;
  EXPECT_FLOAT_EQ(c.Weight(10), 1) << "no ease: full weight from the first instant";
  // Progress is the share of the clip's length gone by, (15 - 10) / (20 - 10), and is held at 1
  // after the end.
  EXPECT_FLOAT_EQ(c.Progress(15), 0.5f);
  EXPECT_FLOAT_EQ(c.Progress(30), 1);
}

// The missions' cut-scenes as the gameplay scene builds them.
class MissionCutscenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
    // A fatal failure in SetUp keeps the test body from running, so the tests use `gm` and the
    // indices 0 to 9 without checking again.
    gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->timelines.size(), 10u);
  }
  Timeline* TimelineAt(size_t i) { return gm->timelines[i]->GetComponent<Timeline>(); }
  // Picks the clips whose data is of type Data, passing over those without data. The pointers lead
  // into `t.clips`, so they hold only while that vector is unchanged; its order is kept, which the
  // fade test relies on for its first and last fade.
  template <class Data>
  std::vector<const TimelineClip*> ClipsOf(Timeline& t) {
    std::vector<const TimelineClip*> out;
    for (const TimelineClip& c : t.clips)
      if (c.data && dynamic_cast<Data*>(c.data.get())) out.push_back(&c);
    return out;
  }
  static float Alpha(const TimelineClip& c) { return c.target->GetComponent<Image>()->color.a; }

  sim::SimApp app;
  GameManager* gm = nullptr;
};

TEST_F(MissionCutscenesTest, CaptionsShowTheirTextOnlyInsideTheirClips) {
  for (size_t i = 0; i < 10; ++i) {
    Timeline* t = TimelineAt(i);
    // activeInHierarchy also depends on the parents, so the cut-scene's object is switched on for
    // these checks and off again before the next one.
    gm->timelines[i]->SetActive(true);
    auto captions = ClipsOf<TextSwitcherBehaviour>(*t);
    ASSERT_FALSE(captions.empty()) << t->asset;
    for (const TimelineClip* c : captions) {
      EXPECT_LE(c->end, t->duration) << t->asset;
      auto* data = dynamic_cast<TextSwitcherBehaviour*>(c->data.get());
      GameObject* shown = c->target.get();
      // Holds only if no other clip shows the same object this close to the start; the check after
      // the end needs the same gap.
      t->time = c->start - 0.05;
      t->Evaluate();
      EXPECT_FALSE(shown->activeInHierarchy()) << t->asset << " before " << data->text;
      t->time = (c->start + c->end) / 2;
      t->Evaluate();
      EXPECT_TRUE(shown->activeInHierarchy()) << t->asset << " " << data->text;
      EXPECT_EQ(shown->GetComponent<Text>()->text, data->text);
      EXPECT_FLOAT_EQ(shown->GetComponent<Text>()->color.a, data->color.a);
      t->time = c->end + 0.05;
      t->Evaluate();
      EXPECT_FALSE(shown->activeInHierarchy()) << t->asset << " after " << data->text;
    }
    gm->timelines[i]->SetActive(false);
  }
}

TEST_F(MissionCutscenesTest, CutscenesOpenFromBlackAndOutrosCloseToBlack) {
  for (size_t i = 0; i < 10; ++i) {
    Timeline* t = TimelineAt(i);
    auto fades = ClipsOf<ScreenFaderBehaviour>(*t);
    ASSERT_FALSE(fades.empty()) << t->asset;
    const TimelineClip& opening = *fades.front();
    t->time = 0;
    t->Evaluate();
    // The cut-scene's object is not switched on in this test, so the fade's own flag is read, not
    // its state in the hierarchy.
    EXPECT_TRUE(opening.target->activeSelf()) << t->asset;
    EXPECT_FLOAT_EQ(Alpha(opening), 1) << t->asset << ": black at the first frame";
    t->time = (opening.start + opening.end) / 2;
    t->Evaluate();
    // Wide limits: the fade has to be under way at its middle, whatever its exact curve.
    EXPECT_GT(Alpha(opening), 0.05f) << t->asset;
    EXPECT_LT(Alpha(opening), 0.95f) << t->asset;
    t->time = opening.end + 0.05;
    t->Evaluate();
    EXPECT_FALSE(opening.target->activeSelf()) << t->asset << ": the fade is gone once it ends";
    // Outros sit at the odd indices; the even ones need no closing fade.
    if (i % 2 == 0) continue;
    const TimelineClip& closing = *fades.back();
    // One fade may not serve as both: the opening one has to be gone after its end, the closing
    // one still black at the last instant.
    ASSERT_NE(&closing, &opening) << t->asset;
    t->time = t->duration;  // where the outro stops playing
    t->Evaluate();
    EXPECT_TRUE(closing.target->activeSelf()) << t->asset;
    EXPECT_FLOAT_EQ(Alpha(closing), 1) << t->asset << ": black when the outro ends";
  }
}

TEST_F(MissionCutscenesTest, TheCutsceneLightRisesOverItsEaseInAndGoesOutAfterItsClip) {
  for (size_t i = 0; i < 10; ++i) {
    Timeline* t = TimelineAt(i);
    auto lights = ClipsOf<LightControlBehaviour>(*t);
    ASSERT_EQ(lights.size(), 1u) << t->asset;
    const TimelineClip& c = *lights.front();
    auto* data = dynamic_cast<LightControlBehaviour*>(c.data.get());
    const Light* light = c.target->GetComponent<Light>();
    // Halfway through the ease-in the weight is 0.5, so the light has half the intensity its data
    // asks for.
    t->time = c.start + c.easeIn / 2;
    t->Evaluate();
    EXPECT_TRUE(c.target->activeSelf()) << t->asset;
    EXPECT_NEAR(light->intensity, data->intensity / 2, 1e-4) << t->asset;
    t->time = c.start + c.easeIn;
    t->Evaluate();
    EXPECT_NEAR(light->intensity, data->intensity, 1e-4) << t->asset;
    EXPECT_FLOAT_EQ(light->color.b, data->color.b);
    // Exactly at the end, not a little later: the light is already off at that instant.
    t->time = c.end;
    t->Evaluate();
    EXPECT_FALSE(c.target->activeSelf()) << t->asset;
  }
}

TEST_F(MissionCutscenesTest, TheIntroCameraIsTheMainCameraWhileTheIntroPlaysAndMoves) {
  GameObject* intro = gm->timelines[0].get();
  Camera* before = MainCamera();
  // Switching the object on is all it takes to start the intro; the main camera is looked up anew
  // because the answer changes with it.
  intro->SetActive(true);
  Camera* cut = MainCamera();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->gameObject().parent(), intro);
  Vector3 start = cut->transform().position();
  // Here the app's own frames move the timeline on, where the other tests set its time and
  // evaluate it themselves.
  for (int k = 0; k < 120; ++k) app.Frame();
  EXPECT_GT(Vector3::Distance(cut->transform().position(), start), 0.5f) << "the camera flies in";
  intro->SetActive(false);
  EXPECT_EQ(MainCamera(), before);
}

}  // namespace
}  // namespace patrol::testing
