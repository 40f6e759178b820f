#include "platform/audio.h"

#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// A source set to play on awake plays at the scene's start when shown, and again each time its object is shown;
// hiding it stops it. One without the setting waits to be played.
TEST(AudioSourceTest, PlaysOnAwakeEachTimeItsObjectIsShownAndStopsWhenHidden) {
  EngineFixture f;
  GameObject *shown = nullptr, *hidden = nullptr;
  AudioSource *music = nullptr, *jingle = nullptr, *quiet = nullptr;
  f.buildA = [&](Engine &e) {
    shown = e.CreateObject("music");
    music = shown->AddComponent<AudioSource>("music", true);
    music->playOnAwake = true;
    quiet = shown->AddComponent<AudioSource>("quiet");
    hidden = e.CreateObject("panel");
    jingle = hidden->AddComponent<AudioSource>("jingle");
    jingle->playOnAwake = true;
    hidden->SetActive(false);
  };
  f.Launch();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->playCount(), 1);
  EXPECT_EQ(jingle->playCount(), 0) << "not while hidden";
  EXPECT_EQ(quiet->playCount(), 0);

  for (int show = 1; show <= 2; ++show) {
    hidden->SetActive(true);
    EXPECT_EQ(jingle->playCount(), show);
    EXPECT_TRUE(jingle->isPlaying());
    hidden->SetActive(false);
    EXPECT_FALSE(jingle->isPlaying());
  }
  shown->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  shown->SetActive(true);
  EXPECT_TRUE(music->isPlaying()) << "a looping source set so starts again when shown";
  EXPECT_EQ(quiet->playCount(), 0);
}

}  // namespace
}  // namespace patrol::testing
