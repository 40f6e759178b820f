// The "Mainmenu" scene as data: the menu canvas with its panels, the profile card, the coin group, the music, the
// prize wheel's canvas and the controller with every reference set.
#include "frontend/level_locks.h"
#include "frontend/main_menu.h"
#include "frontend/menu_widgets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "scenes/game.h"
#include "scenes/click_sound.h"
#include "scenes/mainmenu_parts.h"
#include "scenes/mainmenu_widgets.h"

namespace patrol {
using namespace menu_scene;

namespace {

// Builds the menu's objects once and leaves the behaviour to MainMenu and the other components:
// each builder creates its panels, wires their buttons and stores the objects in the controller.
// Of the panels on the menu canvas only MainMenup starts shown, with the coin and profile cards.
// The controller, camera, music and click sound are root objects, so they stay active while the
// menu canvas is hidden for the prize wheel. Order matters: the audio sources come before the
// settings that use them, and the profile, reward and wheel builders before the main panel, whose
// buttons open what they return.
constexpr int kLevels = 6;
// Keep both counts equal to those in mainmenu_profile.cpp: the set-up offers that many avatars and
// flags, and a smaller count here would leave a choice without a picture on the profile card.
constexpr int kAvatars = 6;
constexpr int kFlags = 8;

void BuildModePanels(Engine& e, GameObject* canvas, MainMenu* m) {
  GameObject* mode = Picture(e, canvas, "Modepanel", {0, 0, 1280, 720}, false);
  Wire(MakeButton(e, mode, "CareerModeButton", "Career", {440, 300, 400, 96}), m, &MainMenu::LevelSelect);
  Wire(Backs(MakeButton(e, mode, "ModeBackButton", "Back", {40, 160, 120, 64})), m, &MainMenu::ModeExit);
  m->modePanel = mode;

  GameObject* levels = Picture(e, canvas, "Levelselectionpanel", {0, 0, 1280, 720}, false);
  auto* locks = levels->AddComponent<LevelLockImagess>();
  // Three to a row: i = 4 gives column 1 and row 1, so x 530 and y 410. The second row ends at
  // 590; a seventh level would start at y 640 and run past the 720 layout.
  for (int i = 0; i < kLevels; ++i) {
    Box r{250.0f + (i % 3) * 280, 180.0f + (i / 3) * 230, 220, 180};
    Picture(e, levels, "LevelPicture" + std::to_string(i + 1), r);  // the mission's picture, locked or not
    GameObject* b = Node(e, levels, "Level" + std::to_string(i + 1), r);
    Picture(e, b, "Lock", {70, 50, 80, 80}, i != 0);  // child 0: the lock overlay
    Label(e, b, "Caption", "Level " + std::to_string(i + 1), {0, 130, 220, 50});
    auto* image = b->AddComponent<Image>("level-" + std::to_string(i + 1));
    auto* button = b->AddComponent<Button>();
    // Only level 1 starts open. The components are disabled and not the object, so a locked level
    // still shows its caption and its lock overlay.
    image->SetEnabled(i == 0);
    button->SetEnabled(i == 0);
    // Locked levels are wired too, so opening one needs its button enabled but no new handler. The
    // operation takes no argument, so the press itself doesn't tell it which level was chosen.
    Wire(button, m, &MainMenu::Levelselection);
    // Both lists are filled in level order, one with the button component and the other with its
    // object, so index i is level i + 1 in each.
    locks->levels.push_back(button);
    m->LevelButton.push_back(b);
  }
  Wire(Backs(MakeButton(e, levels, "LevelBackButton", "Back", {40, 160, 120, 64})), m, &MainMenu::LevelExit);
  m->levelSelectionPanel = levels;

  GameObject* offroad = Picture(e, canvas, "OffroadLevelselectionpanel", {0, 0, 1280, 720}, false);
  for (int i = 0; i < 3; ++i)
    m->OffRoadLevels.push_back(&MakeButton(e, offroad, "OffroadLevel" + std::to_string(i + 1),
                                           "Off-road " + std::to_string(i + 1), {250.0f + i * 280, 280, 220, 180})
                                    ->gameObject());
  m->offroadLevelSelectionPanel = offroad;
}

void BuildSettings(Engine& e, GameObject* canvas, MainMenu* m, AudioSource* music, AudioSource* effects) {
  GameObject* settings = Picture(e, canvas, "Settingp", {0, 0, 1280, 720}, false);
  Picture(e, settings, "MusicSoundIcon", {190, 250, 48, 48});
  Label(e, settings, "MusicLabel", "Music", {240, 250, 180, 48});
  auto* musicSlider = Node(e, settings, "MusicSlider", {440, 250, 400, 48})->AddComponent<Slider>();
  Picture(e, settings, "EffectsSoundIcon", {190, 340, 48, 48});
  Label(e, settings, "EffectsLabel", "Effects", {240, 340, 180, 48});
  auto* effectsSlider = Node(e, settings, "EffectsSlider", {440, 340, 400, 48})->AddComponent<Slider>();
  // The effects source is the click sound's, handed in by the scene builder; the gameplay music is
  // not among the sources set here.
  auto* volumes = settings->AddComponent<DualVolumeControl>();
  volumes->musicSlider = musicSlider;
  volumes->effectsSlider = effectsSlider;
  volumes->musicSource = music;
  volumes->effectsSource = effects;
  Wire(MakeButton(e, settings, "TouchButtonsMode", "Buttons", {340, 450, 180, 64}), m, &MainMenu::ChangeButtons);
  Wire(MakeButton(e, settings, "SteeringWheelMode", "Steering", {550, 450, 180, 64}), m, &MainMenu::ChangeSteering);
  Wire(MakeButton(e, settings, "ControlToggle", "Switch", {760, 450, 180, 64}), m, &MainMenu::ChangeControlButton);
  Wire(MakeButton(e, settings, "SaveSettingsButton", "Save", {540, 570, 200, 64}), m, &MainMenu::Savesettings);
  m->settingsPanel = settings;

  // The quit card lies between the top banner and the medium rectangle shown with it at the bottom left, which on
  // a phone held upright spans the whole width.
  GameObject* exit = Picture(e, canvas, "ExitPanel", {340, 80, 600, 292}, false);
  Label(e, exit, "ExitQuestion", "Do you want to quit?", {50, 36, 500, 60});
  Wire(MakeButton(e, exit, "YesButton", "Yes", {80, 176, 180, 64}), m, &MainMenu::Yes);
  // No is the card's way back, so Esc or a gamepad's back press declines to quit.
  Wire(Backs(MakeButton(e, exit, "NoButton", "No", {340, 176, 180, 64})), m, &MainMenu::No);
  m->ExitPanel = exit;
}

void BuildNotices(Engine& e, GameObject* canvas, MainMenu* m) {
  GameObject* noNet = Picture(e, canvas, "NoInternet_Pannel", {390, 260, 500, 200}, false);
  Label(e, noNet, "NoInternetText", "No internet connection", {25, 70, 450, 60});
  m->noInternetPanel = noNet;

  GameObject* loading = Picture(e, canvas, "Loadingscreen", {0, 0, 1280, 720}, false);
  m->slider = Node(e, loading, "LoadingSlider", {340, 300, 600, 48})->AddComponent<Slider>();
  m->loadingpercent = Label(e, loading, "LoadingPercent", "0%", {590, 360, 100, 48});
  auto* progress = loading->AddComponent<countingprogress>();
  // The same label as the controller's loadingpercent, so both components hold the one text on the
  // loading screen.
  progress->ProgressIndicator = m->loadingpercent;
  progress->speed = 20;
  m->Loadingscreen = loading;

  GameObject* ad = Picture(e, canvas, "AD_Pannel", {0, 0, 1280, 720}, false);
  Label(e, ad, "AdText", "Loading ad...", {490, 330, 300, 60});
  m->adPanel = ad;
}

// Both cards hang on the canvas and not on the main panel, so switching from that panel to the
// rewards or the profile leaves them active. They are kept clear of its side buttons: the profile
// card ends at y 140 and the left column starts at 160, the coin card ends at 76 and the right
// column starts at 100.
void BuildCards(Engine& e, GameObject* canvas, MainMenu* m) {
  GameObject* score = Picture(e, canvas, "Score_Data", {1040, 20, 220, 56});
  Picture(e, score, "CoinIcon", {0, 0, 56, 56});
  m->totalCoins = Label(e, score, "Totalcoins", "0", {64, 0, 156, 56});
  score->AddComponent<coins>()->totalCoins = m->totalCoins;
  m->Score_Data = score;

  GameObject* card = Picture(e, canvas, "Profile_Data", {20, 20, 420, 120});
  // The avatars share one rectangle, as do the flags after them, and all are built shown; the card
  // reads properly once a single one of each is left active.
  for (int i = 0; i < kAvatars; ++i)
    m->Profile_Images.push_back(Picture(e, card, "Avatar" + std::to_string(i), {0, 0, 110, 110}));
  for (int i = 0; i < kFlags; ++i)
    m->Flag_Images.push_back(Picture(e, card, "Flag" + std::to_string(i), {120, 62, 80, 48}));
  m->Name_Text = Label(e, card, "Name_Text", "Guest", {120, 0, 300, 56});
  m->Gender_Text = Label(e, card, "Gender_Text", "Male", {210, 62, 200, 48});
  m->Profile_Data = card;
}

// Needs the controller's dailyRewardPanel and profilepanel already set: WireSwitch captures the
// objects at once, so a panel stored later would not reach its button. The side columns step down
// by 72, a 64-high button and a gap of 8: 160, 232, 304 on the left.
void BuildMainPanel(Engine& e, GameObject* canvas, MainMenu* m, GameObject* wheelCanvas) {
  GameObject* main = Picture(e, canvas, "MainMenup", {0, 0, 1280, 720});
  Wire(MakeButton(e, main, "PlayButton", "Play", {540, 300, 200, 80}), m, &MainMenu::Play);
  WireSwitch(MakeButton(e, main, "DailyRewardButton", "Daily Reward", {40, 160, 200, 64}), m->dailyRewardPanel.get(),
             main);
  // The wheel has a canvas of its own, so this hides the whole menu canvas. The main panel keeps
  // its own active state and is back as soon as that canvas is shown again.
  WireSwitch(MakeButton(e, main, "SpinWheelButton", "Spin", {40, 232, 200, 64}), wheelCanvas, canvas);
  WireSwitch(MakeButton(e, main, "ProfileButton", "Profile", {40, 304, 200, 64}), m->profilepanel.get(), main);
  Wire(MakeButton(e, main, "PromotedGame1Button", "New Game", {1040, 100, 200, 64}), m, &MainMenu::MainMenuAD);
  Wire(MakeButton(e, main, "PromotedGame2Button", "More Modes", {1040, 172, 200, 64}), m, &MainMenu::MoreGameMode);
  Wire(MakeButton(e, main, "SettingsButton", "Settings", {1040, 244, 200, 64}), m, &MainMenu::Setting);
  Wire(MakeButton(e, main, "PrivacyButton", "Privacy", {1040, 316, 200, 64}), m, &MainMenu::privacy);
  Wire(MakeButton(e, main, "RateUsButton", "Rate Us", {1040, 388, 200, 64}), m, &MainMenu::Rateus);
  Wire(MakeButton(e, main, "MoreGamesButton", "More Games", {1040, 460, 200, 64}), m, &MainMenu::MoreGames);
  Button* exitButton = MakeButton(e, main, "ExitButton", "Exit", {1040, 532, 200, 64});
  exitButton->gameObject().AddComponent<ControlRole>(Role::Quit);  // Esc on the bare menu asks to quit
  Wire(exitButton, m, &MainMenu::Exit);
  m->mainMenuPanel = main;
}

}  // namespace

void BuildMainmenuScene(Engine& engine) {
  // Held until the function returns, so the batch spans the whole build.
  Engine::BuildBatch batch(engine);
  GameObject* camera = engine.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<Camera>();
  auto* m = engine.CreateObject("MainMenu")->AddComponent<MainMenu>();

  GameObject* canvas = Node(engine, nullptr, "MainMenuCanvas", {0, 0, 1280, 720});
  auto* mainCanvas = canvas->AddComponent<Canvas>();
  mainCanvas->worldCamera = camera;
  m->UIcanvas = canvas->AddComponent<CanvasScaler>();

  GameObject* music = engine.CreateObject("uimusic");
  auto* musicSource = music->AddComponent<AudioSource>("menu-music", true);
  musicSource->playOnAwake = true;
  m->uimusic = music;
  GameObject* gameplayMusic = engine.CreateObject("gameplaymusic");
  gameplayMusic->AddComponent<AudioSource>("gameplay-music", true);
  // Switched off as an object, so its source stays silent until the object is activated.
  gameplayMusic->SetActive(false);
  m->gameplaymusic = gameplayMusic;
  auto* clicks = engine.CreateObject("ClickSound")->AddComponent<AudioSource>("click");

  BuildModePanels(engine, canvas, m);
  BuildSettings(engine, canvas, m, musicSource, clicks);
  m->profilepanel = BuildProfileSetup(engine, canvas);
  m->dailyRewardPanel = BuildDailyRewards(engine, canvas, m, mainCanvas, camera);
  // The two canvases need each other: the wheel gets the menu's to go back to, and its own is
  // returned for the main panel's Spin button.
  GameObject* wheelCanvas = BuildPrizeWheel(engine, canvas);
  BuildMainPanel(engine, canvas, m, wheelCanvas);
  BuildNotices(engine, canvas, m);
  BuildCards(engine, canvas, m);
  // Comes last, when the buttons of both canvases have been created.
  ClickOnEveryButton(engine, clicks);
}

}  // namespace patrol
