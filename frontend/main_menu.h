#pragma once
// The main menu scene's controller: switches the menu's panels, shows the coin total and the profile card, leads
// into the gameplay scene through the loading display, sets the touch control mode and opens the menu's web pages.
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class MainMenu : public Behaviour {
  PATROL_CLASS(MainMenu)
 public:
  static Ref<MainMenu> Instance;
  static int OffroadLevelno;

  Ref<GameObject> mainMenuPanel, settingsPanel, modePanel, levelSelectionPanel, offroadLevelSelectionPanel,
      profilepanel, ExitPanel, noInternetPanel, Loadingscreen, dailyRewardPanel, adPanel, uimusic, gameplaymusic;
  std::vector<Ref<GameObject>> LevelButton;
  std::vector<Ref<GameObject>> OffRoadLevels;
  Ref<Slider> slider;
  Ref<Text> loadingpercent;
  Ref<Text> totalCoins;
  Ref<CanvasScaler> UIcanvas;
  Ref<GameObject> Score_Data, Profile_Data;
  std::vector<Ref<GameObject>> Profile_Images;
  std::vector<Ref<GameObject>> Flag_Images;
  Ref<Text> Name_Text;
  Ref<Text> Gender_Text;

  // The five web pages the menu opens; only https addresses are opened.
  std::string privacyPolicyUrl = "https://patrol-game.github.io/privacy-policy";
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=io.github.patrolgame.patrol";
  std::string developerPageUrl = "https://play.google.com/store/apps/developer?id=Patrol+Game+Studio";
  std::string promotedGameUrl1 = "https://play.google.com/store/apps/details?id=io.github.patrolgame.rescue";
  std::string promotedGameUrl2 = "https://play.google.com/store/apps/details?id=io.github.patrolgame.highway";

  void Awake() override;
  void Start() override;
  void Update() override;

  void Play();
  void Exit();
  void Setting();
  void ModeSelection();
  void LevelSelect();
  void Savesettings();
  void ModeExit();
  void LevelExit();
  void Yes();
  void No();
  void privacy();
  void Rateus();
  void MoreGames();
  void MainMenuAD();
  void MoreGameMode();
  void Levelselection();
  void ChangeControlButton();
  void ChangeButtons();
  void ChangeSteering();
  void AdOnDailyToMain();

 private:
  void LoadProfileInfo();
  void ShowStoredPicture(const std::vector<Ref<GameObject>>& list, int index, const char* what,
                         std::optional<int>& warned);
  void RefreshCoins();
  void SetMatchMode(ScreenMatchMode mode);
  void Open(const std::string& url);
  Sequence Loading();
  Sequence ADload();

  int wheelOnNextToggle = 0;  // the control-mode toggle picks the steering wheel next when set
  std::optional<int> warnedProfile_, warnedFlag_;
};

// Shows entry `shown` of the list and hides every other; an index past the list hides them all.
void ShowOnly(const std::vector<Ref<GameObject>>& list, int shown);

}  // namespace patrol
