#pragma once
// Lists of scene objects set in the scene: indexed from 0, entries may be empty or destroyed.
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace patrol {

using ObjectList = std::vector<Ref<GameObject>>;

// Entry `index` of `list`; null, with a warning naming the list, when the list has no such entry.
GameObject* ListEntry(const ObjectList& list, int index, std::string_view listName);
// Entry `index` of `list`, or null without a word (for lists whose entries are optional).
inline GameObject* ListEntryOrNull(const ObjectList& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}
// Shows or hides every entry that exists.
void SetAllActive(const ObjectList& list, bool active);

}  // namespace patrol
