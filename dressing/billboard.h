#pragma once
// Keeps its object turned exactly as the main camera is, so it always shows the camera the same face.
#include "platform/reflect.h"

namespace patrol {

class BillBoard : public Behaviour {
  PATROL_CLASS(BillBoard)
 public:
  void Update() override;

 private:
  bool warned_ = false;
};

}  // namespace patrol
