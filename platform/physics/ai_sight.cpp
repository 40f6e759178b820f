#include "platform/physics/ai_sight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/ai_driving.h"

namespace patrol::physics {
namespace {

constexpr float kEverywhere = std::numeric_limits<float>::infinity();

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

bool Placed(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.z); }

}  // namespace

CarsAround::CarsAround(const std::vector<Seen>& cars) {
  byX_.reserve(cars.size());
  bool first = true;
  for (const Seen& car : cars) {
    if (!Placed(car.at) || !std::isfinite(car.at.y)) {
      unplaced_.push_back(&car);
      continue;
    }
    byX_.push_back({car.at.x, &car});
    lowest_ = first ? car.at.y : std::min(lowest_, car.at.y);
    highest_ = first ? car.at.y : std::max(highest_, car.at.y);
    first = false;
    const float speed = Flat(car.velocity).Magnitude();
    if (std::isfinite(speed))
      fastest_ = std::max(fastest_, speed);
    else
      unbounded_ = true;
  }
  std::sort(byX_.begin(), byX_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void CarsAround::Near(const Vector3& at, float reach, std::vector<const Seen*>& out) const {
  out.assign(unplaced_.begin(), unplaced_.end());
  if (unbounded_ || !(reach < kEverywhere) || !Placed(at)) {
    for (const auto& [x, car] : byX_) out.push_back(car);
    return;
  }
  auto it = std::lower_bound(byX_.begin(), byX_.end(), at.x - reach,
                             [](const auto& entry, float x) { return entry.first < x; });
  for (; it != byX_.end() && it->first <= at.x + reach; ++it)
    if (std::fabs(it->second->at.z - at.z) <= reach) out.push_back(it->second);
}

float CarsAround::LookAheadReach(const Seen& self) const {
  // Ahead in the lane: `along` and `across` are measured in the car's own axes, so the height between the cars
  // bounds the third one, up, and with it the distance along the ground (the further the car lies over, the more).
  const Vector3 up = Vector3::Cross(self.forward, self.right);
  auto unit = [](const Vector3& v) { return std::fabs(v.Magnitude() - 1) < 0.01f; };
  const bool square = unit(self.forward) && unit(self.right) && unit(up);
  if (!square || up.y == 0) return kEverywhere;
  const float along = AiTuning::kLookAhead, across = AiTuning::kLaneHalfWidth;
  const float height =
      (highest_ - lowest_ + along * std::fabs(self.forward.y) + across * std::fabs(self.right.y)) / std::fabs(up.y);
  const float lane = std::sqrt(along * along + across * across + height * height);
  // Crossing in front: measured along the ground; a car closing on the lane reaches as far as it drives in time.
  const float side =
      std::max(AiTuning::kCrossingHalfWidth, AiTuning::kLaneHalfWidth + fastest_ * AiTuning::kCrossingSeconds);
  const float crossing = std::sqrt(AiTuning::kCrossingLookAhead * AiTuning::kCrossingLookAhead + side * side);
  return std::max(lane, crossing) * 1.01f + 0.5f;  // with room for rounding
}

float StopWithin(float room, float wanted) { return wanted * std::clamp(room / AiTuning::kBrakeRamp, 0.0f, 1.0f); }

bool CrossesFromTheRight(const Seen& self, const Seen& other) {
  const Vector3 ahead = Flat(self.forward).Normalized(), side{ahead.z, 0, -ahead.x};
  const Vector3 d = Flat(other.at - self.at);
  const float along = Vector3::Dot(d, ahead), lateral = Vector3::Dot(d, side);
  if (lateral <= AiTuning::kLaneHalfWidth || along <= 0 || along > AiTuning::kCrossingLookAhead) return false;
  if (std::fabs(Vector3::Dot(Flat(other.forward).Normalized(), ahead)) >= AiTuning::kCrossingCosine) return false;
  if (lateral <= AiTuning::kCrossingHalfWidth) return true;
  const float closing = -Vector3::Dot(Flat(other.velocity), side);  // towards this car's lane
  return closing > 0.5f && (lateral - AiTuning::kLaneHalfWidth) / closing < AiTuning::kCrossingSeconds;
}

float AllowedSpeed(const Seen& self, const std::vector<const Seen*>& others, float wanted) {
  float allowed = wanted;
  const Vector3 ahead = self.forward, side = self.right;
  for (const Seen* o : others) {
    const Seen& other = *o;
    if (&other == &self) continue;
    const Vector3 d = other.at - self.at;
    const float along = Vector3::Dot(d, ahead), across = std::fabs(Vector3::Dot(d, side));
    if (along <= 0 || along > AiTuning::kLookAhead) continue;
    if (across <= AiTuning::kLaneHalfWidth) {
      float room = (along - AiTuning::kStopGap) / (AiTuning::kLookAhead - AiTuning::kStopGap);
      allowed = std::min(allowed, wanted * std::clamp(room, 0.0f, 1.0f));
    } else if (CrossesFromTheRight(self, other)) {
      // It goes first. Where each would wait for the other (headings far apart), the tie is broken once for both.
      if (!CrossesFromTheRight(other, self) || self.order < other.order)
        allowed = std::min(allowed, StopWithin(along - AiTuning::kStopGap, wanted));
    }
  }
  return allowed;
}

}  // namespace patrol::physics
