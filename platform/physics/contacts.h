#pragma once
// Trigger overlaps and solid touches between colliders, tracked across physics steps: what begins or ends is
// collected as events during the steps and raised on the behaviours after them, once per pair. What begins in the
// same step comes out in a fixed order (by when the objects were made, then by piece), whatever order Bullet
// keeps its contact manifolds in.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/colliders.h"
#include "platform/ref.h"

namespace patrol {
class Engine;
}

namespace patrol::physics {

class Contacts {
 public:
  // Reads the dispatchers' contact manifolds after one step and notes the pairs that began or ended.
  void Collect(std::initializer_list<btDispatcher*> dispatchers);
  // Ends the pairs of colliders that are gone or no longer in the world: a trigger pair whose colliders both
  // still exist raises trigger left.
  void Forget(const std::function<bool(const Collider*)>& inWorld);
  // Raises the collected events, in the order they happened.
  void Dispatch(Engine& engine);

  size_t triggerPairs() const { return triggers_.size(); }
  size_t touchingPairs() const { return touching_.size(); }

 private:
  struct Key {
    const Collider* a;
    const Collider* b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b); }
  };
  struct Pair {
    Ref<Collider> a, b;  // for a trigger pair, a is the trigger
    uint64_t order = 0;  // when the pair began, so that simultaneous ends come out in a fixed order
    uint64_t seen = 0;
  };
  enum class Kind { Enter, Exit, Collision };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
    Vector3 point;
  };
  using PairMap = std::unordered_map<Key, Pair, KeyHash>;
  // A pair that began in this step, with what puts it in its place among the others.
  struct Begun {
    uint64_t serialA, serialB;
    int pieceA, pieceB;
    Pair* pair;
    bool trigger;
    bool raise;
    Vector3 point;
    auto Place() const { return std::tie(serialA, pieceA, serialB, pieceB); }
  };

  static Key KeyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }
  void Note(const btPersistentManifold& m);
  void RaiseBegun();
  void EndUnseen(PairMap& pairs, bool raiseExit);
  void Exit(std::vector<Pair>& ended);

  PairMap triggers_, touching_;
  std::unordered_map<Key, bool, KeyHash> collidedThisFrame_;
  std::vector<Event> events_;
  std::vector<Begun> begun_;
  uint64_t stamp_ = 0;
  uint64_t nextOrder_ = 0;
};

}  // namespace patrol::physics
