// The town's buildings on the free-roam map: laid out round the map's streets, clear of everything the scene stands
// on the ground, each solid part a static collider tagged as a building.
#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/shape.h"
#include "scenes/gameplay_build.h"
#include "scenes/town_plan.h"

namespace patrol::gameplay {
namespace {

const char* NameOf(town::BuildingKind kind) {
  switch (kind) {
    case town::BuildingKind::House:
      return "House";
    case town::BuildingKind::Shop:
      return "Shop";
    case town::BuildingKind::Flats:
      return "Flats";
    case town::BuildingKind::PetrolStation:
      return "PetrolStation";
    case town::BuildingKind::PoliceStation:
      return "PoliceStation";
    case town::BuildingKind::Garden:
      break;
  }
  return "Garden";
}

// The map's flat slabs: the streets, and the lots (parking, access, the station's).
void ReadSlabs(const GameObject& map, town::StreetPlan& plan) {
  for (const auto& child : map.children()) {
    const Shape* s = child->GetComponent<Shape>();
    if (!s) continue;
    if (child->name == "Ground") plan.groundHalf = std::max(s->size.x, s->size.z) * 0.5f;
    if (s->kind != ShapeKind::Box || s->size.y > 0.5f || std::max(s->size.x, s->size.z) < 10) continue;
    Vector3 p = child->transform.position() + s->offset;
    town::GroundRect r{p.x, p.z, s->size.x, s->size.z};
    bool lot = child->name.find("Lot") != std::string::npos || child->name.find("Access") != std::string::npos;
    (lot ? plan.lots : plan.streets).push_back(r);
    if (!lot) plan.streetNames.push_back(child->name);
    if (child->name == "StationLot") plan.stationLot = r;
  }
}

// Small things of the scene standing on the ground (trees, props, markers, figures, vehicles), shown now or later.
void ReadKeepClear(Engine& e, town::StreetPlan& plan) {
  e.ForEachObject([&](GameObject& o) {
    const Shape* s = o.GetComponent<Shape>();
    if (!s) return;
    Vector3 centre = o.transform.TransformPoint(s->offset);
    if (s->size.x < 30 && s->size.z < 30 && centre.y < 15) plan.keepClear.push_back(centre);
  });
}

}  // namespace

void BuildTown(Engine& e) {
  GameObject* map = e.FindByName("Map");
  if (!map) return;
  GameObject* root = Place(e, "Town", map, {});
  auto* table = root->AddComponent<town::TownTable>();
  ReadSlabs(*map, table->plan);
  ReadKeepClear(e, table->plan);
  table->buildings = town::PlaceBuildings(table->plan);
  for (const town::Building& b : table->buildings) {
    const auto& parts = town::SolidParts(b.kind);
    if (parts.empty()) continue;
    GameObject* building = Place(e, NameOf(b.kind), root, b.front);
    building->tag = town::kBuildingTag;
    building->isStatic = true;
    for (const town::Block& part : parts) {
      town::Block box = b.InWorld(part);
      auto* c = building->AddComponent<Collider>(ColliderShape::Box);
      c->center = box.centre - b.front;
      c->size = box.size;
    }
  }
}

}  // namespace patrol::gameplay
