/*
 * Gives a test an engine running a single scene that the test fills in, over a key-value store in
 * a temporary file. SetUp opens the store and hands the host a plain pointer to it; the test then
 * calls Launch itself, and TearDown takes the engine down before the store.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/store/key_value_store.h"

namespace patrol::desktop {

// A one-scene engine whose scene the test builds.
class OneSceneEngine : public ::testing::Test {
 protected:
  void Launch(std::function<void(Engine&)> build) {
    EngineConfig config;
    config.buildList = {{"Test", std::move(build)}};
    engine_ = std::make_unique<Engine>(std::move(config), host_);
    engine_->Launch();
  }
  void SetUp() override {
    // The process id and test name keep tests running side by side on separate files.
    path_ = std::filesystem::temp_directory_path() /
            ("patrol-desktop-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    store_ = std::make_unique<KeyValueStore>(path_);
    host_.store = store_.get();
  }
  void TearDown() override {
    engine_.reset();
    store_.reset();
    std::filesystem::remove(path_);
    std::filesystem::remove(path_.string() + "-wal");
    std::filesystem::remove(path_.string() + "-shm");
  }

  std::filesystem::path path_;
  std::unique_ptr<KeyValueStore> store_;
  Host host_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace patrol::desktop
