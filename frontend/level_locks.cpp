/*
 * Works on the "levels" key from two ends: LevelLocks raises it from the run's level counter, and
 * LevelLockImagess turns it into usable buttons. They share only the stored value, so the buttons
 * show the progress as it stood when LevelLockImagess started.
 */
#include "frontend/level_locks.h"

#include "foundation/saved_keys.h"
#include "foundation/run_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol {

const ClassInfo& LevelLocks::Class() {
  static const ClassInfo info = ClassBuilder<LevelLocks>("LevelLocks").build();
  return info;
}

const ClassInfo& LevelLockImagess::Class() {
  static const ClassInfo info =
      ClassBuilder<LevelLockImagess>("LevelLockImagess").field("levels", &LevelLockImagess::levels).build();
  return info;
}

void LevelLocks::OnEnable() {
  KeyValueStore& store = Engine::Get().store();
  int a = store.GetInt(keys::Levels, 0);
  int n = RunState::levelno;
  // The stored value only rises: levelno 2 with 1 stored writes 3, while a stored 5 stays. A
  // levelno above 4 writes nothing, so 5 is the most this can store.
  if (n <= 4 && a < n + 1) store.SetInt(keys::Levels, n + 1);
}

void LevelLockImagess::Start() {
  int a = Engine::Get().store().GetInt(keys::Levels, 0);
  Log::Info(std::to_string(a));
  unlock(a);
}

void LevelLockImagess::unlock(int a) {
  // Entry 0 is not touched; a = 3 opens entries 1, 2 and 3. The size check covers a stored level
  // beyond the list.
  for (int i = 1; i <= a && static_cast<size_t>(i) < levels.size(); ++i) {
    Button* button = levels[i].get();
    // An empty entry ends the loop, so the buttons after it keep their state.
    if (!button) return;
    GameObject& object = button->gameObject();
    Image* image = object.GetComponent<Image>();
    GameObject* lock = object.child(0);
    // Both parts are checked before anything changes, so no button is left half opened.
    if (!image || !lock) return;
    image->SetEnabled(true);
    button->SetEnabled(true);
    lock->SetActive(false);
  }
}

}  // namespace patrol
