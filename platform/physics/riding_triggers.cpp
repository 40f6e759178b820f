#include "platform/physics/riding_triggers.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "platform/physics/trigger_overlap.h"

namespace patrol::physics {
namespace {

// Added round each bounding box: Bullet's algorithms keep a contact a little way beyond touching, and its pair
// has to be tested while they may.
constexpr btScalar kPad = 0.1f;
// Round a trigger, how far out what stands still is gathered at once.
constexpr btScalar kRoom = 4;

const PhysicsObject& ObjectOf(const btCollisionObject& o) { return *static_cast<PhysicsObject*>(o.getUserPointer()); }

void BoundsOf(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  lo -= btVector3(kPad, kPad, kPad);
  hi += btVector3(kPad, kPad, kPad);
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& roomLo, const btVector3& roomHi) {
  return lo.x() >= roomLo.x() && lo.y() >= roomLo.y() && lo.z() >= roomLo.z() && hi.x() <= roomHi.x() &&
         hi.y() <= roomHi.y() && hi.z() <= roomHi.z();
}

// Bullet's broadphase rule: each side's mask holds the other's group.
bool Filtered(int groupA, int maskA, int groupB, int maskB) { return (groupA & maskB) && (groupB & maskA); }

constexpr int kGroup = group::kBodyTrigger;

// Static solids and triggers: what the game alone moves.
bool StandsStill(const PhysicsObject& po) {
  return po.role == Role::Static || (po.role == Role::Trigger && !po.rigidbody);
}

struct FixedGatherer : btBroadphaseAabbCallback {
  std::vector<const btBroadphaseProxy*>& out;
  explicit FixedGatherer(std::vector<const btBroadphaseProxy*>& o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto& po = ObjectOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (StandsStill(po) &&
        Filtered(kGroup, MaskOf(kGroup), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask))
      out.push_back(proxy);
    return true;
  }
};

}  // namespace

RidingTriggers::RidingTriggers(btCollisionConfiguration& config, btBroadphaseInterface& broadphase)
    : dispatcher_(std::make_unique<btCollisionDispatcher>(&config)), broadphase_(broadphase) {
  triggerPairs_ = UseTriggerOverlaps(*dispatcher_, config);
}

RidingTriggers::~RidingTriggers() {
  for (Rider& r : riders_)
    for (Pair& p : r.pairs) EndPair(p);
}

void RidingTriggers::Add(btCollisionObject& trigger) {
  riders_.emplace_back();
  riders_.back().object = &trigger;
}

void RidingTriggers::Remove(const btCollisionObject& trigger) {
  auto it = std::find_if(riders_.begin(), riders_.end(), [&](const Rider& r) { return r.object == &trigger; });
  if (it == riders_.end()) return;
  for (Pair& p : it->pairs) EndPair(p);
  riders_.erase(it);
  Forget(trigger);
}

void RidingTriggers::Forget(const btCollisionObject& object) {
  for (Rider& r : riders_) {
    std::erase_if(r.pairs, [&](Pair& p) {
      if (p.other != &object) return false;
      EndPair(p);
      return true;
    });
    std::erase_if(r.fixed, [&](const Near& n) { return n.object == &object; });
  }
}

void RidingTriggers::EndPair(Pair& p) {
  if (!p.algorithm) return;
  p.algorithm->~btCollisionAlgorithm();
  dispatcher_->freeCollisionAlgorithm(p.algorithm);
  p.algorithm = nullptr;
}

size_t RidingTriggers::pairCount() const {
  size_t n = 0;
  for (const Rider& r : riders_) n += r.pairs.size();
  return n;
}

void RidingTriggers::Test(const std::vector<PhysicsObject*>& bodies, const btDispatcherInfo& info) {
  ++step_;
  Place(bodies);
  MeetMoving(info);
  // What stands still, and the end of the pairs no longer near.
  for (const Entry& e : triggers_) {
    Rider& r = riders_[e.rider];
    if (r.gathered != fixedVersion_ || !Inside(e.lo, e.hi, r.roomLo, r.roomHi)) Gather(r, e.lo, e.hi);
    for (const Near& n : r.fixed)
      if (TestAabbAgainstAabb2(e.lo, e.hi, n.lo, n.hi)) Meet(r, *n.object, info);
  }
  for (Rider& r : riders_)
    std::erase_if(r.pairs, [&](Pair& p) {
      if (p.step == step_) return false;
      EndPair(p);
      return true;
    });
}

// The triggers where they stand, and the bodies that may meet them (every body while a trigger is awake, else only
// those awake), each sorted by where they begin along x or z, whichever they spread along the more: cars queued down
// one road stand apart along it.
void RidingTriggers::Place(const std::vector<PhysicsObject*>& bodies) {
  PlaceTriggers();
  bodies_.clear();
  awakeBodies_.clear();
  for (const PhysicsObject* po : bodies) {
    const btBroadphaseProxy* proxy = po->object->getBroadphaseHandle();
    const bool awake = po->object->isActive();
    if (!proxy || !proxy->m_collisionFilterGroup || (!awake && !anyAwake_)) continue;
    Entry e{{}, {}, po->object.get(), -1, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, awake};
    BoundsOf(*e.object, e.lo, e.hi);
    if (anyAwake_) bodies_.push_back(e);
    if (awake) awakeBodies_.push_back(e);
  }
  // The axis along which the centres spread the more (their variance).
  btVector3 sum(0, 0, 0), squares(0, 0, 0);
  btScalar n = 0;
  for (const std::vector<Entry>* list : {&triggers_, &bodies_, &awakeBodies_})
    for (const Entry& e : *list) {
      const btVector3 centre = (e.lo + e.hi) * btScalar(0.5);
      sum += centre;
      squares += centre * centre;
      ++n;
    }
  const btVector3 spread = n > 0 ? squares / n - (sum / n) * (sum / n) : btVector3(0, 0, 0);
  axis_ = spread.z() > spread.x() ? 2 : 0;
  const auto widest = [this](const std::vector<Entry>& list) {
    btScalar w = 0;
    for (const Entry& e : list) w = std::max(w, e.hi[axis_] - e.lo[axis_]);
    return w;
  };
  widestTrigger_ = widest(triggers_);
  widestBody_ = widest(bodies_.empty() ? awakeBodies_ : bodies_);
  const auto byStart = [this](const Entry& a, const Entry& b) { return a.lo[axis_] < b.lo[axis_]; };
  if (anyAwake_) std::sort(triggers_.begin(), triggers_.end(), byStart);
  std::sort(bodies_.begin(), bodies_.end(), byStart);
  std::sort(awakeBodies_.begin(), awakeBodies_.end(), byStart);
}

void RidingTriggers::PlaceTriggers() {
  triggers_.clear();
  anyAwake_ = false;
  for (size_t i = 0; i < riders_.size(); ++i) {
    Rider& r = riders_[i];
    const bool awake = r.object->isActive();
    if (awake || !r.boundedAsleep) BoundsOf(*r.object, r.lo, r.hi);
    r.boundedAsleep = !awake;
    triggers_.push_back({r.lo, r.hi, r.object, static_cast<int>(i), kGroup, MaskOf(kGroup), awake});
    anyAwake_ = anyAwake_ || awake;
  }
}

// The triggers against the bodies and each other, where they overlap along the axis. A pair of which neither side
// is awake is not tested: its two sides stand where they stood, and it keeps its contacts. An awake trigger looks at
// every body and at the triggers after it, and at the sleeping ones before it; a sleeping one at the awake bodies.
void RidingTriggers::MeetMoving(const btDispatcherInfo& info) {
  const int k = axis_;
  const auto before = [k](const Entry& e, btScalar at) { return e.lo[k] < at; };
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const Entry& a = triggers_[i];
    const std::vector<Entry>& bodies = a.awake ? bodies_ : awakeBodies_;
    for (auto b = std::lower_bound(bodies.begin(), bodies.end(), a.lo[k] - widestBody_, before);
         b != bodies.end() && b->lo[k] <= a.hi[k]; ++b)
      MeetIfNear(a, *b, info);
    if (a.awake) {
      for (size_t j = i + 1; j < triggers_.size() && triggers_[j].lo[k] <= a.hi[k]; ++j)
        MeetIfNear(a, triggers_[j], info);
      for (size_t j = i; j-- > 0 && triggers_[j].lo[k] >= a.lo[k] - widestTrigger_;)
        if (!triggers_[j].awake) MeetIfNear(a, triggers_[j], info);
      continue;
    }
    for (Pair& p : riders_[a.rider].pairs)
      if (!p.other->isActive() && !StandsStill(ObjectOf(*p.other))) p.step = step_;
  }
}

// `a` is a trigger; `b` a body or a trigger.
void RidingTriggers::MeetIfNear(const Entry& a, const Entry& b, const btDispatcherInfo& info) {
  if (!TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi) || !Filtered(a.group, a.mask, b.group, b.mask)) return;
  // A trigger riding on a body never meets that body, nor another trigger on it.
  const PhysicsObject &pa = ObjectOf(*a.object), &pb = ObjectOf(*b.object);
  if (pa.rigidbody && pa.rigidbody.get() == pb.rigidbody.get()) return;
  // A pair of triggers is kept by the one listed first.
  const bool aKeeps = b.rider < 0 || a.rider < b.rider;
  Meet(riders_[aKeeps ? a.rider : b.rider], aKeeps ? *b.object : *a.object, info);
}

void RidingTriggers::Gather(Rider& r, const btVector3& lo, const btVector3& hi) {
  r.roomLo = lo - btVector3(kRoom, kRoom, kRoom);
  r.roomHi = hi + btVector3(kRoom, kRoom, kRoom);
  r.gathered = fixedVersion_;
  std::vector<const btBroadphaseProxy*> found;
  FixedGatherer gather(found);
  broadphase_.aabbTest(r.roomLo, r.roomHi, gather);
  r.fixed.clear();
  for (const btBroadphaseProxy* p : found)
    r.fixed.push_back({static_cast<const btCollisionObject*>(p->m_clientObject), p->m_aabbMin, p->m_aabbMax});
}

void RidingTriggers::Meet(Rider& r, const btCollisionObject& other, const btDispatcherInfo& info) {
  auto it = std::find_if(r.pairs.begin(), r.pairs.end(), [&](const Pair& p) { return p.other == &other; });
  if (it == r.pairs.end()) it = r.pairs.insert(r.pairs.end(), {&other, nullptr, 0});
  it->step = step_;
  // As in Bullet's dispatcher: a pair of which neither side is awake is not tested again and keeps its contacts.
  if (!r.object->isActive() && !other.isActive()) return;
  // The one made first comes first, as Bullet's pair cache puts the older proxy first.
  const btCollisionObject *a = r.object, *b = &other;
  if (ObjectOf(*b).serial < ObjectOf(*a).serial) std::swap(a, b);
  btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  if (!it->algorithm) it->algorithm = dispatcher_->findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!it->algorithm) return;
  btManifoldResult result(&wa, &wb);
  it->algorithm->processCollision(&wa, &wb, info, &result);
}

}  // namespace patrol::physics
