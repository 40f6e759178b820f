#include "apps/desktop/art/vehicles.h"

#include <cmath>
#include <string>

namespace patrol::desktop::art {
namespace {

constexpr Color kGlass{0.16f, 0.21f, 0.29f, 1}, kWhite{0.94f, 0.94f, 0.94f, 1}, kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr Color kTrafficPaints[] = {{0.80f, 0.15f, 0.12f, 1}, {0.95f, 0.95f, 0.92f, 1}, {0.15f, 0.35f, 0.70f, 1},
                                    {0.95f, 0.75f, 0.15f, 1}, {0.25f, 0.55f, 0.30f, 1}, {0.55f, 0.55f, 0.58f, 1},
                                    {0.45f, 0.20f, 0.45f, 1}, {0.92f, 0.50f, 0.20f, 1}};

int NumberIn(const std::string& name) {
  size_t i = name.find_first_of("0123456789");
  return i == std::string::npos ? 0 : std::stoi(name.substr(i));
}

// A piece from its centre and size in fractions of the body box (each axis from -0.5 to 0.5).
struct Pieces {
  const Mat4& body;
  std::vector<DrawItem>& out;
  void Add(Vector3 centre, Vector3 size, Color color, bool emissive = false, ShapeKind kind = ShapeKind::Box) {
    out.push_back({kind, body * Compose(centre, Quaternion::Identity(), size), color, emissive});
  }
};

// The lower body, full size, with bumpers; `top` is where it ends (fraction of the height).
void Lower(Pieces& p, Color paint, float top) {
  p.Add({0, (top - 0.5f) / 2, 0}, {1, top + 0.5f, 1}, paint);
  p.Add({0, -0.32f, 0.49f}, {1.02f, 0.18f, 0.04f}, kBlack);
  p.Add({0, -0.32f, -0.49f}, {1.02f, 0.18f, 0.04f}, kBlack);
}

// A glass cabin from `back` to `front` (fractions of the length) up to `top`, with a painted roof.
void Cabin(Pieces& p, Color paint, float bottom, float top, float back, float front, float width = 0.96f) {
  float mid = (back + front) / 2, len = front - back;
  p.Add({0, (bottom + top) / 2, mid}, {width, top - bottom, len}, kGlass);
  p.Add({0, top, mid - 0.01f}, {width + 0.02f, 0.05f, len - 0.04f}, paint);
}

// Red lamps either side at the back with a light number plate between them, and white lamps at the front; lit,
// they glow.
void Lamps(Pieces& p, bool lit) {
  Color tail = lit ? Color{1, 0.16f, 0.1f, 1} : Color{0.75f, 0.06f, 0.05f, 1};
  Color head = lit ? Color{1, 0.96f, 0.82f, 1} : Color{0.82f, 0.83f, 0.8f, 1};
  for (float x : {-0.4f, 0.4f}) {
    p.Add({x, -0.15f, -0.505f}, {0.14f, 0.08f, 0.02f}, tail, lit);
    p.Add({x * 0.9f, -0.17f, 0.505f}, {0.16f, 0.07f, 0.02f}, head, lit);
  }
  p.Add({0, -0.18f, -0.505f}, {0.26f, 0.08f, 0.015f}, {0.9f, 0.9f, 0.86f, 1});
}

void Body(Pieces& p, BodyType type, Color paint) {
  switch (type) {
    case BodyType::Sedan:
      Lower(p, paint, 0.08f);
      Cabin(p, paint, 0.08f, 0.47f, -0.3f, 0.2f);
      break;
    case BodyType::Hatchback:
      Lower(p, paint, 0.08f);
      Cabin(p, paint, 0.08f, 0.48f, -0.47f, 0.15f);
      break;
    case BodyType::Suv:
      Lower(p, paint, 0.1f);
      Cabin(p, paint, 0.1f, 0.48f, -0.47f, 0.22f);
      break;
    case BodyType::Van:
      Lower(p, paint, 0.1f);
      p.Add({0, 0.3f, -0.1f}, {1, 0.4f, 0.8f}, paint);  // the tall load box
      for (float x : {-0.22f, 0.22f})
        p.Add({x, 0.34f, -0.5f}, {0.36f, 0.16f, 0.02f}, kGlass);  // its back doors' windows
      Cabin(p, paint, 0.1f, 0.46f, 0.3f, 0.42f, 0.98f);           // the windscreen ahead of it
      break;
    case BodyType::Pickup:
      Lower(p, paint, 0.05f);
      Cabin(p, paint, 0.05f, 0.47f, -0.05f, 0.28f);
      for (float x : {-0.47f, 0.47f}) p.Add({x, 0.15f, -0.28f}, {0.06f, 0.2f, 0.44f}, paint);  // the bed's sides
      p.Add({0, 0.15f, -0.48f}, {1, 0.2f, 0.04f}, paint);
      break;
    case BodyType::Truck:
      Lower(p, kBlack, -0.2f);
      p.Add({0, 0.2f, 0.36f}, {1, 0.6f, 0.28f}, paint);                      // the cab
      p.Add({0, 0.3f, 0.5f}, {0.9f, 0.22f, 0.02f}, kGlass);                  // its windscreen
      p.Add({0, 0.15f, -0.14f}, {1, 0.7f, 0.7f}, {0.88f, 0.88f, 0.86f, 1});  // the cargo box
      break;
    case BodyType::Sports:
      Lower(p, paint, -0.05f);
      Cabin(p, paint, -0.05f, 0.3f, -0.22f, 0.12f, 0.9f);
      p.Add({0, 0.08f, -0.46f}, {0.9f, 0.04f, 0.08f}, kBlack);  // the spoiler
      break;
  }
}

// White doors and a black bar with red and blue lamps on the roof, lit in turn while it flashes.
void Police(Pieces& p, BodyType type, bool flashing, double time) {
  p.Add({0, -0.12f, -0.02f}, {1.01f, 0.28f, 0.36f}, kWhite);
  float roof = type == BodyType::Sports ? 0.33f : 0.5f;
  p.Add({0, roof + 0.03f, -0.02f}, {0.6f, 0.05f, 0.05f}, kBlack);
  bool redTurn = std::fmod(time, 0.5) < 0.25;
  Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.15f, 0.3f, 1, 1}, dimRed{0.4f, 0.08f, 0.08f, 1},
      dimBlue{0.08f, 0.12f, 0.4f, 1};
  bool redLit = flashing && redTurn, blueLit = flashing && !redTurn;
  p.Add({-0.16f, roof + 0.07f, -0.02f}, {0.26f, 0.07f, 0.05f}, redLit ? red : dimRed, redLit);
  p.Add({0.16f, roof + 0.07f, -0.02f}, {0.26f, 0.07f, 0.05f}, blueLit ? blue : dimBlue, blueLit);
}

}  // namespace

VehicleLook LookOf(const GameObject& vehicle, Color paint) {
  const std::string& name = vehicle.name;
  if (name.rfind("Police", 0) == 0) {
    BodyType body = name == "PoliceSuv"           ? BodyType::Suv
                    : name == "PoliceVan"         ? BodyType::Van
                    : name == "PoliceInterceptor" ? BodyType::Sports
                                                  : BodyType::Sedan;
    return {body, paint, true};
  }
  if (name.rfind("MissionCar", 0) == 0)  // the first suspect flees in a red sports car, the others in slate-grey vans
    return vehicle.CompareTag("car0") ? VehicleLook{BodyType::Sports, {0.85f, 0.08f, 0.06f, 1}}
                                      : VehicleLook{BodyType::Van, {0.3f, 0.33f, 0.38f, 1}};
  if (name.rfind("TrafficCar", 0) == 0) {
    constexpr BodyType kTraffic[] = {BodyType::Hatchback, BodyType::Sedan, BodyType::Van, BodyType::Pickup,
                                     BodyType::Truck};
    int n = NumberIn(name);
    return {kTraffic[n % 5], kTrafficPaints[(n * 3) % 8]};
  }
  return {BodyType::Sedan, paint};
}

void AddVehicle(const VehicleLook& look, const Mat4& body, bool flashing, double time, std::vector<DrawItem>& out) {
  Pieces p{body, out};
  Lamps(p, look.lampsLit);
  Body(p, look.body, look.paint);
  if (look.police) Police(p, look.body, flashing, time);
}

}  // namespace patrol::desktop::art
