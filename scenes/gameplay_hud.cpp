// The gameplay screen: hints, the get-in and start-engine controls, the driving controls with the speed display,
// the phone, the mission panels, the pause and completion panels, and the loading and black cut panels on top.
#include <cctype>

#include "dressing/cutscene_screen.h"
#include "frontend/level_locks.h"
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "level/scene_triggers.h"
#include "level/vehicle_switcher.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

// The brake control lights the rear of every player vehicle; the boost control changes each one's drag.
// The game's boost control beside the vehicle package's pedals.
void Boost(Engine& e, GameObject* controls, GameManager& gm) {
  GameObject* race = &Btn(e, "RaceBtn", controls, 1130, 420, 110, 110, "Boost")->gameObject();
  for (auto& car : gm.players) {
    auto* r = race->AddComponent<racescript>();
    r->Car.push_back(car);
    r->race = race;
  }
}

// The vehicle package's touch pad: gas, brake and handbrake, and the steer buttons or the wheel by the controller
// mode. It shows itself while the player drives and the vehicle camera is live, and hides under the game's panels.
void MobilePad(Engine& e, GameManager& gm) {
  GameObject* root = e.CreateObject("MobileController");
  auto* controller = root->AddComponent<MobileController>();
  GameObject* pad = Canvas(e, "Pad", root, false);
  GameObject* buttons = Canvas(e, "TouchButtons", pad);
  Btn(e, "SteerLeft", buttons, 40, 560, 110, 110, "<");
  Btn(e, "SteerRight", buttons, 170, 560, 110, 110, ">");
  GameObject* wheel = Panel(e, "SteeringWheel", pad, 40, 440, 240, 240, false);
  wheel->GetComponent<Image>()->sprite = "wheel";
  Btn(e, "Accelerate", pad, 1130, 560, 110, 110, "Gas");
  GameObject* brakeBtn = &Btn(e, "BrakeBtn", pad, 990, 560, 110, 110, "Brake")->gameObject();
  Btn(e, "Handbrake", pad, 990, 420, 110, 110, "Hand\nbrake");
  for (auto& car : gm.players) {
    auto* b = brakeBtn->AddComponent<brake>();
    b->Car.push_back(car);
    if (GameObject* lights = car->FindChild("BrakeLights"))
      for (auto& lamp : lights->children()) b->brakeLights.push_back(lamp.get());
  }
  controller->pad = pad;
  controller->touchButtons = buttons;
  controller->steeringWheel = wheel;
  controller->rig = gm.VehicleCamera ? gm.VehicleCamera->GetComponent<VehicleCameraRig>() : nullptr;
  controller->hiddenUnder = {gm.screen.pausePanel, gm.screen.loadingPanel, gm.screen.completePanel, gm.screen.phone,
                             gm.screen.blackPanel};
}

// The pause control, at the same place on every screen that has one: driving, on foot and in a mission's drive.
void PauseButton(Engine& e, GameObject* parent, GameManager& gm, float x = 1180, float y = 80) {
  WithRole(Btn(e, "PauseBtn", parent, x, y, 80, 80, "||", Call(&gm, &GameManager::pause)), Role::Pause);
}

GameObject* Controls(Engine& e, GameObject* canvas, GameManager& gm) {
  GameObject* controls = Canvas(e, "Controls", canvas, false);
  Boost(e, controls, gm);
  Btn(e, "ControlModeBtn", controls, 40, 160, 90, 60, "Steer", Call(&gm, &GameManager::ChangeControlButton));
  GameObject* musicBtn =
      &Btn(e, "MusicBtn", controls, 40, 230, 90, 60, "", Call(&gm, &GameManager::music))->gameObject();
  gm.screen.musicOn = &Label(e, "MusicOn", musicBtn, 0, 0, 90, 60, "Music on")->gameObject();
  gm.screen.musicOff = &Label(e, "MusicOff", musicBtn, 0, 0, 90, 60, "Music off")->gameObject();
  gm.screen.musicOff->SetActive(false);
  WithRole(Btn(e, "HeadlightBtn", controls, 40, 300, 90, 60, "Lights", Call(&gm, &GameManager::ToggleHeadlights)),
           Role::Headlights);
  // The rig's own view button, then the game's hook that reads the new view.
  Ref<GameObject> rigObject = gm.VehicleCamera;
  Ref<GameManager> game = &gm;
  WithRole(Btn(e, "CameraBtn", controls, 40, 370, 90, 60, "View",
               [rigObject, game] {
                 if (auto* rig = rigObject ? rigObject->GetComponent<VehicleCameraRig>() : nullptr) rig->NextView();
                 if (game) game->ChangeCam();
               }),
           Role::CameraView);
  Btn(e, "EngineOnBtn", controls, 140, 160, 160, 60, "Engine on", Call(&gm, &GameManager::StartEngineNow));
  Btn(e, "EngineOffBtn", controls, 140, 230, 160, 60, "Engine off", Call(&gm, &GameManager::StopEngineNow));
  PauseButton(e, controls, gm);
  GameObject* gauge = Panel(e, "SpeedGauge", controls, 540, 600, 200, 100);
  gm.screen.speedFill = Panel(e, "SpeedFill", gauge, 0, 80, 200, 20)->GetComponent<Image>();
  gm.screen.speedText = Label(e, "SpeedText", gauge, 0, 0, 200, 80, "0 km/h");
  return controls;
}

// A vehicle's name as the phone writes it: "PoliceSuv" is "Police SUV".
std::string ReadableName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
    out += c;
  }
  if (out.ends_with(" Suv")) out.replace(out.size() - 3, 3, "SUV");
  return out;
}

// The phone: the first page offers missions and cars; the car page switches vehicles remotely.
void Phone(Engine& e, GameObject* canvas, GameManager& gm, VehicleSwitcher& switcher) {
  GameObject* phone = Panel(e, "Mobile_Pannel", canvas, 440, 60, 400, 600, false);
  GameObject* first = Panel(e, "MissionCarsBtn_Pannel", phone, 0, 0, 400, 600);
  GameObject* missions = Panel(e, "MobileMission_Pannel", phone, 0, 0, 400, 600, false);
  GameObject* cars = Panel(e, "MobileCarSelect_Pannel", phone, 0, 0, 400, 600, false);
  Ref<GameObject> firstRef = first, missionsRef = missions, carsRef = cars;
  Btn(e, "MissionsBtn", first, 50, 150, 300, 100, "Missions", [firstRef, missionsRef] {
    SetActive(firstRef, false);
    SetActive(missionsRef, true);
  });
  Btn(e, "CarsBtn", first, 50, 300, 300, 100, "Cars", [firstRef, carsRef] {
    SetActive(firstRef, false);
    SetActive(carsRef, true);
  });
  // The mission cycle wires the mission entries.
  for (int i = 0; i < MissionCount(); ++i)
    Btn(e, "Mission" + std::to_string(i + 1) + "Btn", missions, 50, 40.0f + 95 * i, 300, 80,
        "Mission " + std::to_string(i + 1));
  Ref<VehicleSwitcher> s = &switcher;
  for (int i = 0; i < static_cast<int>(gm.players.size()); ++i) {
    const std::string& name = gm.players[i]->name;
    Button* b =
        Btn(e, "Car" + std::to_string(i) + "Btn", cars, 40, 50.0f + 115 * i, 320, 100, ReadableName(name), [s, i] {
          if (s) s->SwitchVehicle(i);
        });
    // The car's picture on the left, its name beside it.
    Panel(e, "CarPicture" + name, &b->gameObject(), 8, 10, 130, 80);
    if (auto* label = b->gameObject().FindChild("Label")->GetComponent<UiRect>()) {
      label->x = 140;
      label->width = 175;
    }
  }
  gm.screen.phone = phone;
  gm.screen.phoneFirstPage = first;
  gm.screen.phoneMissionPage = missions;
  gm.screen.phoneCarPage = cars;
}

// Each mission's instructions (with the pause control of its drive) and the tag text of its target sit on a screen
// under the mission's root, so that they go when the mission does.
void MissionPanels(Engine& e, GameObject* canvas, GameManager& gm, std::vector<GameObject*>& tags) {
  GameObject* roots = e.FindByName("Missions");
  for (int i = 0; i < MissionCount(); ++i) {
    GameObject* root = roots && static_cast<size_t>(i) < roots->childCount() ? roots->child(i) : canvas;
    GameObject* screen = Canvas(e, "MissionScreen", root);
    GameObject* panel = Panel(e, "Instruction" + std::to_string(i + 1), screen, 340, 80, 600, 90, false);
    Label(e, "Text", panel, 10, 10, 580, 70, "Mission " + std::to_string(i + 1) + ": follow the arrows");
    PauseButton(e, panel, gm, 840, 0);
    gm.screen.instructions.push_back(panel);
    tags.push_back(&Label(e, "TagText", screen, 540, 180, 200, 50, "")->gameObject());
  }
  // The skip controls of every mission (an ad, then the skip), then their skip-after-five-seconds controls; the
  // labels tell the two apart. They sit in the letterbox's bottom bar, with the countdown beside them.
  for (int i = 0; i < 2 * MissionCount(); ++i) {
    bool countdown = i >= MissionCount();
    auto onClick = Call(&gm, countdown ? &GameManager::SkipAfterFiveSeconds : &GameManager::SkipOnAd);
    gm.screen.skipButtons.push_back(&Btn(e, "Skip_Btn" + std::to_string(i), canvas, countdown ? 1020 : 1150, 658, 120,
                                         50, countdown ? "Skip in 5 s" : "Skip (ad)", onClick, false)
                                         ->gameObject());
  }
  GameObject* countdown = Panel(e, "SkipAfter5sec_Image", canvas, 800, 658, 200, 50, false);
  Label(e, "Countdown", countdown, 0, 0, 200, 50, "Skip 5");
  gm.screen.skipCountdowns.push_back(countdown);
}

// While a cut-scene plays, its letterbox, captions and skip controls are the screen: the map, the target's tag and
// the start control give way, and the mission's exit waits in the top bar.
void GiveWayToCutscenes(Engine& e, GameManager& gm, const std::vector<GameObject*>& tags) {
  auto* screen = e.CreateObject("CutsceneScreen")->AddComponent<CutsceneScreen>();
  screen->cutscenes.assign(gm.timelines.begin(), gm.timelines.end());
  screen->overlays.push_back(gm.screen.navigation);
  screen->overlays.push_back(gm.screen.startEngineButton);  // a mission taken seated with the engine off
  screen->overlays.insert(screen->overlays.end(), tags.begin(), tags.end());
  screen->docked.push_back({gm.screen.exitMissionButton, {20, 12, 100, 48}});
}

void CompletionPanel(Engine& e, GameObject* canvas, GameManager& gm) {
  GameObject* panel = Panel(e, "completepanel", canvas, 580, 120, 600, 480, false);
  panel->AddComponent<LevelLocks>();  // a finished mission opens the next level of the menu
  Label(e, "Title", panel, 0, 20, 600, 60, "Mission complete");
  Panel(e, "CompletionStars", panel, 200, 78, 200, 44);
  gm.screen.rewardText = Label(e, "Reward", panel, 0, 100, 600, 80, " 0");
  gm.screen.doubleRewardButton =
      Btn(e, "DoubleReward", panel, 150, 200, 300, 80, "Double reward", Call(&gm, &GameManager::DoubleReward));
  Btn(e, "Next", panel, 20, 380, 180, 80, "Next", Call(&gm, &GameManager::Next));
  Btn(e, "Home", panel, 210, 380, 180, 80, "Home", Call(&gm, &GameManager::Home));
  Btn(e, "Restart", panel, 400, 380, 180, 80, "Restart", Call(&gm, &GameManager::Restart));
  panel->AddComponent<AudioSource>("reward-jingle")->playOnAwake = true;
  gm.screen.completePanel = panel;
}

void PausePanel(Engine& e, GameObject* canvas, GameManager& gm) {
  GameObject* panel = Panel(e, "pausepanel", canvas, 440, 160, 400, 400, false);
  Label(e, "Title", panel, 0, 20, 400, 60, "Paused");
  WithRole(Btn(e, "Resume", panel, 50, 100, 300, 80, "Resume", Call(&gm, &GameManager::Resume)), Role::Back);
  Btn(e, "Home", panel, 50, 200, 300, 80, "Home", Call(&gm, &GameManager::Home));
  Btn(e, "Restart", panel, 50, 300, 300, 80, "Restart", Call(&gm, &GameManager::Restart));
  gm.screen.pausePanel = panel;
}

}  // namespace

void BuildHud(Engine& e, GameManager& gm, VehicleSwitcher& switcher) {
  GameObject* canvas = Canvas(e, "GameplayCanvas");
  GameObject* hint = Panel(e, "MoveForward_Image", canvas, 440, 520, 400, 80, false);
  Label(e, "Text", hint, 0, 0, 400, 80, "Walk to a police car");
  gm.screen.moveForwardHint = hint;
  // On the character's own screen, so that it goes when the character gets in.
  GameObject* onFoot = gm.screen.onFootCanvas ? gm.screen.onFootCanvas.get() : canvas;
  gm.screen.getInButton = &WithRole(Btn(e, "CarEnter_Btn", onFoot, 1080, 420, 160, 90, "Get in",
                                        Call(&gm, &GameManager::OnCarEnter), false),
                                    Role::GetIn)
                               ->gameObject();
  if (onFoot != canvas) PauseButton(e, onFoot, gm);
  gm.screen.startEngineButton = &WithRole(Btn(e, "Startengine", canvas, 820, 560, 160, 90, "Start engine",
                                              Call(&gm, &GameManager::StartEngine), false),
                                          Role::StartEngine)
                                     ->gameObject();
  // Seated before the engine runs, the pause control stands where the driving screen has it.
  PauseButton(e, gm.screen.startEngineButton.get(), gm, 1180 - 820, 80 - 560);
  gm.screen.drivingControls = Controls(e, canvas, gm);
  GameObject* nav = Panel(e, "hoodnavigation", canvas, 1040, 170, 220, 220, false);
  nav->AddComponent<NavigationDisplay>();
  gm.screen.navigation = nav;
  gm.screen.phoneButton = &WithRole(Btn(e, "Spwn_btn", canvas, 20, 20, 90, 90, "Phone"), Role::Phone)->gameObject();
  gm.screen.exitMissionButton =
      &Btn(e, "Exit_MissionBtn", canvas, 120, 20, 90, 90, "Exit", nullptr, false)->gameObject();
  std::vector<GameObject*> tags;
  MissionPanels(e, canvas, gm, tags);
  Phone(e, canvas, gm, switcher);
  CompletionPanel(e, canvas, gm);
  PausePanel(e, canvas, gm);

  GameObject* noNet = Panel(e, "NoInternet_Pannel", canvas, 390, 280, 500, 160, false);
  Label(e, "Text", noNet, 0, 0, 500, 160, "No Internet Connection");
  gm.screen.noInternetPanel = noNet;
  GameObject* ad = Panel(e, "AD_Pannel", canvas, 390, 280, 500, 160, false);
  Label(e, "Text", ad, 0, 0, 500, 160, "Ad loading...");
  gm.screen.adPanel = ad;
  GameObject* loading = Panel(e, "LoadingPanel", canvas, 0, 0, 1280, 720, false);
  Label(e, "Text", loading, 540, 330, 200, 60, "Loading...");
  gm.screen.loadingPanel = loading;
  gm.screen.blackPanel = Panel(e, "blackpanel", canvas, 0, 0, 1280, 720, false);
  MobilePad(e, gm);
  GiveWayToCutscenes(e, gm, tags);
}

}  // namespace patrol::gameplay
