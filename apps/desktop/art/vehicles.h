#pragma once
// The look of the vehicles, drawn in place of their body box: a body type and paint chosen from the vehicle's
// name and tag, within the box the scene gives it (its wheels stay the scene's own).
#include <vector>

#include "apps/desktop/scene_view.h"

namespace patrol::desktop::art {

enum class BodyType { Sedan, Hatchback, Van, Pickup, Truck, Suv, Sports };

struct VehicleLook {
  BodyType body = BodyType::Sedan;
  Color paint;
  bool police = false;    // livery and a light bar on the roof
  bool lampsLit = false;  // head and tail lamps glow (its lights are on at night)
};

// The look of a vehicle from its name and tag: the player's police vehicles, the traffic (five body types in
// varied colours, by its number) and the mission cars (a sports car and a getaway van); `paint` is the scene's.
VehicleLook LookOf(const GameObject& vehicle, Color paint);
// The pieces of a vehicle whose body box is `body` (a unit box's world matrix). The light bar flashes red and blue
// while `flashing`, `time` seconds giving its phase.
void AddVehicle(const VehicleLook& look, const Mat4& body, bool flashing, double time, std::vector<DrawItem>& out);

}  // namespace patrol::desktop::art
