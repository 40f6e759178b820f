// Any bytes as the save file: the store must open (moving a bad file aside), read, write and reopen without a crash,
// and what it wrote must read back after reopening.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    // Memory-backed when the machine has it: the store syncs every save to disk, which would slow each run.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("patrol-store-fuzz-" + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  patrol::Log::SetEcho(false);
  patrol::Log::Clear();
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
  fs::path path = Folder() / "save.db";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    patrol::KeyValueStore store(path);
    store.GetInt("Score");
    store.GetString("PlayerName");
    store.HasKey("levels");
    store.SetInt("Score", 7);
    store.SetString("fuzz", "written");
    store.Save();
  }
  patrol::KeyValueStore reopened(path);
  // Only a store that could not open its file at all (it then lives in memory) may lose the write.
  bool inMemoryOnly = false;
  for (const auto& line : patrol::Log::Lines())
    inMemoryOnly = inMemoryOnly || line.text.find("could not be opened") != std::string::npos;
  if (!inMemoryOnly && (reopened.GetString("fuzz") != "written" || reopened.GetInt("Score") != 7)) __builtin_trap();
  return 0;
}
