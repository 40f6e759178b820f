// The light of the 3D view: the sun's shadow square, the quality levels' shadows, the ambient light and the sky.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/desktop/art/sky.h"
#include "apps/desktop/lighting.h"
#include "apps/desktop/scene_view.h"
#include "apps/desktop/sky_drawer.h"
#include "apps/desktop/sun_shadow.h"

namespace patrol::desktop {
namespace {

constexpr float kReach = 60;
constexpr int kSize = 1024;
// The way the light travels, so y is negative and -kSun points at the sun.
const Vector3 kSun = Vector3{-0.32f, -0.77f, 0.56f}.Normalized();

// A positive pitch looks down: 89 is almost straight at the ground and -70 up into the sky. Yaw 0
// looks along +z and 90 along +x.
ViewPose Chase(Vector3 eye, float yaw, float pitch) {
  ViewPose pose;
  pose.eye = eye;
  pose.rotation = Quaternion::Euler(pitch, yaw, 0);
  return pose;
}

// The cube from -1 to 1 that the shadow matrix maps its square to; a point outside it has no place
// in the shadow map.
bool Inside(Vector3 p) { return std::fabs(p.x) < 1 && std::fabs(p.y) < 1 && std::fabs(p.z) < 1; }

TEST(SunShadow, CoversTheGroundTheCameraLooksAt) {
  struct Case {
    const char* what;
    ViewPose camera;
    Vector3 seen;  // a point of the ground the camera shows
  };
  const Case kCases[] = {
      {"chase camera, 20 m ahead", Chase({3, 3, -40}, 0, 8), {3, 0, -20}},
      {"chase camera turned round", Chase({3, 3, -40}, 180, 8), {3, 0, -65}},
      {"beside the car", Chase({3, 3, -40}, 90, 8), {-5 + 3 + 20, 0, -40}},
      {"high cut-scene camera looking down the street", Chase({4, 26, 32}, 0, 31), {4, 0, 80}},
      {"top view straight down", Chase({35, 31, 5}, 0, 89), {35, 0, 5}},
  };
  for (const Case& c : kCases) {
    Mat4 m = SunShadowMatrix(c.camera, kSun, kReach, kSize);
    EXPECT_TRUE(Inside(m.TransformPoint(c.seen))) << c.what;
    // What casts the shadow must be inside as well as the ground it falls on, or a house in view
    // would lose its shadow.
    EXPECT_TRUE(Inside(m.TransformPoint(c.seen + Vector3{0, 12, 0}))) << c.what << ": a roof over it";
  }
}

TEST(SunShadow, FallsAlongTheSunAndNearerToTheSunIsShallower) {
  Mat4 m = SunShadowMatrix(Chase({0, 3, 0}, 30, 8), kSun, kReach, kSize);
  Vector3 roof{4, 10, 12};
  // Follows the light from the roof until y is 0. The roof at (4, 10, 12) goes 10 / 0.77 = 12.99
  // steps of the unscaled direction and lands near (-0.16, 0, 19.27); normalizing changes both
  // factors alike.
  Vector3 ground = roof + kSun * (roof.y / -kSun.y);  // where the roof's shadow falls
  Vector3 a = m.TransformPoint(roof), b = m.TransformPoint(ground);
  // The same x and y put both points on one spot of the map, and the smaller z of the roof is what
  // lets it shade the ground there.
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_LT(a.z, b.z);
}

// The square moves in whole texels, so the shadow of a still house does not crawl while the car drives.
TEST(SunShadow, MovesInWholeTexels) {
  Vector3 house{10, 5, 30};
  Mat4 first = SunShadowMatrix(Chase({0, 3, 0}, 0, 8), kSun, kReach, kSize);
  // From a small creep to a jump of many metres; the camera moves sideways too, so both axes of
  // the square have to snap.
  for (float step : {0.013f, 0.29f, 1.7f, 13.1f}) {
    Mat4 moved = SunShadowMatrix(Chase({step * 0.4f, 3, step}, 0, 8), kSun, kReach, kSize);
    Vector3 a = first.TransformPoint(house), b = moved.TransformPoint(house);
    for (float d : {a.x - b.x, a.y - b.y}) {
      // The square is 2 wide and kSize texels across, so a shift of 1 is 512 texels, and 3 texels
      // are about 0.00586.
      float texels = d * kSize / 2;
      EXPECT_NEAR(texels, std::round(texels), 2e-2f) << "step " << step;
    }
  }
}

TEST(SunShadow, TurnedDownByTheQualityLevel) {
  EXPECT_EQ(ShadowSizeFor(0), 0);  // devices of 2 GB or less: no shadow
  EXPECT_GT(ShadowSizeFor(1), 0);
  EXPECT_GT(ShadowSizeFor(2), ShadowSizeFor(1));
}

float Sum(Vector3 v) { return v.x + v.y + v.z; }

TEST(Lighting, AmbientFromTheSkyByDayAndDimBlueAtNight) {
  SceneView day;
  SceneView night;
  // Only the flag differs from the day's view, so the dimmer and bluer light comes from it.
  night.night = true;
  Ambient d = AmbientOf(day), n = AmbientOf(night);
  EXPECT_GT(Sum(d.sky), Sum(d.ground)) << "the sky lights more than the ground gives back";
  EXPECT_GT(Sum(n.sky), Sum(n.ground));
  EXPECT_LT(Sum(n.sky), Sum(d.sky) * 0.7f);
  EXPECT_GT(n.sky.z, n.sky.x) << "the night is blue";
  SceneView dusk;
  dusk.sky = {0.9f, 0.5f, 0.3f, 1};
  // Red less blue measures the warmth of the light, compared with that of a day under the default
  // sky.
  EXPECT_GT(AmbientOf(dusk).sky.x - AmbientOf(dusk).sky.z, d.sky.x - d.sky.z) << "a red sky tints the light";
}

// Every vertex's direction, and the mean of the directions.
std::vector<Vector3> Directions(const art::SkyMesh& m) {
  std::vector<Vector3> out;
  // A vertex begins with its direction, and the stride steps over its other floats. The bound asks
  // for a whole vertex, so a short tail is not read.
  for (size_t i = 0; i + art::kSkyVertexFloats <= m.vertices.size(); i += art::kSkyVertexFloats)
    out.push_back({m.vertices[i], m.vertices[i + 1], m.vertices[i + 2]});
  return out;
}

TEST(Sky, CloudsAndStarsStayOverTheHorizon) {
  for (const auto& [what, mesh] : {std::pair{"clouds", art::Clouds()}, std::pair{"stars", art::Stars()}}) {
    auto dirs = Directions(mesh);
    ASSERT_GT(dirs.size(), 50u) << what;
    for (Vector3 d : dirs) {
      // On a unit direction a height of 0.02 is a little over one degree above the horizon.
      EXPECT_GT(d.y, 0.02f) << what;
      EXPECT_NEAR(d.Magnitude(), 1, 1e-3f) << what;
    }
  }
  art::SkyMesh clouds = art::Clouds();
  size_t vertices = Directions(clouds).size();
  // An index past the last vertex would make the drawing read beyond the mesh.
  for (uint32_t index : clouds.indices) ASSERT_LT(index, vertices);
}

TEST(Sky, SunAndMoonDiscsSitWhereTheyShine) {
  Vector3 toSun = -kSun;
  Vector3 toMoon = art::SkyDirection(15, 10);
  for (const auto& [what, mesh, toward] :
       {std::tuple{"sun", art::SunDisc(toSun), toSun}, std::tuple{"moon", art::Moon(toMoon), toMoon}}) {
    // For unit vectors the dot product is the cosine of the angle between them, so more than cos
    // 11, about 0.98, means within 11 degrees of the middle.
    for (Vector3 d : Directions(mesh)) EXPECT_GT(Vector3::Dot(d, toward), std::cos(11 * kDegToRad)) << what;
  }
}

TEST(Sky, CloudsDrift) {
  EXPECT_GT(CloudDrift(10), CloudDrift(0));
  EXPECT_GT(CloudDrift(60) - CloudDrift(0), 5) << "a minute moves them visibly";
  EXPECT_LT(CloudDrift(1) - CloudDrift(0), 1) << "but slowly";
}

// The sky's dome is drawn only where it may show: the cells the ground hides are left out, and only those.
TEST(Sky, DomeLeavesOutOnlyTheCellsTheGroundHides) {
  constexpr int kColumns = 16, kRows = 12;
  constexpr float kAspect = 16.0f / 9, kReach = 780;
  // Cells are stored row by row from the bottom of the screen, so row 0 is the lowest and kRows -
  // 1 the highest.
  auto shownAt = [](const std::vector<bool>& shown, int row) {
    int n = 0;
    for (int c = 0; c < kColumns; ++c) n += shown[static_cast<size_t>(row * kColumns + c)];
    return n;
  };
  struct Case {
    const char* what;
    ViewPose camera;
    float reach;
    int bottomShown, topShown, allShown;  // -1: any
  };
  // Hiding cells is only right when the ground is really drawn over them. Without a reach, from
  // below the ground, or with the ground clipped by the near plane, all 16 x 12 = 192 cells have
  // to stay.
  const Case kCases[] = {
      {"no ground", Chase({0, 3, 0}, 0, 8), 0, kColumns, kColumns, kColumns * kRows},
      {"chase camera in the town", Chase({3, 3, -40}, 0, 8), kReach, 0, kColumns, -1},
      {"looking up", Chase({3, 3, -40}, 0, -70), kReach, kColumns, kColumns, kColumns * kRows},
      {"high over the town looking down", Chase({0, 120, 0}, 30, 60), kReach, 0, 0, 0},
      {"below the ground", Chase({0, -1, 0}, 0, 8), kReach, kColumns, kColumns, kColumns * kRows},
      {"the ground nearer than the near plane", Chase({0, 0.1f, 0}, 0, 89), kReach, kColumns, kColumns,
       kColumns * kRows},
  };
  for (const Case& c : kCases) {
    std::vector<bool> shown = DomeCellsShown(c.camera, kAspect, c.reach, kColumns, kRows);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kColumns * kRows)) << c.what;
    EXPECT_EQ(shownAt(shown, 0), c.bottomShown) << c.what;
    EXPECT_EQ(shownAt(shown, kRows - 1), c.topShown) << c.what;
    int all = 0;
    for (bool s : shown) all += s;
    if (c.allShown >= 0) {
      EXPECT_EQ(all, c.allShown) << c.what;
    }
  }
  // At the edge of the ground, looking out: the ground ends short of the horizon, so the cells just under it show.
  ViewPose edge = Chase({770, 2, 0}, 90, 0);
  std::vector<bool> out = DomeCellsShown(edge, kAspect, kReach, kColumns, kRows);
  EXPECT_EQ(shownAt(out, 0), 0);
  EXPECT_EQ(shownAt(out, kRows / 2 - 1), kColumns) << "the row just under the horizon";
  std::vector<bool> in = DomeCellsShown(Chase({0, 2, 0}, 90, 0), kAspect, kReach, kColumns, kRows);
  EXPECT_EQ(shownAt(in, kRows / 2 - 2), 0) << "from the middle the ground reaches further";
  // Every cell left out has ground under its middle, inside the reach.
  for (const ViewPose& pose : {Chase({3, 3, -40}, 0, 8), Chase({200, 30, 100}, 120, 25), edge}) {
    std::vector<bool> shown = DomeCellsShown(pose, kAspect, kReach, kColumns, kRows);
    float tanHalf = std::tan(pose.fieldOfView * kDegToRad * 0.5f);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        // Only left-out cells are checked: one drawn needlessly costs a little work, while one
        // wrongly left out is a hole in the sky.
        if (shown[static_cast<size_t>(r * kColumns + c)]) continue;
        // The middle of the cell on a screen from -1 to 1: column 0 of 16 gives -0.9375 and column
        // 15 gives 0.9375.
        float x = -1 + (2.0f * static_cast<float>(c) + 1) / kColumns,
              y = -1 + (2.0f * static_cast<float>(r) + 1) / kRows;
        Vector3 ray = (pose.rotation * Vector3{x * tanHalf * kAspect, y * tanHalf, 1}).Normalized();
        // Must hold before the division by -ray.y below; a level or rising ray never meets the
        // ground.
        ASSERT_LT(ray.y, 0) << r << " " << c;
        // The ray stretched until it reaches y 0: from a height of 2 with ray.y at -0.1 that is 20
        // along it.
        Vector3 ground = pose.eye + ray * (pose.eye.y / -ray.y);
        EXPECT_LT(std::fabs(ground.x), kReach) << r << " " << c;
        EXPECT_LT(std::fabs(ground.z), kReach) << r << " " << c;
      }
  }
}

}  // namespace
}  // namespace patrol::desktop
