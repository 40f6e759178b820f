#include "dressing/rotation.h"

#include "platform/engine.h"

namespace patrol {

const ClassInfo& Rotation::Class() {
  static const ClassInfo info = ClassBuilder<Rotation>("Rotation")
                                    .field("x", &Rotation::x)
                                    .field("y", &Rotation::y)
                                    .field("z", &Rotation::z)
                                    .field("speed", &Rotation::speed)
                                    .build();
  return info;
}

void Rotation::Update() {
  float step = speed * static_cast<float>(Engine::Get().time().deltaTime);
  if (x) transform().Rotate({step, 0, 0});
  if (y) transform().Rotate({0, step, 0});
  if (z) transform().Rotate({0, 0, step});
}

}  // namespace patrol
