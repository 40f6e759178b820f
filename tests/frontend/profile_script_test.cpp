/*
 * Presses the buttons of a small ProfileScript set-up and checks highlights, log, saved values and
 * listener order. The rig fills the script's lists first and then runs a frame that starts it,
 * after which each test presses buttons directly.
 */
#include "frontend/profile_script.h"

#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"

namespace patrol {
namespace {

// A set-up whose avatar buttons outnumber their highlights and previews.
struct ShortListsRig {
  sim::SimApp app;
  ProfileScript* p = nullptr;
  std::vector<std::string> pressed;

  ShortListsRig() {
    Log::SetEcho(false);
    app.Start("Mainmenu");
    Engine& e = *app.engine();
    GameObject* root = e.CreateObject("Setup");
    p = root->AddComponent<ProfileScript>();
    // Three buttons but two highlights and previews, so index 2 is valid for the buttons and past
    // the end of the other lists.
    for (int i = 0; i < 3; ++i) {
      auto* b = e.CreateObject("Avatar" + std::to_string(i), root)->AddComponent<Button>();
      // Records whether the set-up had already highlighted the avatar when the scene's own listener ran.
      b->onClick.Add([this, i] {
        // The size check comes first, because avatar 2 has no entry to read.
        bool lit = static_cast<size_t>(i) < p->profileSelectors.size() && p->profileSelectors[i]->activeSelf();
        pressed.push_back("scene " + std::to_string(i) + (lit ? " after" : " before"));
      });
      p->profileButtons.push_back(b);
      if (i < 2) {
        p->profileSelectors.push_back(e.CreateObject("Selector" + std::to_string(i), root));
        p->profileImages.push_back(e.CreateObject("Preview" + std::to_string(i), root));
      }
    }
    p->profileSaveButton = e.CreateObject("Save", root)->AddComponent<Button>();
    // Starts the script, which adds its own listeners behind those added above.
    app.Frame();
  }
};

TEST(ProfileScript, AvatarPastTheHighlightListIsSaidAndShowsNoHighlight) {
  ShortListsRig rig;
  EXPECT_TRUE(rig.p->profileSelectors[0]->activeSelf()) << "avatar 0 is chosen when the set-up starts";
  size_t before = Log::Lines().size();
  rig.p->profileButtons[2]->Press();
  ASSERT_EQ(Log::Lines().size(), before + 1);
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
  EXPECT_EQ(Log::Lines().back().text, "Avatar 2 has no highlight or preview");
  // Choosing avatar 2 must still clear the highlight of avatar 0.
  for (auto& s : rig.p->profileSelectors) EXPECT_FALSE(s->activeSelf());
  for (auto& s : rig.p->profileImages) EXPECT_FALSE(s->activeSelf());
  rig.p->profileSaveButton->Press();
  // The choice is saved as 2 even though nothing could be highlighted for it.
  EXPECT_EQ(rig.app.store().GetInt(keys::SelectedProfile, -1), 2);
  EXPECT_EQ(rig.app.store().GetString(keys::ProfileName, ""), "Guest") << "no name field counts as empty";
}

TEST(ProfileScript, ItsListenersRunAfterTheOnesTheSceneWired) {
  ShortListsRig rig;
  rig.p->profileButtons[1]->Press();
  // "before" means highlight 1 was still off when the scene's listener ran. It is on once Press
  // returns, so the script's listener ran second.
  ASSERT_EQ(rig.pressed, std::vector<std::string>{"scene 1 before"});
  EXPECT_TRUE(rig.p->profileSelectors[1]->activeSelf());
  EXPECT_FALSE(rig.p->profileSelectors[0]->activeSelf());
}

}  // namespace
}  // namespace patrol
