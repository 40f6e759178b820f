// The clips of the missions' cut-scenes: each intro and outro timeline gets a camera that flies over the mission's
// route, captions, fades from and to black, letterbox bars, a light for the night and its score, all under the
// timeline's own object so that they show only while it is active.
#include <algorithm>
#include <cmath>

#include "dressing/cutscene_staging.h"
#include "dressing/timeline_clips.h"
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/lists.h"
#include "platform/log.h"
#include "platform/physics/waypoint_route.h"
#include "platform/render_settings.h"
#include "platform/timeline.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

// Captions show their text in their colour, faded by the clip's weight, only inside the clip.
void MixCaption(PlayableBehaviour& data, GameObject& target, float weight, bool inside) {
  auto* clip = dynamic_cast<TextSwitcherBehaviour*>(&data);
  Text* text = target.GetComponent<Text>();
  if (!clip || !text) return;
  text->text = clip->text;
  text->color = clip->color;
  text->color.a *= weight;
  target.SetActive(inside);
}

// A fade covers the screen in its colour with an opacity that follows the clip's weight.
void MixFade(PlayableBehaviour& data, GameObject& target, float weight, bool inside) {
  auto* clip = dynamic_cast<ScreenFaderBehaviour*>(&data);
  Image* image = target.GetComponent<Image>();
  if (!clip || !image) return;
  image->color = clip->color;
  image->color.a *= weight;
  target.SetActive(inside);
}

// A light shines in the clip's colour with its intensity raised by the clip's weight, only inside the clip.
void MixLight(PlayableBehaviour& data, GameObject& target, float weight, bool inside) {
  auto* clip = dynamic_cast<LightControlBehaviour*>(&data);
  Light* light = target.GetComponent<Light>();
  if (!clip || !light) return;
  light->color = clip->color;
  light->intensity = clip->intensity * weight;
  target.SetActive(inside);
}

// The cut-scene's screen layer: letterbox bars and, made inactive, the objects its captions and fades show.
class Layer {
  static constexpr float kBar = 72, kBottomBar = 720 - kBar;  // the letterbox bars' height, the bottom one's top

 public:
  Layer(Engine& e, Timeline& t) : e_(e), t_(t) {
    canvas_ = Canvas(e, "CutsceneCanvas", &t.gameObject());
    Panel(e, "LetterboxTopBlack", canvas_, 0, 0, 1280, kBar);
    Panel(e, "LetterboxBottomBlack", canvas_, 0, kBottomBar, 1280, kBar);
  }

  // A caption in the bottom bar, left of the skip controls and their countdown, so that it covers nothing of the
  // picture (the player's car stands at its bottom in the intros) nor a control.
  void Caption(const std::string& text, int fontSize, double start, double end) {
    GameObject* o = e_.CreateObject("Caption", canvas_);
    float height = fontSize * 1.8f;
    o->AddComponent<UiRect>(40, kBottomBar + (kBar - height) / 2, 720, height);
    o->AddComponent<Text>();
    o->SetActive(false);
    auto* data = t_.gameObject().AddComponent<TextSwitcherBehaviour>();
    data->text = text;
    data->fontSize = fontSize;
    t_.AddDataClip(o, data, &MixCaption, start, end, 0.4, 0.4);
  }

  // A cold light from high up that rises after `start`: where the sun is out (at night) it lights the cut-scene.
  GameObject* Moonlight(double start, double end) {
    GameObject* o = e_.CreateObject("CutsceneDirectionalLight", &t_.gameObject());
    o->transform.SetEulerAngles({60, 40, 0});
    o->AddComponent<Light>();
    o->SetActive(false);
    auto* data = t_.gameObject().AddComponent<LightControlBehaviour>();
    data->color = {0.55f, 0.65f, 1.0f, 1};
    data->intensity = 0.5f;
    t_.AddDataClip(o, data, &MixLight, start, end, 3, 0);
    return o;
  }

  // The cut-scene's audio track: its score, heard only inside the clip.
  void Score(const char* clip, double start, double end) {
    GameObject* o = e_.CreateObject("CutsceneSound", &t_.gameObject());
    auto* source = o->AddComponent<AudioSource>(clip, true);
    source->playOnAwake = true;
    o->SetActive(false);
    TimelineClip c;
    c.start = start;
    c.end = end;
    c.target = o;
    c.activates = true;
    t_.clips.push_back(c);
  }

  // A fade from black (`fromBlack`) or to black over the clip; one to black holds a second past the end.
  void Fade(bool fromBlack, double start, double end) {
    GameObject* o = Panel(e_, "ScreenFaderBlack", canvas_, 0, 0, 1280, 720, false);
    auto* data = t_.gameObject().AddComponent<ScreenFaderBehaviour>();
    double length = end - start;
    if (fromBlack)
      t_.AddDataClip(o, data, &MixFade, start, end, 0, length);
    else
      t_.AddDataClip(o, data, &MixFade, start, end + 1, length, 0);
  }

 private:
  Engine& e_;
  Timeline& t_;
  GameObject* canvas_ = nullptr;
};

struct Route {
  Vector3 start, ahead, side;
  Vector3 goal;      // where the drive ends: the finish point or the bay, else the route's end
  bool bay = false;  // the goal is a parking bay in a lot off the street
};

// The mission's finish point (at a parking bay, the bay's) among the objects of its root, when it has one.
const GameObject* GoalOf(GameManager& gm, int mission) {
  GameObject* level = ListEntryOrNull(gm.levels, mission);
  const GameObject* root = level ? level->parent() : nullptr;
  for (size_t i = 0; root && i < root->childCount(); ++i)
    if (root->child(i)->name == "Finish") return root->child(i);
  return nullptr;
}

// The mission's route from its start past its arrows; false when the mission has no arrows.
bool RouteOf(GameManager& gm, int mission, Route& r) {
  GameObject* arrows = ListEntryOrNull(gm.arrows, mission);
  if (!arrows || arrows->childCount() == 0) return false;
  r.start = Missions()[mission].start;
  Vector3 end = arrows->child(arrows->childCount() - 1)->transform.position();
  Vector3 d = end - r.start;
  d.y = 0;
  r.ahead = d.Magnitude() > 0.01f ? d * (1 / d.Magnitude()) : Vector3{0, 0, 1};
  r.side = {r.ahead.z, 0, -r.ahead.x};
  const GameObject* goal = GoalOf(gm, mission);
  r.goal = goal ? goal->transform.position() : end;
  r.goal.y = 0;
  r.bay = Missions()[mission].goal == MissionGoal::ParkingBay;
  return true;
}

// The flat unit direction from `from` to `to`, else `otherwise`.
Vector3 FlatTowards(Vector3 from, Vector3 to, Vector3 otherwise) {
  Vector3 d = to - from;
  d.y = 0;
  return d.Magnitude() > 0.01f ? d * (1 / d.Magnitude()) : otherwise;
}

// A still stand-in of mission car `car`, drawn as that car, under the cut-scene that shows it.
GameObject* StandIn(Engine& e, GameObject* parent, const GameObject& car, bool active) {
  GameObject* o = Solid(e, car.name + "StandIn", parent, car.transform.position(), ShapeKind::Box, {1.9f, 1.4f, 4.4f},
                        {0.7f, 0.05f, 0.05f, 1}, 0, active);
  o->transform.SetRotation(car.transform.rotation());
  o->tag = car.tag;
  AddWheels(e, o, {1.9f, 1.4f, 4.4f});
  return o;
}

// The mission's cars to catch or beat, in their entries of the controller's list.
std::vector<GameObject*> SuspectsOf(GameManager& gm, int mission) {
  std::vector<GameObject*> out;
  for (size_t car = 0; car < Missions()[mission].aiCars.size(); ++car)
    if (GameObject* o = ListEntryOrNull(gm.ai_car, AiCarIndex(mission, static_cast<int>(car)))) out.push_back(o);
  return out;
}

// Where a car that drives `metres` on from `from` along `points` (its route, in order) is, and which way it faces.
struct OnRoute {
  Vector3 at, along;
};
OnRoute AlongRoute(Vector3 from, const std::vector<Vector3>& points, float metres, Vector3 along) {
  for (Vector3 p : points) {
    p.y = from.y;
    float length = (p - from).Magnitude();
    if (length < 0.01f) continue;
    along = (p - from) * (1 / length);
    if (metres <= length) return {from + along * metres, along};
    metres -= length;
    from = p;
  }
  return {from, along};
}

// A stand-in's pose where it is `metres` along its car's route.
CameraPose PoseOnRoute(const GameObject& car, float metres) {
  const auto* route = car.GetComponent<WaypointRoute>();
  Vector3 forward = FlatTowards({}, car.transform.forward(), {0, 0, 1});
  OnRoute on = AlongRoute(car.transform.position(), route ? route->points : std::vector<Vector3>{}, metres, forward);
  return {on.at, Quaternion::Euler(0, std::atan2(on.along.x, on.along.z) * kRadToDeg, 0)};
}

// How far a suspect at `car` pulls away in its intro: a dozen metres, but not into the goal ahead of it.
float PullAwayMetres(const GameObject& car, Vector3 goal) {
  constexpr float kMetres = 12, kShortOfGoal = 4.5f;
  Vector3 ahead = goal - car.transform.position();
  ahead.y = 0;
  float along = Vector3::Dot(ahead, FlatTowards({}, car.transform.forward(), {0, 0, 1}));
  bool goalAhead = along > 0 && ahead.Magnitude() < along + 8;  // in its lane
  return goalAhead ? std::clamp(along - kShortOfGoal, 0.0f, kMetres) : kMetres;
}

// The suspects pull away along the start of their routes from `go` to the intro's end `d`, slowly at first; each
// step of `steps` is a move of the stand-ins. Returns the lead suspect's pose at each step's end (and at `go`).
std::vector<CameraPose> PullAway(Timeline& t, const std::vector<GameObject*>& cars,
                                 const std::vector<GameObject*>& standIns, Vector3 goal, double go, double d,
                                 int steps) {
  std::vector<CameraPose> lead;
  for (size_t i = 0; i < cars.size(); ++i) {
    float metres = PullAwayMetres(*cars[i], goal);
    auto metresAt = [&](int k) { return metres * static_cast<float>(k * k) / static_cast<float>(steps * steps); };
    CameraPose waiting = PoseOnRoute(*cars[i], 0);
    t.clips.push_back(CameraMove(standIns[i], 0, go, waiting, waiting));  // waits at its start on every play
    for (int k = 0; k < steps; ++k) {
      CameraPose from = PoseOnRoute(*cars[i], metresAt(k)), to = PoseOnRoute(*cars[i], metresAt(k + 1));
      t.clips.push_back(CameraMove(standIns[i], go + (d - go) * k / steps, go + (d - go) * (k + 1) / steps, from, to));
      if (i == 0) {
        if (k == 0) lead.push_back(from);
        lead.push_back(to);
      }
    }
  }
  return lead;
}

// The intro shows the route from high behind its start, flies along it and ends on the mission's suspect, which pulls
// away along its route as the intro ends (a stand-in: the car itself comes out later), else on the goal, seen from
// the way the player comes.
void Intro(Engine& e, Timeline& t, GameObject* camera, int mission, const Route& r, GameManager& gm) {
  double d = t.duration;
  const Vector3 up{0, 1, 0};
  std::vector<GameObject*> suspects = SuspectsOf(gm, mission), standIns;
  for (GameObject* car : suspects) standIns.push_back(StandIn(e, &t.gameObject(), *car, true));
  Vector3 subject = suspects.empty() ? r.goal : suspects[0]->transform.position();
  subject.y = 0;
  // A bay is seen from the street its lot opens to, the nearer of the boulevard and the avenue.
  Vector3 dir = !r.bay                                      ? FlatTowards(r.start, subject, r.ahead)
                : std::fabs(r.goal.z) < std::fabs(r.goal.x) ? Vector3{0, 0, r.goal.z < 0 ? -1.0f : 1.0f}
                                                            : Vector3{r.goal.x < 0 ? -1.0f : 1.0f, 0, 0};
  Vector3 side{dir.z, 0, -dir.x};
  CameraPose high = ClearLook(e, r.start - r.ahead * 25 + up * 16, r.start + r.ahead * 30);
  CameraPose low = ClearLook(e, r.start - r.ahead * 8 + up * 7, r.start + r.ahead * 25);
  CameraPose over = ClearLook(e, r.start + r.ahead * 5 + up * 14, subject);
  CameraPose near = ClearLook(e, subject - dir * 32 + up * 10, subject);
  // The closing shot pushes in on the subject from `close` to `closer`, and follows a suspect as it pulls away.
  const Vector3 closeOffset = -dir * 14 + side * 2.5f + up * 3.5f, closerOffset = -dir * 9 + side * 1.5f + up * 2.5f;
  const double closing = d * 0.62, go = closing + (d - closing) * 0.3;
  auto closeShot = [&](Vector3 on, double time) {
    float f = static_cast<float>((time - closing) / (d - closing));
    return ClearLook(e, on + Vector3::Lerp(closeOffset, closerOffset, f), on + up * 0.8f);
  };
  CameraPose close = closeShot(subject, closing);
  t.clips.push_back(CameraMove(camera, 0, d * 0.3, high, low));
  t.clips.push_back(CameraMove(camera, d * 0.3, closing, over, near));
  if (suspects.empty()) {
    t.clips.push_back(CameraMove(camera, closing, d, close, closeShot(subject, d)));
  } else {
    constexpr int kSteps = 6;
    std::vector<CameraPose> lead = PullAway(t, suspects, standIns, r.goal, go, d, kSteps);
    t.clips.push_back(CameraMove(camera, closing, go, close, closeShot(subject, go)));
    for (int k = 0; k < kSteps; ++k) {
      double from = go + (d - go) * k / kSteps, to = go + (d - go) * (k + 1) / kSteps;
      Vector3 a{lead[k].position.x, 0, lead[k].position.z}, b{lead[k + 1].position.x, 0, lead[k + 1].position.z};
      t.clips.push_back(CameraMove(camera, from, to, closeShot(a, from), closeShot(b, to)));
    }
  }
  Layer layer(e, t);
  layer.Fade(true, 0, 2);
  layer.Score("intro-score", 0, d);
  // The night's cold light falls on the suspect or goal from the side the closing shot sees it.
  layer.Moonlight(2.5, d)->transform.SetRotation(KeyLightFrom(close.position, subject));
  layer.Caption("MISSION " + std::to_string(mission + 1), 34, 1, 5.5);
  layer.Caption(Missions()[mission].objective, 24, 6, std::min(13.0, d - 1));
}

// The outro frames the arrest or the arrival where it happened (staged afresh each time it plays; until then it
// looks at the goal) and fades to black before the completion panel.
void Outro(Engine& e, Timeline& t, GameObject* camera, int mission, const Route& r, GameManager& gm) {
  double d = t.duration;
  auto* staging = t.gameObject().AddComponent<OutroStaging>();
  staging->camera = camera;
  staging->goal = r.goal;
  staging->routeAlong = r.ahead;
  for (GameObject* car : SuspectsOf(gm, mission)) {
    staging->suspects.push_back(car);
    staging->suspectTags.push_back(car->tag);
    if (!staging->standIn) staging->standIn = StandIn(e, &t.gameObject(), *car, false);
  }
  // The finish's own marker goes as the car arrives; the outro shows the place with a marker of its own.
  if (Missions()[mission].goal == MissionGoal::FinishPoint)
    GoalMarker(e, "FinishMarkerStandIn", &t.gameObject(), r.goal, 3);
  for (const TimelineClip& c : OutroMoves(camera, {r.goal, r.ahead, 5}, d)) t.clips.push_back(c);
  Layer layer(e, t);
  layer.Fade(true, 0, 1.5);
  layer.Score("outro-score", 0, d);
  staging->keyLight = layer.Moonlight(0, d);
  layer.Caption("MISSION COMPLETE", 34, 1.5, 7);
  layer.Caption("Well done, officer", 24, 7.5, std::min(13.0, d - 2));
  layer.Fade(false, d - 1.5, d);
}

// A stand-in shows only inside its clip, and goes when the timeline stops.
void MixShown(PlayableBehaviour&, GameObject& target, float, bool inside) { target.SetActive(inside); }

// The opening's establishing camera tours the police station and then the car park, where it ends behind the officer
// standing where the character appears, before the cut to black (the opening sequence's 9 seconds).
void Opening(Engine& e, GameManager& gm) {
  GameObject* cam = gm.Starting_Cam.get();
  if (!cam || !gm.ThirdPerson_Controller) return;
  constexpr double kLength = 9;
  auto* t = cam->AddComponent<Timeline>("Opening", kLength);
  const Vector3 station{160, 4, -33}, lot{45, 0.5f, -30};
  Vector3 officer = gm.ThirdPerson_Controller->transform.position();
  t->clips.push_back(
      CameraMove(cam, 0, 4.3, LookFrom({167, 6.5f, 7}, station), LookFrom({155, 6, 5}, station + Vector3{-2, 0, 0})));
  t->clips.push_back(CameraMove(cam, 4.3, 6.6, LookFrom({60, 13, -20}, lot + Vector3{-4, 0, -4}),
                                LookFrom({52, 11, -22}, lot + Vector3{-6, 0, -6})));
  t->clips.push_back(CameraMove(cam, 6.6, kLength,
                                LookFrom(officer + Vector3{0, 1.8f, -7}, officer + Vector3{0, 0.6f, 9}),
                                LookFrom(officer + Vector3{0, 1.6f, -5}, officer + Vector3{0, 0.6f, 9})));
  GameObject* stand = Place(e, "OfficerStandIn", nullptr, officer, 0, false);
  OfficerFigure(e, stand);
  t->AddDataClip(stand, cam->AddComponent<PlayableBehaviour>(), &MixShown, 6.6, kLength, 0, 0);
  t->Evaluate();  // the first pose, before the opening first plays
}

// A camera of its own under the cut-scene's timeline object, or null when the slot has no timeline.
Timeline* CutsceneWithCamera(Engine& e, GameManager& gm, int slot, Camera*& camera) {
  GameObject* o = ListEntryOrNull(gm.timelines, slot);
  Timeline* t = o ? o->GetComponent<Timeline>() : nullptr;
  if (!t) {
    Log::Warning("Skipped: cut-scene " + std::to_string(slot) + " has no timeline or route");
    return nullptr;
  }
  GameObject* holder = e.CreateObject("CutsceneCamera", o);
  holder->tag = "MainCamera";
  camera = holder->AddComponent<Camera>();
  camera->fieldOfView = 50;
  return t;
}

}  // namespace

void BuildCutscenes(Engine& e, GameManager& gm) {
  Opening(e, gm);
  for (int mission = 0; mission < MissionCount(); ++mission) {
    Route route;
    if (!RouteOf(gm, mission, route)) {
      for (int slot : {IntroSlot(mission), OutroSlot(mission)})
        Log::Warning("Skipped: cut-scene " + std::to_string(slot) + " has no timeline or route");
      continue;
    }
    Camera* camera = nullptr;
    if (Timeline* t = CutsceneWithCamera(e, gm, IntroSlot(mission), camera)) {
      Intro(e, *t, &camera->gameObject(), mission, route, gm);
      t->Evaluate();  // the first frame's pose and fades, before the timeline first plays
    }
    if (Timeline* t = CutsceneWithCamera(e, gm, OutroSlot(mission), camera)) {
      Outro(e, *t, &camera->gameObject(), mission, route, gm);
      t->Evaluate();
    }
  }
}

}  // namespace patrol::gameplay
