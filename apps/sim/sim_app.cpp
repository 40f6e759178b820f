/*
 * Builds the simulated phone and takes the app on it through launch, restart and end. The host
 * holds a plain pointer to the store and each engine is built from that host, so the engine has to
 * go before the store does.
 */
#include "apps/sim/sim_app.h"

#include <stdlib.h>

#include "platform/ads_sdk/network.h"
#include "platform/input.h"
#include "platform/physics/physics.h"
#include "scenes/game.h"
#include "scenes/persistent_objects.h"

namespace patrol::sim {

SimApp::SimApp(std::optional<std::filesystem::path> storePath) {
  if (storePath) {
    storePath_ = *storePath;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "patrol-sim-XXXXXX").string();
    // mkdtemp writes the real name into the pattern. If it fails, the save goes straight into the
    // temporary folder and the destructor removes nothing.
    if (mkdtemp(pattern.data())) tempDir_ = pattern;
    storePath_ = (tempDir_ ? *tempDir_ : std::filesystem::temp_directory_path()) / "save.db";
  }
  store_ = std::make_unique<KeyValueStore>(storePath_);
  host_.store = store_.get();
  // A new phone: a fresh ad network beside the store, and the ad objects' editor values as built.
  host_.adNetwork = std::make_shared<adsdk::Network>(storePath_.parent_path());
  PersistentAds() = PersistentAdsSettings{};
}

SimApp::~SimApp() {
  End();
  store_.reset();
  if (tempDir_) {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(*tempDir_, ec);
  }
}

void SimApp::Start(std::optional<std::string> scene) {
  End();
  killed_ = false;
  engine_ = std::make_unique<Engine>(GameConfig(), host_);
  ++launches_;
  Input::Reset();  // a fresh app starts with nothing pressed
  // Physics is switched on before Launch so that it already runs in the first frame.
  if (physics) physics::SetRunning(*engine_, true);
  engine_->Launch(std::move(scene));
}

void SimApp::Restart() {
  End();
  // The host lets go of the old store before it is destroyed, and the old store is closed before
  // the same file is opened again.
  host_.store = nullptr;
  store_.reset();
  store_ = std::make_unique<KeyValueStore>(storePath_);
  host_.store = store_.get();
  Start();
}

void SimApp::End() { engine_.reset(); }

void SimApp::Kill() {
  if (engine_) engine_->MarkKilled();
  engine_.reset();
  killed_ = true;
}

}  // namespace patrol::sim
