#pragma once
// The engine core: owns the scene objects, runs the frame loop and the scene loads.
//
// Order of events (one place, so that every behaviour can rely on it):
//  Scene load (at the end of the frame that asked for it, or at launch):
//    1. Every object of the old scene is torn down, roots in reverse order, each subtree bottom-up:
//       OnDisable (of behaviours that were enabled), then OnDestroy (of behaviours that were awake);
//       their timed sequences end. Persistent objects stay.
//    2. The new scene is built as data; no hook runs while it is built.
//    3. Top-down over the hierarchy, per object in component order: Awake, then OnEnable if enabled.
//       Inactive objects wake the first time they become active.
//  Each frame:
//    1. Clocks advance (scaled time by delta x time scale), the device clock with real time.
//    2. Start, once, for every behaviour that is enabled and active and has not started.
//    3. Contacts from the physics step: trigger entered and left, collision started.
//    4. Update for every started behaviour that is enabled and active.
//    5. Timed sequences: one-frame waits, then scaled waits, then real-time waits, each in due order.
//    6. End of frame: destroyed objects are torn down (as in 1. above), then a requested scene load happens.
//  Every loop walks a snapshot, so a hook may show, hide, create or destroy objects at any point;
//  destruction always waits for the end of the frame, and a destroyed object receives no further hooks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/sequence.h"

namespace patrol {

class Collider;
class KeyValueStore;
namespace adsdk {
class Network;
}

struct SceneDef {
  std::string name;
  std::function<void(Engine&)> build;
};

struct EngineConfig {
  std::vector<SceneDef> buildList;
  // Objects that live for the whole run, made before the first scene when a run starts straight in a later scene.
  std::function<void(Engine&)> buildPersistent;
};

// What outlives one run of the app: the device, the random source and the save store.
struct Host {
  Device device;
  Random random;
  KeyValueStore* store = nullptr;
  // The simulated ad network and what the ads SDK keeps on the phone; null: the game makes one beside the store.
  std::shared_ptr<adsdk::Network> adNetwork;
};

struct Time {
  double time = 0;          // scaled seconds since launch
  double unscaledTime = 0;  // real seconds since launch
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  uint64_t frameCount = 0;
};

// Physics or any other system that runs inside the frame, before the updates.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Called once a frame after Start and before Update; may raise contacts through the engine.
  virtual void Step(Engine& engine, double scaledDelta) = 0;
};

class Engine {
  friend class GameObject;

 public:
  Engine(EngineConfig config, Host& host);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; game code reaches the platform through it.
  static Engine& Get();
  static Engine* Current();

  // --- Running ---
  // Loads the start scene (build index 0, or the named scene after the persistent objects) and runs the first frame.
  void Launch(std::optional<std::string> scene = std::nullopt);
  void Frame(double unscaledDelta);
  // Tears down destroyed objects and performs a requested scene load; the frame loop calls it last.
  void EndOfFrame();
  // Makes the end of this run a kill, as when the phone ends the process: no behaviour hears of it.
  void MarkKilled() { killed_ = true; }
  void AddSystem(std::unique_ptr<FrameSystem> system) { systems_.push_back(std::move(system)); }

  // --- Objects ---
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Marks the object (and everything below it) for destruction at the end of the frame.
  void Destroy(GameObject* object);
  // Keeps a root object across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Every object, depth first: the scene's roots in order, then the persistent ones.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  GameObject* FindByName(std::string_view name) const;
  // Defers the wake-up of objects made while the batch is open until it closes, so references can be wired first.
  class BuildBatch {
   public:
    explicit BuildBatch(Engine& e) : engine_(e) { ++engine_.building_; }
    ~BuildBatch() {
      if (--engine_.building_ == 0) engine_.WakeAll();
    }

   private:
    Engine& engine_;
  };

  // --- Scenes ---
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const { return activeScene_; }
  int sceneCount() const { return static_cast<int>(config_.buildList.size()); }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  // How many scene loads have happened since launch: a system keeping state per scene drops it when this moves.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // Moves whenever an object or component is made or destroyed, shown or hidden, enabled or disabled, or moved
  // under another parent: what a system derives from the hierarchy holds while this stays the same. Values are
  // drawn from one process-wide count, so no two engines (nor two states of one) share a value.
  uint64_t structureVersion() const { return structureVersion_; }
  // Moves the structure version and tells the watchers where the change happened: the object made, destroyed,
  // shown or hidden, moved under another parent, or given, rid of, enabling or disabling a component; null for a
  // change anywhere (a scene load).
  void StructureChanged(GameObject* at = nullptr);
  // Told of each change to the hierarchy where it happens, as it happens, while it watches.
  class StructureWatcher {
   public:
    virtual ~StructureWatcher() = default;
    virtual void StructureChangedAt(GameObject* at) = 0;
  };
  void Watch(StructureWatcher* watcher) { watchers_.push_back(watcher); }
  void Unwatch(StructureWatcher* watcher) { std::erase(watchers_, watcher); }

  // --- Contacts ---
  void TriggerEnter(Collider& a, Collider& b) { Trigger(a, b, true); }
  void TriggerExit(Collider& a, Collider& b) { Trigger(a, b, false); }
  void CollisionEnter(Collider& a, Collider& b, const Vector3& point);

  // --- Platform state ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // A negative or non-finite scale is refused with a warning (the old one stays); one above kMaxTimeScale is capped
  // to it with a warning, since the physics world could not keep up with more.
  void SetTimeScale(double scale);
  static constexpr double kMaxTimeScale = 100;
  int qualityLevel() const { return quality_; }
  void SetQualityLevel(int level);
  static constexpr int kQualityLevels = 3;
  float audioVolume() const { return audioVolume_; }
  void SetAudioVolume(float v) { audioVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  Device& device() { return host_.device; }
  Random& random() { return host_.random; }
  KeyValueStore& store();
  adsdk::Network* adNetwork() const { return host_.adNetwork.get(); }
  Scheduler& scheduler() { return scheduler_; }

  // Lifecycle plumbing used by objects and behaviours.
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void ActiveChanged(GameObject* object, bool nowActive);
  void EnabledChanged(Behaviour* b);

 private:
  void Wake(Behaviour* b);
  void WakeTree(GameObject* object);
  void WakeAll();
  void Disable(Behaviour* b);
  void DisableTree(GameObject* object);
  void Teardown(GameObject* object);
  // Raises a behaviour's last hooks and takes it out of the frame loop.
  void Retire(Behaviour* b);
  void FlushDestroyed();
  void SwitchScene(int index);
  void RunStarts();
  void RunUpdates();
  void Trigger(Collider& a, Collider& b, bool entered);
  static bool Receives(const Behaviour* b);
  std::vector<Behaviour*> BehavioursOf(GameObject& object) const;

  EngineConfig config_;
  Host& host_;
  Scheduler scheduler_;
  Time time_;
  int quality_ = 1;
  float audioVolume_ = 1;
  int activeScene_ = -1;
  uint64_t sceneLoads_ = 0;
  uint64_t structureVersion_ = 0;
  std::optional<int> pendingScene_;
  int building_ = 0;
  bool killed_ = false;
  std::vector<StructureWatcher*> watchers_;  // before the systems, which may watch, so that it outlives them
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> updaters_;  // those of behaviours_ that want the per-frame call, in the same order
  bool registryHasGaps_ = false;
  std::vector<Behaviour*> pendingStart_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  Engine* previous_ = nullptr;
};

}  // namespace patrol
