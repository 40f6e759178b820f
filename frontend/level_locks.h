#pragma once
// Level progress: `LevelLocks` records it in "levels" each time it is enabled, `LevelLockImagess` opens the level
// buttons 1 … "levels" when it starts.
#include <vector>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class LevelLocks : public Behaviour {
  PATROL_CLASS(LevelLocks)
 public:
  void OnEnable() override;
};

class LevelLockImagess : public Behaviour {
  PATROL_CLASS(LevelLockImagess)
 public:
  std::vector<Ref<Button>> levels;

  void Start() override;

 private:
  void unlock(int a);
};

}  // namespace patrol
