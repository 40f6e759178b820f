/*
 * Keeps a process-wide list of class descriptions, searched by name and walked to reset static
 * fields.
 */
#include "platform/reflect.h"

#include <algorithm>

namespace patrol {
namespace {
// Built on first call, so even static initialisers can register.
std::vector<const ClassInfo*>& Classes() {
  static std::vector<const ClassInfo*> classes;
  return classes;
}
}  // namespace

void Registry::Add(const ClassInfo& info) {
  auto& all = Classes();
  // Compares addresses: same-named classes both stay, and Find returns the first.
  if (std::find(all.begin(), all.end(), &info) == all.end()) all.push_back(&info);
}

const ClassInfo* Registry::Find(std::string_view name) {
  for (const ClassInfo* c : Classes())
    if (c->name == name) return c;
  return nullptr;
}

const std::vector<const ClassInfo*>& Registry::All() { return Classes(); }

void Registry::ResetStatics() {
  for (const ClassInfo* c : Classes())
    for (const FieldInfo& f : c->fields)
      if (f.reset) f.reset();
}

}  // namespace patrol
