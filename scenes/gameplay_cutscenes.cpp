// The clips of the missions' cut-scenes: each intro and outro timeline gets a camera that flies over the mission's
// route, captions, fades from and to black, letterbox bars, a light for the night and its score, all under the
// timeline's own object so that they show only while it is active.
#include <algorithm>
#include <cmath>

#include "dressing/timeline_clips.h"
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/lists.h"
#include "platform/log.h"
#include "platform/render_settings.h"
#include "platform/timeline.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// A camera at `eye` looking at `at`.
Pose Look(Vector3 eye, Vector3 at) {
  Vector3 d = at - eye;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  float yaw = std::atan2(d.x, d.z) * 57.2957795f, pitch = -std::atan2(d.y, flat) * 57.2957795f;
  return {eye, Quaternion::Euler(pitch, yaw, 0)};
}

TimelineClip Move(GameObject* camera, double start, double end, const Pose& from, const Pose& to) {
  TimelineClip c;
  c.start = start;
  c.end = end;
  c.target = camera;
  c.moves = true;
  c.fromPosition = from.position;
  c.toPosition = to.position;
  c.fromRotation = from.rotation;
  c.toRotation = to.rotation;
  return c;
}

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
 public:
  Layer(Engine& e, Timeline& t) : e_(e), t_(t) {
    canvas_ = Canvas(e, "CutsceneCanvas", &t.gameObject());
    Panel(e, "LetterboxTopBlack", canvas_, 0, 0, 1280, 72);
    Panel(e, "LetterboxBottomBlack", canvas_, 0, 648, 1280, 72);
  }

  void Caption(const std::string& text, int fontSize, float y, double start, double end) {
    GameObject* o = e_.CreateObject("Caption", canvas_);
    o->AddComponent<UiRect>(140, y, 1000, fontSize * 1.8f);
    o->AddComponent<Text>();
    o->SetActive(false);
    auto* data = t_.gameObject().AddComponent<TextSwitcherBehaviour>();
    data->text = text;
    data->fontSize = fontSize;
    t_.AddDataClip(o, data, &MixCaption, start, end, 0.4, 0.4);
  }

  // A cold light from high up that rises after `start`: where the sun is out (at night) it lights the cut-scene.
  void Moonlight(double start, double end) {
    GameObject* o = e_.CreateObject("CutsceneDirectionalLight", &t_.gameObject());
    o->transform.SetEulerAngles({60, 40, 0});
    o->AddComponent<Light>();
    o->SetActive(false);
    auto* data = t_.gameObject().AddComponent<LightControlBehaviour>();
    data->color = {0.55f, 0.65f, 1.0f, 1};
    data->intensity = 0.5f;
    t_.AddDataClip(o, data, &MixLight, start, end, 3, 0);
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
  Vector3 start, end, ahead, side;
  Vector3 goal;  // where the drive ends: the finish point, else the route's end
};

// The mission's finish point among the objects of its root, when it has one.
const GameObject* FinishOf(GameManager& gm, int mission) {
  GameObject* level = ListEntryOrNull(gm.levels, mission);
  const GameObject* root = level ? level->parent() : nullptr;
  for (size_t i = 0; root && i < root->childCount(); ++i)
    if (root->child(i)->name == "Finish") return root->child(i);
  return nullptr;
}

// The mission's route from its first to its last arrow; false when the mission has no arrows.
bool RouteOf(GameManager& gm, int mission, Route& r) {
  GameObject* arrows = ListEntryOrNull(gm.arrows, mission);
  if (!arrows || arrows->childCount() == 0) return false;
  r.start = arrows->child(0)->transform.position();
  r.end = arrows->child(arrows->childCount() - 1)->transform.position();
  Vector3 d = r.end - r.start;
  d.y = 0;
  r.ahead = d.Magnitude() > 0.01f ? d * (1 / d.Magnitude()) : Vector3{0, 0, 1};
  r.side = {r.ahead.z, 0, -r.ahead.x};
  const GameObject* finish = FinishOf(gm, mission);
  r.goal = finish ? finish->transform.position() : r.end;
  return true;
}

// The intro flies in high behind the route's start, comes down to it and then looks on towards its end.
void Intro(Engine& e, Timeline& t, GameObject* camera, int mission, const Route& r) {
  double d = t.duration;
  const Vector3 up{0, 1, 0};
  Pose high = Look(r.start - r.ahead * 45 + up * 30, r.start);
  Pose low = Look(r.start - r.ahead * 14 + r.side * 4 + up * 5, r.start + up);
  Pose onward = Look(r.end + r.side * 14 + up * 9, r.end);
  t.clips.push_back(Move(camera, 0, d * 0.45, high, low));
  t.clips.push_back(Move(camera, d * 0.45, d, low, onward));
  Layer layer(e, t);
  layer.Fade(true, 0, 2);
  layer.Score("intro-score", 0, d);
  layer.Moonlight(2.5, d);
  layer.Caption("MISSION " + std::to_string(mission + 1), 34, 520, 1, 5.5);
  layer.Caption(Missions()[mission].objective, 24, 560, 6, std::min(13.0, d - 1));
}

// The outro circles where the drive ended and fades to black before the completion panel.
void Outro(Engine& e, Timeline& t, GameObject* camera, const Route& r) {
  double d = t.duration;
  const Vector3 up{0, 1, 0};
  Pose left = Look(r.goal + r.side * 18 + up * 5, r.goal);
  Pose front = Look(r.goal + r.ahead * 18 + up * 8, r.goal);
  Pose right = Look(r.goal - r.side * 18 + up * 12, r.goal);
  t.clips.push_back(Move(camera, 0, d * 0.5, left, front));
  t.clips.push_back(Move(camera, d * 0.5, d, front, right));
  Layer layer(e, t);
  layer.Fade(true, 0, 1.5);
  layer.Score("outro-score", 0, d);
  layer.Moonlight(0, d);
  layer.Caption("MISSION COMPLETE", 34, 520, 1.5, 7);
  layer.Caption("Well done, officer", 24, 560, 7.5, std::min(13.0, d - 2));
  layer.Fade(false, d - 1.5, d);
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
  for (int mission = 0; mission < MissionCount(); ++mission) {
    Route route;
    if (!RouteOf(gm, mission, route)) {
      for (int slot : {IntroSlot(mission), OutroSlot(mission)})
        Log::Warning("Skipped: cut-scene " + std::to_string(slot) + " has no timeline or route");
      continue;
    }
    Camera* camera = nullptr;
    if (Timeline* t = CutsceneWithCamera(e, gm, IntroSlot(mission), camera)) {
      Intro(e, *t, &camera->gameObject(), mission, route);
      t->Evaluate();  // the first frame's pose and fades, before the timeline first plays
    }
    if (Timeline* t = CutsceneWithCamera(e, gm, OutroSlot(mission), camera)) {
      Outro(e, *t, &camera->gameObject(), route);
      t->Evaluate();
    }
  }
}

}  // namespace patrol::gameplay
