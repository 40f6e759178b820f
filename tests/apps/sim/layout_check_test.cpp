/*
 * Builds small screens from lists of rectangles and compares the problems reported for them with
 * the exact texts expected. Problems() turns the list into objects through the fixture's scene
 * builder, launches the engine, lays the result out at 1280 x 720 and returns what LayoutProblems
 * finds. Whole lists are compared, so an extra problem fails a test just as a missing one does.
 * The last test covers the text widths used to judge whether a label fits.
 */
#include "apps/sim/layout_check.h"

#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace patrol::sim {
namespace {

// One screen of 1280 x 720 built from rectangles: the widgets are laid out as the client draws them.
class LayoutCheck : public ::testing::Test {
 protected:
  struct Widget {
    const char* name;
    Rect rect;
    enum Kind { Button, Picture, Label } kind;
    const char* text = "";
    // Null puts the widget on the canvas. A named parent is looked up while the scene is being
    // built, so it must stand earlier in the list.
    const char* parent = nullptr;
  };

  std::vector<std::string> Problems(std::vector<Widget> widgets, std::vector<ReservedArea> reserved = {},
                                    const char* front = nullptr) {
    // The list is captured by value because the fixture keeps this builder after the call. Widgets
    // are created in list order, and a later one is drawn over an earlier one.
    fixture_.buildA = [widgets](Engine& e) {
      GameObject* canvas = e.CreateObject("canvas");
      for (const Widget& w : widgets) {
        GameObject* parent = w.parent ? e.FindByName(w.parent) : canvas;
        GameObject* o = e.CreateObject(w.name, parent);
        o->AddComponent<UiRect>(w.rect.x, w.rect.y, w.rect.w, w.rect.h);
        if (w.kind == Widget::Button) o->AddComponent<patrol::Button>();
        if (w.kind == Widget::Picture) o->AddComponent<Image>("panel");
        if (w.kind == Widget::Label) o->AddComponent<Text>()->text = w.text;
      }
    };
    Engine& e = fixture_.Launch();
    // The front panel can be looked up only now, since Launch creates the objects.
    return LayoutProblems(LayoutUi(e, 1280, 720), 1280, 720, reserved, front ? e.FindByName(front) : nullptr);
  }

  testing::EngineFixture fixture_;
};

TEST_F(LayoutCheck, ControlsApartInsideTheScreenAndOutsideTheBannersPass) {
  // The second button reaches x 520, below the banner's span of 480 to 800, but the banner ends at
  // y 50 and the buttons start at 100.
  EXPECT_EQ(Problems({{"a", {100, 100, 200, 60}, Widget::Button},
                      {"b", {320, 100, 200, 60}, Widget::Button},
                      {"label", {100, 100, 200, 60}, Widget::Label, "Play", "a"}},
                     {{"top", {480, 0, 320, 50}}}),
            std::vector<std::string>{});
}

TEST_F(LayoutCheck, EachKindOfProblemIsNamed) {
  // Each case breaks one rule only. The first pair shares x 250 to 300 and y 120 to 160; the
  // second button ends at x 1400 on a screen 1280 wide; the third starts at y 20, inside the
  // banner's 50.
  struct Case {
    std::vector<Widget> widgets;
    std::string problem;
  } cases[] = {
      {{{"a", {100, 100, 200, 60}, Widget::Button}, {"b", {250, 120, 200, 60}, Widget::Button}},
       "overlap: canvas/a and canvas/b"},
      {{{"a", {1200, 100, 200, 60}, Widget::Button}}, "off screen: canvas/a"},
      {{{"a", {500, 20, 200, 60}, Widget::Button}}, "top banner over canvas/a"},
      {{{"a", {100, 100, 200, 60}, Widget::Button}, {"card", {200, 50, 300, 300}, Widget::Picture}},
       "covered: canvas/a under canvas/card"},
      {{{"a", {100, 100, 120, 60}, Widget::Button},
        {"label", {0, 0, 120, 60}, Widget::Label, "Press here to begin the game", "a"}},
       "text does not fit: canvas/a/label \"Press here to begin the game\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Problems(c.widgets, {{"top", {480, 0, 320, 50}}}), std::vector<std::string>{c.problem}) << c.problem;
}

TEST_F(LayoutCheck, ControlsBehindAPanelAreNotChecked) {
  // Entirely under a picture drawn over it, or drawn before the panel shown in front and within its area.
  EXPECT_EQ(Problems({{"a", {100, 100, 200, 60}, Widget::Button},
                      {"b", {150, 100, 200, 60}, Widget::Button},
                      {"backdrop", {0, 0, 1280, 720}, Widget::Picture}}),
            std::vector<std::string>{});
  // The page is a label without text, not a picture, so it hides the first button only when it is
  // named as the front panel.
  EXPECT_EQ(Problems({{"a", {100, 100, 200, 60}, Widget::Button},
                      {"page", {0, 0, 1280, 720}, Widget::Label, ""},
                      {"b", {100, 100, 200, 60}, Widget::Button, "", "page"}},
                     {}, "page"),
            std::vector<std::string>{});
  // Without the panel in front, both count.
  EXPECT_EQ(Problems({{"a", {100, 100, 200, 60}, Widget::Button},
                      {"page", {0, 0, 1280, 720}, Widget::Label, ""},
                      {"b", {100, 100, 200, 60}, Widget::Button, "", "page"}}),
            std::vector<std::string>{"overlap: canvas/a and canvas/page/b"});
}

TEST(TextWidth, MeasuresTheWidestLineInTheClientFont) {
  EXPECT_FLOAT_EQ(TextWidthAtSizeOne(""), 0);
  EXPECT_NEAR(TextWidthAtSizeOne("WW"), 2 * 0.849f, 1e-4);
  // Lines are measured apart and the widest wins; the narrow first line adds nothing.
  EXPECT_NEAR(TextWidthAtSizeOne("ii\nWW"), 2 * 0.849f, 1e-4);
  EXPECT_NEAR(TextWidthAtSizeOne("\xc3\xa9"), 0.859f, 1e-4) << "one character outside the table counts once";
  EXPECT_TRUE(FitText({0, 0, 200, 50}, 1, TextWidthAtSizeOne("Play")).fits);
  EXPECT_FALSE(FitText({0, 0, 60, 50}, 1, TextWidthAtSizeOne("Continue the mission")).fits);
}

}  // namespace
}  // namespace patrol::sim
