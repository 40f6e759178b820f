/*
 * Runs the game: it owns the object tree, raises the behaviours' lifecycle hooks, advances time
 * and switches scenes. Each frame sets the clocks, then runs pending starts, systems, updates and
 * due sequences, and only at its end frees destroyed objects and changes the scene. Hooks may
 * therefore create, hide or destroy objects at nearly any point, and the code copes by walking
 * copies of lists, leaving null gaps in the registries and rechecking state before each call. The
 * most recently constructed engine is the current one until its destructor hands back to the one
 * before.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace patrol {
namespace {
Engine* gCurrent = nullptr;
}

namespace {
// Shared by all engines in the process, so two engines never hand out the same structure version.
uint64_t gStructureClock = 0;
}  // namespace

void Engine::StructureChanged(GameObject* at) {
  structureVersion_ = ++gStructureClock;
  for (StructureWatcher* w : watchers_) w->StructureChangedAt(at);
}

Engine::Engine(EngineConfig config, Host& host) : config_(std::move(config)), host_(host) {
  StructureChanged();
  // Engines nest like a stack, so they must be destroyed in the reverse order of their
  // construction.
  previous_ = gCurrent;
  gCurrent = this;
  Registry::ResetStatics();
  // The clock function holds this engine's address, which is why the destructor has to reset it.
  Log::SetClock([this] { return time_.time; });
}

Engine::~Engine() {
  // Raw pointers are copied first because a hook may create a root and reallocate roots_.
  std::vector<GameObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  if (!killed_) {
    // Every tree gets its disable hooks before the first one is torn down. No object is freed
    // until roots_ is cleared, so hooks can still reach objects in other trees.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DisableTree(*it);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Teardown(*it);
  }
  roots_.clear();
  Log::SetClock(nullptr);
  gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

Engine& Engine::Get() {
  if (!gCurrent) {
    Log::Error("No engine is running");
    std::abort();
  }
  return *gCurrent;
}

KeyValueStore& Engine::store() {
  if (!host_.store) {
    Log::Error("No save store is open");
    std::abort();
  }
  return *host_.store;
}

// --- Running ---

void Engine::Launch(std::optional<std::string> scene) {
  int index = 0;
  if (scene) {
    auto it = std::find_if(config_.buildList.begin(), config_.buildList.end(),
                           [&](const SceneDef& d) { return d.name == *scene; });
    if (it == config_.buildList.end()) {
      Log::Warning("Scene '" + *scene + "' is not in the build; starting at the first scene");
    } else {
      index = static_cast<int>(it - config_.buildList.begin());
      // Starting at a later scene passes over the first one, so the persistent objects are built
      // separately here.
      if (index != 0 && config_.buildPersistent) {
        BuildBatch batch(*this);
        config_.buildPersistent(*this);
      }
    }
  }
  SwitchScene(index);
  // A frame of zero length runs the first starts and updates without moving time.
  Frame(0);
}

void Engine::SetTimeScale(double scale) {
  // Zero is allowed: it stops scaled time while unscaled time and the device clock go on.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time scale " + std::to_string(scale) + " refused; it stays " + std::to_string(time_.timeScale));
    return;
  }
  if (scale > kMaxTimeScale) {
    Log::Warning("Time scale " + std::to_string(scale) + " capped at " + std::to_string(kMaxTimeScale));
    scale = kMaxTimeScale;
  }
  time_.timeScale = scale;
}

void Engine::Frame(double unscaledDelta) {
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  time_.unscaledDeltaTime = unscaledDelta;
  // With a scale of 2, a frame of 0.5 s adds 1 s to the scaled time and 0.5 s to the unscaled
  // time.
  time_.deltaTime = unscaledDelta * time_.timeScale;
  time_.unscaledTime += unscaledDelta;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  host_.device.Tick(unscaledDelta);
  scheduler_.SetClocks(time_.time, time_.unscaledTime, time_.frameCount);

  RunStarts();
  for (auto& system : systems_) system->Step(*this, time_.deltaTime);
  RunUpdates();
  scheduler_.ResumeDue();
  EndOfFrame();
}

void Engine::RunStarts() {
  std::vector<Behaviour*> pending;
  // Swapped out so that a Start which enables other behaviours does not change the list being
  // walked; those wait for the next frame.
  pending.swap(pendingStart_);
  for (Behaviour* b : pending) {
    // A behaviour that was hidden and shown again before its start is queued twice; the started
    // flag skips the second entry.
    if (b->started_ || !Receives(b)) continue;  // one not active now is queued again when it is enabled
    b->started_ = true;
    b->Start();
  }
}

// Only the behaviours that want the call are looked at: passive ones (widgets, vehicle controllers, sounds) are
// most of a busy scene.
void Engine::RunUpdates() {
  // The count is fixed up front, so behaviours added by an update wait for the next frame.
  // Indexing survives a reallocation, and null entries are behaviours unregistered since the last
  // compaction.
  const size_t count = updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = updaters_[i];
    if (b && b->started_ && Receives(b)) b->Update();
  }
}

bool Engine::Receives(const Behaviour* b) {
  return b->awake_ && b->enabled_ && !b->gameObject().destroying() && b->gameObject().activeInHierarchy();
}

void Engine::EndOfFrame() {
  FlushDestroyed();
  if (pendingScene_) {
    int index = *pendingScene_;
    // Cleared before the switch, so a scene load requested by a hook during it is kept for the
    // next frame's end.
    pendingScene_.reset();
    SwitchScene(index);
  }
}

// --- Objects ---

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  StructureChanged(raw);
  return raw;
}

void Engine::Destroy(GameObject* object) {
  // Ignoring an object already marked keeps it from being queued twice.
  if (!object || object->destroying_) return;
  StructureChanged(object);
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The whole subtree is marked at once, which stops its hooks from Receives and Wake, while the
    // memory stays valid until FlushDestroyed.
    o->destroying_ = true;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  pendingDestroy_.push_back(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("Only a root object can be kept across scene loads: " + object->name);
    return;
  }
  object->persistent_ = true;
}

// Walks the live lists, so the visitor must not create objects. Hidden objects and those marked
// for destruction are visited too.
void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    for (auto& c : o.children_) walk(*c);
  };
  // Objects of the scene come before persistent ones, so FindByName prefers the scene's object
  // when names are equal.
  for (bool persistent : {false, true})
    for (auto& r : roots_)
      if (r->persistent_ == persistent) walk(*r);
}

GameObject* Engine::FindByName(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.name == name) found = &o;
  });
  return found;
}

// Returns a fresh list, so callers can raise hooks that add components while they walk it.
std::vector<Behaviour*> Engine::BehavioursOf(GameObject& object) const {
  std::vector<Behaviour*> out;
  for (auto& c : object.components_)
    if (auto* b = detail::Kinship<Behaviour>::Of(c.get())) out.push_back(b);
  return out;
}

// --- Lifecycle ---

void Engine::Register(Behaviour* b) {
  // Each behaviour remembers its slots, so Unregister needs no search of the registries.
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  if (b->wantsUpdate_) {
    b->updaterIndex_ = updaters_.size();
    updaters_.push_back(b);
  }
  if (building_ == 0 && b->gameObject().activeInHierarchy()) Wake(b);
}

void Engine::Unregister(Behaviour* b) {
  if (b->registryIndex_ < behaviours_.size() && behaviours_[b->registryIndex_] == b) {
    // The slot is emptied, not erased, because erasing would shift entries under a running update
    // loop and make the other stored indexes wrong.
    behaviours_[b->registryIndex_] = nullptr;
    registryHasGaps_ = true;
  }
  if (b->updaterIndex_ < updaters_.size() && updaters_[b->updaterIndex_] == b) updaters_[b->updaterIndex_] = nullptr;
  b->registryIndex_ = SIZE_MAX;
  b->updaterIndex_ = SIZE_MAX;
  // Otherwise RunStarts could later reach a freed behaviour.
  std::erase(pendingStart_, b);
}

void Engine::Wake(Behaviour* b) {
  GameObject& o = b->gameObject();
  if (o.destroying_) return;
  if (!b->awake_) {
    // Set before the hook, so a nested wake cannot raise Awake again. A disabled behaviour on an
    // active object is still awakened.
    b->awake_ = true;
    b->Awake();
  }
  // Checked after Awake, which may itself have disabled the behaviour or hidden or destroyed its
  // object.
  if (b->enabled_ && !b->enabledState_ && o.activeInHierarchy() && !o.destroying_) {
    b->enabledState_ = true;
    b->OnEnable();
    if (!b->started_) pendingStart_.push_back(b);
  }
}

void Engine::WakeTree(GameObject* object) {
  if (!object->active_ || object->destroying_) return;
  for (Behaviour* b : BehavioursOf(*object)) {
    if (!object->activeInHierarchy()) return;  // a hook hid the object
    Wake(b);
  }
  std::vector<GameObject*> children;
  for (auto& c : object->children_) children.push_back(c.get());
  for (GameObject* c : children) WakeTree(c);
}

void Engine::WakeAll() {
  std::vector<GameObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  for (GameObject* r : roots) WakeTree(r);
}

void Engine::Disable(Behaviour* b) {
  if (!b->enabledState_) return;
  // Cleared first, so a hook that hides its own object again does not raise OnDisable twice.
  b->enabledState_ = false;
  b->OnDisable();
}

// Only behaviours that were enabled receive the hook, so an already hidden part of the tree stays quiet.
void Engine::DisableTree(GameObject* object) {
  std::vector<GameObject*> children;
  for (auto& c : object->children_) children.push_back(c.get());
  for (auto it = children.rbegin(); it != children.rend(); ++it) DisableTree(*it);
  std::vector<Behaviour*> behaviours = BehavioursOf(*object);
  for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) Disable(*it);
}

void Engine::ActiveChanged(GameObject* object, bool nowActive) {
  if (building_ > 0) return;
  if (nowActive)
    WakeTree(object);
  else
    DisableTree(object);
}

void Engine::EnabledChanged(Behaviour* b) {
  // On a hidden object nothing is raised; WakeTree reads the enabled flag when the object is
  // shown.
  if (building_ > 0 || !b->gameObject().activeInHierarchy()) return;
  if (b->enabled_)
    Wake(b);
  else
    Disable(b);
}

// Raises the last hooks of a subtree, bottom-up, and ends its sequences; the caller frees it.
void Engine::Teardown(GameObject* object) {
  std::vector<GameObject*> children;
  for (auto& c : object->children_) children.push_back(c.get());
  for (auto it = children.rbegin(); it != children.rend(); ++it) Teardown(*it);
  std::vector<Behaviour*> behaviours = BehavioursOf(*object);
  for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) Retire(*it);
}

void Engine::Retire(Behaviour* b) {
  // OnDisable comes before OnDestroy, and a behaviour that was never awake gets neither.
  Disable(b);
  scheduler_.StopAll(b);
  if (b->awake_) b->OnDestroy();
  scheduler_.StopAll(b);  // OnDestroy may not start sequences that outlive it
  Unregister(b);
}

void Engine::FlushDestroyed() {
  // Hooks raised by a teardown may destroy more objects; a few rounds settle any chain of them.
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    std::vector<GameObject*> batch;
    // Objects destroyed by hooks in this round collect in the emptied queue and form the next
    // round's batch.
    batch.swap(pendingDestroy_);
    // Keep only the topmost of each destroyed subtree: the others go with it.
    std::erase_if(batch, [](GameObject* o) {
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (p->destroying_) return true;
      return false;
    });
    // The batch goes in phases: all disable hooks, then all destroy hooks, then the watchers while
    // the objects still exist, and last the freeing.
    for (GameObject* o : batch) DisableTree(o);
    for (GameObject* o : batch) Teardown(o);
    for (GameObject* o : batch) StructureChanged(o);
    for (GameObject* o : batch) {
      auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [o](auto& p) { return p.get() == o; });
      if (it != siblings.end()) siblings.erase(it);
    }
  }
  if (!pendingDestroy_.empty()) Log::Warning("Objects kept destroying each other; the rest go next frame");
  if (!registryHasGaps_) return;
  registryHasGaps_ = false;
  // Compacting moves entries, so every index is written again: with a gap in slot 1, the entry of
  // slot 2 moves to 1.
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  std::erase(updaters_, nullptr);
  for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updaterIndex_ = i;
}

// --- Scenes ---

void Engine::LoadScene(std::string_view name) {
  for (size_t i = 0; i < config_.buildList.size(); ++i) {
    if (config_.buildList[i].name == name) {
      // Only recorded here; the switch waits for the end of the frame, so running hooks finish in
      // the old scene. The last request in a frame wins.
      pendingScene_ = static_cast<int>(i);
      return;
    }
  }
  Log::Warning("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Warning("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build");
    return;
  }
  pendingScene_ = buildIndex;
}

const std::string& Engine::activeSceneName() const {
  // Gives a lasting empty string to refer to before the first scene is active.
  static const std::string none;
  return activeScene_ >= 0 ? config_.buildList[activeScene_].name : none;
}

void Engine::SwitchScene(int index) {
  for (auto& r : roots_)
    if (!r->persistent_) Destroy(r.get());
  // Frees the old scene before the index changes, so its last hooks still see the old scene as
  // active.
  FlushDestroyed();
  activeScene_ = index;
  ++sceneLoads_;
  StructureChanged();
  {
    BuildBatch batch(*this);
    config_.buildList[index].build(*this);
  }
}

// --- Platform state ---

void Engine::SetQualityLevel(int level) { quality_ = std::clamp(level, 0, kQualityLevels - 1); }

// --- Contacts ---

void Engine::Trigger(Collider& a, Collider& b, bool entered) {
  auto deliver = [&](Collider& self, Collider& other) {
    for (Behaviour* beh : BehavioursOf(self.gameObject())) {
      // Checked for each behaviour, as an earlier hook may have hidden or destroyed the object.
      if (!Receives(beh)) continue;
      if (entered)
        beh->OnTriggerEnter(other);
      else
        beh->OnTriggerExit(other);
    }
  };
  deliver(a, b);
  deliver(b, a);
}

void Engine::CollisionEnter(Collider& a, Collider& b, const Vector3& point) {
  auto deliver = [&](Collider& self, Collider& other) {
    // Each side is told about the other's collider and object, with the same contact point.
    Collision c{&other, &other.gameObject(), point};
    for (Behaviour* beh : BehavioursOf(self.gameObject()))
      if (Receives(beh)) beh->OnCollisionEnter(c);
  };
  deliver(a, b);
  deliver(b, a);
}

}  // namespace patrol
