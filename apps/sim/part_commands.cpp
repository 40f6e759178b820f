// Runner commands that change the scene as built: attach and detach behaviours and engine parts, set a list field,
// make a vehicle the active player vehicle, and move a timeline's play head.
#include "apps/sim/command_helpers.h"
#include "apps/sim/subsystem_commands.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/render_settings.h"
#include "platform/renderer.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "platform/vehicle_kit.h"

namespace patrol::sim {
namespace {

using namespace commands;

// An engine part that scenarios may attach or detach by its name.
struct Part {
  const char* name;
  Component* (*create)(GameObject&);
  bool (*is)(const Component&);
};

// The lambdas capture nothing, which lets them become plain function pointers with T fixed inside.
// The name is kept as a pointer and has to outlive the table, as the literals in Parts do. The
// dynamic_cast also accepts classes derived from T.
template <class T>
Part PartOf(const char* name) {
  return {name, [](GameObject& o) -> Component* { return o.AddComponent<T>(); },
          [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
}

const std::vector<Part>& Parts() {
  // Built at the first call and unchanged afterwards, so the pointers FindPart hands out stay
  // valid.
  static const std::vector<Part> parts{
      PartOf<Rigidbody>("Rigidbody"),
      PartOf<Collider>("Collider"),
      PartOf<AudioSource>("AudioSource"),
      PartOf<Animator>("Animator"),
      PartOf<Renderer>("Renderer"),
      PartOf<Camera>("Camera"),
      PartOf<Light>("Light"),
      PartOf<Text>("Text"),
      PartOf<Image>("Image"),
      PartOf<Button>("Button"),
      PartOf<Slider>("Slider"),
      PartOf<Timeline>("Timeline"),
      PartOf<VehicleController>("VehicleController"),
  };
  return parts;
}

const Part* FindPart(const std::string& name) {
  for (const Part& p : Parts())
    if (name == p.name) return &p;
  return nullptr;
}

// The first component of the object itself that is of the class or part named.
Component* ComponentNamed(const GameObject& o, const std::string& name) {
  // Null when the name is a behaviour's class, hence the test in the loop. Behaviours match by
  // registered name and parts by type; the first hit in component order wins, so of two alike the
  // earlier one is taken.
  const Part* part = FindPart(name);
  for (auto& c : o.components()) {
    auto* b = dynamic_cast<const Behaviour*>(c.get());
    if (b && b->Info() && b->Info()->name == name) return c.get();
    if (part && part->is(*c)) return c.get();
  }
  return nullptr;
}

void SceneEdits() {
  Add("add", "R W", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    // A registered class is tried first; a name that is unknown there, or whose class has no
    // create function, falls through to the engine parts.
    if (const ClassInfo* info = Registry::Find(a[1]); info && info->create) {
      info->create(*o);
    } else if (const Part* part = FindPart(a[1])) {
      part->create(*o);
    } else {
      r.Fail(c, "no behaviour or part called " + a[1]);
    }
  });
  Add("remove", "R W", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    // Searches the object's own components, so a part on a child needs a reference to that child,
    // such as one ending in /0.
    Component* part = ComponentNamed(*o, a[1]);
    if (!part) return r.Fail(c, o->name + " carries no " + a[1]);
    o->RemoveComponent(part);
  });
  Add("set-list", "R *", true, [](Runner& r, const Command& c, const Args& a) {
    std::string error;
    // The first argument is a path ending in .member and the rest are object references. The
    // behaviour in the result is null when the class has no live instance and the member is
    // static.
    auto m = r.resolver().Member(a[0], error);
    if (!m) return r.Fail(c, "nothing to set: " + error);
    const FieldInfo* f = m->cls->Field(m->name);
    if (!f || f->kind != FieldKind::List || !f->setList) return r.Fail(c, m->cls->name + " has no list " + m->name);
    // Member also lets a name through without an instance when a static operation bears it, so an
    // instance field of the same name has to be stopped here, before setList gets a null
    // behaviour.
    if (!m->behaviour && !f->isStatic) return r.Fail(c, "no " + m->cls->name + " in the scene");
    std::vector<GameObject*> objects;
    // Every reference is resolved before the list is touched, so one bad reference leaves it as it
    // was. With no references, setList gets an empty list.
    for (size_t i = 1; i < a.size(); ++i) {
      GameObject* o = r.ObjectOrFail(c, a[i]);
      if (!o) return;
      objects.push_back(o);
    }
    if (!f->setList(m->behaviour, objects)) r.Fail(c, "an object that is not the kind " + m->name + " holds");
  });
  Add("active-vehicle", "R", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* v = r.ComponentOrFail<VehicleController>(c, a[0], "vehicle controller"))
      VehicleKit::SetActivePlayerVehicle(v);
  });
  Add("timeline", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    auto* t = r.ComponentOrFail<Timeline>(c, a[0], "timeline");
    if (!t) return;
    double at = Num(a[1]);
    if (at < 0) return r.Fail(c, "a play-head time before the start");
    t->time = at;
    // Evaluating at once lets the next command read what the timeline drives at the new time,
    // without a frame in between.
    t->Evaluate();
  });
}

// --- Reads of what the game and its clips drive ---

void Readouts() {
  Add("expect sky-rotation", "N", true, [](Runner& r, const Command& c, const Args& a) {
    Material* sky = RenderSettings::skybox.get();
    if (!sky) return r.Fail(c, "no sky material");
    CheckNumber(r, c, sky->GetFloat("_Rotation"), a[0]);
  });
  Add("expect uv-offset", "R N N", true, [](Runner& r, const Command& c, const Args& a) {
    GameObject* o = r.ObjectOrFail(c, a[0]);
    if (!o) return;
    auto* rend = o->GetComponent<Renderer>();
    if (!rend) return r.Fail(c, o->name + " has no renderer");
    // Reading leaves the material as it is: without an own copy yet, the offset is the shared material's.
    TextureOffset off = rend->hasOwnMaterial() ? rend->material().GetTextureOffset("_MainTex")
                        : rend->sharedMaterial ? rend->sharedMaterial->GetTextureOffset("_MainTex")
                                               : TextureOffset{};
    // Both coordinates have to be near. A renderer with neither material is compared as a default
    // TextureOffset instead of being reported as missing one.
    r.Check(c, Near(off.x, Num(a[1])) && Near(off.y, Num(a[2])), Fmt(off.x) + " " + Fmt(off.y));
  });
  Add("expect slider", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* s = r.ComponentOrFail<Slider>(c, a[0], "slider")) CheckNumber(r, c, s->value, a[1]);
  });
  Add("expect source-volume", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* s = r.ComponentOrFail<AudioSource>(c, a[0], "audio source")) CheckNumber(r, c, s->volume, a[1]);
  });
  Add("expect light", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* l = r.ComponentOrFail<Light>(c, a[0], "light")) CheckNumber(r, c, l->intensity, a[1]);
  });
  // Compares the alpha of the image's own colour, so a fade applied to some other object does not
  // show here.
  Add("expect alpha", "R N", true, [](Runner& r, const Command& c, const Args& a) {
    if (auto* i = r.ComponentOrFail<Image>(c, a[0], "image")) CheckNumber(r, c, i->color.a, a[1]);
  });
}

}  // namespace

// Has to be called before a scenario uses these commands, since they are added here and not at
// program start.
void RegisterPartCommands() {
  SceneEdits();
  Readouts();
}

}  // namespace patrol::sim
