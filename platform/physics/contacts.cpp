#include "platform/physics/contacts.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_object.h"

namespace patrol::physics {
namespace {

// A pair begins when its shapes really meet; it lasts while Bullet keeps any contact point between them, so a
// resting contact that hovers around zero distance does not begin again and again.
constexpr btScalar kTouching = 0.001f;
// Bullet may drop a sliding contact's points for a step before finding new ones; a pair ends only after this
// many steps without any, so that such a blink neither ends nor begins it again.
constexpr uint64_t kGraceSteps = 3;

}  // namespace

void Contacts::Collect(std::initializer_list<btDispatcher*> dispatchers) {
  ++stamp_;
  for (btDispatcher* dispatcher : dispatchers)
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      if (m->getNumContacts() > 0) Note(*m);
    }
  RaiseBegun();
  EndUnseen(triggers_, true);
  EndUnseen(touching_, false);
}

void Contacts::Note(const btPersistentManifold& m) {
  auto* pa = static_cast<const PhysicsObject*>(m.getBody0()->getUserPointer());
  auto* pb = static_cast<const PhysicsObject*>(m.getBody1()->getUserPointer());
  if (!pa || !pb) return;
  bool trigger = pa->role == Role::Trigger || pb->role == Role::Trigger;
  // A trigger riding on a body does not meet that body's own colliders.
  if (trigger && pa->rigidbody && pa->rigidbody.get() == pb->rigidbody.get()) return;
  // The points of one pair of colliders (all of them, between two single boxes) need the pair looked up once.
  const Collider *lastA = nullptr, *lastB = nullptr;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& pt = m.getContactPoint(j);
    Begun b{pa->serial, pb->serial, pa->PieceAt(pt.m_index0), pb->PieceAt(pt.m_index1), nullptr, trigger, true, {}};
    Collider* ca = pa->ColliderAt(pt.m_index0);
    Collider* cb = pb->ColliderAt(pt.m_index1);
    if (!ca || !cb) continue;
    // The trigger comes first in a trigger pair; otherwise the object made first.
    const bool swap = trigger ? pa->role != Role::Trigger || (pb->role == Role::Trigger && pb->serial < pa->serial)
                              : pb->serial < pa->serial;
    if (swap) {
      std::swap(ca, cb);
      std::swap(b.serialA, b.serialB);
      std::swap(b.pieceA, b.pieceB);
    }
    if (ca == lastA && cb == lastB) continue;  // already seen, or begun, at an earlier point
    Key key = KeyOf(ca, cb);
    PairMap& pairs = trigger ? triggers_ : touching_;
    auto it = pairs.find(key);
    if (it != pairs.end() && it->second.a && it->second.b) {
      it->second.seen = stamp_;
      lastA = ca;
      lastB = cb;
      continue;
    }
    // A pair of colliders that are gone, whose addresses new ones took: the new pair begins of its own.
    if (it != pairs.end()) pairs.erase(it);
    if (pt.getDistance() > kTouching) continue;
    b.pair = &pairs.emplace(key, Pair{ca, cb, 0, stamp_}).first->second;
    lastA = ca;
    lastB = cb;
    b.raise = trigger || collidedThisFrame_.emplace(key, true).second;  // a collision is raised once a frame
    b.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
    begun_.push_back(b);
  }
}

// What began in this step is raised in the order of the objects' making, and ends in the same order.
void Contacts::RaiseBegun() {
  std::sort(begun_.begin(), begun_.end(), [](const Begun& x, const Begun& y) { return x.Place() < y.Place(); });
  for (const Begun& b : begun_) {
    b.pair->order = nextOrder_++;
    if (b.raise)
      events_.push_back(
          {b.trigger ? Kind::Enter : Kind::Collision, b.pair->a, b.pair->b, b.trigger ? Vector3{} : b.point});
  }
  begun_.clear();
}

void Contacts::EndUnseen(PairMap& pairs, bool raiseExit) {
  std::vector<Pair> ended;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (stamp_ - it->second.seen < kGraceSteps) {
      ++it;
      continue;
    }
    if (raiseExit) ended.push_back(std::move(it->second));
    it = pairs.erase(it);
  }
  Exit(ended);
}

void Contacts::Exit(std::vector<Pair>& ended) {
  std::sort(ended.begin(), ended.end(), [](const Pair& x, const Pair& y) { return x.order < y.order; });
  for (Pair& p : ended)
    if (p.a && p.b) events_.push_back({Kind::Exit, std::move(p.a), std::move(p.b), {}});
}

void Contacts::Forget(const std::function<bool(const Collider*)>& inWorld) {
  std::vector<Pair> ended;
  for (auto it = triggers_.begin(); it != triggers_.end();) {
    Pair& p = it->second;
    if (p.a && p.b && inWorld(p.a.get()) && inWorld(p.b.get())) {
      ++it;
      continue;
    }
    ended.push_back(std::move(p));
    it = triggers_.erase(it);
  }
  Exit(ended);
  std::erase_if(touching_, [&](const auto& kv) {
    const Pair& p = kv.second;
    return !p.a || !p.b || !inWorld(p.a.get()) || !inWorld(p.b.get());
  });
}

void Contacts::Dispatch(Engine& engine) {
  std::vector<Event> events;
  events.swap(events_);
  collidedThisFrame_.clear();
  for (Event& e : events) {
    if (!e.a || !e.b) continue;  // destroyed by an earlier event's hook
    switch (e.kind) {
      case Kind::Enter:
        engine.TriggerEnter(*e.a, *e.b);
        break;
      case Kind::Exit:
        engine.TriggerExit(*e.a, *e.b);
        break;
      case Kind::Collision:
        engine.CollisionEnter(*e.a, *e.b, e.point);
        break;
    }
  }
}

}  // namespace patrol::physics
