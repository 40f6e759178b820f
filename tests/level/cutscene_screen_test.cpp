// The gameplay screen while a cut-scene plays: the letterbox, captions and skip controls show, the map and the
// target's tag do not, the mission's exit waits in the top bar and still takes a press, the ad countdown holds
// back, and a start control left from a seat with the engine off waits; after the cut-scene every overlay is back
// where it was.
#include <string>

#include "ads/interstitial_ad_manager.h"
#include "gameplay_fixture.h"
#include "level/mission_table.h"
#include "level/player.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/ui_layout.h"

namespace patrol::testing {
namespace {

constexpr float kBar = 72;  // the letterbox bars' height in the reference layout

class CutsceneScreenTest : public GameplayTest {
 protected:
  // Seated in the first police car with its engine running, then mission `k` started from the phone.
  void StartMission(int k) {
    Run(14.5);
    GameManager::activePlayerIndex = 0;
    gm().OnCarEnter();
    Run(2.1);
    gm().StartEngine();
    Run(0.5);
    MissionPanelManager::Instance->StartMission(k);
    Run(5.2);
  }
  std::vector<UiItem> Screen() { return LayoutUi(*app.engine(), kReferenceWidth, kReferenceHeight); }
  static const UiItem* Find(const std::vector<UiItem>& items, const GameObject* o) {
    for (const UiItem& i : items)
      if (i.object == o) return &i;
    return nullptr;
  }
  static bool AnyNamed(const std::vector<UiItem>& items, const std::string& name) {
    for (const UiItem& i : items)
      if (i.object->name == name) return true;
    return false;
  }
  static bool InBottomBar(const Rect& r) { return r.y >= kReferenceHeight - kBar && r.y + r.h <= kReferenceHeight; }
  // A control's label covers the control.
  static void ExpectSameRect(const Rect& label, const Rect& control) {
    EXPECT_NEAR(label.x, control.x, 0.01f);
    EXPECT_NEAR(label.y, control.y, 0.01f);
    EXPECT_NEAR(label.w, control.w, 0.01f);
    EXPECT_NEAR(label.h, control.h, 0.01f);
  }
  GameObject& Exit() { return *gm().screen.exitMissionButton; }
  // Every caption on the screen lies in the bottom bar, clear of the picture, and of each skip control and the skip
  // countdown (shown or not); returns how many there are.
  int CaptionsInTheBottomBarClearOfItsControls(const std::vector<UiItem>& items) {
    std::vector<GameObject*> controls;
    for (const auto* list : {&gm().screen.skipCountdowns, &gm().screen.skipButtons})
      for (const Ref<GameObject>& c : *list) controls.push_back(c.get());
    int captions = 0;
    for (const UiItem& i : items) {
      if (i.object->name != "Caption") continue;
      ++captions;
      EXPECT_TRUE(InBottomBar(i.rect)) << i.text->text << " at y " << i.rect.y;
      for (GameObject* c : controls) {
        const UiRect* r = c->GetComponent<UiRect>();
        if (!r) {
          ADD_FAILURE() << c->name << " has no screen rectangle";
          continue;
        }
        bool apart = i.rect.x + i.rect.w <= r->x || r->x + r->width <= i.rect.x || i.rect.y + i.rect.h <= r->y ||
                     r->y + r->height <= i.rect.y;
        EXPECT_TRUE(apart) << i.text->text << " over " << c->name;
      }
    }
    return captions;
  }
  // The press a finger makes at the middle of `o` on this screen lands on `o`.
  bool TakesPressAtItsMiddle(const std::vector<UiItem>& items, const GameObject& o) {
    const UiItem* item = Find(items, &o);
    if (!item) return false;
    int hit = HitTest(items, item->rect.x + item->rect.w / 2, item->rect.y + item->rect.h / 2, kReferenceHeight);
    return hit >= 0 && items[static_cast<size_t>(hit)].object == &o;
  }
};

TEST_F(CutsceneScreenTest, IntroShowsItsOwnControlsAndKeepsTheExitInTheTopBar) {
  StartMission(0);
  Run(1.5);  // into its title caption
  ASSERT_TRUE(gm().timelines[0]->activeInHierarchy());
  ASSERT_TRUE(gm().screen.navigation->activeInHierarchy()) << "the map is on: only its drawing gives way";
  ASSERT_TRUE(Exit().activeInHierarchy());
  std::vector<UiItem> intro = Screen();
  EXPECT_FALSE(Find(intro, gm().screen.navigation.get())) << "no map over the intro";
  EXPECT_TRUE(AnyNamed(intro, "LetterboxTopBlack"));
  EXPECT_EQ(CaptionsInTheBottomBarClearOfItsControls(intro), 1) << "the title";
  const UiItem* exit = Find(intro, &Exit());
  ASSERT_NE(exit, nullptr) << "the player can still leave the mission";
  EXPECT_LE(exit->rect.y + exit->rect.h, kBar) << "in the top bar, not over the picture";
  EXPECT_GE(exit->rect.h, kMinTouchHeight);
  const UiItem* label = Find(intro, Exit().FindChild("Label"));
  ASSERT_NE(label, nullptr);
  ExpectSameRect(label->rect, exit->rect);
  EXPECT_TRUE(TakesPressAtItsMiddle(intro, Exit()));
  for (int slot : {0, MissionCount()}) {
    const UiItem* skip = Find(intro, gm().screen.skipButtons[static_cast<size_t>(slot)].get());
    ASSERT_NE(skip, nullptr) << slot;
    EXPECT_TRUE(InBottomBar(skip->rect)) << slot;
    EXPECT_TRUE(TakesPressAtItsMiddle(intro, *skip->object)) << slot;
  }

  Run(5);  // into the objective's caption
  EXPECT_EQ(CaptionsInTheBottomBarClearOfItsControls(Screen()), 1) << "the objective";

  gm().skip();  // no frame in between: the screen comes back at once
  std::vector<UiItem> drive = Screen();
  EXPECT_TRUE(Find(drive, gm().screen.navigation.get())) << "the map is back for the drive";
  const UiItem* back = Find(drive, &Exit());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rect, (Rect{120, 20, 90, 90})) << "the exit is back where the drive has it";
  ExpectSameRect(Find(drive, Exit().FindChild("Label"))->rect, back->rect);
  gm().timelines[0]->SetActive(true);  // and gives way at once when a cut-scene starts
  EXPECT_FALSE(Find(Screen(), gm().screen.navigation.get()));
}

TEST_F(CutsceneScreenTest, AMissionTakenWithTheEngineOffKeepsTheStartControlForTheDrive) {
  Run(14.5);
  GameManager::activePlayerIndex = 0;
  gm().OnCarEnter();
  Run(2.1);
  GameObject& start = *gm().screen.startEngineButton;
  ASSERT_TRUE(Find(Screen(), &start)) << "seated with the engine off";
  MissionPanelManager::Instance->StartMission(0);
  Run(6.7);
  ASSERT_TRUE(gm().timelines[0]->activeInHierarchy());
  std::vector<UiItem> intro = Screen();
  EXPECT_FALSE(Find(intro, &start)) << "no start control over the intro";
  EXPECT_FALSE(AnyNamed(intro, "PauseBtn")) << "nor the pause control it carries";
  gm().skip();
  std::vector<UiItem> drive = Screen();
  EXPECT_TRUE(Find(drive, &start)) << "the drive needs the engine started";
  EXPECT_TRUE(TakesPressAtItsMiddle(drive, start));
}

TEST_F(CutsceneScreenTest, ExitPressedInTheIntroEndsItAndReturnsToFreeRoam) {
  StartMission(2);
  std::vector<UiItem> intro = Screen();
  ASSERT_TRUE(TakesPressAtItsMiddle(intro, Exit()));
  const UiItem* exit = Find(intro, &Exit());
  ASSERT_TRUE(exit->button->Press());
  Run(5.2);
  EXPECT_FALSE(MissionPanelManager::Instance->missionRunning);
  EXPECT_TRUE(gm().screen.drivingControls->activeInHierarchy());
  EXPECT_TRUE(Find(Screen(), gm().screen.navigation.get())) << "the map is back in free roam";
  EXPECT_FALSE(gm().timelines[static_cast<size_t>(IntroSlot(2))]->activeInHierarchy()) << "the intro ended";
  EXPECT_TRUE(gm().VehicleCamera->activeInHierarchy()) << "free roam through the drive's camera";
  for (const Ref<GameObject>& skip : gm().screen.skipButtons) EXPECT_FALSE(skip->activeInHierarchy()) << skip->name;
}

TEST_F(CutsceneScreenTest, RamOutroDrawsNeitherTheTagNorTheMapNorTheAdCountdown) {
  StartMission(1);
  gm().skip();
  Run(0.5);
  GameObject& car = *gm().players[0];
  GameObject& target = *gm().ai_car[1];
  target.SetActive(true);
  target.transform.SetPosition({-140, 0.8f, 3.5f});
  car.transform.SetPosition({-134.5f, 0.8f, 3.5f});
  app.engine()->CollisionEnter(*car.GetComponent<Collider>(), *target.GetComponent<Collider>(), {-137.5f, 0.8f, 3.5f});
  Run(0.5);
  Text* tagText = car.GetComponent<Player>()->TagText.get();
  ASSERT_NE(tagText, nullptr);
  ASSERT_EQ(tagText->text, "Busted");
  GameObject* tag = &tagText->gameObject();
  EXPECT_TRUE(Find(Screen(), tag)) << "the tag shows at the ram";

  auto* countdown = app.engine()->FindByName("InterstitialAdManager")->GetComponent<InterstitialAdManager>();
  Run(3);
  ASSERT_TRUE(gm().timelines[static_cast<size_t>(OutroSlot(1))]->activeInHierarchy());
  countdown->countdownTime = 4;
  Run(0.5);
  std::vector<UiItem> outro = Screen();
  EXPECT_TRUE(tag->activeInHierarchy());
  EXPECT_FALSE(Find(outro, tag)) << "no tag over the outro";
  EXPECT_FALSE(Find(outro, gm().screen.navigation.get())) << "no map over the outro";
  EXPECT_FALSE(countdown->timerImage->activeInHierarchy()) << "no ad countdown over the outro";
  EXPECT_GT(countdown->countdownTime, 15) << "the countdown held back";
  const UiItem* exit = Find(outro, &Exit());
  ASSERT_NE(exit, nullptr);
  EXPECT_LE(exit->rect.y + exit->rect.h, kBar);
  Run(2.5);
  EXPECT_EQ(CaptionsInTheBottomBarClearOfItsControls(Screen()), 1) << "the outro's title";
}

}  // namespace
}  // namespace patrol::testing
