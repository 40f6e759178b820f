// The mission cycle starts and ends a mission only through the level's mission stage, in the order the steps of
// a start and an end need, and does nothing to a stage whose owner is gone.
#include <gtest/gtest.h>

#include "missions/mission_panel_manager.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// A stage that writes each call it receives, except the per-frame ones, into the journal.
class RecordingStage : public Behaviour, public MissionStage {
 public:
  // The tests leave this unset, so ActiveVehicle reports none and the cycle has to walk its steps
  // without a vehicle.
  Ref<GameObject> vehicle;
  int frameCalls = 0;

  // Counted instead of noted: it comes every frame, and noting it would make the exact lists below
  // depend on the number of frames.
  void ShowMissionControls(bool) override { ++frameCalls; }
  bool DrivingInFreeRoam() const override { return false; }
  void ShowDrivingControls(bool shown) override { Note("ShowDrivingControls", shown); }
  void ShowAdNotice(bool shown) override { Note("ShowAdNotice", shown); }
  void ShowLoading(bool shown) override { Note("ShowLoading", shown); }
  void ShowPhoneButton(bool shown) override { Note("ShowPhoneButton", shown); }
  void ClosePhone() override { Note("ClosePhone"); }
  GameObject* ActiveVehicle() const override { return vehicle.get(); }
  void LeaveFreeRoam() override { Note("LeaveFreeRoam"); }
  void PrepareMissionRoot(GameObject& root) override { Note("PrepareMissionRoot " + root.name); }
  void EnterMission(int missionIndex) override { Note("EnterMission " + std::to_string(missionIndex)); }
  void EndMission(bool completed) override { Note("EndMission", completed); }
  void RestoreDaylight() override { Note("RestoreDaylight"); }
  void BackToFreeRoam() override { Note("BackToFreeRoam"); }

 private:
  // The prefix lets StageCalls pick these lines out of the shared journal.
  static void Note(const std::string& call) { Journal().push_back("stage." + call); }
  static void Note(const std::string& call, bool on) { Note(call + (on ? " on" : " off")); }
};

struct MissionStageTest : ::testing::Test {
  EngineFixture f;
  MissionPanelManager* cycle = nullptr;
  RecordingStage* stage = nullptr;

  void SetUp() override {
    // The scene is built during Launch, which is when stage and cycle get their values; neither
    // may be used before that.
    f.buildA = [this](Engine& e) {
      stage = e.CreateObject("Level")->AddComponent<RecordingStage>();
      cycle = e.CreateObject("MissionPanelManager")->AddComponent<MissionPanelManager>();
      // Panels and mission roots begin hidden, so a root found active later was shown by the
      // cycle.
      auto hidden = [&e](const char* name) {
        GameObject* o = e.CreateObject(name);
        o->SetActive(false);
        return o;
      };
      cycle->missionPanels = {hidden("Offer0"), hidden("Offer1")};
      cycle->missions = {hidden("Mission0"), hidden("Mission1")};
      // The same object is passed in two roles, as the behaviour whose life the handle follows and
      // as the stage it calls.
      cycle->stage.Bind(*stage, *stage);
    };
    f.Launch();
    // One frame lets the cycle make its first per-frame call, which the last test relies on when
    // it expects frameCalls above zero.
    f.Frames(1);
  }
  // Reading also empties the whole journal, so each call returns only what happened since the one
  // before. The copy has to be taken before the clear.
  std::vector<std::string> StageCalls() {
    std::vector<std::string> calls = EngineFixture::Only("stage.");
    Journal().clear();
    return calls;
  }
};

TEST_F(MissionStageTest, AStartFromThePhoneAndAnExitWalkTheStageInOrder) {
  cycle->StartMission(1);
  // 70 frames of 0.1 s make 7 s, one more than the 5 + 1 s a start needs.
  f.Frames(70, 0.1);  // the loading beat takes 5 s, then a second with the vehicle held
  // The order matters: driving controls, phone and free roam go first, the mission root is
  // prepared while the loading screen covers the view, and the mission is entered only after that
  // screen is gone.
  EXPECT_EQ(StageCalls(),
            (std::vector<std::string>{"stage.ShowDrivingControls off", "stage.ClosePhone", "stage.LeaveFreeRoam",
                                      "stage.ShowLoading on", "stage.PrepareMissionRoot Mission1",
                                      "stage.ShowLoading off", "stage.EnterMission 1"}));
  EXPECT_TRUE(cycle->missionRunning);
  EXPECT_TRUE(cycle->missions[1]->activeSelf());

  cycle->ExitMission();
  f.Frames(60, 0.1);
  // The journal was emptied after the start, so this list holds the exit alone. Daylight returns
  // behind the loading screen, and the phone button comes back last, once free roam is restored.
  EXPECT_EQ(StageCalls(),
            (std::vector<std::string>{"stage.EndMission off", "stage.ShowLoading on", "stage.RestoreDaylight",
                                      "stage.ShowLoading off", "stage.BackToFreeRoam", "stage.ShowPhoneButton on"}));
  EXPECT_FALSE(cycle->missionRunning);
  EXPECT_FALSE(cycle->missions[1]->activeSelf());
}

TEST_F(MissionStageTest, ACompletionEndsWithTheCompletionPanelAndTheSameWayBack) {
  cycle->StartMission(0);
  f.Frames(70, 0.1);
  // Called only to throw away the notes of the start; the result is not needed.
  StageCalls();
  cycle->OnMissionComplete();
  f.Frames(60, 0.1);
  // The one difference from leaving early is EndMission with on instead of off.
  EXPECT_EQ(StageCalls(),
            (std::vector<std::string>{"stage.EndMission on", "stage.ShowLoading on", "stage.RestoreDaylight",
                                      "stage.ShowLoading off", "stage.BackToFreeRoam", "stage.ShowPhoneButton on"}));
}

TEST_F(MissionStageTest, AStageWhoseOwnerIsGoneReadsAsNone) {
  // Read before the destroy, since the raw stage pointer must not be followed once its object is
  // gone.
  int framesBefore = stage->frameCalls;
  EXPECT_GT(framesBefore, 0) << "the cycle asks the stage every frame";
  f.engine->Destroy(&stage->gameObject());
  f.Frames(1);
  // The cycle's handle turns null by itself, although nothing cleared it by hand.
  EXPECT_EQ(cycle->stage.get(), nullptr);
  cycle->StartMission(0);
  // Waits the same 7 s that suffice for a normal start, so a false flag means the start was
  // refused and not merely unfinished.
  f.Frames(70, 0.1);
  EXPECT_FALSE(cycle->missionRunning) << "no mission starts on a level that is gone";
}

}  // namespace
}  // namespace patrol::testing
