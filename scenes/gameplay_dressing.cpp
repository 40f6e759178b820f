// The gameplay scene's dressing: a river whose water scrolls, tree crowns drawn as cards that face the screen, name
// tags over the mission cars that turn to the camera, the crows' roaming box, and two cut-scene clips: the suspect
// of the first mission walks away from his car in its intro, and time slows at the arrest in the second's outro.
#include "dressing/animated_uvs.h"
#include "dressing/billboard.h"
#include "dressing/herd_sim_controller.h"
#include "dressing/look_at_camera.h"
#include "dressing/timeline_clips.h"
#include "level/game_manager.h"
#include "level/player.h"
#include "platform/engine.h"
#include "platform/nav_agent.h"
#include "platform/particle_system.h"
#include "platform/renderer.h"
#include "platform/timeline.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

constexpr Color kWater{0.2f, 0.45f, 0.7f, 1};
constexpr Color kLeaves{0.2f, 0.5f, 0.2f, 1};
constexpr Color kTag{0.95f, 0.95f, 0.95f, 1};

// North of the ring road, across the whole map; its water flows at the texture scroller's design speed.
void River(Engine& e) {
  GameObject* river = Solid(e, "River", nullptr, {0, layers::kRoadTop, 245}, ShapeKind::Plane, {600, 0, 16}, kWater);
  river->AddComponent<Renderer>();
  river->AddComponent<AnimatedUVs>();
}

void TreeCrowns(Engine& e, GameManager& gm) {
  GameObject* trees = gm.trees.get();
  for (size_t i = 0; trees && i < trees->childCount(); ++i)
    Solid(e, "Crown", trees->child(i), {0, 5, 0}, ShapeKind::Box, {6, 5, 0.05f}, kLeaves)->AddComponent<BillBoard>();
}

// A plate over each mission car that keeps facing the main camera.
void NameTags(Engine& e, GameManager& gm) {
  for (const Ref<GameObject>& car : gm.ai_car)
    if (car)
      Solid(e, "NameTag", car.get(), {0, 2.4f, 0}, ShapeKind::Box, {1.6f, 0.4f, 0.05f}, kTag)
          ->AddComponent<LookAtCamera>();
}

void CrowArea(Engine& e, GameManager& gm) {
  GameObject* flock = gm.crowflock.get();
  if (!flock) return;
  auto* herd = flock->AddComponent<HerdSimController>();
  herd->_roamingArea = {30, 6, 30};
  herd->_runPS = Place(e, "CrowsTakeOff", flock, {})->AddComponent<ParticleSystem>();
  herd->_deadPS = Place(e, "CrowFeathers", flock, {})->AddComponent<ParticleSystem>();
}

// Hands the clip's destination to the target's agent once per clip instance, the first time the play head is in it.
void MixWalk(PlayableBehaviour& data, GameObject& target, float weight, bool inside) {
  auto* clip = dynamic_cast<NavMeshAgentControlBehaviour*>(&data);
  auto* agent = target.GetComponent<NavMeshAgent>();
  if (!clip || !agent || !inside || weight <= 0 || clip->destinationSet || !clip->destination) return;
  agent->SetDestination(clip->destination->transform.position());
  clip->destinationSet = true;
}

// The time scale a dilation clip found when the play head entered it, put back when the play head leaves.
struct Dilation {
  Ref<PlayableBehaviour> clip;
  double before = 1;
};

void MixTimeScale(PlayableBehaviour& data, GameObject&, float weight, bool inside) {
  auto* clip = dynamic_cast<TimeDilationBehaviour*>(&data);
  if (!clip) return;
  static Dilation active;
  Engine& e = Engine::Get();
  if (inside) {
    if (active.clip.get() != clip) active = {clip, e.time().timeScale};
    e.SetTimeScale(active.before + (clip->timeScale - active.before) * weight);
  } else if (active.clip.get() == clip) {
    e.SetTimeScale(active.before);
    active = {};
  }
}

Timeline* TimelineOf(GameManager& gm, size_t i) {
  return i < gm.timelines.size() && gm.timelines[i] ? gm.timelines[i]->GetComponent<Timeline>() : nullptr;
}

// The figure thrown in the first mission, standing on the road by the target car's starting spot, walks off it to
// the roadside while the intro shows the road.
void SuspectWalksAway(Engine& e, GameManager& gm) {
  Timeline* intro = TimelineOf(gm, 0);
  Player* player = gm.players.empty() || !gm.players[0] ? nullptr : gm.players[0]->GetComponent<Player>();
  GameObject* man = player ? player->Man.get() : nullptr;
  if (!intro || !man) return;
  man->AddComponent<NavMeshAgent>()->speed = 1.4f;
  auto* walk = intro->gameObject().AddComponent<NavMeshAgentControlBehaviour>();
  walk->destination = Place(e, "ManWalksTo", man->parent(), man->transform.localPosition + Vector3{6.5f, 0, 4});
  intro->AddDataClip(man, walk, &MixWalk, 2, intro->duration, 0, 0);
}

// The second mission ends with the target car rammed to a stop: its outro opens on that moment in slow motion.
void ArrestInSlowMotion(GameManager& gm) {
  Timeline* outro = TimelineOf(gm, 3);
  if (!outro) return;
  auto* slow = outro->gameObject().AddComponent<TimeDilationBehaviour>();
  slow->timeScale = 0.35f;
  outro->AddDataClip(&outro->gameObject(), slow, &MixTimeScale, 0.5, 3.5, 0.5, 0.5);
}

}  // namespace

void BuildDressing(Engine& e, GameManager& gm) {
  River(e);
  TreeCrowns(e, gm);
  NameTags(e, gm);
  CrowArea(e, gm);
  SuspectWalksAway(e, gm);
  ArrestInSlowMotion(gm);
}

}  // namespace patrol::gameplay
