// Rules of the level controller that are easier to see in code than in a scenario, and the faults it mends.
#include <climits>

#include "foundation/saved_keys.h"
#include "gameplay_fixture.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/vehicle_kit.h"

namespace patrol::testing {
namespace {

using GameManagerTest = GameplayTest;

// The headlight switch state, a private field, read through reflection.
std::string HeadlightCount(GameManager& gm) { return GameManager::Class().Field("headlightcount")->get(&gm); }

// GiveMissionReward() and DoubleRewardOnAd() share the last reward. Mission 2 gives 500 * (2 + 1)
// = 1500, and the first doubling raises both the readout and the saved score to 3000.
TEST_F(GameManagerTest, RewardIsFiveHundredPerMissionAndDoublesOnce) {
  struct Case {
    int mission, reward;
    const char *readout, *doubled;  // a space, then the coins
  };
  for (Case c : {Case{0, 500, " 500", " 1000"}, Case{1, 1000, " 1000", " 2000"}, Case{2, 1500, " 1500", " 3000"},
                 Case{3, 2000, " 2000", " 4000"}, Case{4, 2500, " 2500", " 5000"}}) {
    // Each case starts from a score of zero, because the final check compares the whole saved
    // score with twice this mission's reward.
    app.store().SetInt(keys::Score, 0);
    gm().GiveMissionReward(c.mission);
    EXPECT_EQ(gm().screen.rewardText->text, c.readout) << "mission " << c.mission;
    gm().DoubleRewardOnAd();
    // The second call must change nothing: a repeated doubling would show in both the readout and
    // the saved score.
    gm().DoubleRewardOnAd();
    EXPECT_EQ(gm().screen.rewardText->text, c.doubled) << "mission " << c.mission;
    EXPECT_EQ(app.store().GetInt(keys::Score, 0), 2 * c.reward) << "mission " << c.mission;
  }
}

// Both sums are out of an int's range here: 500 for each mission up to INT_MAX, and then that
// reward on top of the 5 already saved. Each has to stop at INT_MAX rather than wrap to a negative
// number.
TEST_F(GameManagerTest, RewardOfAnOutlandishIndexSaturatesInsteadOfOverflowing) {
  app.store().SetInt(keys::Score, 5);
  gm().GiveMissionReward(INT_MAX);
  EXPECT_EQ(gm().lastReward, INT_MAX);
  EXPECT_EQ(app.store().GetInt(keys::Score, 0), INT_MAX);
}

TEST_F(GameManagerTest, EngineStartOfThePackageDoesNothingWhileRunning) {
  gm().SetActivePlayer(0);
  gm().OnCarEnter();
  auto* car = gm().players[0]->GetComponent<VehicleController>();
  gm().StartEngineNow();
  gm().StartEngineNow();
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(car->engineStarts(), 1);
  // The start-engine control writes the flag without the package's start routine.
  gm().StopEngineNow();
  // The engine was stopped just before, so only this call can have set the flag again, while the
  // start count stays at 1.
  gm().StartEngine();
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(car->engineStarts(), 1);
}

// Two seconds at 0.5 a second turn the sky by about 1. At time scale zero, a further second of
// running must leave the angle unchanged.
TEST_F(GameManagerTest, SkyTurnsWithScaledGameTime) {
  Material* sky = gm().skyboxes[0].get();
  Run(2);
  app.engine()->SetTimeScale(0);
  float before = sky->GetFloat("_Rotation");
  Run(1);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), before);
  EXPECT_NEAR(before, 2 * 0.5f, 0.02f);
}

TEST_F(GameManagerTest, HomeWithFewerThanTwoVehiclesSilencesWhatThereIsAndWarns) {
  gm().players.resize(1);
  gm().Home();
  EXPECT_EQ(gm().players[0]->GetComponent<VehicleController>()->maxEngineSoundVolume, 0);
  EXPECT_TRUE(Logged(LogLevel::Warning, "GameManager.Playerr has no entry 1; step skipped"));
  // Home() changes scene after a delay, so the missing second vehicle must not stop the step that
  // is still to come.
  Run(5.1);
  EXPECT_EQ(app.engine()->activeSceneName(), "Mainmenu");
}

TEST_F(GameManagerTest, HomeSilencesTheFirstTwoVehiclesOnly) {
  gm().Home();
  auto volume = [&](int i) { return gm().players[i]->GetComponent<VehicleController>()->maxEngineSoundVolume; };
  EXPECT_EQ(volume(0), 0);
  EXPECT_EQ(volume(1), 0);
  // The third vehicle keeps its full volume, which shows that the silencing stops after entries 0
  // and 1.
  EXPECT_EQ(volume(2), 1);
}

// A vehicle without a vehicle controller: getting in still runs, the package and camera steps are skipped.
TEST_F(GameManagerTest, VehicleWithoutControllerIsEnteredWithoutPackageSteps) {
  GameObject* bare = app.engine()->CreateObject("BareCar");
  bare->AddComponent<Rigidbody>();
  // The replacement goes in before the vehicle is chosen and entered, so both steps meet an entry
  // that exists but has no controller.
  gm().players[1] = bare;
  gm().SetActivePlayer(1);
  gm().OnCarEnter();
  EXPECT_TRUE(Logged(LogLevel::Warning, "Player vehicle 1 has no vehicle controller; step skipped"));
  EXPECT_EQ(VehicleKit::ActivePlayerVehicle(), nullptr);
  EXPECT_FALSE(gm().VehicleCamera->GetComponent<VehicleCameraRig>()->followed);
  // The rigid body is set up even though the controller is missing, so that step must not depend
  // on the controller.
  EXPECT_EQ(bare->GetComponent<Rigidbody>()->interpolation, Interpolation::Interpolate);
  Run(2.1);
  EXPECT_TRUE(gm().screen.startEngineButton->activeSelf());
  gm().StartEngine();
  EXPECT_TRUE(gm().screen.drivingControls->activeSelf());
  EXPECT_TRUE(gm().seatbelt_sound->activeSelf());
  // Engine controls without an active vehicle are skipped with a warning.
  gm().StartEngineNow();
  EXPECT_TRUE(Logged(LogLevel::Warning, "No active player vehicle to start the engine of"));
}

// With no vehicle chosen the index is -1. The lookup is skipped with a warning, and the controls
// and traffic still come on.
TEST_F(GameManagerTest, StartEngineBeforeAnyVehicleShowsTheControlsAndWarns) {
  gm().StartEngine();
  EXPECT_TRUE(Logged(LogLevel::Warning, "GameManager.Playerr has no entry -1; step skipped"));
  EXPECT_TRUE(gm().screen.drivingControls->activeSelf());
  EXPECT_TRUE(gm().Traffic->activeSelf());
}

TEST_F(GameManagerTest, HeadlightsOfAVehicleOutsideThePlayerListWarn) {
  GameObject* other = app.engine()->CreateObject("Stranger");
  // The vehicle is made active directly, bypassing the player list, so the search for it there
  // fails and the switch stays at 0.
  VehicleKit::SetActivePlayerVehicle(other->AddComponent<VehicleController>());
  gm().ToggleHeadlights();
  EXPECT_TRUE(Logged(LogLevel::Warning, "Active vehicle not found in Playerr list."));
  EXPECT_EQ(HeadlightCount(gm()), "0");
}

TEST_F(GameManagerTest, ShortHeadlightListFlipsTheSwitchOnly) {
  gm().SetActivePlayer(3);
  gm().OnCarEnter();
  // Vehicle 3 now lies past the end of a list holding entries 0 and 1. The switch still flips to
  // 1, but the vehicle's lights stay off.
  gm().headlights.resize(2);
  gm().ToggleHeadlights();
  EXPECT_EQ(HeadlightCount(gm()), "1");
  EXPECT_FALSE(gm().players[3]->FindChild("Headlights")->activeSelf());
}

TEST_F(GameManagerTest, SkipWithShortListsWarnsAndStillEndsTheIntro) {
  gm().levels[2]->parent()->SetActive(true);
  // Only entries 0 and 1 remain, so the step for entry 2 is skipped. The timeline must still end
  // and the instructions for entry 2 must still show.
  gm().arrows.resize(2);
  gm().timelines[4]->SetActive(true);
  gm().skip();
  EXPECT_FALSE(gm().timelines[4]->activeSelf());
  EXPECT_TRUE(Logged(LogLevel::Warning, "GameManager.arrows has no entry 2; step skipped"));
  EXPECT_TRUE(gm().screen.instructions[2]->activeSelf());
}

TEST_F(GameManagerTest, MusicSwitchActsOnTheMissionMusicWhileAMissionRuns) {
  MissionPanelManager* cycle = MissionPanelManager::Instance.get();
  if (!cycle) cycle = app.engine()->CreateObject("MissionCycle")->AddComponent<MissionPanelManager>();
  // music() chooses its track by this instance's missionRunning, so the test sets the instance
  // itself, whether it was found or just created.
  MissionPanelManager::Instance = cycle;
  cycle->missionRunning = true;
  gm().gameplaymusic->SetActive(true);
  gm().music();
  EXPECT_FALSE(gm().gameplaymusic->activeSelf());
  EXPECT_TRUE(gm().uimusic->activeSelf());
  cycle->missionRunning = false;
  gm().music();
  EXPECT_TRUE(gm().uimusic->activeSelf());
  EXPECT_FALSE(gm().gameplaymusic->activeSelf());
  // The fallback of -1 differs from the expected 0, so a key that was never written would fail
  // here.
  EXPECT_EQ(app.store().GetInt(keys::Music, -1), 0);
}

}  // namespace
}  // namespace patrol::testing
