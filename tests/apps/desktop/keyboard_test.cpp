// The on-screen keyboard: where it lies, and typing into a focused text input with the pointer alone.
#include "apps/desktop/keyboard.h"

#include <gtest/gtest.h>

#include "tests/apps/desktop/one_scene_engine.h"
#include "apps/desktop/ui_layer.h"

namespace patrol::desktop {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 to 10
// beside x 10 to 20 fails on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(KeyboardLayoutTest, KeysAreTouchSizedApartAndClearOfTheInput) {
  struct Case {
    float width, height;
    Rect input;
  };
  // The input lies near the top in one case and near the bottom in the next, so the keyboard can't
  // keep to one fixed place.
  const Case cases[] = {{1280, 720, {440, 100, 400, 64}},
                        {1280, 720, {440, 600, 400, 64}},
                        {1920, 1080, {0, 900, 600, 90}},
                        {800, 600, {100, 50, 300, 50}}};
  for (const Case& c : cases) {
    Keyboard kb = LayoutKeyboard(c.width, c.height, c.input, false);
    EXPECT_FALSE(Overlap(kb.area, c.input)) << c.width << "x" << c.height << " input at " << c.input.y;
    for (size_t i = 0; i < kb.keys.size(); ++i) {
      const Key& k = kb.keys[i];
      EXPECT_GE(k.rect.h, kMinTouchHeight * c.height / kReferenceHeight - 1e-3f) << k.label;
      // The far corner is taken one unit inside, so a key flush with the area's edge passes
      // whether or not Contains counts that edge.
      EXPECT_TRUE(kb.area.Contains(k.rect.x, k.rect.y) &&
                  kb.area.Contains(k.rect.x + k.rect.w - 1, k.rect.y + k.rect.h - 1))
          << k.label;
      for (size_t j = i + 1; j < kb.keys.size(); ++j) EXPECT_FALSE(Overlap(k.rect, kb.keys[j].rect)) << k.label;
      // KeyAt must answer with the index into kb.keys, the same one the loop counts with.
      EXPECT_EQ(KeyAt(kb, k.rect.x + k.rect.w / 2, k.rect.y + k.rect.h / 2), static_cast<int>(i));
    }
  }
}

class OnScreenKeyboardTest : public OneSceneEngine {
 protected:
  void SetUp() override {
    OneSceneEngine::SetUp();
    Launch([this](Engine& e) {
      GameObject* name = e.CreateObject("name");
      name->AddComponent<UiRect>(440, 100, 400, 64);
      field = name->AddComponent<InputField>();
    });
  }
  // Two calls at one point, the press and then its release. The screen size must be the one Tap
  // lays out for, or the clicks miss their keys.
  void Click(float x, float y) {
    ui.HandleInput(*engine_, {x, y, true, true, false}, 1280, 720);
    ui.HandleInput(*engine_, {x, y, false, false, true}, 1280, 720);
  }
  // Clicks the key labelled `label` of the keyboard now showing; false when none shows or it has no such key.
  bool Tap(const std::string& label) {
    Keyboard kb;
    // The layout is taken afresh for each tap, because the labels change once "ABC" or "abc" is
    // pressed.
    if (!ui.KeyboardFor(LayoutUi(*engine_, 1280, 720), 1280, 720, kb)) return false;
    for (const Key& k : kb.keys)
      if (k.label == label) {
        Click(k.rect.x + k.rect.w / 2, k.rect.y + k.rect.h / 2);
        return true;
      }
    return false;
  }

  UiLayer ui{nullptr};
  // Belongs to the engine's object; set while the scene launches in SetUp.
  InputField* field = nullptr;
};

TEST_F(OnScreenKeyboardTest, KeysTypeIntoTheFocusedInputUntilDone) {
  EXPECT_FALSE(Tap("q")) << "no keyboard before an input is focused";
  Click(600, 130);
  ASSERT_TRUE(ui.editingText());
  // The text grows as "of", "ofF", "ofF ", "ofF 2"; Del takes the 2 off again and 7 makes it "ofF
  // 7".
  for (const char* key : {"o", "f", "ABC", "F", "abc", "space", "2", "Del", "7"}) ASSERT_TRUE(Tap(key)) << key;
  EXPECT_EQ(field->text, "ofF 7");
  EXPECT_TRUE(ui.editingText()) << "pressing keys keeps the input focused";
  EXPECT_TRUE(ui.capturesPointer()) << "the keyboard keeps presses from the game";
  ASSERT_TRUE(Tap("Done"));
  EXPECT_FALSE(ui.editingText());
  EXPECT_FALSE(Tap("x"));
  EXPECT_EQ(field->text, "ofF 7");
}

TEST_F(OnScreenKeyboardTest, AnInputThatTakesNoTypingOrIsHiddenGetsNoKeys) {
  Click(600, 130);
  field->interactable = false;
  // The tap still finds its key, since the input kept its focus, but the letter must not arrive.
  ASSERT_TRUE(Tap("a"));
  EXPECT_EQ(field->text, "");
  field->gameObject().SetActive(false);
  EXPECT_FALSE(Tap("a")) << "the keyboard goes with its input";
}

}  // namespace
}  // namespace patrol::desktop
