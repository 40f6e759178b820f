// The mission cycle's part of the gameplay scene: the offer panels, the mission roots, the blockers, the
// contact rules on every player vehicle with the thrown figure, and the controls the cycle answers.
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "level/player.h"
#include "missions/mission_panel_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/lists.h"
#include "platform/timeline.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

std::function<void()> CallCycle(MissionPanelManager* m, void (MissionPanelManager::*op)()) {
  Ref<MissionPanelManager> target = m;
  return [target, op] {
    if (target) (target.get()->*op)();
  };
}

void OfferPanels(Engine& e, GameObject* canvas, MissionPanelManager& m) {
  for (int i = 0; i < MissionCount(); ++i) {
    std::string n = std::to_string(i + 1);
    GameObject* panel = Panel(e, "MissionPanel" + n, canvas, 390, 170, 500, 380, false);
    Label(e, "Title", panel, 0, 20, 500, 60, "Mission " + n);
    Label(e, "Text", panel, 20, 100, 460, 120, Missions()[i].offerText);
    Btn(e, "Accept", panel, 40, 270, 200, 80, "Accept", CallCycle(&m, &MissionPanelManager::OnAcceptMission));
    Btn(e, "Decline", panel, 260, 270, 200, 80, "Decline", CallCycle(&m, &MissionPanelManager::OnDeclineMission));
    m.missionPanels.push_back(panel);
  }
}

// The phone's mission entries start missions; its button opens it and its back control closes it.
void PhoneControls(Engine& e, GameManager& gm, MissionPanelManager& m) {
  Ref<MissionPanelManager> cycle = &m;
  for (int i = 0; i < MissionCount(); ++i) {
    GameObject* entry = gm.screen.phoneMissionPage
                            ? gm.screen.phoneMissionPage->FindChild("Mission" + std::to_string(i + 1) + "Btn")
                            : nullptr;
    if (auto* b = entry ? entry->GetComponent<Button>() : nullptr)
      b->onClick.Add([cycle, i] {
        if (cycle) cycle->StartMission(i);
      });
  }
  if (auto* b = gm.screen.phoneButton ? gm.screen.phoneButton->GetComponent<Button>() : nullptr)
    b->onClick.Add(Call(&gm, &GameManager::OnMobileButtonClick));
  if (gm.screen.phone)
    WithRole(
        Btn(e, "BackBtn", gm.screen.phone.get(), 150, 520, 100, 60, "Back", Call(&gm, &GameManager::MobileBtnBackAD)),
        Role::Back);
  if (auto* b = gm.screen.exitMissionButton ? gm.screen.exitMissionButton->GetComponent<Button>() : nullptr)
    b->onClick.Add(CallCycle(&m, &MissionPanelManager::ExitMission));
  if (gm.screen.completePanel)
    Btn(e, "Continue", gm.screen.completePanel.get(), 150, 290, 300, 80, "Continue",
        CallCycle(&m, &MissionPanelManager::OnMissionComplete));
}

// The figure thrown when mission 0's target car is rammed, with its animation and cry: it stands in the mission's
// root beside the car's starting spot, so that it shows (and walks off) in the mission's intro, before the car comes.
GameObject* ThrownFigure(Engine& e, GameManager& gm) {
  GameObject* car = gm.ai_car.empty() ? nullptr : gm.ai_car[0].get();
  Vector3 at = car ? car->transform.localPosition + Vector3{2.2f, 0.2f, 0} : Vector3{};
  GameObject* man =
      Solid(e, "Man", car ? car->parent() : nullptr, at, ShapeKind::Capsule, {0.5f, 1.7f, 0.5f}, {0.8f, 0.6f, 0.4f, 1});
  auto* animator = man->AddComponent<Animator>();
  animator->SetBool("idle", true);
  man->AddComponent<AudioSource>("scream");
  return man;
}

// Each intro shows its mission's two skip controls while it plays; skipping hides them with it.
void SkipControlsWithIntros(GameManager& gm) {
  for (int i = 0; i < MissionCount(); ++i) {
    GameObject* introObject = ListEntryOrNull(gm.timelines, IntroSlot(i));
    auto* intro = introObject ? introObject->GetComponent<Timeline>() : nullptr;
    if (!intro) continue;
    for (int button : {SkipSlot(i), SkipCountdownSlot(i)}) {
      GameObject* target = ListEntryOrNull(gm.screen.skipButtons, button);
      if (!target) continue;
      TimelineClip clip;
      clip.start = 0;
      clip.end = intro->duration;
      clip.target = target;
      clip.activates = true;
      intro->clips.push_back(clip);
    }
  }
}

}  // namespace

void BuildMissionCycle(Engine& e, GameManager& gm) {
  auto* m = e.CreateObject("MissionPanelManager")->AddComponent<MissionPanelManager>();
  m->stage.Bind(gm, gm.missionStage);
  GameObject* canvas = e.FindByName("GameplayCanvas");
  OfferPanels(e, canvas, *m);
  if (GameObject* roots = e.FindByName("Missions"))
    for (size_t i = 0; i < roots->childCount(); ++i) m->missions.push_back(roots->child(i));
  m->blockers = {gm.screen.phone, gm.screen.pausePanel};
  PhoneControls(e, gm, *m);
  SkipControlsWithIntros(gm);

  // Mission 0's tag text until a mission's set-up points the players at its own.
  GameObject* screen =
      gm.screen.instructions.empty() || !gm.screen.instructions[0] ? nullptr : gm.screen.instructions[0]->parent();
  GameObject* tagObject = screen ? screen->FindChild("TagText") : nullptr;
  Text* tagText = tagObject ? tagObject->GetComponent<Text>() : nullptr;
  GameObject* man = ThrownFigure(e, gm);
  for (const Ref<GameObject>& vehicle : gm.players) {
    if (!vehicle) continue;
    auto* player = vehicle->AddComponent<Player>();
    player->newTag = "Busted";
    player->TagText = tagText;
    player->Man = man;
    player->level = &gm;
  }
}

}  // namespace patrol::gameplay
