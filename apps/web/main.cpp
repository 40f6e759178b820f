// patrol in the browser: the interactive game driven by the page's animation frames, its save on IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "apps/desktop/client.h"
#include "apps/desktop/window.h"
#include "apps/web/query.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace {

using patrol::desktop::InteractiveGame;

std::unique_ptr<InteractiveGame> game;
int wakeLockWanted = -1;  // what the page was last told: 1 keep the screen on, 0 let it sleep

// What the store's files looked like at the last sync to IndexedDB: a commit changes the log's size or time.
struct FilesSeen {
  std::string seen;
  bool Changed(const std::filesystem::path& store) {
    std::string now;
    for (const char* side : {"", "-wal"}) {
      std::error_code ec;
      auto path = std::filesystem::path(store.string() + side);
      auto size = std::filesystem::file_size(path, ec);
      auto time = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
      now += std::to_string(ec ? 0ULL : static_cast<unsigned long long>(size)) + ":" +
             std::to_string(ec ? 0LL : static_cast<long long>(time)) + ";";
    }
    if (now == seen) return false;
    seen = now;
    return true;
  }
} filesSeen;

// The phone's state as the browser tells it while the game runs: the network and the screen-sleep setting.
void FollowBrowser(patrol::Device& device) {
  device.internetReachable = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  int keepAwake = device.sleepTimeout == patrol::kSleepNever ? 1 : 0;
  if (keepAwake != wakeLockWanted) {
    wakeLockWanted = keepAwake;
    EM_ASM({ Module.patrolWakeLock($0 != 0); }, keepAwake);
  }
}

// The web pages the game opened this frame, each in a new tab (the device lets only http and https through).
size_t pagesOpened = 0;
void OpenNewPages(const patrol::Device& device) {
  for (; pagesOpened < device.openedUrls().size(); ++pagesOpened)
    EM_ASM({ Module.patrolOpenPage(UTF8ToString($0)); }, device.openedUrls()[pagesOpened].c_str());
}

void Frame() {
  FollowBrowser(game->engine().device());
  bool more = game->Frame();
  OpenNewPages(game->engine().device());
  if (filesSeen.Changed(game->store().Path())) EM_ASM({ Module.patrolSync(); });
  if (!more) {
    emscripten_cancel_main_loop();
    game->Finish();
    EM_ASM({ Module.patrolClosed(); });
  }
}

}  // namespace

// The page's tests read the game's state through this, as JSON. (Page visibility reaches the game as the window's
// hidden and shown events, which the client already takes for the app going to the background and back.)
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* patrol_query() {
  static std::string text;
  text = game ? patrol::web::Describe(*game) : "{}";
  return text.c_str();
}
}

int main() {
  // The save folder is IndexedDB mounted at /save (see pre.js); the store lives in /save/patrol/save.db.
  setenv("XDG_DATA_HOME", "/save", 1);
  patrol::desktop::Options options;
  // The device's memory as the browser tells it, before the game reads it at launch; 4 GB where it says nothing.
  options.systemMemoryMB =
      EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 4096; });
  game = InteractiveGame::Start(options);
  if (!game) {
    EM_ASM({ Module.patrolFailed("The game could not open its view (WebGL2)."); });
    return 1;
  }
  if (EM_ASM_INT({ return Module.patrolSaveAvailable ? 1 : 0; }) == 0) {
    patrol::Log::Warning("web: the browser keeps no storage for this page; progress will not be saved");
    game->SetNotice("this browser keeps no storage for the game here: progress will not be saved");
  }
  filesSeen.Changed(game->store().Path());
  EM_ASM({ Module.patrolSync(); });
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
