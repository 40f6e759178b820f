#pragma once
// The two-page profile set-up of the main menu: name, gender and avatar on the first page, the country flag on the
// second; saving the second page closes the set-up and opens the daily reward calendar.
#include <vector>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class ProfileScript : public Behaviour {
  PATROL_CLASS(ProfileScript)
 public:
  Ref<GameObject> mainPanel;
  Ref<GameObject> profilePanel;
  Ref<InputField> profileNameInputField;
  Ref<Button> maleButton, femaleButton;
  Ref<GameObject> maleSelector, femaleSelector;
  std::vector<Ref<Button>> profileButtons;
  std::vector<Ref<GameObject>> profileSelectors;
  std::vector<Ref<GameObject>> profileImages;
  Ref<Button> profileSaveButton;
  Ref<GameObject> countryPanel;
  std::vector<Ref<Button>> countryFlagButtons;
  std::vector<Ref<GameObject>> flagSelectors;
  std::vector<Ref<GameObject>> flagImages;
  Ref<Button> countrySaveButton;

  void Start() override;

 private:
  void OnGenderSelected(int gender);
  void OnProfileButtonClicked(int index);
  void OnFlagButtonClicked(int index);
  void OnProfileSave();
  void OnCountrySave();

  int selectedGender = -1;
  int selectedProfileIndex = -1;
  int selectedFlagIndex = -1;
};

}  // namespace patrol
