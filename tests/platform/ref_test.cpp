// Weak references convert only up the class tree, and an upcast one still reads empty once its object is gone.
#include "platform/ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace patrol::testing {
namespace {

struct Vehicle : Object {};
struct Car : Vehicle {};
struct Boat : Vehicle {};

static_assert(std::is_convertible_v<Ref<Car>, Ref<Vehicle>>);
static_assert(std::is_convertible_v<Ref<Car>, Ref<Object>>);
static_assert(!std::is_constructible_v<Ref<Car>, Ref<Vehicle>>, "a downcast must be spelled out");
static_assert(!std::is_constructible_v<Ref<Boat>, Ref<Car>>, "siblings do not convert");

TEST(Ref, AnUpcastReferenceSeesTheSameObjectAndReadsEmptyOnceItIsDestroyed) {
  auto car = std::make_unique<Car>();
  Ref<Car> ref = car.get();
  Ref<Vehicle> up = ref;
  EXPECT_EQ(up.get(), static_cast<Vehicle*>(car.get()));
  car.reset();
  EXPECT_FALSE(up);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace patrol::testing
