/*
 * Takes a mission from its intro cut-scene to the drive. Skip does the work for the mission whose
 * level object is active in the scene, and the other entry points lead to it: straight after an ad
 * request, after a countdown, or once the intro timeline has run its length. The class keeps no
 * state of its own; it works on the level controller's lists through the slot functions of the
 * mission table.
 */
#include "level/intro_skip.h"

#include "ads/ad_requests.h"
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/timeline.h"

namespace patrol {

void IntroSkip::Skip() {
  int parkingBay = 0;  // parkingpoint holds the bays of the parking missions in mission order
  for (int i = 0; i < MissionCount(); ++i) {
    const MissionRow& mission = Missions()[i];
    bool parks = mission.goal == MissionGoal::ParkingBay;
    if (static_cast<size_t>(i) >= level_.levels.size() || !ActiveInHierarchy(level_.levels[i])) {
      // Adds 1 for a parking mission and 0 otherwise, so the count stays in step with the bay
      // list. In the present table mission 3 is the first that parks, so it gets bay 0.
      parkingBay += parks;
      continue;
    }
    if (mission.introSound)
      if (GameObject* s = GameManager::Entry(level_.sound, IntroSoundSlot(i), "sound")) s->SetActive(false);
    if (GameObject* t = GameManager::Entry(level_.timelines, IntroSlot(i), "timelines")) t->SetActive(false);
    SetActive(level_.VehicleCamera, true);
    if (GameObject* a = GameManager::Entry(level_.arrows, i, "arrows")) a->SetActive(true);
    if (parks)
      if (GameObject* p = GameManager::Entry(level_.parkingpoint, parkingBay++, "parkingpoint")) p->SetActive(true);
    if (GameObject* in = GameManager::Entry(level_.screen.instructions, i, "Instruction")) in->SetActive(true);
    if (GameObject* b = GameManager::Entry(level_.screen.skipButtons, SkipSlot(i), "Skip_Btn")) b->SetActive(false);
    if (GameObject* b = GameManager::Entry(level_.screen.skipButtons, SkipCountdownSlot(i), "Skip_Btn"))
      b->SetActive(false);
  }
  // Outside the loop, so full volume returns even when no mission was found running.
  Engine::Get().SetAudioVolume(1);
}

void IntroSkip::EndPlayedOut() {
  for (int i = 0; i < MissionCount(); ++i) {
    if (static_cast<size_t>(i) >= level_.levels.size() || !ActiveInHierarchy(level_.levels[i])) continue;
    GameObject* intro = ListEntryOrNull(level_.timelines, IntroSlot(i));
    // The intro must be showing with its timeline enabled; a hidden intro or one without a
    // timeline is passed over.
    auto* timeline = intro && intro->activeInHierarchy() ? intro->GetComponent<Timeline>() : nullptr;
    if (!timeline || !timeline->isActiveAndEnabled() || timeline->time < timeline->duration) continue;
    Skip();  // hides the intro, so this runs once per intro played
    // Skip has already gone through all the missions, so there is nothing left to look for.
    return;
  }
}

void IntroSkip::SkipOnAd() {
  ads::ShowInterstitial();
  // The skip does not depend on whether an ad was shown.
  Skip();
}

void IntroSkip::SkipAfterFiveSeconds() {
  // Ends an earlier countdown, so a second press starts again from five instead of running two at
  // once. The intro voice sequence on the level controller stops too.
  level_.StopAllSequences();
  level_.StartSequence("AfterFiveSkip", AfterFiveSkip());
}

Sequence IntroSkip::AfterFiveSkip() {
  for (auto& image : level_.screen.skipCountdowns) SetActive(image, true);
  int secondsLeft = 5;
  // The labels read 5, 4, 3, 2, 1 for a second each. The count is tested after the wait, so it
  // leaves at 0 without showing it.
  while (true) {
    for (auto& image : level_.screen.skipCountdowns) {
      Text* label = image && image->child(0) ? image->child(0)->GetComponent<Text>() : nullptr;
      if (label) label->text = "Skip " + std::to_string(secondsLeft);
    }
    co_await Wait(1);
    if (--secondsLeft < 1) break;
  }
  Skip();
  for (auto& image : level_.screen.skipCountdowns) SetActive(image, false);
}

}  // namespace patrol
