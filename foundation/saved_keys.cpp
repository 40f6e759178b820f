#include "foundation/saved_keys.h"

#include <cstdint>
#include <limits>

#include "platform/engine.h"
#include "platform/store/key_value_store.h"

namespace patrol {

int AddToTotal(std::string_view key, int amount) {
  KeyValueStore& store = Engine::Get().store();
  int64_t sum = static_cast<int64_t>(store.GetInt(key, 0)) + amount;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  int total = static_cast<int>(sum > kMax ? kMax : (sum < kMin ? kMin : sum));
  store.SetInt(key, total);
  return total;
}

}  // namespace patrol
