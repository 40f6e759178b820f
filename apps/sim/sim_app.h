#pragma once
// One simulated phone running the game headless: the device, the save store and the app's engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/store/key_value_store.h"

namespace patrol::sim {

class SimApp {
 public:
  // Uses the store file at `storePath`; with none, a fresh file in a temporary folder removed at the end.
  explicit SimApp(std::optional<std::filesystem::path> storePath = std::nullopt);
  ~SimApp();

  Host& host() { return host_; }
  Engine* engine() { return engine_.get(); }
  KeyValueStore& store() { return *store_; }
  double step = 1.0 / 60.0;
  // Whether apps started from now on run the physics system (off: contacts come only from the runner).
  bool physics = false;

  // Launches the app (process-wide values as at app start) and runs its first frame.
  void Start(std::optional<std::string> scene = std::nullopt);
  // How many times the app was launched (by Start or Restart): tells one run of it from the next.
  int launches() const { return launches_; }
  // Ends the app and launches it again from the first scene, reopening the save store from its file.
  void Restart();
  void End();
  // Ends the app at once, as the phone kills it: no behaviour hears of it; `Restart` then reopens the store's file.
  void Kill();
  bool killed() const { return killed_; }
  bool running() const { return engine_ != nullptr; }
  void Frame() {
    engine_->Frame(step);
    if (afterFrame) afterFrame(*this);
  }
  // Called after every frame of every app (the desktop client draws scripted runs through it); empty by default.
  static inline std::function<void(SimApp&)> afterFrame;

 private:
  Host host_;
  std::filesystem::path storePath_;
  std::optional<std::filesystem::path> tempDir_;
  std::unique_ptr<KeyValueStore> store_;
  int launches_ = 0;
  std::unique_ptr<Engine> engine_;
  bool killed_ = false;
};

}  // namespace patrol::sim
