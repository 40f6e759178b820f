#include "dressing/rotation.h"

#include <cstdint>
#include <cstring>

#include "platform/engine.h"

namespace patrol {

namespace {
// A float's bits (the browser build's library has no std::bit_cast).
uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
}  // namespace

const ClassInfo& Rotation::Class() {
  static const ClassInfo info = ClassBuilder<Rotation>("Rotation")
                                    .field("x", &Rotation::x)
                                    .field("y", &Rotation::y)
                                    .field("z", &Rotation::z)
                                    .field("speed", &Rotation::speed)
                                    .build();
  return info;
}

const Quaternion& Rotation::TurnAbout(int axis, float step) {
  Turn& t = turns_[axis];
  // The same bits, not only an equal value: a turn by -0 degrees need not be the one by +0 to the last bit.
  if (!t.known || BitsOf(t.step) != BitsOf(step)) {
    Vector3 degrees;
    (axis == 0 ? degrees.x : axis == 1 ? degrees.y : degrees.z) = step;
    t = {true, step, Quaternion::Euler(degrees)};
  }
  return t.turn;
}

// Turned as Transform::Rotate turns, axis by axis.
void Rotation::Update() {
  const float step = speed * static_cast<float>(Engine::Get().time().deltaTime);
  Quaternion& r = transform().localRotation;
  if (x) r = (r * TurnAbout(0, step)).Normalized();
  if (y) r = (r * TurnAbout(1, step)).Normalized();
  if (z) r = (r * TurnAbout(2, step)).Normalized();
}

}  // namespace patrol
