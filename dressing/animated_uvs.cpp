/*
 * Adds speed times frame time to a pair of offsets on each update and writes them to the main
 * texture offset of the renderer that Start looked up.
 */
#include "dressing/animated_uvs.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {

const ClassInfo& AnimatedUVs::Class() {
  static const ClassInfo info = ClassBuilder<AnimatedUVs>("AnimatedUVs")
                                    .field("speedY", &AnimatedUVs::speedY)
                                    .field("speedx", &AnimatedUVs::speedx)
                                    .field("offsety", &AnimatedUVs::offsety)
                                    .field("offsetx", &AnimatedUVs::offsetx)
                                    .field("rend", &AnimatedUVs::rend)
                                    .build();
  return info;
}

void AnimatedUVs::Start() { rend = gameObject().GetComponent<Renderer>(); }

void AnimatedUVs::Update() {
  float dt = static_cast<float>(Engine::Get().time().deltaTime);
  // At the default speedY of 0.5 a frame of 0.02 s adds 0.01, so the scroll rate does not depend
  // on the frame rate.
  offsety += dt * speedY;
  offsetx += dt * speedx;
  // The offsets have already advanced here, and the flag keeps the warning from repeating every
  // frame.
  if (!rend) {
    if (!warned_) Log::Warning("AnimatedUVs on " + gameObject().name + " has no renderer; the texture stays put");
    warned_ = true;
    return;
  }
  rend->material().SetTextureOffset("_MainTex", {offsetx, offsety});
}

}  // namespace patrol
