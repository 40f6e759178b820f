#include "platform/ui_layout.h"

#include "apps/desktop/controls.h"
#include "apps/desktop/fingers.h"
#include "apps/desktop/keyboard.h"
#include "apps/desktop/minimap.h"
#include "apps/desktop/ui_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "tests/apps/desktop/one_scene_engine.h"
#include "platform/canvas.h"

namespace patrol::desktop {
namespace {

class UiLayoutTest : public OneSceneEngine {
 protected:
  const UiItem* Find(const std::vector<UiItem>& items, const std::string& name) {
    for (const UiItem& i : items)
      if (i.object->name == name) return &i;
    return nullptr;
  }
};

TEST_F(UiLayoutTest, RectanglesAreRelativeToTheNearestParentRectangleAndScaleWithTheWindow) {
  Launch([](Engine& e) {
    GameObject* panel = e.CreateObject("panel");
    panel->AddComponent<UiRect>(100, 50, 400, 300);
    panel->AddComponent<Image>("panel");
    GameObject* group = e.CreateObject("group", panel);  // no rectangle: passes the panel's on
    GameObject* ok = e.CreateObject("ok", group);
    ok->AddComponent<UiRect>(10, 20, 200, 60);
    ok->AddComponent<Button>();
  });
  struct Case {
    float width, height;
    Rect panel, ok;
  };
  const Case cases[] = {
      {1280, 720, {100, 50, 400, 300}, {110, 70, 200, 60}},
      {2560, 1440, {200, 100, 800, 600}, {220, 140, 400, 120}},
      {640, 720, {50, 50, 200, 300}, {55, 70, 100, 60}},  // narrower window: x scales alone
  };
  for (const Case& c : cases) {
    auto items = LayoutUi(*engine_, c.width, c.height);
    ASSERT_NE(Find(items, "panel"), nullptr);
    ASSERT_NE(Find(items, "ok"), nullptr);
    EXPECT_EQ(Find(items, "panel")->rect, c.panel) << c.width << "x" << c.height;
    EXPECT_EQ(Find(items, "ok")->rect, c.ok) << c.width << "x" << c.height;
    EXPECT_EQ(Find(items, "group"), nullptr) << "an object without widgets is no item";
  }
}

TEST_F(UiLayoutTest, WidgetsWithoutRectanglesStackInAColumnOrLieOnTheirParentWidget) {
  Launch([](Engine& e) {
    GameObject* menu = e.CreateObject("menu");
    menu->AddComponent<UiRect>(0, 0, 1280, 720);
    e.CreateObject("background", menu)->AddComponent<Image>("bg");
    GameObject* play = e.CreateObject("play", menu);
    play->AddComponent<Button>();
    e.CreateObject("label", play)->AddComponent<Text>("Play");
    e.CreateObject("title", menu)->AddComponent<Text>("Title");
  });
  auto items = LayoutUi(*engine_, 1280, 720);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(Find(items, "background")->rect, (Rect{0, 0, 1280, 720})) << "a lone image fills its parent";
  Rect play = Find(items, "play")->rect, title = Find(items, "title")->rect;
  EXPECT_EQ(Find(items, "label")->rect, play) << "a button's label lies on the button";
  EXPECT_GT(title.y, play.y) << "the next row comes below";
  EXPECT_GE(title.y, play.y + play.h) << "rows do not overlap";
  EXPECT_FLOAT_EQ(play.x + play.w / 2, 640) << "the column is centred";
}

TEST_F(UiLayoutTest, HiddenObjectsAndDisabledWidgetsAreLeftOut) {
  Launch([](Engine& e) {
    GameObject* hidden = e.CreateObject("hidden");
    e.CreateObject("inside", hidden)->AddComponent<Text>("x");
    hidden->SetActive(false);
    e.CreateObject("off")->AddComponent<Text>("y")->SetEnabled(false);
    GameObject* canvas = e.CreateObject("canvas");
    canvas->AddComponent<Canvas>()->SetEnabled(false);
    e.CreateObject("onCanvas", canvas)->AddComponent<Text>("w");
    e.CreateObject("shown")->AddComponent<Text>("z");
  });
  auto items = LayoutUi(*engine_, 1280, 720);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].object->name, "shown");
}

TEST_F(UiLayoutTest, PressesGoToTheTopmostControlThroughTextsAndButtonIcons) {
  Launch([](Engine& e) {
    GameObject* play = e.CreateObject("play");
    play->AddComponent<UiRect>(100, 100, 200, 100);
    play->AddComponent<Button>();
    GameObject* icon = e.CreateObject("icon", play);
    icon->AddComponent<UiRect>(10, 10, 50, 50);
    icon->AddComponent<Image>("icon");
    GameObject* caption = e.CreateObject("caption");
    caption->AddComponent<UiRect>(100, 150, 200, 40);
    caption->AddComponent<Text>("over the button");
    GameObject* locked = e.CreateObject("locked");
    locked->AddComponent<UiRect>(400, 100, 200, 100);
    locked->AddComponent<Button>()->interactable = false;
    GameObject* cover = e.CreateObject("cover");
    cover->AddComponent<UiRect>(700, 100, 200, 100);
    cover->AddComponent<Image>("cover");
    GameObject* under = e.CreateObject("under");
    under->AddComponent<UiRect>(0, 0, 1280, 720);  // hidden: takes no press although it covers everything
    under->AddComponent<Slider>();
    under->SetActive(false);
    GameObject* small = e.CreateObject("small");
    small->AddComponent<UiRect>(100, 400, 100, 20);
    small->AddComponent<Button>();
  });
  auto items = LayoutUi(*engine_, 1280, 720);
  auto target = [&](float x, float y) -> std::string {
    int i = HitTest(items, x, y, 720);
    return i < 0 ? "" : items[i].object->name;
  };
  struct Case {
    float x, y;
    const char* expected;
  };
  const Case cases[] = {
      {150, 180, "play"},   // on the button
      {120, 120, "play"},   // on its icon
      {150, 160, "play"},   // on a text drawn over it
      {450, 150, ""},       // a switched-off button takes nothing
      {750, 150, ""},       // an image covers
      {50, 50, ""},         // nothing there
      {150, 395, "small"},  // within the 48 px touch height of a 20 px button
      {150, 380, ""},       // beyond it
  };
  for (const Case& c : cases) EXPECT_EQ(target(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// A key stands for several controls in order: Esc resumes a paused game, else pauses it.
TEST_F(UiLayoutTest, AKeyPressesTheTopmostShownControlOfTheFirstRoleShown) {
  int pauses = 0, resumes = 0, phoneBacks = 0;
  GameObject *panel = nullptr, *phone = nullptr;
  Button* resume = nullptr;
  Launch([&](Engine& e) {
    GameObject* pause = e.CreateObject("AnyName");
    pause->AddComponent<Button>()->onClick.Add([&] { ++pauses; });
    pause->AddComponent<ControlRole>(Role::Pause);
    panel = e.CreateObject("pausepanel");
    resume = e.CreateObject("Resume", panel)->AddComponent<Button>();
    resume->gameObject().AddComponent<ControlRole>(Role::Back);
    resume->onClick.Add([&] { ++resumes; });
    panel->SetActive(false);
    phone = e.CreateObject("phone");
    GameObject* back = e.CreateObject("BackBtn", phone);
    back->AddComponent<Button>()->onClick.Add([&] { ++phoneBacks; });
    back->AddComponent<ControlRole>(Role::Back);
    phone->SetActive(false);
    e.CreateObject("PauseBtn")->AddComponent<Button>();  // the name alone is no role
  });
  const std::vector<Role> esc = RolesForKey(SDLK_ESCAPE);
  EXPECT_TRUE(PressControl(LayoutUi(*engine_, 1280, 720), esc));
  EXPECT_EQ(pauses, 1) << "no back control shown: pause";
  EXPECT_EQ(resumes, 0) << "a hidden control is not pressed";
  panel->SetActive(true);
  EXPECT_TRUE(PressControl(LayoutUi(*engine_, 1280, 720), esc));
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(pauses, 1);
  phone->SetActive(true);
  EXPECT_TRUE(PressControl(LayoutUi(*engine_, 1280, 720), esc));
  EXPECT_EQ(phoneBacks, 1) << "the back control on top first";
  EXPECT_EQ(resumes, 1);
  phone->SetActive(false);
  resume->interactable = false;
  EXPECT_TRUE(PressControl(LayoutUi(*engine_, 1280, 720), esc)) << "the next role takes over";
  EXPECT_EQ(pauses, 2);
  EXPECT_FALSE(PressControl(LayoutUi(*engine_, 1280, 720), RolesForKey(SDLK_m)));
  EXPECT_EQ(KeyForGamepadButton(SDL_CONTROLLER_BUTTON_BACK), SDLK_ESCAPE);
  EXPECT_EQ(KeyForGamepadButton(SDL_CONTROLLER_BUTTON_START), SDLK_ESCAPE);
}

// A turned wheel turns its sectors with it about its own centre; objects outside it stay as they are.
TEST_F(UiLayoutTest, TurnedObjectsTurnTheirChildrenAboutTheirCentre) {
  GameObject* wheel = nullptr;
  Launch([&](Engine& e) {
    wheel = e.CreateObject("wheel");
    wheel->AddComponent<UiRect>(400, 100, 400, 400);  // centre 600, 300
    wheel->AddComponent<Image>("wheel");
    GameObject* sector = e.CreateObject("sector", wheel);
    sector->AddComponent<UiRect>(150, 0, 100, 100);
    sector->AddComponent<Text>("100");
    sector->transform.SetLocalEulerAngles({0, 0, 10});
    e.CreateObject("title")->AddComponent<Text>("Spin");
  });
  wheel->transform.SetLocalEulerAngles({0, 0, 30});
  auto items = LayoutUi(*engine_, 1280, 720);
  const UiItem *w = Find(items, "wheel"), *sector = Find(items, "sector"), *title = Find(items, "title");
  ASSERT_TRUE(w && sector && title);
  EXPECT_NEAR(w->angle, 30, 1e-3);
  EXPECT_NEAR(sector->angle, 40, 1e-3) << "its own turn on top of the wheel's";
  for (const UiItem* i : {w, sector}) {
    EXPECT_FLOAT_EQ(i->pivotX, 600);
    EXPECT_FLOAT_EQ(i->pivotY, 300);
  }
  EXPECT_EQ(title->angle, 0);
  wheel->transform.SetLocalEulerAngles({0, 0, 350});
  EXPECT_NEAR(Find(LayoutUi(*engine_, 1280, 720), "wheel")->angle, -10, 1e-3) << "the short way round";
}

TEST(Minimap, ThePlayersHeadingPointsUpAndTheMapSpansItsRange) {
  const Rect map{1000, 0, 200, 200};  // centre 1100, 100; kMapRange metres to each edge
  struct Case {
    Vector3 heading, world;
    float x, y;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, kMapRange}, 1100, 0},        // straight ahead: at the top edge
      {{0, 0, 1}, {kMapRange / 2, 5, 0}, 1150, 100},  // to the right, whatever its height
      {{1, 0, 0}, {kMapRange, 0, 0}, 1100, 0},        // heading along +x: +x is up
      {{1, 0, 0}, {0, 0, kMapRange}, 1000, 100},      // and +z to the left
      {{0, 0, 0}, {0, 0, kMapRange}, 1100, 0},        // no heading: +z is up
  };
  for (const Case& c : cases) {
    float x, y;
    MapPoint(map, {0, 0, 0}, c.heading, c.world, x, y);
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
  }
}

TEST(Minimap, ASmallQuadGrowsByTheFringeAlongBothSidesAboutItsMiddle) {
  struct Case {
    MapQuad quad;
    float sideA, sideB;  // after growing by half a pixel
  };
  const float c = std::cos(0.5f), s = std::sin(0.5f);  // a quad 2 x 1 turned by 0.5 radians about (10, 20)
  const Case cases[] = {
      {{{9, 11, 11, 9}, {19.5f, 19.5f, 20.5f, 20.5f}}, 3, 2},
      {{{10 - c + 0.5f * s, 10 + c + 0.5f * s, 10 + c - 0.5f * s, 10 - c - 0.5f * s},
        {20 - s - 0.5f * c, 20 + s - 0.5f * c, 20 + s + 0.5f * c, 20 - s + 0.5f * c}},
       3,
       2},
      {{{9, 11, 11, 9}, {20, 20, 20, 20}}, 3, 1},    // flat across the map: a line grows into a bar
      {{{10, 10, 10, 10}, {19, 19, 21, 21}}, 1, 3},  // and so along the other side
      {{{10, 10, 10, 10}, {20, 20, 20, 20}}, 0, 0},  // a point has no sides to grow along
  };
  for (const Case& k : cases) {
    MapQuad g = Grown(k.quad, 0.5f);
    EXPECT_NEAR(std::hypot(g.x[1] - g.x[0], g.y[1] - g.y[0]), k.sideA, 1e-4);
    EXPECT_NEAR(std::hypot(g.x[2] - g.x[1], g.y[2] - g.y[1]), k.sideB, 1e-4);
    EXPECT_NEAR(std::hypot(g.x[3] - g.x[2], g.y[3] - g.y[2]), k.sideA, 1e-4) << "still a rectangle";
    EXPECT_NEAR((g.x[0] + g.x[2]) / 2, 10, 1e-4) << "about the same middle";
    EXPECT_NEAR((g.y[1] + g.y[3]) / 2, 20, 1e-4);
  }
}

Pointer At(float x, float y, bool down, bool pressed, bool released) { return {x, y, down, pressed, released}; }

// A volume slider from 0 to 10 along the top (x 200 to 600) and a name input below it (0, 200, 300 x 60).
void AddSliderAndInput(Engine& e, Slider*& slider, InputField*& field) {
  GameObject* volume = e.CreateObject("volume");
  volume->AddComponent<UiRect>(200, 0, 400, 50);
  slider = volume->AddComponent<Slider>();
  slider->maxValue = 10;
  GameObject* name = e.CreateObject("name");
  name->AddComponent<UiRect>(0, 200, 300, 60);
  field = name->AddComponent<InputField>();
}

// A click is a press and a release on the same button; sliders follow a drag; a clicked text input takes typing.
TEST_F(UiLayoutTest, ThePointerClicksDragsAndTypesIntoWidgets) {
  int clicks = 0;
  Slider* slider = nullptr;
  InputField* field = nullptr;
  Launch([&](Engine& e) {
    GameObject* ok = e.CreateObject("ok");
    ok->AddComponent<UiRect>(0, 0, 100, 100);
    ok->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    AddSliderAndInput(e, slider, field);
  });
  UiLayer ui(nullptr);
  auto feed = [&](Pointer p) { ui.HandleInput(*engine_, p, 1280, 720); };
  feed(At(50, 50, true, true, false));
  EXPECT_EQ(ui.heldControl(), "ok");
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  feed(At(60, 60, false, false, true));
  EXPECT_EQ(clicks, 1);
  feed(At(50, 50, true, true, false));
  feed(At(700, 600, false, false, true));
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";

  feed(At(300, 25, true, true, false));  // a quarter along the track
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  feed(At(900, 400, true, false, false));  // dragged past its end, off the slider
  EXPECT_FLOAT_EQ(slider->value, 10);
  feed(At(900, 400, false, false, true));
  feed(At(300, 400, true, false, false));  // moving with the button up drags nothing
  EXPECT_FLOAT_EQ(slider->value, 10);

  ui.TypeText("lost");
  EXPECT_EQ(field->text, "") << "typing needs a focused input";
  feed(At(100, 230, true, true, false));
  feed(At(100, 230, false, false, true));
  ui.TypeText("Ren\xc3\xa9");
  ui.Backspace();  // removes the two-byte letter whole
  EXPECT_EQ(field->text, "Ren");
  field->interactable = false;
  ui.TypeText("x");
  EXPECT_EQ(field->text, "Ren");
}

// A steering wheel picture turns with the pointer around its centre while the pointer is down.
TEST_F(UiLayoutTest, AHeldWheelTurnsWithThePointer) {
  Launch([](Engine& e) {
    GameObject* wheel = e.CreateObject("SteeringWheel");
    wheel->AddComponent<UiRect>(100, 100, 200, 200);  // centre at 200, 200
    wheel->AddComponent<Image>("wheel");
  });
  UiLayer ui(nullptr);
  ui.HandleInput(*engine_, At(200, 120, true, true, false), 1280, 720);  // grabbed at the top
  EXPECT_EQ(ui.heldControl(), "SteeringWheel");
  EXPECT_NEAR(ui.wheelDegrees(), 0, 1e-3);
  ui.HandleInput(*engine_, At(400, 200, true, false, false), 1280, 720);  // to the right: a quarter clockwise
  EXPECT_NEAR(ui.wheelDegrees(), 90, 1e-3);
  ui.HandleInput(*engine_, At(0, 200, true, false, false), 1280, 720);  // to the left, off the picture
  EXPECT_NEAR(ui.wheelDegrees(), -90, 1e-3);
  ui.HandleInput(*engine_, At(0, 200, false, false, true), 1280, 720);
  EXPECT_EQ(ui.heldControl(), "");
  EXPECT_EQ(ui.wheelDegrees(), 0);
}

// A finger on the on-foot stick walks by its offset from the stick's centre, kept within the circle when it strays
// off the stick, while another finger holds something else; nothing walks once it lifts.
TEST_F(UiLayoutTest, AFingerOnTheStickWalksByItsOffset) {
  Launch([](Engine& e) {
    GameObject* stick = e.CreateObject("Joystick");
    stick->AddComponent<UiRect>(100, 400, 200, 200);  // centre at 200, 500
    stick->AddComponent<Image>("");
    GameObject* gas = e.CreateObject("Accelerate");
    gas->AddComponent<UiRect>(1000, 500, 100, 100);
    gas->AddComponent<Button>();
  });
  UiLayer ui(nullptr);
  auto offset = [&ui] {
    float x = 0, y = 0;
    ui.stickOffset(x, y);
    return std::pair(x, y);
  };
  ui.HandleInput(*engine_, At(200, 500, true, true, false), 1280, 720, 1);  // down at the centre
  EXPECT_EQ(offset(), std::pair(0.0f, 0.0f));
  ui.HandleInput(*engine_, At(1050, 550, true, true, false), 1280, 720, 2);  // another finger elsewhere
  ui.HandleInput(*engine_, At(250, 450, true, false, false), 1280, 720, 1);  // half right, half up
  EXPECT_FLOAT_EQ(offset().first, 0.5f);
  EXPECT_FLOAT_EQ(offset().second, 0.5f);
  ui.HandleInput(*engine_, At(200, 100, true, false, false), 1280, 720, 1);  // far above, off the stick
  EXPECT_FLOAT_EQ(offset().first, 0);
  EXPECT_FLOAT_EQ(offset().second, 1);
  ui.HandleInput(*engine_, At(200, 100, false, false, true), 1280, 720, 1);
  EXPECT_EQ(offset(), std::pair(0.0f, 0.0f));
  EXPECT_EQ(ui.heldControls(), std::vector<std::string>{"Accelerate"});
}

// Each finger is a pointer of its own: one holds the gas while another steers and a third taps a button; the mouse
// is one more.
TEST_F(UiLayoutTest, EveryFingerHoldsWhatItWentDownOn) {
  int taps = 0;
  Launch([&](Engine& e) {
    auto control = [&e](const char* name, float x) {
      GameObject* o = e.CreateObject(name);
      o->AddComponent<UiRect>(x, 500, 100, 100);
      return o->AddComponent<Button>();
    };
    control("SteerLeft", 0);
    control("Accelerate", 1000);
    control("Lights", 500)->onClick.Add([&] { ++taps; });
  });
  UiLayer ui(nullptr);
  auto feed = [&](long long id, Pointer p) { ui.HandleInput(*engine_, p, 1280, 720, id); };
  auto held = [&] {
    std::vector<std::string> h = ui.heldControls();
    std::sort(h.begin(), h.end());
    return h;
  };
  feed(1, At(1050, 550, true, true, false));  // gas
  feed(2, At(50, 550, true, true, false));    // steer left
  EXPECT_EQ(held(), (std::vector<std::string>{"Accelerate", "SteerLeft"}));
  InputState in = FromTouch(ui.heldControls(), 0, MobileControllerMode::TouchButtons);
  EXPECT_FLOAT_EQ(in.throttle, 1);
  EXPECT_LT(in.steer, 0);
  feed(3, At(550, 550, true, true, false));
  feed(3, At(550, 550, false, false, true));  // a tap with a third finger, the other two still down
  ui.Drop(3);
  EXPECT_EQ(taps, 1);
  feed(1, At(1050, 550, true, false, false));
  feed(2, At(300, 550, true, false, false));  // slid off the steer button: it lets go, the gas stays held
  EXPECT_EQ(held(), (std::vector<std::string>{"Accelerate"}));
  feed(1, At(1050, 550, false, false, true));
  ui.Drop(1);
  EXPECT_TRUE(ui.heldControls().empty());
  ui.HandleInput(*engine_, At(550, 550, true, true, false), 1280, 720);  // the mouse
  EXPECT_EQ(ui.heldControl(), "Lights");
  EXPECT_EQ(ui.heldControls(), std::vector<std::string>{"Lights"});
}

// Fingers from SDL's finger events, each its own pointer, as the window hands them over frame by frame: one holds the
// gas while another drags a slider and lets go first; a tap that goes down and up between two frames moves a slider
// or focuses a text input, and taps on the on-screen keyboard type into it.
TEST_F(UiLayoutTest, FingersDragSlidersAndTypeIntoTextInputs) {
  Slider* slider = nullptr;
  InputField* field = nullptr;
  Launch([&](Engine& e) {
    GameObject* gas = e.CreateObject("Accelerate");
    gas->AddComponent<UiRect>(1000, 500, 100, 100);
    gas->AddComponent<Button>();
    AddSliderAndInput(e, slider, field);
  });
  UiLayer ui(nullptr);
  Fingers fingers;
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_TouchFingerEvent f{};
    f.type = type;
    f.fingerId = id;
    f.x = x / 1280;
    f.y = y / 720;
    fingers.OnEvent(f, 1280, 720);
  };
  auto frame = [&] {
    for (const auto& [id, p] : fingers.TakeFrame()) {
      ui.HandleInput(*engine_, p, 1280, 720, id);
      if (p.released) ui.Drop(id);
    }
  };
  auto tap = [&](SDL_FingerID id, float x, float y) {
    finger(SDL_FINGERDOWN, id, x, y);
    finger(SDL_FINGERUP, id, x, y);
    frame();
  };
  finger(SDL_FINGERDOWN, 1, 1050, 550);  // the gas
  finger(SDL_FINGERDOWN, 2, 300, 25);    // a quarter along the track
  frame();
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  finger(SDL_FINGERMOTION, 2, 500, 300);  // dragged on, off the slider
  frame();
  EXPECT_FLOAT_EQ(slider->value, 7.5f);
  EXPECT_EQ(ui.heldControls(), std::vector<std::string>{"Accelerate"}) << "the drag takes nothing from the gas";
  finger(SDL_FINGERUP, 1, 1050, 550);
  frame();
  EXPECT_TRUE(ui.heldControls().empty());
  finger(SDL_FINGERMOTION, 2, 400, 25);
  frame();
  EXPECT_FLOAT_EQ(slider->value, 5) << "the other finger's lift ends no drag but its own";
  finger(SDL_FINGERDOWN, 3, 800, 400);  // a finger down on nothing, held there
  frame();
  finger(SDL_FINGERMOTION, 2, 300, 25);
  frame();
  EXPECT_FLOAT_EQ(slider->value, 2.5f) << "the slider follows the finger that took it";
  finger(SDL_FINGERUP, 2, 300, 25);
  finger(SDL_FINGERUP, 3, 800, 400);
  frame();
  tap(4, 250, 25);
  EXPECT_FLOAT_EQ(slider->value, 1.25f) << "a tap puts the slider where it lands";

  tap(5, 100, 230);
  ASSERT_TRUE(ui.editingText());
  Keyboard kb;
  ASSERT_TRUE(ui.KeyboardFor(LayoutUi(*engine_, 1280, 720), 1280, 720, kb));
  auto key = [&](KeyAction action, const std::string& typed = "") {
    for (const Key& k : kb.keys)
      if (k.action == action && (action != KeyAction::Type || k.typed == typed))
        return std::pair{k.rect.x + k.rect.w / 2, k.rect.y + k.rect.h / 2};
    ADD_FAILURE() << "no key " << typed;
    return std::pair{-1.0f, -1.0f};
  };
  for (const char* letter : {"h", "o", "i"}) {
    auto [x, y] = key(KeyAction::Type, letter);
    tap(6, x, y);
  }
  auto [bx, by] = key(KeyAction::Backspace);
  tap(6, bx, by);
  auto [ix, iy] = key(KeyAction::Type, "i");
  tap(7, ix, iy);
  EXPECT_EQ(field->text, "hoi");
  auto [dx, dy] = key(KeyAction::Done);
  tap(6, dx, dy);
  EXPECT_FALSE(ui.editingText());
  EXPECT_FLOAT_EQ(slider->value, 1.25f) << "typing moved no slider";
}

TEST_F(UiLayoutTest, OnlyAnOpaqueColourOverTheWholeScreenHidesTheScene) {
  Image* picture = nullptr;
  UiRect* place = nullptr;
  GameObject* cover = nullptr;
  Launch([&](Engine& e) {
    cover = e.CreateObject("cover");
    place = cover->AddComponent<UiRect>(0, 0, 1280, 720);
    picture = cover->AddComponent<Image>("Fade");
  });
  struct Case {
    const char* sprite;
    float alpha, fill;
    Rect at;
    bool button, hides;
  };
  const Rect whole{0, 0, 1280, 720};
  const Case cases[] = {
      {"Fade", 1, 1, whole, false, true},
      {"BlackCut", 1, 1, {-10, -10, 1300, 740}, false, true},
      {"Fade", 0.99f, 1, whole, false, false},           // fading: the world shows through
      {"Fade", 1, 0.5f, whole, false, false},            // filled halfway
      {"black", 1, 1, {0, 0, 1280, 100}, false, false},  // a letterbox bar
      {"black", 1, 1, {1, 0, 1280, 720}, false, false},  // a pixel short of the left edge
      {"panel", 1, 1, whole, false, false},              // a card, drawn see-through
      {"black", 1, 1, whole, true, false},               // a button is drawn in the skin, not as its colour
  };
  for (const Case& c : cases) {
    picture->sprite = c.sprite;
    picture->color.a = c.alpha;
    picture->fillAmount = c.fill;
    place->x = c.at.x;
    place->y = c.at.y;
    place->width = c.at.w;
    place->height = c.at.h;
    if (c.button && !cover->GetComponent<Button>()) cover->AddComponent<Button>();
    EXPECT_EQ(HidesScene(LayoutUi(*engine_, 1280, 720), 1280, 720), c.hides)
        << c.sprite << " alpha " << c.alpha << " fill " << c.fill << " at " << c.at.x << "," << c.at.w;
  }
  cover->SetActive(false);
  EXPECT_FALSE(HidesScene(LayoutUi(*engine_, 1280, 720), 1280, 720)) << "a hidden cover hides nothing";
}

}  // namespace
}  // namespace patrol::desktop
