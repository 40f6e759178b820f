// Clip data of the cut-scene timelines, and the names and defaults every dressing class shows to reflection.
#include <gtest/gtest.h>

#include <functional>

#include "dressing/animated_uvs.h"
#include "dressing/billboard.h"
#include "dressing/classes.h"
#include "dressing/herd_sim_controller.h"
#include "dressing/look_at_camera.h"
#include "dressing/rotation.h"
#include "dressing/timeline_clips.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// One row of the table: the name the registry must know the class by, a maker that attaches a new
// instance, and the exact text reflection must give for each listed field. An empty field list, as
// for BillBoard, still checks the registration and Info().
struct Defaults {
  const char* className;
  std::function<Behaviour*(GameObject*)> make;
  std::vector<std::pair<const char*, const char*>> fields;  // plain fields and their text when new
};

// Gives AddComponent the one signature that Defaults::make takes, with the result widened to
// Behaviour*, so that unrelated classes can share the table.
template <class T>
Behaviour* Make(GameObject* o) {
  return o->AddComponent<T>();
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<Defaults>& Table() {
  static const std::vector<Defaults> table = {
      {"AnimatedUVs", Make<AnimatedUVs>, {{"speedY", "0.5"}, {"speedx", "0"}, {"offsety", "0"}, {"offsetx", "0"}}},
      {"BillBoard", Make<BillBoard>, {}},
      {"Rotation", Make<Rotation>, {{"x", "false"}, {"y", "false"}, {"z", "false"}, {"speed", "0"}}},
      {"LookAtCamera", Make<LookAtCamera>, {{"lookOnlyOnAwake", "false"}}},
      {"HerdSimController", Make<HerdSimController>, {{"_roamingArea", "0 0 0"}}},
      {"LightControlBehaviour",
       Make<LightControlBehaviour>,
       {{"color", "1 1 1 1"}, {"intensity", "1"}, {"bounceIntensity", "1"}, {"range", "10"}}},
      {"NavMeshAgentControlBehaviour", Make<NavMeshAgentControlBehaviour>, {{"destinationSet", "false"}}},
      {"ScreenFaderBehaviour", Make<ScreenFaderBehaviour>, {{"color", "0 0 0 1"}}},
      {"TextSwitcherBehaviour", Make<TextSwitcherBehaviour>, {{"color", "1 1 1 1"}, {"fontSize", "14"}, {"text", ""}}},
      {"TimeDilationBehaviour", Make<TimeDilationBehaviour>, {{"timeScale", "1"}}},
  };
  return table;
}

// Registration comes before the lookups. No frame runs between attaching a component and reading
// its fields, so the texts are those of a component that has not yet been updated.
TEST(DressingClasses, RegisteredByNameWithTheirDefaults) {
  RegisterDressingClasses();
  EngineFixture f;
  Engine& e = f.Launch();
  GameObject* o = e.CreateObject("holder");
  for (const Defaults& row : Table()) {
    SCOPED_TRACE(row.className);
    const ClassInfo* cls = Registry::Find(row.className);
    ASSERT_NE(cls, nullptr);
    Behaviour* b = row.make(o);
    // Compares addresses: the instance must report the very ClassInfo the registry holds, not
    // another one with the same name.
    EXPECT_EQ(b->Info(), cls);
    for (auto [name, text] : row.fields) {
      const FieldInfo* field = cls->Field(name);
      ASSERT_NE(field, nullptr) << name;
      EXPECT_EQ(field->get(b), text) << name;
    }
  }
}

TEST(DressingClasses, ReferenceFieldsStartUnset) {
  EngineFixture f;
  Engine& e = f.Launch();
  GameObject* o = e.CreateObject("holder");
  // Two HerdSimControllers are attached because each row makes its own component and checks one
  // field of it.
  std::vector<std::pair<Behaviour*, const char*>> refs = {
      {o->AddComponent<AnimatedUVs>(), "rend"},
      {o->AddComponent<LookAtCamera>(), "lookAtCamera"},
      {o->AddComponent<HerdSimController>(), "_runPS"},
      {o->AddComponent<HerdSimController>(), "_deadPS"},
      {o->AddComponent<NavMeshAgentControlBehaviour>(), "destination"}};
  for (auto [b, name] : refs) {
    const FieldInfo* field = b->Info()->Field(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->kind, FieldKind::Object) << name;
    EXPECT_EQ(field->object(b, 0), nullptr) << name;
  }
}

// fits is the result expected from set, and readBack is the text get must give afterwards. For a
// refused text that is the default.
struct TextCase {
  const char* field;
  const char* text;
  bool fits;
  const char* readBack;
};

TEST(DressingClasses, VectorAndColourFieldsReadAndWriteAsNumbers) {
  EngineFixture f;
  Engine& e = f.Launch();
  GameObject* o = e.CreateObject("holder");
  Behaviour* light = o->AddComponent<LightControlBehaviour>();
  Behaviour* herd = o->AddComponent<HerdSimController>();
  // Too few numbers, too many, a word and an empty text are refused as a whole: "1 2 x" must leave
  // "0 0 0", not "1 2 0". Extra spaces are accepted and do not come back, so " 4  5 6 " reads as
  // "4 5 6".
  const TextCase cases[] = {
      {"color", "0.5 0 1 0.25", true, "0.5 0 1 0.25"}, {"color", "1 2 3", false, "1 1 1 1"},
      {"color", "1 2 3 4 5", false, "1 1 1 1"},        {"color", "red", false, "1 1 1 1"},
      {"_roamingArea", "-2 0.5 7", true, "-2 0.5 7"},  {"_roamingArea", "1 2 x", false, "0 0 0"},
      {"_roamingArea", " 4  5 6 ", true, "4 5 6"},     {"_roamingArea", "", false, "0 0 0"},
  };
  for (const TextCase& k : cases) {
    SCOPED_TRACE(std::string(k.field) + " <- '" + k.text + "'");
    Behaviour* b = std::string(k.field) == "color" ? light : herd;
    const FieldInfo* field = b->Info()->Field(k.field);
    // Each case starts from the default, so a refused text must leave it as it was.
    field->set(b, std::string(k.field) == "color" ? "1 1 1 1" : "0 0 0");
    EXPECT_EQ(field->set(b, k.text), k.fits);
    EXPECT_EQ(field->get(b), k.readBack);
  }
}

// destinationSet starts out true, so the false at the end can only come from OnPlayableCreate. The
// destination itself must survive that call.
TEST(NavMeshAgentControlBehaviour, NewClipInstanceHasNotHandedItsDestinationOver) {
  EngineFixture f;
  Engine& e = f.Launch();
  auto* clip = e.CreateObject("clip")->AddComponent<NavMeshAgentControlBehaviour>();
  clip->destination = e.CreateObject("gate");
  clip->destinationSet = true;
  PlayableBehaviour& playable = *clip;
  playable.OnPlayableCreate();
  EXPECT_FALSE(clip->destinationSet);
  EXPECT_EQ(clip->destination.get(), e.FindByName("gate"));
}

}  // namespace
}  // namespace patrol::testing
