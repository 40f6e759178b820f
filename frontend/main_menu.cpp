/*
 * Runs the menu as a set of panels that button handlers, bound by name in Class(), switch on and
 * off. Start picks the first panel. Update then refreshes the coin total and profile card from the
 * store every frame and works out from the active panels whether to show them, so the handlers
 * leave both alone. Banner 1 goes with the main panel, banners 0 and 2 with the settings and exit
 * panels. Levelselection and AdOnDailyToMain start sequences that run on over later frames, the
 * first ending in the gameplay scene.
 */
#include "frontend/main_menu.h"

#include "ads/ad_requests.h"
#include "foundation/loading_beat.h"
#include "foundation/run_state.h"
#include "foundation/saved_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "platform/vehicle_kit.h"

namespace patrol {

Ref<MainMenu> MainMenu::Instance;
int MainMenu::OffroadLevelno = 0;

const ClassInfo& MainMenu::Class() {
  // Some names differ from their members, such as "count" for wheelOnNextToggle and
  // "changecentrolButton" for ChangeControlButton. Lookups by name see the strings, so a member
  // can be renamed freely while its string has to stay.
  static const ClassInfo info = ClassBuilder<MainMenu>("MainMenu")
                                    .staticField("Instance", &MainMenu::Instance)
                                    .staticField("levelno", &RunState::levelno, 0)
                                    .staticField("OffroadLevelno", &MainMenu::OffroadLevelno, 0)
                                    .field("MainMenup", &MainMenu::mainMenuPanel)
                                    .field("Settingp", &MainMenu::settingsPanel)
                                    .field("Modepanel", &MainMenu::modePanel)
                                    .field("Levelselectionpanel", &MainMenu::levelSelectionPanel)
                                    .field("OffroadLevelselectionpanel", &MainMenu::offroadLevelSelectionPanel)
                                    .field("profilepanel", &MainMenu::profilepanel)
                                    .field("ExitPanel", &MainMenu::ExitPanel)
                                    .field("NoInternet_Pannel", &MainMenu::noInternetPanel)
                                    .field("Loadingscreen", &MainMenu::Loadingscreen)
                                    .field("Daily_RewardPannel", &MainMenu::dailyRewardPanel)
                                    .field("AD_Pannel", &MainMenu::adPanel)
                                    .field("uimusic", &MainMenu::uimusic)
                                    .field("gameplaymusic", &MainMenu::gameplaymusic)
                                    .field("LevelButton", &MainMenu::LevelButton)
                                    .field("OffRoadLevels", &MainMenu::OffRoadLevels)
                                    .field("slider", &MainMenu::slider)
                                    .field("loadingpercent", &MainMenu::loadingpercent)
                                    .field("Totalcoins", &MainMenu::totalCoins)
                                    .field("UIcanvas", &MainMenu::UIcanvas)
                                    .field("Score_Data", &MainMenu::Score_Data)
                                    .field("Profile_Data", &MainMenu::Profile_Data)
                                    .field("Profile_Images", &MainMenu::Profile_Images)
                                    .field("Flag_Images", &MainMenu::Flag_Images)
                                    .field("Name_Text", &MainMenu::Name_Text)
                                    .field("Gender_Text", &MainMenu::Gender_Text)
                                    .field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl)
                                    .field("storePageUrl", &MainMenu::storePageUrl)
                                    .field("developerPageUrl", &MainMenu::developerPageUrl)
                                    .field("promotedGameUrl1", &MainMenu::promotedGameUrl1)
                                    .field("promotedGameUrl2", &MainMenu::promotedGameUrl2)
                                    .field("count", &MainMenu::wheelOnNextToggle)
                                    .op("Play", &MainMenu::Play)
                                    .op("Exit", &MainMenu::Exit)
                                    .op("Setting", &MainMenu::Setting)
                                    .op("ModeSelection", &MainMenu::ModeSelection)
                                    .op("LevelSelect", &MainMenu::LevelSelect)
                                    .op("Savesettings", &MainMenu::Savesettings)
                                    .op("ModeExit", &MainMenu::ModeExit)
                                    .op("LevelExit", &MainMenu::LevelExit)
                                    .op("Yes", &MainMenu::Yes)
                                    .op("No", &MainMenu::No)
                                    .op("privacy", &MainMenu::privacy)
                                    .op("Rateus", &MainMenu::Rateus)
                                    .op("MoreGames", &MainMenu::MoreGames)
                                    .op("MainMenuAD", &MainMenu::MainMenuAD)
                                    .op("MoreGameMode", &MainMenu::MoreGameMode)
                                    .op("Levelselection", &MainMenu::Levelselection)
                                    .op("changecentrolButton", &MainMenu::ChangeControlButton)
                                    .op("Changebutnz", &MainMenu::ChangeButtons)
                                    .op("ChangeStering", &MainMenu::ChangeSteering)
                                    .op("ADonDailytoMain", &MainMenu::AdOnDailyToMain)
                                    .build();
  return info;
}

void ShowOnly(const std::vector<Ref<GameObject>>& list, int shown) {
  // Compared as signed numbers, so a negative `shown` matches no entry and hides them all too.
  for (size_t i = 0; i < list.size(); ++i) SetActive(list[i], static_cast<int>(i) == shown);
}

// Set here as well as in Start, so that code running between the two can already reach the menu.
void MainMenu::Awake() { Instance = this; }

void MainMenu::Start() {
  Engine& e = Engine::Get();
  Instance = this;
  e.device().sleepTimeout = kSleepNever;
  // Time scale and volume belong to the engine, not to this scene, so they are set to known values
  // on every entry to the menu.
  e.SetTimeScale(1);
  e.SetAudioVolume(1);
  // Everything is hidden first, so that only banner 1 is requested on screen whatever was showing
  // on arrival.
  ads::HideAllBanners();
  ads::ShowBanner(1);
  ads::LoadRewarded();
  KeyValueStore& store = e.store();
  // GetInfo reads 0 until it is first stored. That first visit opens the profile panel and writes
  // 1 at once, so later visits go straight to the main panel, whether or not the profile was
  // filled in.
  if (store.GetInt(keys::GetInfo, 0) != 0) {
    SetActive(mainMenuPanel, true);
    SetActive(profilepanel, false);
  } else {
    store.SetInt(keys::GetInfo, 1);
    SetActive(profilepanel, true);
    SetActive(mainMenuPanel, false);
  }
  e.device().sleepTimeout = kSleepNever;
  // Fills in the total now, without waiting for the first Update.
  RefreshCoins();
}

void MainMenu::Update() {
  // Both are read again each frame, so a change to the stored values shows up without anyone
  // having to notify the menu.
  RefreshCoins();
  LoadProfileInfo();
  // The loading display overrides the panel rules below; without the return, a main or mode panel
  // still active would bring the two cards back.
  if (ActiveInHierarchy(Loadingscreen)) {
    SetActive(Profile_Data, false);
    SetActive(Score_Data, false);
    return;
  }
  bool menuOrMode = ActiveInHierarchy(mainMenuPanel) || ActiveInHierarchy(modePanel);
  SetActive(Profile_Data, menuOrMode);
  // The coin display also stays up with the daily reward panel, where the profile card is hidden.
  SetActive(Score_Data, menuOrMode || ActiveInHierarchy(dailyRewardPanel));
}

void MainMenu::RefreshCoins() {
  if (totalCoins) totalCoins->text = std::to_string(Engine::Get().store().GetInt(keys::Score, 0));
}

// A stored picture number past its list shows none of the pictures; that is said once per number and menu visit.
void MainMenu::ShowStoredPicture(const std::vector<Ref<GameObject>>& list, int index, const char* what,
                                 std::optional<int>& warned) {
  // Done before the range check, so that a bad index also clears whatever picture was showing.
  ShowOnly(list, index);
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return;
  // Update leads here every frame, so without this the same warning would be logged each time. An
  // empty optional equals no index, so the first bad number is reported even if it is 0 with an
  // empty list.
  if (warned == index) return;
  warned = index;
  Log::Warning(std::string("Stored ") + what + " " + std::to_string(index) + " is past the " +
               std::to_string(list.size()) + " " + what + " images; none is shown");
}

void MainMenu::LoadProfileInfo() {
  KeyValueStore& store = Engine::Get().store();
  if (Name_Text) Name_Text->text = store.GetString(keys::ProfileName, kDefaultProfileName);
  // A missing key reads as 0 and shows "Male"; any other number shows "Female".
  if (Gender_Text) Gender_Text->text = store.GetInt(keys::Gender, 0) != 0 ? "Female" : "Male";
  // Each list has its own memory of the warned number. With a shared one, a bad avatar 7 and a bad
  // flag 9 would keep replacing each other and log two warnings every frame.
  ShowStoredPicture(Profile_Images, store.GetInt(keys::SelectedProfile, 0), "avatar", warnedProfile_);
  ShowStoredPicture(Flag_Images, store.GetInt(keys::SelectedFlag, 0), "flag", warnedFlag_);
}

void MainMenu::SetMatchMode(ScreenMatchMode mode) {
  if (UIcanvas) UIcanvas->screenMatchMode = mode;
}

// Ends in the same state as ModeSelection; each is bound under its own name.
void MainMenu::Play() {
  SetActive(mainMenuPanel, false);
  SetActive(modePanel, true);
}

void MainMenu::ModeSelection() {
  SetActive(modePanel, true);
  SetActive(mainMenuPanel, false);
}

void MainMenu::ModeExit() {
  SetActive(modePanel, false);
  SetActive(mainMenuPanel, true);
}

void MainMenu::LevelSelect() {
  SetActive(levelSelectionPanel, true);
  SetActive(modePanel, false);
  // Level selection is the one panel that uses this match mode; LevelExit and Levelselection both
  // set Expand again on the way out.
  SetMatchMode(ScreenMatchMode::MatchWidthOrHeight);
}

void MainMenu::LevelExit() {
  SetActive(levelSelectionPanel, false);
  SetActive(modePanel, true);
  SetMatchMode(ScreenMatchMode::Expand);
}

void MainMenu::Setting() {
  // Banner 1 gives way to banners 2 and 0 while the settings are open; Savesettings reverses the
  // swap.
  ads::HideBanner(1);
  ads::ShowBanner(2);
  ads::ShowBanner(0);
  SetActive(settingsPanel, true);
  SetActive(mainMenuPanel, false);
  // Closing these three panels lets the settings open from any of them. Savesettings does not
  // remember which it was and returns to the main panel.
  SetActive(modePanel, false);
  SetActive(dailyRewardPanel, false);
}

// Closes the settings panel; it writes nothing to the store itself.
void MainMenu::Savesettings() {
  ads::HideAllBanners();
  ads::ShowBanner(1);
  SetActive(mainMenuPanel, true);
  SetActive(settingsPanel, false);
}

// Only opens the exit panel: Yes quits, and No restores the main panel and its banner.
void MainMenu::Exit() {
  ads::HideBanner(1);
  ads::ShowBanner(2);
  ads::ShowBanner(0);
  SetActive(ExitPanel, true);
  SetActive(mainMenuPanel, false);
}

void MainMenu::No() {
  ads::HideAllBanners();
  ads::ShowBanner(1);
  SetActive(mainMenuPanel, true);
  SetActive(ExitPanel, false);
}

void MainMenu::Yes() { Engine::Get().device().Quit(); }

void MainMenu::Open(const std::string& url) {
  // rfind from position 0 can match only at the very start, which makes this a prefix test. It is
  // case-sensitive, so an upper-case scheme is refused, as is an empty address.
  if (url.rfind("https://", 0) != 0) {
    Log::Warning("Web page not opened, not an https address: " + url);
    return;
  }
  Engine::Get().device().OpenURL(url);
}

// The addresses are bound as fields and can be set by name, so each of these handlers goes through
// Open, which checks the value at the moment of use.
void MainMenu::privacy() { Open(privacyPolicyUrl); }
void MainMenu::Rateus() { Open(storePageUrl); }
void MainMenu::MoreGames() { Open(developerPageUrl); }
void MainMenu::MainMenuAD() { Open(promotedGameUrl1); }
void MainMenu::MoreGameMode() { Open(promotedGameUrl2); }

void MainMenu::Levelselection() {
  // The waiting happens in the sequence, so this handler returns at once and the loading display
  // can be drawn meanwhile.
  StartSequence("Loading", Loading());
  SetActive(Loadingscreen, true);
  SetMatchMode(ScreenMatchMode::Expand);
}

void MainMenu::AdOnDailyToMain() { StartSequence("ADload", ADload()); }

Sequence MainMenu::Loading() {
  // Takes down the menu's banner before LoadingBeat puts up banners 0 and 2.
  ads::HideAllBanners();
  // The beat gets no halfway work, so after the interstitial at 2 seconds only the wait remains;
  // the scene load is requested at about 5 seconds.
  co_await LoadingBeat(BeatAd::Interstitial);
  Engine::Get().LoadScene("Gameplay");
}

Sequence MainMenu::ADload() {
  // Requested before the wait, so that the ad has two seconds to load behind adPanel before it is
  // shown.
  ads::LoadInterstitial();
  SetActive(adPanel, true);
  co_await Wait(2);
  SetActive(adPanel, false);
  SetActive(dailyRewardPanel, false);
  SetActive(mainMenuPanel, true);
  // Comes after the panel changes, so the main panel is already in place behind the ad.
  ads::ShowInterstitial();
}

// The flag lives in this menu object, so a newly built menu begins from the flag's initial value
// again.
void MainMenu::ChangeControlButton() { VehicleKit::ToggleMobileController(wheelOnNextToggle); }

// This and ChangeSteering set a fixed mode and leave wheelOnNextToggle alone.
void MainMenu::ChangeButtons() { VehicleKit::SetMobileController(MobileControllerMode::TouchButtons); }
void MainMenu::ChangeSteering() { VehicleKit::SetMobileController(MobileControllerMode::SteeringWheel); }

}  // namespace patrol
