#pragma once
// Navigation agents: walk their object over the ground to a destination at a steady speed, turning to face the way
// they go. The map has nothing an agent must walk round, so the path is the straight line.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace patrol {

class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;  // metres per second of scaled time

  void SetDestination(const Vector3& destination) {
    destination_ = destination;
    hasPath_ = true;
  }
  bool hasPath() const { return hasPath_; }
  const Vector3& destination() const { return destination_; }
  // Moves towards the destination by this frame's share of the way; arrives exactly, then stands.
  void Update() override;

 private:
  Vector3 destination_;
  bool hasPath_ = false;
};

}  // namespace patrol
