/*
 * Reaches a behaviour's fields and operations by name, passing values as text and objects as
 * pointers. A sample class describes itself through a ClassBuilder chain, and the tests look
 * entries up in the resulting ClassInfo, act through them and compare the outcome with the real
 * members. Instances hang on objects of an engine launched for each test. The class's statics
 * outlive those engines, so the test that changes them also resets them through the registry.
 */
#include "platform/reflect.h"

#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

class Sample : public Behaviour {
  PATROL_CLASS(Sample)
 public:
  static int counter;
  static Ref<Sample> Instance;
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "x";
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> list;
  std::vector<Ref<Sample>> peers;
  // Left out of the class description; the operations write it so a test can tell which one ran
  // and with what parsed arguments.
  std::string lastCall;
  // Its members are described as if they belonged to Sample itself, so a lookup uses plain
  // "depth", with no mention of part.
  struct Part {
    int depth = 3;
    Ref<GameObject> marker;
  } part;

  void Ping() { lastCall = "Ping"; }
  void Pick(int i) { lastCall = "Pick " + std::to_string(i); }
  // std::to_string prints a float with six decimals, so 0.5 is recorded as "0.500000".
  void Mix(int i, float f, std::string s) { lastCall = std::to_string(i) + " " + std::to_string(f) + " " + s; }
  static void Bump() { ++counter; }
};
// Must equal the start value given to staticField, since that is what a reset restores.
int Sample::counter = 7;
Ref<Sample> Sample::Instance;

// The description is built on the first call and kept in a local static, so later calls return the
// same address, which the registry lookup is compared against. Fields of the part take two member
// pointers: one to the part, one inside it.
const ClassInfo& Sample::Class() {
  static const ClassInfo info = ClassBuilder<Sample>("Sample")
                                    .staticField("counter", &Sample::counter, 7)
                                    .staticField("Instance", &Sample::Instance)
                                    .field("count", &Sample::count)
                                    .field("speed", &Sample::speed)
                                    .field("flag", &Sample::flag)
                                    .field("label", &Sample::label)
                                    .field("target", &Sample::target)
                                    .field("list", &Sample::list)
                                    .field("peers", &Sample::peers)
                                    .field("depth", &Sample::part, &Sample::Part::depth)
                                    .field("marker", &Sample::part, &Sample::Part::marker)
                                    .op("Ping", &Sample::Ping)
                                    .op("Pick", &Sample::Pick)
                                    .op("Mix", &Sample::Mix)
                                    .staticOp("Bump", &Sample::Bump)
                                    .build();
  return info;
}

TEST(Reflection, PlainFieldsReadAndSetThroughTheirTextForm) {
  EngineFixture f;
  Engine& e = f.Launch();
  Sample* s = e.CreateObject("s")->AddComponent<Sample>();
  const ClassInfo& c = Sample::Class();
  struct Case {
    const char* field;
    const char* value;
    bool accepted;
    const char* readBack;
  } cases[] = {
      {"count", "42", true, "42"},    {"count", "-3", true, "-3"},      {"count", "4.5", false, "-3"},
      {"count", "", false, "-3"},     {"speed", "0.25", true, "0.25"},  {"speed", "fast", false, "0.25"},
      {"flag", "true", true, "true"}, {"flag", "maybe", false, "true"}, {"label", "two words", true, "two words"},
  };
  // The cases share one instance, so their order matters: a refused value must read back as the
  // last accepted one. After "-3" is set, both "4.5" and the empty text leave count at -3.
  for (const Case& k : cases) {
    const FieldInfo* field = c.Field(k.field);
    ASSERT_NE(field, nullptr) << k.field;
    EXPECT_EQ(field->set(s, k.value), k.accepted) << k.field << "=" << k.value;
    EXPECT_EQ(field->get(s), k.readBack) << k.field << "=" << k.value;
  }
  // Reads the member directly, in case get and set agree with each other but miss the real field.
  EXPECT_EQ(s->count, -3);
}

TEST(Reflection, ReferenceAndListFieldsResolveToObjects) {
  EngineFixture f;
  Engine& e = f.Launch();
  Sample* s = e.CreateObject("s")->AddComponent<Sample>();
  GameObject* a = e.CreateObject("a");
  s->target = a;
  s->list = {a, nullptr};
  const ClassInfo& c = Sample::Class();
  EXPECT_EQ(c.Field("target")->object(s, 0), a);
  // The null entry counts too. Slots 1 and 9 both read as null, so only the count tells an empty
  // slot from one past the end.
  EXPECT_EQ(c.Field("list")->count(s), 2u);
  EXPECT_EQ(c.Field("list")->object(s, 0), a);
  EXPECT_EQ(c.Field("list")->object(s, 1), nullptr);
  EXPECT_EQ(c.Field("list")->object(s, 9), nullptr);  // past the end reads as nothing
}

TEST(Reflection, FieldsOfAPartReadAndSetAsTheClasssOwn) {
  EngineFixture f;
  Engine& e = f.Launch();
  Sample* s = e.CreateObject("s")->AddComponent<Sample>();
  GameObject* a = e.CreateObject("a");
  const ClassInfo& c = Sample::Class();
  EXPECT_EQ(c.Field("depth")->get(s), "3");
  ASSERT_TRUE(c.Field("depth")->set(s, "8"));
  EXPECT_EQ(s->part.depth, 8);
  EXPECT_EQ(c.Field("marker")->object(s, 0), nullptr);
  s->part.marker = a;
  EXPECT_EQ(c.Field("marker")->object(s, 0), a);
  EXPECT_EQ(c.Field("marker")->count(s), 1u);
}

TEST(Reflection, ListFieldsAreSetFromObjectsAndRefuseOnesWithoutTheEntryKind) {
  EngineFixture f;
  Engine& e = f.Launch();
  Sample* s = e.CreateObject("s")->AddComponent<Sample>();
  GameObject* a = e.CreateObject("a");
  const ClassInfo& c = Sample::Class();
  // The same object twice gives two entries; duplicates are not merged.
  ASSERT_TRUE(c.Field("list")->setList(s, {a, a}));
  EXPECT_EQ(s->list.size(), 2u);
  ASSERT_TRUE(c.Field("list")->setList(s, {}));
  EXPECT_TRUE(s->list.empty());
  // A list of behaviours takes each object's behaviour of that class.
  ASSERT_TRUE(c.Field("peers")->setList(s, {&s->gameObject()}));
  EXPECT_EQ(s->peers.at(0).get(), s);
  EXPECT_FALSE(c.Field("peers")->setList(s, {a}));
  EXPECT_EQ(s->peers.size(), 1u) << "a refused list leaves the field as it was";
}

TEST(Reflection, ClassesMakeNewInstancesWithTheirDefaults) {
  EngineFixture f;
  Engine& e = f.Launch();
  GameObject* o = e.CreateObject("o");
  ASSERT_TRUE(Sample::Class().create);
  // Creating also attaches the behaviour to the object, so GetComponent finds the same pointer.
  Behaviour* made = Sample::Class().create(*o);
  auto* s = dynamic_cast<Sample*>(made);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(o->GetComponent<Sample>(), s);
  EXPECT_EQ(s->speed, 1.5f);
}

TEST(Reflection, OperationsTakeTextArgumentsAndRefuseWrongOnes) {
  EngineFixture f;
  Engine& e = f.Launch();
  Sample* s = e.CreateObject("s")->AddComponent<Sample>();
  const ClassInfo& c = Sample::Class();
  // An operation is looked up by name and argument count; calling it returns an empty text on
  // success and a non-empty one on refusal.
  EXPECT_EQ(c.Op("Ping", 0)->call(s, {}), "");
  EXPECT_EQ(s->lastCall, "Ping");
  EXPECT_EQ(c.Op("Mix", 3)->call(s, {"2", "0.5", "go"}), "");
  EXPECT_EQ(s->lastCall, "2 0.500000 go");
  // Cleared so that a still empty record proves neither refused call below reached Pick.
  s->lastCall.clear();
  EXPECT_NE(c.Op("Pick", 1)->call(s, {"two"}), "");
  EXPECT_NE(c.Op("Pick", 1)->call(s, {}), "");
  EXPECT_EQ(s->lastCall, "");
}

TEST(Reflection, StaticsGoBackToTheirAppStartValues) {
  // Registered first, because the reset and the lookup by name go through the registry.
  Registry::Add(Sample::Class());
  EngineFixture f;
  Engine& e = f.Launch();
  // A static operation needs no instance, hence the null; it takes counter from 7 to 8.
  Sample::Class().Op("Bump", 0)->call(nullptr, {});
  Sample::Instance = e.CreateObject("s")->AddComponent<Sample>();
  EXPECT_EQ(Sample::counter, 8);
  Registry::ResetStatics();
  EXPECT_EQ(Sample::counter, 7);
  // The engine still holds the object here, so the reference is empty because of the reset, not
  // because its target was destroyed.
  EXPECT_FALSE(Sample::Instance);
  EXPECT_EQ(Registry::Find("Sample"), &Sample::Class());
}

}  // namespace
}  // namespace patrol::testing
