#pragma once
// Animators: the boolean parameters that pick a character's animation state.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/behaviour.h"

namespace patrol {

class Animator : public Behaviour {
 public:
  Animator() { wantsUpdate_ = false; }

  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  // An unknown parameter reads false.
  bool GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }

 private:
  std::map<std::string, bool, std::less<>> bools_;  // looked up by a name's view, with no string made
};

}  // namespace patrol
