#pragma once
// The camera work of the cut-scenes: poses that look at a subject, camera moves between them, and the outro's
// staging, which at the start of each play turns its camera round where the drive really ended: the rammed car and
// the player's car, or the player's car at its goal.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ref.h"
#include "platform/timeline.h"

namespace patrol {

struct CameraPose {
  Vector3 position;
  Quaternion rotation;
};

// A camera at `eye` looking at `at`.
CameraPose LookFrom(Vector3 eye, Vector3 at);
// The same, with the eye pulled in towards `at` (seen from 2.5 m above it) in front of any solid between them, so
// that the camera never looks from inside a wall.
CameraPose ClearLook(const Engine& engine, Vector3 eye, Vector3 at);
// A move of `camera` from one pose to the other between `start` and `end` seconds of its timeline.
TimelineClip CameraMove(GameObject* camera, double start, double end, const CameraPose& from, const CameraPose& to);

// What an outro frames: the point between what it shows, the flat unit direction the camera works along (roads run
// that way, so the camera stays over the road) and how far apart the things it shows are.
struct OutroSubject {
  Vector3 centre;
  Vector3 along{0, 0, 1};
  float span = 0;
};
// The outro's camera moves over `duration` seconds: a low shot from ahead that pushes in, then a cut to one from
// behind that cranes up, both looking at the subject from far enough to hold all of it.
std::vector<TimelineClip> OutroMoves(GameObject* camera, const OutroSubject& s, double duration);
// The turn of a light that shines on `subject` from high over the shoulder of a camera at `eye`, so that the side
// the camera sees is the lit one.
Quaternion KeyLightFrom(Vector3 eye, Vector3 subject);

// On the outro's timeline object: each time the outro starts it frames the player's car with the car it rammed, or
// with the goal it reached, wherever that happened. The rammed car itself is hidden in the outro, so a stand-in of
// it shows where it stopped.
class OutroStaging : public Behaviour {
 public:
  Ref<GameObject> camera;                 // the camera the outro's moves carry
  std::vector<Ref<GameObject>> suspects;  // the mission's cars to ram
  std::vector<std::string> suspectTags;   // their tags as built; ramming a car changes its tag
  Ref<GameObject> standIn;                // shown where the rammed car stopped, in its place
  Ref<GameObject> keyLight;               // the cut-scene's own light, turned to light each shot's subject
  Vector3 goal;                           // the finish or bay, else where the route ends
  Vector3 routeAlong{0, 0, 1};            // the route's direction, for when no car is known

  void OnEnable() override;
  void OnDisable() override;
  // The outro playing now, or null: while it plays the police car keeps its lights on.
  static const OutroStaging* Playing() { return playing_.get(); }
  // The car that was rammed in this drive (its entry in `suspects`), or null (-1).
  GameObject* RammedCar() const;
  int RammedIndex() const;
  // What the outro frames as the scene stands now.
  OutroSubject Subject() const;

 private:
  static inline Ref<OutroStaging> playing_;
};

}  // namespace patrol
