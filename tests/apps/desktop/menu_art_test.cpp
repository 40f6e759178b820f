// What the menus draw from the scene's data: the prize wheel's labels and the pictures drawn as icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "apps/desktop/menu_art.h"
#include "apps/desktop/ui_layer.h"
#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"
#include "rewards/spinning_wheel.h"

namespace patrol::desktop {
namespace {

TEST(PrizeWheelLabels, EachSectorSaysWhatTheWheelPaysWhenItStopsThere) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  SpinningWheel* menuWheel = nullptr;
  app.engine()->ForEachObject([&](GameObject& o) {
    // Keeps the first wheel met; ForEachObject still visits the rest, which change nothing.
    if (!menuWheel) menuWheel = o.GetComponent<SpinningWheel>();
  });
  ASSERT_NE(menuWheel, nullptr);
  std::vector<WheelSector> sectors = WheelSectors(*menuWheel);
  // A wheel on screen with the menu wheel's prizes, its message shown beside it.
  GameObject* object = app.engine()->CreateObject("TestWheel");
  auto* wheel = object->AddComponent<SpinningWheel>();
  // The test's wheel takes over the prizes, so the labels read from the menu's wheel can be held
  // against real spins of this one. Its message text and button are put on the same object.
  wheel->rotationRewardRanges = menuWheel->rotationRewardRanges;
  wheel->rewardMessageText = object->AddComponent<Text>();
  wheel->spinButton = object->AddComponent<Button>();
  // A prize whose range runs across 0 degrees must come back as one sector, not as a piece at
  // either end.
  ASSERT_EQ(sectors.size(), 8u) << "the prize over the top is one sector";
  float covered = 0;
  for (size_t i = 0; i < sectors.size(); ++i) {
    const WheelSector& s = sectors[i];
    // Together with the check for gaps, a sum of 360 shows that the sectors go round the wheel
    // exactly once.
    covered += s.to - s.from;
    if (i > 0) {
      EXPECT_FLOAT_EQ(s.from, sectors[i - 1].to) << "no gap before sector " << i;
    }
    // The wheel comes to rest with the sector's middle under the pointer: a spin of zero speed.
    float mid = std::fmod((s.from + s.to) / 2 + 360, 360.0f);
    // The score adds up over the sectors in the app's store, so each prize is the difference
    // across its own spin.
    int before = app.store().GetInt(keys::Score, 0);
    // Equal bounds leave nothing to chance, and at zero speed the wheel stays at the angle set
    // below.
    wheel->minSpinSpeed = wheel->maxSpinSpeed = 0;
    wheel->transform().SetEulerAngles({0, 0, mid});
    app.Frame();
    wheel->StartSpin();
    // The score and the message are read only after this frame, which gives the started spin its
    // chance to stop and pay.
    app.Frame();
    int paid = app.store().GetInt(keys::Score, 0) - before;
    const std::string& said = wheel->rewardMessageText->text;
    // The wheel's own message decides which label is due; with any other message the label must be
    // the very sum paid.
    if (said == "You got a free spin!")
      EXPECT_EQ(s.label, "FREE\nSPIN") << mid;
    else if (said == "Better luck next time!")
      EXPECT_EQ(s.label, "NO\nPRIZE") << mid;
    else
      EXPECT_EQ(s.label, std::to_string(paid)) << mid << ": " << said;
    EXPECT_EQ(s.coins, paid > 0) << mid;
  }
  EXPECT_NEAR(covered, 360, 1e-3);
}

TEST(MenuIcons, PicturesAreDrawnByTheirNamesAndLookAlikesAreNot) {
  // Many names hold another picture's word inside them: "clockmark" contains "lock", and
  // "avatarselector3" contains "avatar". The more telling word has to win. The names are in lower
  // case, as LoweredSprite hands them over.
  const std::pair<const char*, IconKind> cases[] = {
      {"coinicon", IconKind::Coin},
      {"money", IconKind::Coin},
      {"coineffect", IconKind::CoinBurst},  // coins, but not a readout
      {"lock", IconKind::Padlock},
      {"clockmark", IconKind::Clock},  // no lock
      {"claimedmark", IconKind::Claimed},
      {"wheel", IconKind::None},
      {"avatarbutton3", IconKind::Face},
      {"avatarpreview3", IconKind::Face},
      {"avatar3", IconKind::Face},
      {"avatarselector3", IconKind::Selection},  // the mark on a chosen face, not a face
      {"flagbutton6", IconKind::Flag},
      {"flag6", IconKind::Flag},
      {"flagselector6", IconKind::Selection},
      {"maleselector", IconKind::Selection},
      {"levelpicture2", IconKind::MissionScene},
      {"level-2", IconKind::MissionScene},
      {"levelselectionpanel", IconKind::None},  // the panel round the tiles
      {"carpicturepolicesuv", IconKind::PoliceCar},
      {"mobile_pannel", IconKind::Phone},
      {"mobilecarselect_pannel", IconKind::PhoneScreen},
      {"musicsoundicon", IconKind::Sound},
      {"hand", IconKind::Tap},
      {"completionstars", IconKind::Stars},
      {"wheelpointer", IconKind::Pointer},  // not a wheel
      {"joystick", IconKind::Joystick},
  };
  for (const auto& [sprite, kind] : cases) EXPECT_EQ(Icon(sprite), kind) << sprite;
  EXPECT_EQ(NumberOf("avatarbutton3"), 3);
  EXPECT_EQ(NumberOf("level-12"), 12);
  // 0 stands for a name without a number, so numbered pictures have to count from 1.
  EXPECT_EQ(NumberOf("hand"), 0);
  // Twenty nines are more than even a 64-bit integer holds, so the digits can't simply be added up
  // without a bound.
  EXPECT_LT(NumberOf("level-99999999999999999999"), 1000000) << "a long number does not overflow";
}

TEST(MenuIcons, ButtonsWithAnIconForWhatTheyDo) {
  struct Case {
    const char *name, *caption;
    IconKind icon;
  };
  // Near misses stand beside the real ones: "mission3btn" gets a picture and "missionsbtn" none,
  // "more games" an icon and "more modes" none.
  const Case cases[] = {{"settingsbutton", "settings", IconKind::Settings},
                        {"privacybutton", "privacy", IconKind::Privacy},
                        {"rateusbutton", "rate us", IconKind::Rate},
                        {"moregamesbutton", "more games", IconKind::MoreGames},
                        {"promotedgame2button", "more modes", IconKind::None},
                        {"dailyrewardbutton", "daily reward", IconKind::Gift},
                        {"musicbtn", "music on", IconKind::Sound},
                        {"playbutton", "play", IconKind::None},
                        {"careermodebutton", "career", IconKind::Career},
                        {"offroadlevel2", "off-road 2", IconKind::OffRoad},
                        {"mission3btn", "mission 3", IconKind::MissionEntry},
                        {"missionsbtn", "missions", IconKind::None},  // the phone's page of missions
                        {"touchbuttonsmode", "buttons", IconKind::None}};
  for (const Case& c : cases) EXPECT_EQ(ButtonIcon(c.name, c.caption), c.icon) << c.caption;
}

TEST(ButtonSkin, TonesAndStatesLookApart) {
  // "nobutton" goes back but "notebutton" is plain: beginning with "no" is not enough to make a
  // button a refusal.
  const std::tuple<const char*, const char*, ButtonTone> tones[] = {
      {"playbutton", "play", ButtonTone::Go},
      {"accept", "accept", ButtonTone::Go},
      {"claim0", "claim", ButtonTone::Go},
      {"dailybackbutton", "back", ButtonTone::Back},
      {"exitbutton", "exit", ButtonTone::Back},
      {"nobutton", "no", ButtonTone::Back},
      {"decline", "decline", ButtonTone::Back},
      {"settingsbutton", "settings", ButtonTone::Plain},
      {"moregamesbutton", "more games", ButtonTone::Plain},
      {"notebutton", "notes", ButtonTone::Plain}};
  for (const auto& [name, caption, tone] : tones) EXPECT_EQ(ToneOf(name, caption), tone) << caption;

  auto sum = [](const ButtonLook& l) { return l.r + l.g + l.b; };
  for (ButtonTone tone : {ButtonTone::Plain, ButtonTone::Go, ButtonTone::Back}) {
    const ButtonState states[] = {ButtonState::Normal, ButtonState::Hovered, ButtonState::Pressed,
                                  ButtonState::Disabled};
    for (ButtonState a : states)
      for (ButtonState b : states) {
        if (a == b) continue;
        ButtonLook la = LookOf(tone, a), lb = LookOf(tone, b);
        // The three channels' differences added up, so 0.04 in each, 0.12 together, is already
        // enough to tell two states apart.
        float apart = std::fabs(la.r - lb.r) + std::fabs(la.g - lb.g) + std::fabs(la.b - lb.b);
        EXPECT_GT(apart, 0.1f) << static_cast<int>(tone) << ": states " << static_cast<int>(a) << " and "
                               << static_cast<int>(b) << " look alike";
      }
    ButtonLook normal = LookOf(tone, ButtonState::Normal), pressed = LookOf(tone, ButtonState::Pressed);
    ButtonLook hovered = LookOf(tone, ButtonState::Hovered), off = LookOf(tone, ButtonState::Disabled);
    // Pressing darkens a button and hovering lightens it, in every tone; a change to the colours
    // has to keep that order.
    EXPECT_LT(sum(pressed), sum(normal));
    EXPECT_GT(sum(hovered), sum(normal));
    EXPECT_GT(pressed.sink, 0);
    EXPECT_EQ(normal.sink, 0);
    EXPECT_TRUE(normal.raised);
    EXPECT_FALSE(off.raised) << "a disabled button lies flat";
    // The spread between the strongest and the weakest channel, which is 0 for a pure grey however
    // light or dark.
    float grey = std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b});
    EXPECT_LT(grey, 0.1f) << "a disabled button is grey";
  }
}

// Every object of a scene with the given name, depth first.
std::vector<GameObject*> Named(Engine& e, const std::string& prefix) {
  std::vector<GameObject*> out;
  e.ForEachObject([&](GameObject& o) {
    // Matches the beginning of the name, so "AvatarButton" finds the numbered buttons too. With
    // position 0, rfind looks nowhere but at the start.
    if (o.name.rfind(prefix, 0) == 0) out.push_back(&o);
  });
  return out;
}

// An object without an Image gives an empty name rather than failing. The cast to unsigned char is
// needed because tolower is undefined for negative characters.
std::string LoweredSprite(const GameObject& o) {
  const Image* image = o.GetComponent<Image>();
  std::string s = image ? image->sprite : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(MenuPictures, FacesFlagsWithTheirCountriesAndMissionPicturesOnEveryTile) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  Engine& e = *app.engine();
  // Sets keep each number or country once, so two buttons with the same picture would leave the
  // count short.
  std::set<int> faces;
  for (GameObject* o : Named(e, "AvatarButton")) {
    EXPECT_EQ(Icon(LoweredSprite(*o)), IconKind::Face) << o->name;
    faces.insert(NumberOf(LoweredSprite(*o)));
  }
  EXPECT_EQ(faces.size(), 6u) << "six different faces";
  std::set<std::string> countries;
  for (GameObject* o : Named(e, "FlagButton")) {
    // The number in the button's name ties the three objects together: FlagButton3 goes with
    // FlagName3 and FlagPreview3.
    int n = NumberOf(o->name);
    EXPECT_EQ(Icon(LoweredSprite(*o)), IconKind::Flag) << o->name;
    GameObject* name = e.FindByName("FlagName" + std::to_string(n));
    // Asserted, not just expected, because the next line reads through the pointer.
    ASSERT_NE(name, nullptr) << "flag " << n << " has its country's name under it";
    const std::string& country = name->GetComponent<Text>()->text;
    EXPECT_FALSE(country.empty());
    countries.insert(country);
    GameObject* preview = e.FindByName("FlagPreview" + std::to_string(n));
    ASSERT_NE(preview, nullptr);
    GameObject* beside = preview->FindChild("CountryName");
    ASSERT_NE(beside, nullptr) << "the chosen flag shows its country's name";
    // The name under the flag in the list and the one beside the chosen flag are separate texts,
    // so they could drift apart.
    EXPECT_EQ(beside->GetComponent<Text>()->text, country);
  }
  EXPECT_EQ(countries.size(), 8u) << "eight countries";
  for (int level = 1; level <= 6; ++level) {
    GameObject* picture = e.FindByName("LevelPicture" + std::to_string(level));
    GameObject* tile = e.FindByName("Level" + std::to_string(level));
    ASSERT_TRUE(picture && tile) << level;
    EXPECT_EQ(Icon(LoweredSprite(*picture)), IconKind::MissionScene);
    EXPECT_EQ(NumberOf(LoweredSprite(*picture)), level);
    // The picture is the tile's sibling, not its child, so switching the tile off does not take
    // the picture with it.
    EXPECT_EQ(picture->parent(), tile->parent()) << "the picture lies under its tile, locked or not";
    // The lock is looked up by position: it has to stay the tile's first child.
    EXPECT_EQ(Icon(LoweredSprite(*tile->child(0))), IconKind::Padlock) << "the tile's lock";
  }
}

// The gameplay scene started, and the page of its phone named `name`.
GameObject* PhonePage(sim::SimApp& app, const char* name) {
  // The page belongs to the app's engine, so the app must outlive it. It comes back as the scene
  // left it, or null when no object has that name; callers switch it on themselves.
  Log::SetEcho(false);
  app.Start("Gameplay");
  return app.engine()->FindByName(name);
}

TEST(MenuPictures, ThePhoneShowsEachCarsPictureAndReadableName) {
  sim::SimApp app;
  GameObject* page = PhonePage(app, "MobileCarSelect_Pannel");
  ASSERT_NE(page, nullptr);
  // The page sits inside the phone, so both are switched on and a frame is run before the layout
  // is taken.
  page->parent()->SetActive(true);
  page->SetActive(true);
  app.Frame();
  std::vector<UiItem> items = LayoutUi(*app.engine(), 1280, 720);
  EXPECT_EQ(Icon(LoweredSprite(*page->parent())), IconKind::Phone);
  EXPECT_EQ(Icon(LoweredSprite(*page)), IconKind::PhoneScreen);
  std::set<std::string> names;
  // Each child of the page is taken for a car's entry, so anything else put directly under it
  // would fail here for want of a picture.
  for (size_t i = 0; i < page->childCount(); ++i) {
    GameObject* entry = page->child(i);
    GameObject* picture = nullptr;
    for (size_t k = 0; k < entry->childCount(); ++k)
      if (entry->child(k)->name.rfind("CarPicture", 0) == 0) picture = entry->child(k);
    ASSERT_NE(picture, nullptr) << entry->name;
    EXPECT_EQ(Icon(LoweredSprite(*picture)), IconKind::PoliceCar);
    // The size of the list serves as "not found"; both indexes are checked against it before they
    // are used.
    size_t label = items.size(), shown = items.size();
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k].object == entry->FindChild("Label")) label = k;
      if (items[k].object == picture) shown = k;
    }
    ASSERT_TRUE(label < items.size() && shown < items.size()) << entry->name;
    // The text has to start at or beyond the picture's right edge, so a picture at x 100 that is
    // 80 wide needs the name at 180 or later.
    EXPECT_GE(TextArea(items, label).x, items[shown].rect.x + items[shown].rect.w) << "the name beside the picture";
    const std::string& caption = entry->FindChild("Label")->GetComponent<Text>()->text;
    EXPECT_NE(caption.find(' '), std::string::npos) << "words apart: " << caption;
    names.insert(caption);
  }
  EXPECT_EQ(names.size(), 4u);
  EXPECT_TRUE(names.count("Police SUV")) << "an initialism in capitals";
}

// The menu scene of a returning player, laid out on a screen of `width` x `height`.
std::vector<UiItem> MenuLayout(sim::SimApp& app, float width, float height) {
  // Set before the scene starts, so the scene already finds the returning player's mark. The items
  // returned point into the app's engine and are good only as long as the app lives.
  app.store().SetInt(keys::GetInfo, 1);
  app.Start("Mainmenu");
  app.Frame();
  return LayoutUi(*app.engine(), width, height);
}

TEST(MenuCaptions, EachColumnOfTheMainMenuReadsInOneSizeThatFits) {
  Log::SetEcho(false);
  // A 16:9 screen, a wider one of 20:9 and a narrower one of 4:3, so that first the height and
  // then the width may be what limits the size.
  for (auto [width, height] : {std::pair{1280.0f, 720.0f}, {1600.0f, 720.0f}, {960.0f, 720.0f}}) {
    sim::SimApp app;
    std::vector<UiItem> items = MenuLayout(app, width, height);
    // The tighter of the two sides sets the scale, as a layout that has to fit both must.
    float scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    // Gives one caption for each item, in the same order, which is why one index serves both lists
    // below.
    std::vector<Caption> captions = Captions(items, scale, [](const std::string& s) { return TextWidthAtSizeOne(s); });
    std::map<std::string, float> byCaption;
    for (size_t k = 0; k < items.size(); ++k) {
      const UiItem& i = items[k];
      // Keeps the buttons lying directly in the main menu. The parent is tested before its name is
      // read, since a top object has none.
      if (!i.button || !i.text || !i.object->parent() || i.object->parent()->name != "MainMenup") continue;
      const Caption& c = captions[k];
      byCaption[i.text->text] = c.size;
      Rect area = CaptionArea(i);
      std::string words = c.text;
      // Turns line breaks back into spaces, so "Daily\nReward" compares equal to "Daily Reward".
      std::replace(words.begin(), words.end(), '\n', ' ');
      EXPECT_EQ(words, i.text->text) << "the caption's words as they are, at most broken into lines";
      // Widths are measured at size one and grow with the size: 5 at size one needs 120 at size
      // 24.
      EXPECT_LE(TextWidthAtSizeOne(c.text) * c.size, area.w) << c.text << " fits beside its icon";
      EXPECT_LE(static_cast<float>(LineCount(c.text)) * c.size, area.h) << c.text << " fits its height";
      EXPECT_GE(c.size, 24 * scale) << c.text << " is readable";
    }
    // Looking up a missing caption with [] below would quietly add it with size 0; a missing one
    // in the list then shows as a size unlike Daily Reward's.
    ASSERT_TRUE(byCaption.count("Daily Reward") && byCaption.count("More Games") && byCaption.count("Exit"));
    // Both columns hold buttons of one size: the left one (daily reward, spin, profile) and the right one.
    for (const char* caption : {"Spin", "Profile", "New Game", "Settings", "Rate Us", "More Games", "Exit"})
      EXPECT_FLOAT_EQ(byCaption[caption], byCaption["Daily Reward"]) << caption << " at " << width;
    EXPECT_GE(byCaption["Play"], byCaption["Exit"]) << "the larger button's caption is not smaller";
  }
}

TEST(MenuPictures, TheModeButtonAndTheOffRoadTilesShowAPictureWithTheirCaptionBeside) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.store().SetInt(keys::GetInfo, 1);
  app.Start("Mainmenu");
  Engine& e = *app.engine();
  // The main menu is switched off and both panels on together, so a single layout holds the career
  // button and the tracks.
  e.FindByName("MainMenup")->SetActive(false);
  e.FindByName("Modepanel")->SetActive(true);
  e.FindByName("OffroadLevelselectionpanel")->SetActive(true);
  app.Frame();
  std::set<int> tracks;
  int pictures = 0;
  for (const UiItem& i : LayoutUi(e, 1280, 720)) {
    std::string panel = i.object->parent() ? i.object->parent()->name : "";
    if (!i.button || (panel != "Modepanel" && panel != "OffroadLevelselectionpanel")) continue;
    std::string name = i.object->name, caption = i.text ? i.text->text : "";
    // Lowers both strings in place, because ButtonIcon is asked in lower case.
    for (std::string* s : {&name, &caption})
      for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    IconKind icon = ButtonIcon(name, caption);
    // The ways back carry no picture and are left out before the counting.
    if (caption == "back") {
      EXPECT_EQ(icon, IconKind::None);
      continue;
    }
    ++pictures;
    EXPECT_TRUE(IsScenePicture(icon)) << caption;
    if (icon == IconKind::OffRoad) tracks.insert(NumberOf(name));
    Rect area = CaptionArea(i);
    // The 0.01 allows for rounding where the right and bottom edges are sums of floats.
    EXPECT_TRUE(area.x >= i.rect.x && area.x + area.w <= i.rect.x + i.rect.w + 0.01f && area.y >= i.rect.y &&
                area.y + area.h <= i.rect.y + i.rect.h + 0.01f)
        << caption << ": the caption stays on its button";
    EXPECT_TRUE(FitText(area, 1, TextWidthAtSizeOne(i.text->text)).fits) << caption;
    // At least a quarter of the button is left for the picture: on one of 100 by 100, the caption
    // gets less than 7500 of the 10000.
    EXPECT_LT(area.w * area.h, i.rect.w * i.rect.h * 0.75f) << caption << ": the picture takes room of its own";
  }
  EXPECT_EQ(pictures, 4) << "the career button and three tracks";
  EXPECT_EQ(tracks, (std::set<int>{1, 2, 3})) << "each track its own picture";
}

TEST(MenuPictures, ThePhonesMissionsShowTheirPictureWithTheNameBesideIt) {
  sim::SimApp app;
  GameObject* page = PhonePage(app, "MobileMission_Pannel");
  ASSERT_NE(page, nullptr);
  Engine& e = *app.engine();
  page->parent()->SetActive(true);
  page->SetActive(true);
  app.Frame();
  std::vector<UiItem> items = LayoutUi(e, 1280, 720);
  std::vector<Caption> captions = Captions(items, 1, [](const std::string& s) { return TextWidthAtSizeOne(s); });
  int entries = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    const UiItem& label = items[k];
    GameObject* button = label.object->parent();
    // Here the text is an item of its own whose parent is the button, unlike the main menu, where
    // the button's item carries its text.
    if (!label.text || !button || button->parent() != page) continue;
    // The button's own item is needed as well: its rectangle gives the room for the caption, while
    // the label's index gives where the text is drawn. It stays null if the button was not laid
    // out.
    const UiItem* entry = nullptr;
    for (const UiItem& i : items)
      if (i.object == button) entry = &i;
    ASSERT_TRUE(entry && entry->button) << button->name;
    std::string caption = label.text->text;
    for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ++entries;
    // An empty name is passed, so the caption alone has to lead to the picture.
    EXPECT_EQ(ButtonIcon("", caption), IconKind::MissionEntry) << caption;
    // `entries` has just been raised, so the first label must say 1 and the next 2: the missions
    // must also be laid out in their order.
    EXPECT_EQ(NumberOf(caption), entries) << "mission N shows mission N's picture";
    Rect beside = CaptionArea(*entry);
    // More than a quarter of the button's width stays free on the left for the picture.
    EXPECT_GT(beside.x, entry->rect.x + entry->rect.w * 0.25f) << caption << ": the picture on the left";
    Rect drawn = TextArea(items, k);
    EXPECT_GE(drawn.x, beside.x) << caption << ": the name is written beside the picture, not over it";
    // Measured with the size that Captions chose for this label, against the width it is really
    // drawn in.
    EXPECT_LE(TextWidthAtSizeOne(captions[k].text) * captions[k].size, drawn.w)
        << caption << " fits beside the picture";
  }
  EXPECT_EQ(entries, 5);
}

}  // namespace
}  // namespace patrol::desktop
