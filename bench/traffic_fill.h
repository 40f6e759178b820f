#pragma once
// More traffic for the benchmarks: cars like the gameplay scene's own, in a row down one lane.
#include "level/game_manager.h"
#include "level/scene_triggers.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// Adds traffic cars like the scene's own until there are `total` under the traffic root.
inline void FillTraffic(Engine& e, GameManager& gm, int total) {
  int have = static_cast<int>(gm.Traffic->childCount());
  for (int i = have; i < total; ++i) {
    GameObject* car = e.CreateObject("ExtraTrafficCar", gm.Traffic.get());
    car->transform.SetPosition({-3.5f, 0.8f, -150.0f + 3.0f * i});
    car->AddComponent<Rigidbody>();
    car->AddComponent<Collider>(ColliderShape::Box);
    car->AddComponent<VehicleController>()->engineRunning = true;
    car->AddComponent<AiDriver>();
    car->AddComponent<Collider>(ColliderShape::Box, true);
    auto* t = car->AddComponent<TrafficBehavior>();
    t->Blinker = e.CreateObject("Blinker", car);
    t->horn = car->AddComponent<AudioSource>("horn");
  }
}

}  // namespace patrol
