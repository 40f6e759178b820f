#pragma once
// The gameplay scene's level controller: start-up, the mission set-up and the phone, navigation out of the scene,
// and the driving display with its small controls. Its reflected fields and operations are the ones the scenes and
// scenarios address; the parts with a life of their own sit behind small owners (the screen's widgets, getting in,
// the reward, the intro skip, and the stage the mission cycle drives), which its operations call.
#include <vector>

#include "level/intro_skip.h"
#include "level/level_mission_stage.h"
#include "level/level_screen.h"
#include "level/mission_reward.h"
#include "level/vehicle_entry.h"
#include "platform/reflect.h"
#include "platform/render_settings.h"
#include "platform/ui.h"

namespace patrol {

class Rigidbody;

class GameManager : public Behaviour {
  PATROL_CLASS(GameManager)
 public:
  using List = std::vector<Ref<GameObject>>;

  static Ref<GameManager> instance;
  // The widgets it drives, filled by the scene builder.
  LevelScreen screen;
  // What the mission cycle starts and ends a mission through.
  LevelMissionStage missionStage{*this};
  // Behind the operations of the same names.
  VehicleEntry entry{*this};
  MissionReward reward{*this};
  IntroSkip introSkip{*this};

  Ref<GameObject> ThirdPerson_Controller;
  Ref<GameObject> Starting_Cam;
  List players;
  List Player_PickPoint;
  List Missions_CheckPoint;
  Ref<GameObject> Traffic;
  Ref<GameObject> VehicleCamera;
  Ref<GameObject> NightEnv;
  Ref<GameObject> DayEnv;
  Ref<GameObject> crowflock;
  Ref<GameObject> gameplaymusic;
  Ref<GameObject> directionallight;
  Ref<GameObject> uimusic;
  Ref<GameObject> seatbelt_sound;
  List levels;
  List ai_car;
  List parkingpoint;
  List timelines;
  List positionstart;
  List arrows;
  List headlights;
  List sound;
  List Drivers;
  float RotateSpeed = 0.5f;
  std::vector<Ref<Material>> skyboxes;
  // Index of the player vehicle in use or about to be used; -1 until the player first reaches one.
  static int activePlayerIndex;
  float maxSpeed = 80;
  int lastReward = 0;

  // Declared by the scene, read by nothing.
  Ref<GameObject> ThirdPerson_Player;
  Ref<GameObject> NightLights;
  Ref<GameObject> trees;
  Ref<GameObject> seatbelt;
  List positionAI;
  List WheelCameras;
  Ref<Light> EnvLight;
  int totalScore = 0;
  static bool enginesounds;

  void Awake() override;
  void Start() override;
  void Update() override;

  // --- Start-up and getting in ---
  void SetActivePlayer(int index);
  void OnCarEnter();
  void StartEngine();
  void StartEngineNow();
  void StopEngineNow();
  // A mission's intro voice, hidden when its intro ends; the mission set-up starts it as the sequence "Level1".
  Sequence IntroVoiceRoutine(int missionIndex);

  // --- Rewards, the intro skip and navigation ---
  void GiveMissionReward(int missionIndex);
  void DoubleReward();
  void DoubleRewardOnAd();
  void skip();
  void SkipOnAd();
  void SkipAfterFiveSeconds();
  // An intro of the running mission that has played to its end ends as a skip does.
  void EndPlayedOutIntro();
  void Next();
  void Home();
  void Restart();
  void pause();
  void Resume();

  // --- Mission set-up and the phone ---
  // Dress the scene for mission 0..4: sky, fog, scenery, intro cut-scene and the vehicle's start point.
  void SetupMission1();
  void SetupMission2();
  void SetupMission3();
  void SetupMission4();
  void SetupMission5();
  // The set-up of mission 0..4; none for any other index.
  void SetupMission(int missionIndex);
  // Undoes a night mission's dress: the day's sky, fog, light and scenery.
  void RestoreDaylight();
  // Leaving a mission ends a cut-scene of it that still plays, with its skip controls and intro sound, and brings
  // the drive's camera back; otherwise free roam would go on through the cut-scene's camera.
  void EndCutscenes();
  void OnMobileButtonClick();
  void MobileBtnBackAD();

  // --- Driving display and environment controls ---
  void UpdateSpeedUI();
  void ChangeControlButton();
  void music();
  // A mission root's own audio source is its chase music: it is silent while the saved music choice is off.
  static void FollowMusicChoice(GameObject* missionRoot);
  void ToggleHeadlights();
  void DayFogColor();
  void NightFogColor();
  void ChangeCam();

  // Entry `index` of a list, or null with a warning naming the list when it has no such entry.
  static GameObject* Entry(const List& list, int index, const char* listName);

 private:
  Sequence OpeningRoutine();
  Sequence NextLevelRoutine();
  Sequence HomeRoutine();
  Sequence RestartRoutine();
  Sequence PauseRoutine();
  Sequence PhoneBackRoutine();
  void DressForMission(int missionIndex);
  // The players' tag text is the one on mission `missionIndex`'s screen, which goes with the mission.
  void ShowTagsOnScreenOf(int missionIndex);

  // The rigid body of the active player vehicle, or null.
  static Rigidbody* ActiveVehicleBody();
  void SetFirstChildOfAiCars(bool shown);
  // Whether the mission cycle reports a running mission.
  static bool MissionRunning();

  // What the pause hid of the driving screen, so that resuming shows just that again (not the game's driving
  // controls in a mission's drive, nor before the engine runs).
  bool pauseHidControls = false, pauseHidStartEngine = false;
  int wheelOnNextToggle = 0;  // the control-mode toggle picks the steering wheel next when set
  int headlightsOn = 0;
  float intensity = 1.2f;
};

// The level controller a behaviour was wired to by the scene builder; for a behaviour added by hand (a scenario's
// add), which has none, the scene's own through its static instance.
inline GameManager* WiredOrSceneLevel(const Ref<GameManager>& wired) {
  return wired ? wired.get() : GameManager::instance.get();
}

}  // namespace patrol
