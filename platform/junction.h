#pragma once
// A junction of the road network, as data the AI drivers obey and the client draws: a square the crossing roads
// share, with traffic lights or with give-way for the side road. The lights run one cycle on scaled time:
// north-south green, amber, all red, then east-west green, amber, all red.
#include <vector>

#include "platform/behaviour.h"

namespace patrol {

enum class SignalLight { Green, Amber, Red };

class Junction : public Behaviour {
 public:
  float halfSize = 12;             // of the square, from its centre; the stop lines lie on its edges
  bool lights = false;             // traffic lights; otherwise cars on the side road give way to the main road
  bool mainRoadNorthSouth = true;  // at a give-way junction: which road has priority
  float greenSeconds = 10, amberSeconds = 2.5f, allRedSeconds = 1.5f;
  float cycleOffset = 0;  // seconds into the cycle at time zero

  Junction() { wantsUpdate_ = false; }
  ~Junction() override;
  void OnEnable() override;
  void OnDisable() override;

  float cycleSeconds() const { return 2 * (greenSeconds + amberSeconds + allRedSeconds); }
  // The light shown to cars driving along the north-south road (true) or the east-west one at scaled time `t`;
  // a junction without lights shows green both ways.
  SignalLight LightFor(bool northSouth, double t) const;
  // Whether `point` lies inside the square.
  bool Contains(const Vector3& point, float margin = 0) const;

  // The enabled and shown junctions of `engine`.
  static std::vector<const Junction*> Of(const Engine& engine);
};

}  // namespace patrol
