#pragma once
// The values that one custom clip of a cut-scene timeline sets; the timeline's mixers blend and apply them.
#include <string>

#include "platform/playable.h"
#include "platform/reflect.h"

namespace patrol {

class LightControlBehaviour : public PlayableBehaviour {
  PATROL_CLASS(LightControlBehaviour)
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float bounceIntensity = 1;
  float range = 10;
};

class NavMeshAgentControlBehaviour : public PlayableBehaviour {
  PATROL_CLASS(NavMeshAgentControlBehaviour)
 public:
  Ref<GameObject> destination;  // the transform of this object is where the agent goes
  bool destinationSet = false;

  // Each clip instance starts with its destination not yet handed to the agent.
  void OnPlayableCreate() override { destinationSet = false; }
};

class ScreenFaderBehaviour : public PlayableBehaviour {
  PATROL_CLASS(ScreenFaderBehaviour)
 public:
  Color color{0, 0, 0, 1};
};

class TextSwitcherBehaviour : public PlayableBehaviour {
  PATROL_CLASS(TextSwitcherBehaviour)
 public:
  Color color{1, 1, 1, 1};
  int fontSize = 14;
  std::string text;
};

class TimeDilationBehaviour : public PlayableBehaviour {
  PATROL_CLASS(TimeDilationBehaviour)
 public:
  float timeScale = 1;
};

}  // namespace patrol
