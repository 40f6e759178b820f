// Object and member names in scenarios: numbers too large to index anything name nothing, and never throw.
#include "apps/sim/paths.h"

#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// A small class whose list of references gives the resolver something to index by name and number.
class Depot : public Behaviour {
  PATROL_CLASS(Depot)
 public:
  std::vector<Ref<GameObject>> bays;
};

const ClassInfo& Depot::Class() {
  // The field is registered under the text "bays", which is how a reference such as Depot.bays[1]
  // finds the member.
  static const ClassInfo info = ClassBuilder<Depot>("Depot").field("bays", &Depot::bays).build();
  return info;
}

TEST(ResolverNumbers, IndicesPastAnyListNameNothingWithAnError) {
  Registry::Add(Depot::Class());
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* depot = e.CreateObject("depot");
    auto* d = depot->AddComponent<Depot>();
    d->bays = {e.CreateObject("bay0", depot), e.CreateObject("bay1", depot)};
  };
  Engine& e = f.Launch();
  sim::Resolver r(e);
  struct Case {
    const char* ref;
    const char* names;  // the object's name, or null for none
  };
  // The bad numbers fail in different ways: 2 is just past the two bays, 9223372036854775807 is
  // the largest signed 64-bit value, and the longer ones fit no 64-bit integer. The same is tried
  // as list index, child number and instance number.
  const Case cases[] = {
      {"Depot.bays[1]", "bay1"},
      {"Depot.bays[2]", nullptr},
      {"Depot.bays[9223372036854775807]", nullptr},
      {"Depot.bays[99999999999999999999999]", nullptr},
      {"name:depot/1", "bay1"},
      {"name:depot/99999999999999999999999", nullptr},
      {"Depot#0.bays[0]", "bay0"},
      {"Depot#99999999999999999999999.bays[0]", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ref);
    std::string error;
    // Cleared for each case, so an object found earlier cannot pass for this one's result.
    GameObject* o = nullptr;
    EXPECT_NO_THROW(o = r.Object(k.ref, error));
    if (k.names) {
      ASSERT_NE(o, nullptr) << error;
      EXPECT_EQ(o->name, k.names);
    } else {
      EXPECT_EQ(o, nullptr);
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace patrol::testing
