#include "dressing/cutscene_staging.h"

#include <algorithm>
#include <cmath>

#include "platform/solid_query.h"
#include "platform/vehicle_kit.h"

namespace patrol {
namespace {

constexpr Vector3 kUp{0, 1, 0};
// Things further apart than this are not framed together: the outro shows the nearer subject alone.
constexpr float kTogether = 25;

// The flat unit direction of `v`, or `otherwise` when it has none.
Vector3 Flat(Vector3 v, Vector3 otherwise) {
  v.y = 0;
  return v.Magnitude() > 0.01f ? v * (1 / v.Magnitude()) : otherwise;
}

// The eye pulled in towards `from` so that no solid (a wall) stands between them.
Vector3 Clear(const Engine& engine, Vector3 from, Vector3 eye) {
  Vector3 d = eye - from;
  float length = d.Magnitude();
  if (length < 0.01f) return eye;
  Vector3 dir = d * (1 / length);
  float free = FirstSolidAlong(engine, from, dir, length);
  // A solid 6 m along a 10 m line puts the eye 5 m out; one nearer than a metre leaves the eye at
  // the start point.
  return free < length ? from + dir * std::max(0.0f, free - 1) : eye;
}

}  // namespace

CameraPose LookFrom(Vector3 eye, Vector3 at) {
  Vector3 d = at - eye;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // Yaw runs from +z towards +x, and positive pitch looks down: an eye 10 m above and 10 m back
  // from its target gets a pitch of 45.
  float yaw = std::atan2(d.x, d.z) * kRadToDeg, pitch = -std::atan2(d.y, flat) * kRadToDeg;
  return {eye, Quaternion::Euler(pitch, yaw, 0)};
}

CameraPose ClearLook(const Engine& engine, Vector3 eye, Vector3 at) {
  return LookFrom(Clear(engine, at + kUp * 2.5f, eye), at);
}

TimelineClip CameraMove(GameObject* camera, double start, double end, const CameraPose& from, const CameraPose& to) {
  TimelineClip c;
  c.start = start;
  c.end = end;
  c.target = camera;
  // OutroStaging picks out the clips it must replace by this flag together with the target.
  c.moves = true;
  c.fromPosition = from.position;
  c.toPosition = to.position;
  c.fromRotation = from.rotation;
  c.toRotation = to.rotation;
  return c;
}

std::vector<TimelineClip> OutroMoves(GameObject* camera, const OutroSubject& s, double duration) {
  Vector3 side{s.along.z, 0, -s.along.x};
  // A span of 5 gives 6.5, so the minimum of 11 holds; a span of 20 gives 26.
  float dist = std::max(11.0f, s.span * 1.3f);
  Vector3 at = s.centre + kUp * 0.5f;
  auto pose = [&](float behind, float across, float up) {
    Vector3 eye = s.centre - s.along * behind + side * across + kUp * up;
    if (camera) eye = Clear(camera->engine(), s.centre + kUp * 2.5f, eye);
    return LookFrom(eye, at);
  };
  // A negative first value puts the eye ahead of the subject. The two moves share the half-way
  // time but not a pose, which makes the cut.
  return {CameraMove(camera, 0, duration * 0.5, pose(-dist, 3.5f, 4), pose(-dist * 0.75f, 2.5f, 3)),
          CameraMove(camera, duration * 0.5, duration, pose(dist, -3, 5), pose(dist * 0.6f, -2.5f, dist * 0.8f))};
}

Quaternion KeyLightFrom(Vector3 eye, Vector3 subject) {
  // A subject straight towards +z gives a yaw of 0 + 35; an eye directly above the subject is
  // treated the same way.
  Vector3 d = Flat(subject - eye, {0, 0, 1});
  constexpr float kPitch = 40, kBeside = 35;  // degrees down, and round from the camera's line of sight
  return Quaternion::Euler(kPitch, std::atan2(d.x, d.z) * kRadToDeg + kBeside, 0);
}

int OutroStaging::RammedIndex() const {
  for (size_t i = 0; i < suspects.size() && i < suspectTags.size(); ++i)
    if (suspects[i] && suspects[i]->tag != suspectTags[i]) return static_cast<int>(i);
  return -1;
}

GameObject* OutroStaging::RammedCar() const {
  int i = RammedIndex();
  return i < 0 ? nullptr : suspects[static_cast<size_t>(i)].get();
}

OutroSubject OutroStaging::Subject() const {
  const VehicleController* vehicle = VehicleKit::ActivePlayerVehicle();
  const GameObject* player = vehicle ? &vehicle->gameObject() : nullptr;
  const GameObject* rammed = RammedCar();
  if (!player && !rammed) return {goal, routeAlong, 0};
  // When both cars are known but more than 25 m apart, the rammed one is framed alone.
  if (!player || (rammed && (rammed->transform.position() - player->transform.position()).Magnitude() > kTogether))
    return {rammed->transform.position(), Flat(rammed->transform.forward(), routeAlong), 5};
  Vector3 p = player->transform.position();
  Vector3 heading = Flat(player->transform.forward(), routeAlong);
  if (rammed) {
    Vector3 t = rammed->transform.position();
    // Cars 10 m apart give a span of 15 and a centre 5 m from each; if they all but coincide, the
    // player's heading sets the direction.
    return {(p + t) * 0.5f, Flat(t - p, heading), (t - p).Magnitude() + 5};
  }
  // Taking the goal at the car's height keeps a height difference out of both the distance test
  // and the centre.
  Vector3 g{goal.x, p.y, goal.z};
  if ((g - p).Magnitude() > kTogether) return {p, heading, 5};
  return {(p + g) * 0.5f, heading, (g - p).Magnitude() + 5};
}

void OutroStaging::OnDisable() {
  // An outro that ends after another has started must not clear the newer one's entry.
  if (playing_.get() == this) playing_ = nullptr;
}

void OutroStaging::OnEnable() {
  playing_ = this;
  Timeline* timeline = gameObject().GetComponent<Timeline>();
  if (!timeline || !camera) return;
  if (int i = RammedIndex(); standIn) {
    standIn->SetActive(i >= 0);
    if (i >= 0) {
      const GameObject& rammed = *suspects[static_cast<size_t>(i)];
      standIn->transform.SetPositionAndRotation(rammed.transform.position(), rammed.transform.rotation());
      standIn->name = rammed.name + "StandIn";
      standIn->tag = suspectTags[static_cast<size_t>(i)];  // drawn as the car it stands for
    }
  }
  auto& clips = timeline->clips;
  // Moves from an earlier play go first, or each replay would add another set for the same
  // targets.
  std::erase_if(clips, [&](const TimelineClip& c) { return c.moves && (c.target == camera || c.target == keyLight); });
  OutroSubject subject = Subject();
  std::vector<TimelineClip> moves = OutroMoves(camera.get(), subject, timeline->duration);
  if (keyLight) {
    Vector3 at = keyLight->transform.position();
    // Fixed before the loop, which appends to the same vector and would otherwise never reach its
    // end.
    size_t shots = moves.size();
    for (size_t i = 0; i < shots; ++i) {
      CameraPose lit{at, KeyLightFrom(moves[i].fromPosition, subject.centre)};
      // The same pose at both ends holds the light still through a shot and turns it only at the
      // cut.
      moves.push_back(CameraMove(keyLight.get(), moves[i].start, moves[i].end, lit, lit));
    }
  }
  clips.insert(clips.begin(), moves.begin(), moves.end());
  timeline->Evaluate();
}

}  // namespace patrol
