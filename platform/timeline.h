#pragma once
// Timeline objects: a cut-scene that plays from its start each time its object becomes active, for its length.
// Its clips act on objects of the scene while it plays: camera moves carry their object from one pose to another,
// and clips with clip data hand their values to a mixer that applies them to the object (captions, fades, lights).
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/playable.h"

namespace patrol {

// Applies one clip's data to its target with a weight of 0..1; `inside` says whether the timeline's time is within
// the clip (outside it the mixer puts the target back as it is when no clip plays).
using ClipMixer = void (*)(PlayableBehaviour& data, GameObject& target, float weight, bool inside);

struct TimelineClip {
  double start = 0, end = 0;       // seconds of the timeline
  double easeIn = 0, easeOut = 0;  // seconds over which the weight rises after the start and falls before the end
  Ref<GameObject> target;          // the object the clip acts on
  // An activation clip shows the target only inside the clip.
  bool activates = false;
  // A camera move takes the target from the first pose to the second over the clip and holds the second after it.
  bool moves = false;
  Vector3 fromPosition, toPosition;
  Quaternion fromRotation, toRotation;
  // The clip's data (a caption's text, a fade's colour) and what applies it; none for a camera move.
  Ref<PlayableBehaviour> data;
  ClipMixer mix = nullptr;

  bool Contains(double t) const { return t >= start && t < end; }
  // How far the clip has played at `t`, 0 at its start to 1 at its end.
  float Progress(double t) const;
  // The clip's weight at `t`: 0 outside it, rising over easeIn and falling over easeOut, else 1.
  float Weight(double t) const;
};

class Timeline : public Behaviour {
 public:
  std::string asset;                // the cut-scene it plays
  double duration = 0;              // seconds
  double time = 0;                  // seconds played since it became active
  std::vector<TimelineClip> clips;  // camera moves in the order they play

  Timeline() = default;
  Timeline(std::string a, double length) : asset(std::move(a)), duration(length) {}

  bool playing() const { return isActiveAndEnabled() && time < duration; }
  // Adds a clip whose data the mixer applies to the target from `start` to `end`, easing in and out.
  void AddDataClip(GameObject* target, PlayableBehaviour* data, ClipMixer mix, double start, double end, double easeIn,
                   double easeOut);
  // Each play starts from the beginning with fresh clip instances.
  void OnEnable() override;
  // Playback ends: every mixer puts its target back as it is when no clip plays.
  void OnDisable() override;
  // Applies the clips at the current time, then plays on.
  void Update() override {
    Evaluate();
    if (time < duration) time += Engine::Get().time().deltaTime;
  }
  // Applies every clip at the current time; clips whose target or data is gone are passed over.
  void Evaluate();
};

}  // namespace patrol
