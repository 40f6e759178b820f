/*
 * Writes a save file, patches one header byte so it refuses writes, then opens it again. The
 * second store must still read the old values, move the file aside and carry them into a writable
 * replacement. Log lines, the folder's contents and a third open show whether it did.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

// A store whose file header says "written by a newer format" reads fine but refuses every write.
TEST(KeyValueStoreUnwritable, FileThatRefusesWritesIsReplacedKeepingItsValues) {
  Log::SetEcho(false);
  fs::path folder = fs::temp_directory_path() / ("patrol-unwritable-" + std::to_string(::getpid()));
  // A failed ASSERT returns before the cleanup at the end, so an earlier run can leave this folder
  // behind.
  fs::remove_all(folder);
  fs::path path = folder / "save.db";
  {
    // The scope closes the store before its file is patched.
    KeyValueStore store(path);
    store.SetInt("Score", 1500);
    store.SetString("ProfileName", "Lee");
    store.Save();
  }
  ASSERT_FALSE(fs::exists(path.string() + "-wal")) << "the closed store should have folded its log into the file";
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(static_cast<char>(0xfe));  // the file format's write version
  }
  // Index of the first line the reopening logs; earlier lines don't count.
  size_t lines = Log::Lines().size();
  {
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("Score"), 1500);
    EXPECT_EQ(store.GetString("ProfileName"), "Lee");
    store.SetInt("Score", 2000);
    store.Save();
  }
  // Fatal on failure, because the next check indexes Log::Lines() at this position.
  ASSERT_GT(Log::Lines().size(), lines);
  EXPECT_NE(Log::Lines()[lines].text.find("could be read but not written"), std::string::npos)
      << Log::Lines()[lines].text;
  size_t warnings = 0;
  for (size_t i = lines; i < Log::Lines().size(); ++i) warnings += Log::Lines()[i].level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1u) << "one warning for the replaced file, none for the writes after it";
  bool movedAside = false;
  // rfind from position 0 matches only a prefix.
  for (auto& e : fs::directory_iterator(folder))
    movedAside = movedAside || e.path().filename().string().rfind("save.db.corrupt-", 0) == 0;
  EXPECT_TRUE(movedAside);
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Score"), 2000);
  EXPECT_EQ(reopened.GetString("ProfileName"), "Lee");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace patrol
