/*
 * Builds the reflection descriptions of the five clip behaviours, tying each name to the member
 * that holds the value. Each Class() builds its description on the first call and returns a
 * reference to that same object from then on. No blending or applying happens here; the clips only
 * carry values.
 */
#include "dressing/timeline_clips.h"

namespace patrol {

const ClassInfo& LightControlBehaviour::Class() {
  // A function-local static is initialised once, even if several threads make the first call
  // together, so the returned reference stays valid until the program ends.
  static const ClassInfo info = ClassBuilder<LightControlBehaviour>("LightControlBehaviour")
                                    .field("color", &LightControlBehaviour::color)
                                    .field("intensity", &LightControlBehaviour::intensity)
                                    .field("bounceIntensity", &LightControlBehaviour::bounceIntensity)
                                    .field("range", &LightControlBehaviour::range)
                                    .build();
  return info;
}

const ClassInfo& NavMeshAgentControlBehaviour::Class() {
  // destinationSet is bound as a field, yet OnPlayableCreate, which can also be called by name,
  // sets it back to false, so a true set before that call is lost.
  static const ClassInfo info = ClassBuilder<NavMeshAgentControlBehaviour>("NavMeshAgentControlBehaviour")
                                    .field("destination", &NavMeshAgentControlBehaviour::destination)
                                    .field("destinationSet", &NavMeshAgentControlBehaviour::destinationSet)
                                    .op("OnPlayableCreate", &NavMeshAgentControlBehaviour::OnPlayableCreate)
                                    .build();
  return info;
}

const ClassInfo& ScreenFaderBehaviour::Class() {
  static const ClassInfo info =
      ClassBuilder<ScreenFaderBehaviour>("ScreenFaderBehaviour").field("color", &ScreenFaderBehaviour::color).build();
  return info;
}

const ClassInfo& TextSwitcherBehaviour::Class() {
  static const ClassInfo info = ClassBuilder<TextSwitcherBehaviour>("TextSwitcherBehaviour")
                                    .field("color", &TextSwitcherBehaviour::color)
                                    .field("fontSize", &TextSwitcherBehaviour::fontSize)
                                    .field("text", &TextSwitcherBehaviour::text)
                                    .build();
  return info;
}

const ClassInfo& TimeDilationBehaviour::Class() {
  static const ClassInfo info = ClassBuilder<TimeDilationBehaviour>("TimeDilationBehaviour")
                                    .field("timeScale", &TimeDilationBehaviour::timeScale)
                                    .build();
  return info;
}

}  // namespace patrol
