/*
 * Publishes the level controller's fields and operations by name, and brings the gameplay scene
 * up. Start resets engine-wide settings, chooses a quality level from the device's memory and then
 * launches the opening sequence, which leads from the starting camera to the player on foot. The
 * getting-in operations only pass the call to the entry member. Entry and ActiveVehicleBody are
 * lookups that can give null, so their callers test the result before using it.
 */
#include "level/game_manager.h"

#include "ads/ad_requests.h"
#include "level/mission_table.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/log.h"
#include "platform/timeline.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// Being static, these outlive any one controller object. Awake and Start point instance at the
// current one, but neither touches activePlayerIndex or enginesounds.
Ref<GameManager> GameManager::instance;
int GameManager::activePlayerIndex = -1;
bool GameManager::enginesounds = false;

const ClassInfo& GameManager::Class() {
  using G = GameManager;
  // Many published names differ from the members behind them: "Spwn_btn" reaches
  // screen.phoneButton and "count" reaches wheelOnNextToggle. Entries with two member pointers go
  // through the screen member into LevelScreen. Watch the near-identical names: "Startengine" is a
  // button field, while "StartEngine" and "STARTENGINEE" are two separate operations, the second
  // bound to StartEngineNow. Changing a quoted name breaks whatever addresses it, whereas renaming
  // the C++ member does not.
  static const ClassInfo info = ClassBuilder<G>("GameManager")
                                    .staticField("instance", &G::instance)
                                    .field("ThirdPerson_Controller", &G::ThirdPerson_Controller)
                                    .field("ThirdPerson_Canvas", &G::screen, &LevelScreen::onFootCanvas)
                                    .field("Starting_Cam", &G::Starting_Cam)
                                    .field("MoveForward_Image", &G::screen, &LevelScreen::moveForwardHint)
                                    .field("Playerr", &G::players)
                                    .field("Player_PickPoint", &G::Player_PickPoint)
                                    .field("Spwn_btn", &G::screen, &LevelScreen::phoneButton)
                                    .field("Exit_MissionBtn", &G::screen, &LevelScreen::exitMissionButton)
                                    .field("NoInternet_Pannel", &G::screen, &LevelScreen::noInternetPanel)
                                    .field("Missions_CheckPoint", &G::Missions_CheckPoint)
                                    .field("AD_Pannel", &G::screen, &LevelScreen::adPanel)
                                    .field("Mobile_Pannel", &G::screen, &LevelScreen::phone)
                                    .field("MissionCarsBtn_Pannel", &G::screen, &LevelScreen::phoneFirstPage)
                                    .field("MobileMission_Pannel", &G::screen, &LevelScreen::phoneMissionPage)
                                    .field("MobileCarSelect_Pannel", &G::screen, &LevelScreen::phoneCarPage)
                                    .field("Traffic", &G::Traffic)
                                    .field("VehicleCamera", &G::VehicleCamera)
                                    .field("NightEnv", &G::NightEnv)
                                    .field("DayEnv", &G::DayEnv)
                                    .field("Controls", &G::screen, &LevelScreen::drivingControls)
                                    .field("Startengine", &G::screen, &LevelScreen::startEngineButton)
                                    .field("completepanel", &G::screen, &LevelScreen::completePanel)
                                    .field("crowflock", &G::crowflock)
                                    .field("blackpanel", &G::screen, &LevelScreen::blackPanel)
                                    .field("LoadingPanel", &G::screen, &LevelScreen::loadingPanel)
                                    .field("gameplaymusic", &G::gameplaymusic)
                                    .field("directionallight", &G::directionallight)
                                    .field("musicon", &G::screen, &LevelScreen::musicOn)
                                    .field("musicoff", &G::screen, &LevelScreen::musicOff)
                                    .field("uimusic", &G::uimusic)
                                    .field("pausepanel", &G::screen, &LevelScreen::pausePanel)
                                    .field("seatbelt_sound", &G::seatbelt_sound)
                                    .field("hoodnavigation", &G::screen, &LevelScreen::navigation)
                                    .field("levels", &G::levels)
                                    .field("Instruction", &G::screen, &LevelScreen::instructions)
                                    .field("ai_car", &G::ai_car)
                                    .field("parkingpoint", &G::parkingpoint)
                                    .field("timelines", &G::timelines)
                                    .field("positionstart", &G::positionstart)
                                    .field("arrows", &G::arrows)
                                    .field("headlights", &G::headlights)
                                    .field("sound", &G::sound)
                                    .field("Skip_Btn", &G::screen, &LevelScreen::skipButtons)
                                    .field("SkipAfter5sec_Image", &G::screen, &LevelScreen::skipCountdowns)
                                    .field("Drivers", &G::Drivers)
                                    .field("RotateSpeed", &G::RotateSpeed)
                                    .field("myskybox", &G::skyboxes)
                                    .field("count", &G::wheelOnNextToggle)
                                    .field("headlightcount", &G::headlightsOn)
                                    .staticField("activePlayerIndex", &G::activePlayerIndex, -1)
                                    .field("CarEnter_Btn", &G::screen, &LevelScreen::getInButton)
                                    .field("speedText", &G::screen, &LevelScreen::speedText)
                                    .field("speedFill", &G::screen, &LevelScreen::speedFill)
                                    .field("maxSpeed", &G::maxSpeed)
                                    .field("totalScoreText", &G::screen, &LevelScreen::rewardText)
                                    .field("doubleRewardBtn", &G::screen, &LevelScreen::doubleRewardButton)
                                    .field("lastReward", &G::lastReward)
                                    .field("ThirdPerson_Player", &G::ThirdPerson_Player)
                                    .field("NightLights", &G::NightLights)
                                    .field("trees", &G::trees)
                                    .field("seatbelt", &G::seatbelt)
                                    .field("positionAI", &G::positionAI)
                                    .field("WheelCameras", &G::WheelCameras)
                                    .field("EnvLight", &G::EnvLight)
                                    .field("totalScore", &G::totalScore)
                                    .field("intensity", &G::intensity)
                                    .staticField("enginesounds", &G::enginesounds, false)
                                    .op("SetupMission1", &G::SetupMission1)
                                    .op("SetupMission2", &G::SetupMission2)
                                    .op("SetupMission3", &G::SetupMission3)
                                    .op("SetupMission4", &G::SetupMission4)
                                    .op("SetupMission5", &G::SetupMission5)
                                    .op("OnMobileButtonClick", &G::OnMobileButtonClick)
                                    .op("MobileBtnBackAD", &G::MobileBtnBackAD)
                                    .op("SetActivePlayer", &G::SetActivePlayer)
                                    .op("OnCarEnter", &G::OnCarEnter)
                                    .op("StartEngine", &G::StartEngine)
                                    .op("STARTENGINEE", &G::StartEngineNow)
                                    .op("stopengine", &G::StopEngineNow)
                                    .op("GiveMissionReward", &G::GiveMissionReward)
                                    .op("DoubleReward", &G::DoubleReward)
                                    .op("DoubleRewardONAD", &G::DoubleRewardOnAd)
                                    .op("skip", &G::skip)
                                    .op("skiponad", &G::SkipOnAd)
                                    .op("SKipAfterFiveSec", &G::SkipAfterFiveSeconds)
                                    .op("Next", &G::Next)
                                    .op("Home", &G::Home)
                                    .op("Restart", &G::Restart)
                                    .op("pause", &G::pause)
                                    .op("Resume", &G::Resume)
                                    .op("UpdateSpeedUI", &G::UpdateSpeedUI)
                                    .op("changecentrolButton", &G::ChangeControlButton)
                                    .op("music", &G::music)
                                    .op("hd_lights", &G::ToggleHeadlights)
                                    .op("DayFogColor", &G::DayFogColor)
                                    .op("NightFogColor", &G::NightFogColor)
                                    .op("ChangeCam", &G::ChangeCam)
                                    .build();
  return info;
}

// Null has two causes: an index outside the list, which is logged, and an entry whose reference is
// empty, which is not. For a list of 5, indices 0 to 4 are looked up, while -1 and 5 give the
// warning.
GameObject* GameManager::Entry(const List& list, int index, const char* listName) {
  // The negative test has to come first: cast to size_t, -1 would turn into the largest value and
  // no longer read as a negative index.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::Warning(std::string("GameManager.") + listName + " has no entry " + std::to_string(index) + "; step skipped");
    return nullptr;
  }
  return list[static_cast<size_t>(index)].get();
}

// Looked up afresh on each call, so the result follows a change of active vehicle. Pausing,
// resuming and restarting use it to set the drag, and each does nothing to the drag when it is
// null.
Rigidbody* GameManager::ActiveVehicleBody() {
  VehicleController* v = VehicleKit::ActivePlayerVehicle();
  return v ? v->gameObject().GetComponent<Rigidbody>() : nullptr;
}

// --- Start-up ---

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
  // Awake has set this already; setting it again makes the controller that starts last the current
  // one.
  instance = this;
  Engine& e = Engine::Get();
  e.SetTimeScale(1);
  // Restart mutes the game and loads the scene without raising the volume again, so a restarted
  // level would stay silent without this line.
  e.SetAudioVolume(1);
  e.device().sleepTimeout = kSleepNever;
  // Hiding comes before showing; the other way round, banner 0 would vanish along with the rest.
  ads::HideAllBanners();
  ads::ShowBanner(0);
  ads::LoadRewarded();

  // Null when there is no vehicle camera object or when no Camera is found in it. setFarClip
  // copies this pointer and turns the null case into a warning, so the quality level is still set.
  Camera* camera = VehicleCamera ? VehicleCamera->GetComponentInChildren<Camera>() : nullptr;
  auto setFarClip = [camera](float distance) {
    if (camera)
      camera->farClipPlane = distance;
    else
      Log::Warning("The vehicle camera holds no camera; its far clip is left as it is");
  };
  // The three tests below split the range without gaps or overlap. 2048 MB gets a far clip of 120
  // and quality 0; 3000 MB and 4096 MB get 150 and quality 1; 4097 MB and up gets quality 2. Keep
  // the bounds in step when changing one, or a device could match two tiers or none.
  int memory = e.device().systemMemoryMB;
  if (memory <= 2048) {
    setFarClip(120);
    e.SetQualityLevel(0);
  }
  if (memory > 2048 && memory <= 4096) {
    setFarClip(150);
    e.SetQualityLevel(1);
  }
  // This tier leaves the far clip as the scene set it, so it does not warn about a missing camera
  // either.
  if (memory > 4096) e.SetQualityLevel(2);

  // The sequence runs on after Start returns, over about 14 seconds of waits.
  StartSequence("StartAnim", OpeningRoutine());
}

// Counted from the start: the black panel covers the view at 9 seconds, the camera gives way to
// the player at 10, the panel lifts and the hint appears at 11, and the hint goes at 14.
Sequence GameManager::OpeningRoutine() {
  SetActive(Starting_Cam, true);
  co_await Wait(9);
  SetActive(screen.blackPanel, true);
  // The change from the starting camera to the player controller happens in the middle of the two
  // black seconds, so the cut is not seen. Moving either wait to the other side of the swap would
  // still hide it, but removing both would show it.
  co_await Wait(1);
  SetActive(Starting_Cam, false);
  SetActive(ThirdPerson_Controller, true);
  co_await Wait(1);
  SetActive(screen.blackPanel, false);
  SetActive(screen.moveForwardHint, true);
  co_await Wait(3);
  SetActive(screen.moveForwardHint, false);
}

// Waits as long as the intro lasts, then hides its voice object. The cut-scene and the voice sit
// in different lists and are found through separate slot functions, so a mission's positions in
// the two need not match.
Sequence GameManager::IntroVoiceRoutine(int missionIndex) {
  GameObject* intro = ListEntryOrNull(timelines, IntroSlot(missionIndex));
  Timeline* timeline = intro ? intro->GetComponent<Timeline>() : nullptr;
  // The timeline's own duration wins; the mission table's introSeconds stands in when the list has
  // no such entry or the entry has no Timeline. The table is indexed without a check and only in
  // that second case, so missionIndex must then be a valid row.
  co_await Wait(timeline ? timeline->duration : Missions()[missionIndex].introSeconds);
  // Looked up after the wait, so no object pointer is held while the sequence is suspended. A
  // missing slot gives a warning and the sequence simply ends.
  if (GameObject* s = Entry(sound, IntroSoundSlot(missionIndex), "sound")) s->SetActive(false);
}

// --- Getting in ---

void GameManager::SetActivePlayer(int index) { entry.SetActivePlayer(index); }
// These forwarders have to remain methods of this class, because Class() binds each published
// operation to a GameManager member function.
void GameManager::OnCarEnter() { entry.OnCarEnter(); }
void GameManager::StartEngine() { entry.StartEngine(); }
// Published as "STARTENGINEE"; it reaches a different method of entry than StartEngine does.
void GameManager::StartEngineNow() { entry.StartEngineNow(); }
void GameManager::StopEngineNow() { entry.StopEngineNow(); }

}  // namespace patrol
