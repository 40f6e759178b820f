/*
 * Adds to a stored total in 64 bits and clamps the result before it goes back into the 32-bit
 * store.
 */
#include "foundation/saved_keys.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol {

int AddToTotal(std::string_view key, int amount) {
  KeyValueStore& store = Engine::Get().store();
  // Widened before the addition, because overflow in a plain int sum is undefined behaviour.
  int64_t sum = static_cast<int64_t>(store.GetInt(key, 0)) + amount;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  // For example, 2147483640 stored plus 10 makes 2147483650, so the warning is logged and
  // 2147483647 is stored and returned.
  if (sum > kMax || sum < kMin) {
    std::string warning = "\"";
    warning += key;
    warning += "\" would pass " + std::to_string(sum > kMax ? kMax : kMin) + "; held at the " +
               (sum > kMax ? "maximum" : "minimum");
    Log::Warning(warning);
  }
  int total = static_cast<int>(sum > kMax ? kMax : (sum < kMin ? kMin : sum));
  store.SetInt(key, total);
  return total;
}

}  // namespace patrol
