/*
 * Looks up and switches entries in lists of scene objects, turning an index out of range into a
 * logged skip.
 */
#include "platform/lists.h"

#include <string>

#include "platform/log.h"

namespace patrol {

GameObject* ListEntry(const ObjectList& list, int index, std::string_view listName) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::Warning("Skipped: " + std::string(listName) + " has no entry " + std::to_string(index) + " (" +
                 std::to_string(list.size()) + " entries)");
    return nullptr;
  }
  // An index in range logs nothing, even if its entry holds no object.
  return list[static_cast<size_t>(index)].get();
}

void SetAllActive(const ObjectList& list, bool active) {
  for (const Ref<GameObject>& o : list) SetActive(o, active);
}

}  // namespace patrol
