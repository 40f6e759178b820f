// Any text as a date and time, in both text forms: parsing never crashes, and a parsed time prints back to a text
// that parses to the same time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = patrol::DateTime::ParseIso(text)) {
    auto again = patrol::DateTime::ParseIso(t->ToIso());
    if (!again || *again != *t) __builtin_trap();
  }
  if (auto t = patrol::DateTime::ParseText(text)) {
    auto again = patrol::DateTime::ParseText(t->ToText());
    if (!again || *again != *t) __builtin_trap();
  }
  return 0;
}
