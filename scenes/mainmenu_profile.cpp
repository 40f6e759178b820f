// The first-run profile set-up of the "Mainmenu" scene: name, gender and six avatars, then eight country flags.
#include "frontend/profile_script.h"
#include "scenes/mainmenu_parts.h"
#include "scenes/mainmenu_widgets.h"

namespace patrol::menu_scene {
namespace {

// Builds the set-up hidden, as two full-size pages under one container that also carries the
// ProfileScript; the name page starts active and the country page inactive. Each page builder
// creates its widgets and stores them in that script, so the component has to be added before they
// run. Buttons, selectors and previews are appended in the same pass, which makes index i the same
// avatar or flag in each list.
constexpr int kAvatars = 6;
// Sizes kCountries as well: a larger count without a new name leaves a null pointer at its end,
// which CountryName would pass on to a std::string.
constexpr int kFlags = 8;
// The countries of the flags, in their order.
constexpr const char* kCountries[kFlags] = {"France", "Germany", "Italy", "Japan",
                                            "Sweden", "Brazil",  "India", "Nigeria"};
const char* CountryName(int i) { return kCountries[i]; }

void BuildProfilePage(Engine& e, GameObject* page, ProfileScript* p) {
  Label(e, page, "NameLabel", "Your name", {240, 100, 180, 64});
  p->profileNameInputField = Node(e, page, "NameInput", {440, 100, 400, 64})->AddComponent<InputField>();
  p->maleButton = MakeButton(e, page, "MaleButton", "Male", {440, 190, 190, 64});
  p->maleSelector = Picture(e, &p->maleButton->gameObject(), "MaleSelector", {0, 0, 190, 64});
  p->femaleButton = MakeButton(e, page, "FemaleButton", "Female", {650, 190, 190, 64});
  p->femaleSelector = Picture(e, &p->femaleButton->gameObject(), "FemaleSelector", {0, 0, 190, 64});
  for (int i = 0; i < kAvatars; ++i) {
    std::string n = std::to_string(i);
    Button* b = MakeButton(e, page, "AvatarButton" + n, "", {190.0f + i * 150, 300, 120, 120});
    p->profileButtons.push_back(b);
    p->profileSelectors.push_back(Picture(e, &b->gameObject(), "AvatarSelector" + n, {0, 0, 120, 120}));
    // The previews share one rectangle and are all built shown, so they cover each other until all
    // but one are hidden.
    p->profileImages.push_back(Picture(e, page, "AvatarPreview" + n, {1060, 100, 180, 180}));
  }
  p->profileSaveButton = MakeButton(e, page, "SaveProfileButton", "Save", {540, 530, 200, 64});
}

void BuildCountryPage(Engine& e, GameObject* page, ProfileScript* p) {
  Label(e, page, "CountryLabel", "Choose your country", {440, 120, 400, 64});
  for (int i = 0; i < kFlags; ++i) {
    std::string n = std::to_string(i);
    Button* b = MakeButton(e, page, "FlagButton" + n, "", {120.0f + i * 130, 250, 110, 80});
    p->countryFlagButtons.push_back(b);
    p->flagSelectors.push_back(Picture(e, &b->gameObject(), "FlagSelector" + n, {0, 0, 110, 80}));
    GameObject* preview = Picture(e, page, "FlagPreview" + n, {540, 380, 200, 130});
    // A child of the preview, placed just right of its 200-wide flag, so the name is shown and
    // hidden with it.
    Label(e, preview, "CountryName", CountryName(i), {210, 40, 160, 50});
    p->flagImages.push_back(preview);
    // Starts 10 left of the flag and is 20 wider, so both stay centred on one line: 175 for i = 0.
    // Neighbouring captions meet at 240 without overlapping.
    Label(e, page, "FlagName" + n, CountryName(i), {110.0f + i * 130, 334, 130, 40});
  }
  p->countrySaveButton = MakeButton(e, page, "SaveCountryButton", "Save", {540, 530, 200, 64});
}

}  // namespace

GameObject* BuildProfileSetup(Engine& e, GameObject* canvas) {
  GameObject* setup = Picture(e, canvas, "profilepanel", {0, 0, 1280, 720}, false);
  auto* p = setup->AddComponent<ProfileScript>();
  p->mainPanel = setup;
  GameObject* first = Node(e, setup, "ProfilePage", {0, 0, 1280, 720});
  GameObject* second = Node(e, setup, "CountryPage", {0, 0, 1280, 720}, false);
  p->profilePanel = first;
  p->countryPanel = second;
  BuildProfilePage(e, first, p);
  BuildCountryPage(e, second, p);
  return setup;
}

}  // namespace patrol::menu_scene
