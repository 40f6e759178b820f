// The gameplay scene: one free-roam map with four parked police vehicles, traffic, the five missions' objects and
// the gameplay screen, all wired to the level controller.
#include "level/game_manager.h"
#include "level/vehicle_switcher.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/render_settings.h"
#include "platform/vehicle_kit.h"
#include "scenes/click_sound.h"
#include "scenes/game.h"
#include "scenes/gameplay_ads.h"
#include "scenes/gameplay_build.h"

namespace patrol {

namespace {
constexpr Color kDaySky{0.55f, 0.75f, 0.95f, 1};
constexpr Color kNightSky{0.03f, 0.04f, 0.10f, 1};
constexpr Color kDayFog{0.72f, 0.80f, 0.85f, 1};

void Sky(Engine& e, GameManager& gm) {
  GameObject* skies = e.CreateObject("Skyboxes");
  // Day is entry 0 and night entry 1; the scene opens with entry 0.
  gm.skyboxes.push_back(e.CreateObject("DaySky", skies)->AddComponent<Material>("DaySky", kDaySky));
  gm.skyboxes.push_back(e.CreateObject("NightSky", skies)->AddComponent<Material>("NightSky", kNightSky));
  // The settings are static and outlive a scene, so they are reset before the day values are set;
  // a reset afterwards would undo them.
  RenderSettings::Reset();
  RenderSettings::skybox = gm.skyboxes[0];
  RenderSettings::fogColor = kDayFog;
  RenderSettings::fogDensity = 0.0006f;
}

void Music(Engine& e, GameManager& gm) {
  GameObject* free = e.CreateObject("uimusic");
  auto* freeMusic = free->AddComponent<AudioSource>("free-roam", true);
  freeMusic->playOnAwake = true;
  gm.uimusic = free;
  GameObject* mission = e.CreateObject("gameplaymusic");
  mission->AddComponent<AudioSource>("mission", true)->playOnAwake = true;
  // The mission music and the belt sound are switched off here, which leaves the free-roam music
  // as the one sound object of the three that starts active.
  mission->SetActive(false);
  gm.gameplaymusic = mission;
  GameObject* belt = e.CreateObject("seatbelt_sound");
  belt->AddComponent<AudioSource>("seatbelt")->playOnAwake = true;
  belt->SetActive(false);
  gm.seatbelt_sound = belt;
  // Both fields hold the same object, so switching it through one is seen through the other.
  gm.seatbelt = belt;
}
}  // namespace

// The order of the builders matters. The mission cycle looks up the mission roots by name, places
// the thrown figure beside the first AI car and hangs skip controls on the intros, so
// BuildMissions has to come first; it also adds buttons to the panels in gm.screen, so BuildHud
// must have run too.
void BuildGameplayScene(Engine& engine) {
  using namespace gameplay;
  auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
  auto* switcher = engine.CreateObject("VehicleSwitcher")->AddComponent<VehicleSwitcher>();

  Sky(engine, *gm);
  BuildEnvironment(engine, *gm);
  BuildMap(engine, *gm);
  BuildPlayerVehicles(engine, *gm);
  BuildOnFoot(engine, *gm);
  BuildMissions(engine, *gm);
  BuildCutscenes(engine, *gm);
  Music(engine, *gm);
  BuildHud(engine, *gm, *switcher);
  BuildMissionCycle(engine, *gm);
  BuildDressing(engine, *gm);
  BuildTown(engine);

  switcher->gameManager = gm;
  // The navigation display and the vehicle camera are used without a null check, so the builders
  // above must have set both.
  switcher->navigationDisplay = gm->screen.navigation->GetComponent<NavigationDisplay>();
  switcher->vehicleCamera = gm->VehicleCamera->GetComponent<VehicleCameraRig>();
  switcher->blackPanel = gm->screen.blackPanel;

  AddInterstitialAdManager(engine, gm->screen.completePanel, gm->screen.pausePanel, gm->screen.loadingPanel,
                           gm->screen.phone, gm->timelines);
  // Runs after the HUD and the mission cycle have made their buttons, among them Accept, Decline
  // and Continue.
  ClickOnEveryButton(engine, engine.CreateObject("ClickSound")->AddComponent<AudioSource>("click"));
}

}  // namespace patrol
