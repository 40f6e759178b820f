// The rewards of the "Mainmenu" scene: the seven-day reward calendar and the prize wheel on its own canvas.
#include <algorithm>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/shine_effect.h"
#include "rewards/daily_reward_police.h"
#include "rewards/spinning_wheel.h"
#include "scenes/mainmenu_parts.h"
#include "scenes/mainmenu_widgets.h"

namespace patrol::menu_scene {
namespace {

constexpr int kDays = 7;
constexpr int kDayCoins[kDays] = {100, 200, 300, 400, 500, 750, 1000};

// The wheel's sectors in degrees with their coins; the no-prize and free-spin sectors pay 0.
const SpinningWheel::RotationRewardRange kSectors[] = {
    {0, 26.56f, 1000, false},         {26.56f, 67.936f, 0, false},      {67.936f, 115.797f, 500, false},
    {115.797f, 157.696f, 0, true},    {157.696f, 206.871f, 250, false}, {206.871f, 248.679f, 0, false},
    {248.679f, 296.587f, 100, false}, {296.587f, 338.886f, 0, true},    {338.886f, 360, 1000, false},
};

// A day's card: its marks at the top (claimed, or the clock while it waits), its day and coins in the middle, and
// under them the ad and claim controls.
void BuildDay(Engine& e, GameObject* panel, DailyRewardPolice* d, int i) {
  std::string n = std::to_string(i + 1);
  Button* reward = MakeButton(e, panel, "Day" + n, "Day " + n + "\n" + std::to_string(kDayCoins[i]),
                              {40.0f + i * 175, 180, 160, 320});
  reward->gameObject().AddComponent<ShineEffect>()->SetEnabled(false);
  reward->interactable = false;
  GameObject* day = &reward->gameObject();
  Ref<DailyRewardPolice> ref(d);
  reward->onClick.Add([ref, i] {
    if (ref) ref->SelectDay(i);
  });
  Button* ad = MakeButton(e, day, "AdButton", "Watch Ad", {10, 206, 140, 52}, false);
  ad->onClick.Add([ref, i] {
    if (ref) ref->ClaimWithAd(i);
  });
  Button* claim = MakeButton(e, day, "ClaimButton", "Claim", {10, 262, 140, 52});
  claim->interactable = false;
  Wire(claim, d, &DailyRewardPolice::ClaimSelectedReward);
  d->rewardButtons.push_back(reward);
  d->adButtons.push_back(ad);
  d->claimButtons.push_back(claim);
  d->claimedImages.push_back(Picture(e, day, "ClaimedMark", {40, 20, 80, 80}, false));
  GameObject* coins = Picture(e, day, "CoinEffect", {0, 0, 160, 190}, false);
  coins->AddComponent<AudioSource>("coins")->playOnAwake = true;
  d->coinEffect.push_back(coins);
  d->Clock_Images.push_back(Picture(e, day, "ClockMark", {56, 36, 48, 48}, false));
  d->coinRewards.push_back(kDayCoins[i]);
}

}  // namespace

GameObject* BuildDailyRewards(Engine& e, GameObject* canvas, MainMenu* m, Canvas* mainCanvas, GameObject* camera) {
  GameObject* panel = Picture(e, canvas, "Daily_RewardPannel", {0, 0, 1280, 720}, false);
  auto* d = panel->AddComponent<DailyRewardPolice>();
  d->MainCanvas = mainCanvas;
  d->Main_Cam = camera;
  Label(e, panel, "DailyTitle", "Daily Reward", {440, 60, 400, 64});
  for (int i = 0; i < kDays; ++i) BuildDay(e, panel, d, i);
  d->timerText = Label(e, panel, "TimerText", "", {490, 530, 300, 60});
  Wire(Backs(MakeButton(e, panel, "DailyBackButton", "Back", {40, 40, 120, 64})), m, &MainMenu::AdOnDailyToMain);
  return panel;
}

GameObject* BuildPrizeWheel(Engine& e, GameObject* menuCanvas) {
  GameObject* canvas = Node(e, nullptr, "SpinCanvas", {0, 0, 1280, 720}, false);
  canvas->AddComponent<Canvas>();
  Picture(e, canvas, "PrizeBackdrop", {0, 0, 1280, 720});  // the menu's canvas is hidden while the wheel shows
  GameObject* wheel = Picture(e, canvas, "Wheel", {490, 100, 300, 300});
  auto* w = wheel->AddComponent<SpinningWheel>();
  for (const auto& s : kSectors) w->rotationRewardRanges.push_back(s);
  Picture(e, canvas, "WheelPointer", {620, 80, 40, 40});
  w->spinButton = MakeButton(e, canvas, "SpinButton", "Spin", {565, 430, 150, 64});
  Wire(w->spinButton.get(), w, &SpinningWheel::StartSpin);
  w->Back_Button = Backs(MakeButton(e, canvas, "SpinBackButton", "Back", {40, 40, 120, 64}));
  Wire(w->Back_Button.get(), w, &SpinningWheel::Load);
  Picture(e, canvas, "PrizeScorePanel", {990, 18, 280, 60});  // the card under the coin readout
  w->TotalScore_SW = Label(e, canvas, "TotalScore_SW", "$ 0", {1040, 20, 220, 56});
  // The card the spin's result is written on, between the buttons and the bottom banner.
  GameObject* spinPanel = Picture(e, canvas, "SpinPanel", {340, 504, 600, 130});
  spinPanel->AddComponent<Animator>();
  w->panels.push_back(spinPanel);
  w->panels.push_back(Picture(e, canvas, "SpinHintPanel", {340, 504, 600, 130}, false));
  w->RewardAmount_Text = Label(e, canvas, "RewardAmount_Text", "", {490, 510, 300, 48});
  // Until the first spin writes its result there, the card tells what the wheel can give.
  int top = 0;
  for (const auto& s : kSectors) top = std::max(top, s.rewardAmount);
  w->rewardMessageText =
      Label(e, canvas, "RewardMessage", "Win up to " + std::to_string(top) + "$ or a free spin!", {340, 570, 600, 56});
  w->WatchAD_btn = &MakeButton(e, canvas, "WatchAD_btn", "Watch Ad", {900, 430, 200, 64})->gameObject();
  w->Money = Picture(e, canvas, "Money", {1000, 20, 40, 56});
  w->Hand.push_back(Picture(e, canvas, "Hand", {700, 440, 64, 64}));
  w->MoneySound = e.CreateObject("MoneySound", canvas)->AddComponent<AudioSource>("money");
  w->SpinSound = e.CreateObject("SpinSound", canvas)->AddComponent<AudioSource>("spin");
  GameObject* loading = Picture(e, canvas, "LoadingPanel", {0, 0, 1280, 720}, false);
  Label(e, loading, "LoadingText", "Loading...", {490, 330, 300, 60});
  w->LoadingPanel = loading;
  w->MainMenuCanvas = menuCanvas;
  w->SpinCanvas = canvas;
  return canvas;
}

}  // namespace patrol::menu_scene
