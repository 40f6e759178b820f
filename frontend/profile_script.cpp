/*
 * Turns clicks on a two-page form into three selection indices and writes them, with the typed
 * name, to the key-value store. Start binds the buttons and then makes the first choices through
 * the same handlers a click uses, so the stored indices and the visible highlights agree from the
 * beginning. OnProfileSave puts its values in the store and swaps the pages; OnCountrySave adds
 * the flag and makes the class's one call to Save, so the pages belong in that order.
 */
#include "frontend/profile_script.h"

#include "foundation/saved_keys.h"
#include "frontend/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol {

const ClassInfo& ProfileScript::Class() {
  // Built on the first call and shared by all later ones. The quoted names are independent of the
  // C++ members, so renaming a member leaves its published name as it was. The three private
  // selection indices are published too.
  static const ClassInfo info = ClassBuilder<ProfileScript>("ProfileScript")
                                    .field("mainPanel", &ProfileScript::mainPanel)
                                    .field("profilePanel", &ProfileScript::profilePanel)
                                    .field("profileNameInputField", &ProfileScript::profileNameInputField)
                                    .field("maleButton", &ProfileScript::maleButton)
                                    .field("femaleButton", &ProfileScript::femaleButton)
                                    .field("maleSelector", &ProfileScript::maleSelector)
                                    .field("femaleSelector", &ProfileScript::femaleSelector)
                                    .field("profileButtons", &ProfileScript::profileButtons)
                                    .field("profileSelectors", &ProfileScript::profileSelectors)
                                    .field("profileImages", &ProfileScript::profileImages)
                                    .field("profileSaveButton", &ProfileScript::profileSaveButton)
                                    .field("countryPanel", &ProfileScript::countryPanel)
                                    .field("countryFlagButtons", &ProfileScript::countryFlagButtons)
                                    .field("flagSelectors", &ProfileScript::flagSelectors)
                                    .field("flagImages", &ProfileScript::flagImages)
                                    .field("countrySaveButton", &ProfileScript::countrySaveButton)
                                    .field("selectedGender", &ProfileScript::selectedGender)
                                    .field("selectedProfileIndex", &ProfileScript::selectedProfileIndex)
                                    .field("selectedFlagIndex", &ProfileScript::selectedFlagIndex)
                                    .build();
  return info;
}

namespace {

// A button reference left empty is passed over, so a form without, say, a femaleButton still wires
// the rest.
void OnClick(const Ref<Button>& button, std::function<void()> f) {
  if (button) button->onClick.Add(std::move(f));
}

// Highlights and previews of a choice; a choice past either list is said, and shows no highlight there.
void ShowChoice(const std::vector<Ref<GameObject>>& selectors, const std::vector<Ref<GameObject>>& previews, int index,
                const char* what) {
  ShowOnly(selectors, index);
  ShowOnly(previews, index);
  size_t i = static_cast<size_t>(index);
  // Both lists must hold the index: with 6 selectors and 4 previews, index 5 warns because 5 >= 4,
  // although its highlight exists.
  if (index < 0 || i >= selectors.size() || i >= previews.size())
    Log::Warning(std::string(what) + " " + std::to_string(index) + " has no highlight or preview");
}

}  // namespace

void ProfileScript::Start() {
  OnClick(maleButton, [this] { OnGenderSelected(0); });
  OnClick(femaleButton, [this] { OnGenderSelected(1); });
  // Each handler captures its own copy of i, so button 2 keeps reporting 2 after the loop has
  // moved on. The handlers also hold a plain pointer to this object, which must live as long as
  // they can be called.
  for (size_t i = 0; i < profileButtons.size(); ++i)
    OnClick(profileButtons[i], [this, i] { OnProfileButtonClicked(static_cast<int>(i)); });
  for (size_t i = 0; i < countryFlagButtons.size(); ++i)
    OnClick(countryFlagButtons[i], [this, i] { OnFlagButtonClicked(static_cast<int>(i)); });
  OnClick(profileSaveButton, [this] { OnProfileSave(); });
  OnClick(countrySaveButton, [this] { OnCountrySave(); });
  // Replaces the -1 starting values with 0. Start does not read the store, so choices saved
  // earlier are not shown again here.
  OnProfileButtonClicked(0);
  OnFlagButtonClicked(0);
  OnGenderSelected(0);
}

// 0 lights the male selector and 1 the female one; any other value is kept but lights neither.
void ProfileScript::OnGenderSelected(int gender) {
  selectedGender = gender;
  SetActive(maleSelector, gender == 0);
  SetActive(femaleSelector, gender == 1);
}

void ProfileScript::OnProfileButtonClicked(int index) {
  // The index is recorded before ShowChoice checks it, so a choice that only draws a warning is
  // still the selected one.
  selectedProfileIndex = index;
  ShowChoice(profileSelectors, profileImages, index, "Avatar");
}

void ProfileScript::OnFlagButtonClicked(int index) {
  selectedFlagIndex = index;
  ShowChoice(flagSelectors, flagImages, index, "Flag");
}

void ProfileScript::OnProfileSave() {
  // A missing input field and a blank one both end in the default name. A name made of spaces is
  // not empty and is kept.
  std::string name = profileNameInputField ? profileNameInputField->text : "";
  if (name.empty()) name = kDefaultProfileName;
  // -1 means nothing was chosen. Start has already set 0, so this matters only when the value is
  // still, or again, -1 at the time of saving.
  if (selectedGender == -1) selectedGender = 0;
  if (selectedProfileIndex == -1) selectedProfileIndex = 0;
  KeyValueStore& store = Engine::Get().store();
  store.SetString(keys::ProfileName, name);
  store.SetInt(keys::Gender, selectedGender);
  store.SetInt(keys::SelectedProfile, selectedProfileIndex);
  SetActive(profilePanel, false);
  SetActive(countryPanel, true);
  Log::Info("Profile Saved → Name: " + name + ", Gender: " + (selectedGender == 0 ? "Male" : "Female") +
            ", Profile: " + std::to_string(selectedProfileIndex));
}

void ProfileScript::OnCountrySave() {
  if (selectedFlagIndex == -1) selectedFlagIndex = 0;
  KeyValueStore& store = Engine::Get().store();
  store.SetInt(keys::SelectedFlag, selectedFlagIndex);
  // Comes after the flag is set, so this one call covers the values of both pages.
  store.Save();
  SetActive(countryPanel, false);
  // Returns the pages to their opening state before the main panel goes, so the form begins at its
  // first page when it is shown again.
  SetActive(profilePanel, true);
  SetActive(mainPanel, false);
  // Without a live main menu the form still closes; only the reward panel is left alone.
  if (MainMenu* menu = MainMenu::Instance.get()) SetActive(menu->dailyRewardPanel, true);
  Log::Info("Country Saved → Flag Index: " + std::to_string(selectedFlagIndex));
  Log::Info("Profile setup completed & saved.");
}

}  // namespace patrol
