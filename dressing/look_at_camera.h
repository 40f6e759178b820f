#pragma once
// Points its object's forward axis at a camera's position, once at start or every frame.
#include "platform/camera.h"
#include "platform/reflect.h"

namespace patrol {

class LookAtCamera : public Behaviour {
  PATROL_CLASS(LookAtCamera)
 public:
  Ref<Camera> lookAtCamera;
  bool lookOnlyOnAwake = false;

  void Start() override;
  void Update() override;
  void LookCam();

 private:
  bool warned_ = false;
};

}  // namespace patrol
