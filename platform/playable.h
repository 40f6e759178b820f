#pragma once
// Clip data of a timeline's custom clips: the values one clip sets. A clip's template is a component on the
// timeline's object; the timeline makes an instance per clip from it and calls OnPlayableCreate on the instance.
#include "platform/behaviour.h"

namespace patrol {

class PlayableBehaviour : public Behaviour {
 public:
  PlayableBehaviour() { wantsUpdate_ = false; }
  // The timeline has just made this instance for a clip.
  virtual void OnPlayableCreate() {}
};

}  // namespace patrol
