/*
 * Checks the matrices behind the 3D view, the nearest-rank percentile and the measures taken from
 * pictures. The camera checks send world points through projection and view together and ask where
 * on the screen they land. The picture checks go through real files: the fixture writes two tiny
 * PNGs before the test and removes their directory afterwards, and the test loads them back. Their
 * pixels are known, so each expected measure can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>

#include "apps/desktop/frame_stats.h"
#include "apps/desktop/gl_math.h"
#include "apps/desktop/image_stats.h"

namespace patrol::desktop {
namespace {

// Where a world point lands on screen: x and y in -1..1 (right and up), or nothing behind the camera.
bool Project(const Mat4& viewProj, Vector3 p, float& x, float& y) {
  // The matrix times (p, 1), one row at a time; the fourth value is the one to divide by.
  float clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] = viewProj.at(r, 0) * p.x + viewProj.at(r, 1) * p.y + viewProj.at(r, 2) * p.z + viewProj.at(r, 3);
  // Has to come before the division: at 0 or less the point is level with or behind the camera,
  // and x and y are left as they were.
  if (clip[3] <= 0) return false;
  x = clip[0] / clip[3];
  y = clip[1] / clip[3];
  return true;
}

TEST(ViewMatrix, TheCamerasForwardIsTheScreenCentreAndItsRightAndUpAreTheScreens) {
  struct Case {
    Vector3 eye;
    Vector3 euler;
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{5, 2, -3}, {0, 90, 0}}, {{1, 10, 1}, {60, 200, 0}}};
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    // The view is applied first and the projection second, so the order of the product matters.
    Mat4 vp = Perspective(60, 16.0f / 9, 0.1f, 100) * ViewMatrix(c.eye, q);
    Vector3 ahead = c.eye + q * Vector3{0, 0, 10};
    float x, y;
    ASSERT_TRUE(Project(vp, ahead, x, y));
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
    ASSERT_TRUE(Project(vp, ahead + q * Vector3{1, 0, 0}, x, y));
    // With 60 degrees taken vertically, one step right at a distance of 10 lands near 1 / (10 x
    // 0.577 x 1.78) = 0.097; the bound checks the side, not the exact place.
    EXPECT_GT(x, 0.05f) << "the camera's right shows on the right";
    ASSERT_TRUE(Project(vp, ahead + q * Vector3{0, 1, 0}, x, y));
    EXPECT_GT(y, 0.05f) << "the camera's up shows at the top";
    EXPECT_FALSE(Project(vp, c.eye - q * Vector3{0, 0, 10}, x, y)) << "what is behind is not shown";
  }
}

TEST(Compose, AppliesScaleThenRotationThenPosition) {
  Mat4 m = Compose({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  Vector3 p = m.TransformPoint({1, 0, 0});  // scaled to (2,0,0), turned a quarter about up: (0,0,-2)
  // Adding the position to (0, 0, -2) gives (1, 2, 1). Turning before scaling would leave z at 2,
  // because the stretch along x would miss the turned point.
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 1, 1e-5);
}

TEST(Percentile, NearestRank) {
  struct Case {
    std::vector<double> samples;
    double percent, expected;
  };
  // The rank is the percentage of the count, rounded up: 99% of 10 is 9.9, so the tenth, and 90%
  // is the ninth. Rank 0 becomes the first, no samples give 0, and the unsorted case shows that
  // order does not matter.
  const Case cases[] = {
      {{}, 50, 0},
      {{7}, 99, 7},
      {{5, 1, 4, 2, 3}, 50, 3},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 99, 10},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
      {{1, 2, 3, 4}, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Percentile(c.samples, c.percent), c.expected);
}

// Two small pictures on disk: one half black and half white, one all white.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("patrol-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::vector<unsigned char> half(8 * 4 * 3, 255), white(8 * 4 * 3, 255);
    // Blackens the left four of the eight columns, three bytes to a pixel.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) half[(y * 8 + x) * 3 + c] = 0;
    stbi_write_png((dir_ / "half.png").c_str(), 8, 4, 3, half.data(), 8 * 3);
    stbi_write_png((dir_ / "white.png").c_str(), 8, 4, 3, white.data(), 8 * 3);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PictureTest, LuminanceColoursAndDifferencesByArea) {
  Picture half, white;
  ASSERT_TRUE(half.Load((dir_ / "half.png").string()));
  ASSERT_TRUE(white.Load((dir_ / "white.png").string()));
  EXPECT_FALSE(Picture().Load((dir_ / "missing.png").string()));
  EXPECT_NEAR(MeanLuminance(half), 127.5, 0.01);
  EXPECT_NEAR(MeanLuminance(half, {0, 0, 4, 4}), 0, 0.01);
  EXPECT_NEAR(MeanLuminance(half, {4, 0, 100, 100}), 255, 0.01) << "an area past the edge is clipped";
  EXPECT_EQ(PixelsBrighterThan(half, {}, 127), 16);
  // Six columns reach two into the white half: 2 x 4 rows = 8.
  EXPECT_EQ(PixelsBrighterThan(half, {0, 0, 6, 4}, 127), 8) << "the white half's pixels in the area";
  EXPECT_EQ(PixelsBrighterThan(white, {}, 255), 0) << "brighter, not as bright";
  EXPECT_EQ(ColourCount(half), 2);
  EXPECT_EQ(ColourCount(white), 1);
  EXPECT_NEAR(MeanDifference(half, white), 127.5, 0.01);
  EXPECT_NEAR(MeanDifference(half, white, {4, 0, 4, 4}), 0, 0.01);
  Picture other;
  other.width = 2;
  other.height = 2;
  other.rgb.assign(12, 0);
  // A mean difference is never below 0, so -1 can't be taken for a measured one.
  EXPECT_EQ(MeanDifference(half, other), -1) << "pictures of different sizes";
}

}  // namespace
}  // namespace patrol::desktop
