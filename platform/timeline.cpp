/*
 * Turns the timeline's time into poses, visibility and mixer weights on the clips' targets.
 * Evaluate works from the absolute time and applies clips in list order, so of two started moves
 * on one target the later in the list sets the pose.
 */
#include "platform/timeline.h"

#include <algorithm>

namespace patrol {

float TimelineClip::Progress(double t) const {
  if (end <= start) return t >= start ? 1.0f : 0.0f;
  return Clamp01(static_cast<float>((t - start) / (end - start)));
}

float TimelineClip::Weight(double t) const {
  if (!Contains(t)) return 0;
  double w = 1;
  // The smaller ease wins where both apply: for a clip from 2 to 6 with easeIn 1 and easeOut 2,
  // the weight is 0.5 at 2.5 and again at 5.
  if (easeIn > 0) w = std::min(w, (t - start) / easeIn);
  if (easeOut > 0) w = std::min(w, (end - t) / easeOut);
  return Clamp01(static_cast<float>(w));
}

void Timeline::OnEnable() {
  time = 0;
  for (const TimelineClip& clip : clips)
    if (clip.data) clip.data->OnPlayableCreate();
}

void Timeline::OnDisable() {
  for (const TimelineClip& clip : clips)
    if (clip.mix && clip.data && clip.target) clip.mix(*clip.data, *clip.target, 0, false);
}

void Timeline::Evaluate() {
  for (const TimelineClip& clip : clips) {
    GameObject* target = clip.target.get();
    if (!target) continue;
    if (clip.activates) target->SetActive(clip.Contains(time));
    // No upper bound is tested: Progress stays at 1 after the end, which holds the final pose.
    if (clip.moves && time >= clip.start) {
      float p = clip.Progress(time);
      target->transform.SetPositionAndRotation(Vector3::Lerp(clip.fromPosition, clip.toPosition, p),
                                               Quaternion::Slerp(clip.fromRotation, clip.toRotation, p));
    }
    if (clip.mix && clip.data) clip.mix(*clip.data, *target, clip.Weight(time), clip.Contains(time));
  }
}

void Timeline::AddDataClip(GameObject* target, PlayableBehaviour* data, ClipMixer mix, double start, double end,
                           double easeIn, double easeOut) {
  TimelineClip c;
  c.start = start;
  c.end = end;
  c.easeIn = easeIn;
  c.easeOut = easeOut;
  c.target = target;
  c.data = data;
  c.mix = mix;
  // A clip added after OnEnable would otherwise miss this call until the next enable. `data` must
  // not be null.
  data->OnPlayableCreate();
  clips.push_back(c);
}

}  // namespace patrol
