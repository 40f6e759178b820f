/*
 * Tests a store that keeps int and text values under string keys in an SQLite file, through round
 * trips, damaged files, a second game on one save, full disks and kills. A test writes with one
 * store, closes it by ending its scope, then opens another and compares. It judges by the values
 * answered, the warnings in the process-wide log and the files in the test's folder, so the log
 * has to be cleared before a stretch whose warnings are counted. Where a crash, a hard limit or
 * another user is needed, the store runs in a forked child that reports by pipe or exit status.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "tests/platform/crash_vfs.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string and not as an error, so a caller that
// depends on the content has to check for that, as the case with the copied log does.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a database through a connection of its own, as another program would.
void RunSql(const fs::path& path, const std::string& sql) {
  // The ASSERT returns from this helper alone, so the caller carries on after a failed open.
  // `error` stays null on success, and sqlite3_free accepts null.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  // Closing the last connection to a database in WAL mode copies the log into the main file, which
  // lets SqliteBytes() take the result from that one file.
  sqlite3_close(db);
}

long long UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives a test an empty folder and an empty log, and removes both afterwards. Stores made in a
// test body are destroyed before TearDown, so their files are closed when the folder goes.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps apart test programs that run side by side, the counter tests within one
    // process. The name of a parameterised test contains a slash, as in
    // MovesFileAsideAndStartsEmpty/GarbageBytes. Left in, it would make a nested folder, of which
    // TearDown would delete just the inner part.
    static std::atomic<int> counter{0};
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() /
           ("patrol-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::SetEcho(false);
    Log::Clear();
  }

  void TearDown() override {
    Log::Clear();
    Log::SetEcho(true);
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail a test that has passed.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path StorePath() const { return dir_ / "save.db"; }

  // Returns what was logged since the last Log::Clear(). Tests check the exact count, so a
  // needless second warning fails them as well as an absent one.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> warnings;
    for (const LogLine& line : Log::Lines()) {
      if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    }
    return warnings;
  }

  // Names of files that a store moved aside in the test folder.
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> names;
    // Looks at the folder itself and not below it. Directory order is unspecified, hence the sort:
    // a database's name then comes before the same name with "-shm" or "-wal" added, which lets a
    // test take the first entry as the database.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(KeyValueStoreTest, NewStoreCreatesFoldersAndAnswersDefaults) {
  // Neither of the two folders exists yet and one has a space in its name; the store has to make
  // both.
  fs::path path = dir_ / "profile" / "slot one" / "save.db";
  KeyValueStore store(path);
  EXPECT_EQ(store.Path(), path);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_TRUE(Warnings().empty());

  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins"), 0);
  EXPECT_EQ(store.GetInt("coins", 42), 42);
  EXPECT_EQ(store.GetString("name"), "");
  EXPECT_EQ(store.GetString("name", "Rookie"), "Rookie");

  // A value of the other type reads as the default too.
  store.SetString("name", "Ada");
  store.SetInt("coins", 5);
  EXPECT_EQ(store.GetInt("name", -7), -7);
  EXPECT_EQ(store.GetString("coins", "none"), "none");
  EXPECT_TRUE(store.HasKey("name"));
  EXPECT_TRUE(store.HasKey("coins"));
}

TEST_F(KeyValueStoreTest, ValuesRoundTripInMemoryAndAfterReopening) {
  struct Case {
    std::string key;
    std::variant<int, std::string> value;
  };
  // The embedded nul needs its length spelled out (6 + 1 + 5 = 12), or the string would end at
  // "before". The unicode text is split into two literals because the "e" after \x9f would
  // otherwise be read as one more hex digit.
  const std::vector<Case> cases = {
      {"zero", 0},
      {"one", 1},
      {"minus one", -1},
      {"largest", INT_MAX},
      {"smallest", INT_MIN},
      {"empty text", std::string()},
      {"name", std::string("Ada")},
      {"quotes", std::string("it's a \"test\"")},
      {"sql", std::string("'); DROP TABLE kv; --")},
      {"unicode", std::string("Stra\xc3\x9f"
                              "e \xf0\x9f\x9a\x93")},
      {"embedded nul", std::string("before\0after", 12)},
      {"long text", std::string(100000, 'z')},
      {"", std::string("empty key")},
      {"key with 'quote'", 77},
      {"\xe9\x81\x93", 88},
  };
  auto check = [&](const KeyValueStore& store) {
    for (const Case& c : cases) {
      SCOPED_TRACE("key \"" + c.key + "\"");
      ASSERT_TRUE(store.HasKey(c.key));
      if (const int* number = std::get_if<int>(&c.value)) {
        // The default passed in differs from the expected value, 1 for a stored 0 and 0 for the
        // others, so a lookup that fell back to the default could not pass for a stored value.
        EXPECT_EQ(store.GetInt(c.key, *number == 0 ? 1 : 0), *number);
      } else {
        EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
      }
    }
  };
  {
    KeyValueStore store(StorePath());
    for (const Case& c : cases) {
      if (const int* number = std::get_if<int>(&c.value)) {
        store.SetInt(c.key, *number);
      } else {
        store.SetString(c.key, std::get<std::string>(c.value));
      }
    }
    // The same check runs on the values in the open store and again after reopening. No Save()
    // comes between, so closing the store has to be enough to keep them.
    check(store);
  }
  KeyValueStore reopened(StorePath());
  check(reopened);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(KeyValueStoreTest, WritingOtherTypeReplacesValue) {
  KeyValueStore store(StorePath());
  store.SetInt("rank", 3);
  store.SetString("rank", "sergeant");
  EXPECT_EQ(store.GetString("rank"), "sergeant");
  EXPECT_EQ(store.GetInt("rank", -1), -1);
  {
    // Opened while `store` still holds the save, so this one reads as a second game would. It is
    // closed again before the next write, and `store` must still be able to write after that.
    KeyValueStore reopened(StorePath());
    EXPECT_EQ(reopened.GetString("rank"), "sergeant");
    EXPECT_EQ(reopened.GetInt("rank", -1), -1);
  }
  store.SetInt("rank", 4);
  EXPECT_EQ(store.GetInt("rank"), 4);
  EXPECT_EQ(store.GetString("rank", "none"), "none");
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("rank"), 4);
  EXPECT_EQ(reopened.GetString("rank", "none"), "none");
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("coins", 1);
    store.SetInt("Coins", 2);
    store.SetInt("COINS", 3);
    // Deletion has to match the case too: the other two spellings keep their values.
    store.DeleteKey("Coins");
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("COINS"), 3);
  }
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("coins"), 1);
  EXPECT_FALSE(reopened.HasKey("Coins"));
  EXPECT_EQ(reopened.GetInt("COINS"), 3);
}

TEST_F(KeyValueStoreTest, DeletesLastAcrossReopening) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("coins", 10);
    store.SetInt("coins", 11);
    store.SetString("name", "Ada");
    store.SetInt("badge", 1);
    store.DeleteKey("badge");
    // Deleting a key that does not exist has to pass without effect; the warning count at the end
    // of the test covers this call as well.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("badge"));
    EXPECT_EQ(store.GetInt("badge", -1), -1);
  }
  {
    KeyValueStore store(StorePath());
    EXPECT_EQ(store.GetInt("coins"), 11);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_FALSE(store.HasKey("badge"));

    // No Save() follows, yet the next store must find the keys gone, so DeleteAll() has to reach
    // the file and not just the values in memory.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetString("name", "none"), "none");
  }
  {
    KeyValueStore store(StorePath());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(store.HasKey("name"));
    store.SetInt("coins", 1);
    store.Save();
  }
  KeyValueStore store(StorePath());
  EXPECT_EQ(store.GetInt("coins"), 1);
  EXPECT_TRUE(Warnings().empty());
}

// --- Files the store cannot read -------------------------------------------------------------------------------------

struct UnreadableCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Makes the files to find at the store's path, by suffix ("" for the database itself); `scratch` is a spare folder.
  std::function<std::map<std::string, std::string>(const fs::path& scratch)> make;
};

// The same size and seed give the same bytes in each run, so a failing case can be repeated. The
// cast keeps the low eight bits of each random number.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Bytes of a real store holding enough keys to span several pages.
std::string RealStoreBytes(const fs::path& scratch) {
  fs::path path = scratch / "real.db";
  {
    // The store is closed before the bytes are read, so that they come from a finished file. 300
    // values of 100 bytes are 30000 bytes, more than seven pages at SQLite's default page size of
    // 4096.
    KeyValueStore store(path);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  return ReadBytes(path);
}

std::string SqliteBytes(const fs::path& scratch, const std::string& sql) {
  // The file name is fixed, so a second call with the same folder would add to the first database.
  // Each case gets a fresh folder and calls this once.
  fs::path path = scratch / "other.db";
  RunSql(path, sql);
  return ReadBytes(path);
}

const UnreadableCase kUnreadableCases[] = {
    {"GarbageBytes",
     [](const fs::path&) {
       return std::map<std::string, std::string>{{"", Garbage(8192, 1)}};
     }},
    {"GarbageWithSideFiles",
     [](const fs::path&) {
       return std::map<std::string, std::string>{
           {"", Garbage(4096, 2)}, {"-wal", Garbage(5000, 3)}, {"-shm", Garbage(32768, 4)}};
     }},
    {"TruncatedStore",
     [](const fs::path& scratch) {
       // Half the file keeps a whole header, whose page count no longer fits the file's length,
       // and "key0" may still be in the part that is left. The test expects the store to give up
       // the whole file and not to serve what remains.
       std::string bytes = RealStoreBytes(scratch);
       return std::map<std::string, std::string>{{"", bytes.substr(0, bytes.size() / 2)}};
     }},
    {"StoreCutInsideHeader",
     [](const fs::path& scratch) {
       // SQLite's file header is 100 bytes long, so 60 bytes end inside it.
       return std::map<std::string, std::string>{{"", RealStoreBytes(scratch).substr(0, 60)}};
     }},
    {"OtherSchema",
     [](const fs::path& scratch) {
       return std::map<std::string, std::string>{{"", SqliteBytes(scratch,
                                                                  "CREATE TABLE scores(name TEXT, points INTEGER); "
                                                                  "INSERT INTO scores VALUES('Ada', 10);")}};
     }},
    {"OtherSchemaWithUncheckpointedLog",
     [](const fs::path& scratch) {
       // Copied while its writer is still open, so the newest rows are only in the log.
       fs::path path = scratch / "other.db";
       sqlite3* db = nullptr;
       EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
       EXPECT_EQ(sqlite3_exec(db,
                              "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT); "
                              "INSERT INTO scores VALUES('Ada');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
       // Both files have to be read before sqlite3_close(), which would copy the log into the
       // database and delete it. The check for an empty log below makes sure that the case still
       // tests what its name says.
       std::map<std::string, std::string> files = {{"", ReadBytes(path)}, {"-wal", ReadBytes(path.string() + "-wal")}};
       sqlite3_close(db);
       EXPECT_FALSE(files["-wal"].empty());
       return files;
     }},
    {"DatabaseWithoutTables",
     [](const fs::path& scratch) {
       // Setting the journal mode writes a valid first page but no table. SQLite opens such a file
       // without complaint, so the store has to tell it from a new save by itself.
       return std::map<std::string, std::string>{{"", SqliteBytes(scratch, "PRAGMA journal_mode = WAL;")}};
     }},
    // The header of a database without tables, cut to 173 bytes: it reads as empty, yet is no store.
    {"HeaderCutTo173Bytes",
     [](const fs::path& scratch) {
       return std::map<std::string, std::string>{
           {"", SqliteBytes(scratch, "PRAGMA journal_mode = WAL;").substr(0, 173)}};
     }},
    {"LooksBlankWithBrokenFreeList",
     [](const fs::path& scratch) {
       std::string bytes = SqliteBytes(scratch, "PRAGMA journal_mode = WAL;").substr(0, 173);
       // Numbers in the header are four bytes long with the highest byte first, so setting the
       // last byte of each field makes them 2 and 1.
       bytes[35] = 2;  // the first free-list page, which does not exist
       bytes[39] = 1;  // the number of free pages
       return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"LooksBlankWithBrokenPageHeader",
     [](const fs::path& scratch) {
       std::string bytes = SqliteBytes(scratch, "PRAGMA journal_mode = WAL;").substr(0, 173);
       // The field takes bytes 105 and 106, high byte first. With 0xff in front it is at least
       // 65280, far outside a page of 4096 bytes.
       bytes[105] = static_cast<char>(0xff);  // where the cells of the first page would start
       return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"SameTableNameOtherColumns",
     [](const fs::path& scratch) {
       // A table of the expected name is not enough to pass as a store. Its row has the key
       // "key0", which the test then asks for, so reading this table as if it were the store's own
       // would show.
       return std::map<std::string, std::string>{
           {"", SqliteBytes(scratch, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('key0', 'x');")}};
     }},
};

// Adds the parameter to the existing fixture, so these tests share its folder, log handling and
// helpers.
class KeyValueStoreUnreadableTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(KeyValueStoreUnreadableTest, MovesFileAsideAndStartsEmpty) {
  // Cases build their files in a subfolder that is removed before the store opens, so the test's
  // folder holds just the files under test. The log is cleared as well, since building a case can
  // run a store of its own.
  fs::path scratch = dir_ / "scratch";
  fs::create_directories(scratch);
  const std::map<std::string, std::string> files = GetParam().make(scratch);
  fs::remove_all(scratch);
  for (const auto& [suffix, bytes] : files) WriteBytes(StorePath().string() + suffix, bytes);
  Log::Clear();

  // The clock is read before and after the opening, because the number in the moved file's name
  // has to lie between the two. Both ends are included, as all of it may happen within one second.
  long long before = UnixNow();
  std::vector<std::string> movedBefore;
  {
    KeyValueStore store(StorePath());
    long long after = UnixNow();
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_FALSE(store.HasKey("key299"));

    std::vector<std::string> moved = MovedAside();
    movedBefore = moved;
    ASSERT_FALSE(moved.empty());
    const std::string& main = moved.front();  // sorts before its side files
    const std::string prefix = "save.db.corrupt-";
    ASSERT_EQ(main.rfind(prefix, 0), 0u) << main;
    // stoll stops at the first character that is not a digit: "save.db.corrupt-1700000000" gives
    // 1700000000.
    long long stamp = std::stoll(main.substr(prefix.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    for (const std::string& name : moved) {
      // Side files that the case did not make are accepted too, as opening a database can create
      // them, but they must carry the same stem as the moved database.
      bool known = name == main || name == main + "-wal" || name == main + "-shm" || name == main + "-journal";
      EXPECT_TRUE(known) << "unexpected file moved aside: " << name;
    }
    for (const auto& [suffix, bytes] : files) {
      SCOPED_TRACE("file suffix \"" + suffix + "\"");
      // Side files keep their suffix behind the new name, so the moved database still finds its
      // log. In the case with the uncheckpointed log, the newest rows would otherwise be lost to
      // anyone who tries to rescue them.
      fs::path aside = dir_ / (main + suffix);
      ASSERT_TRUE(fs::exists(aside));
      // The shared-memory index is rebuilt by whoever opens the database, so only its presence counts.
      if (suffix != "-shm") {
        EXPECT_TRUE(ReadBytes(aside) == bytes);
      }
    }

    std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Save store " + StorePath().string() + " could not be read"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("moved aside as " + (dir_ / main).string()), std::string::npos) << warnings[0];

    // The replacement has to be a working store, not just an empty answer, so it is written to and
    // reopened below.
    store.SetInt("coins", 12);
    store.SetString("name", "Ada");
  }
  Log::Clear();
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("coins"), 12);
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_TRUE(Warnings().empty());
  // The second opening must accept the new file: the list of moved files is the same as after the
  // first.
  EXPECT_EQ(MovedAside(), movedBefore);
}

// Has to stand below the table. Both are set up before main() in the order they are written, and
// ValuesIn copies the cases at that point.
INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreUnreadableTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only an empty file is new; anything else is checked before a byte is written into it.
TEST_F(KeyValueStoreTest, EmptyFileIsAdoptedWithoutWarning) {
  // Zero bytes are the one content taken as new. Compare the 173-byte cases above, which hold no
  // table either but are moved aside.
  WriteBytes(StorePath(), "");
  {
    KeyValueStore store(StorePath());
    store.SetInt("coins", 3);
  }
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("coins"), 3);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(KeyValueStoreTest, UnopenablePathKeepsValuesInMemoryOnly) {
  const struct {
    const char* name;
    fs::path path;
    std::function<void()> make;
  } cases[] = {
      {"path is a folder", dir_ / "folder.db", [this] { fs::create_directories(dir_ / "folder.db"); }},
      {"parent is a file", dir_ / "file" / "save.db", [this] { WriteBytes(dir_ / "file", "not a folder"); }},
  };
  // In both cases no database can be made at the path. The store has to say so once, then work as
  // a plain map in memory: setting, deleting and saving go on without a further warning.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    Log::Clear();
    KeyValueStore store(c.path);
    std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be opened"), std::string::npos) << warnings[0];
    store.SetInt("coins", 4);
    store.SetString("name", "Ada");
    store.DeleteKey("name");
    store.Save();
    EXPECT_EQ(store.GetInt("coins"), 4);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(MovedAside().empty());
  }
  // The folder standing in the way must be left alone, neither moved aside nor replaced by a file.
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
}

// --- One game per save, and saves that cannot be written --------------------------------------------------------

// Runs `body` in a child process that waits on `hold` being closed by the parent before it exits.
pid_t RunChild(const std::function<void()>& body, int (&hold)[2]) {
  // The child closes its copy of the write end, since with that open its own read would never see
  // the end of the pipe. The parent keeps hold[1] and ends the child by closing or killing. The
  // child also dies with the parent, so a crashed test leaves no process holding the lock.
  EXPECT_EQ(::pipe(hold), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(hold[1]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Runs in a copy of the test process. Leaving through _exit skips static destructors and the
    // rest of the test program, so what `body` keeps in a static is not closed in the normal way.
    body();
    char byte;
    while (::read(hold[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(hold[0]);
  return child;
}

// Runs `body` in a child process as an unprivileged user (nobody), for what root's rights would pass; the child's
// exit status: 0 when every check in it held, 2 when it could not drop root's rights.
int AsAnotherUser(const std::function<void()>& body) {
  // Output still buffered at the fork would be printed by both processes, so it is flushed first.
  std::fflush(stdout);
  pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The order matters: once the user id is dropped, the process no longer has the right to
    // change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    body();
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  // A failed check in the child is unknown to the parent's test framework, so it comes back as
  // status 1. A child ended by a signal gives 128 plus its number, 139 for signal 11, and -1 means
  // that the fork or the wait failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(KeyValueStoreTest, SecondGameOnTheSameSaveReadsItButNeverWrites) {
  {
    KeyValueStore first(StorePath());
    first.SetInt("Score", 100);
    first.Save();
    EXPECT_TRUE(first.Writable());
    EXPECT_TRUE(first.Notice().empty());

    // Both stores live in one process, so the lock has to work between two holders there as well.
    // POSIX record locks alone would not do, because they do not conflict within a process.
    KeyValueStore second(StorePath());
    EXPECT_FALSE(second.Writable());
    EXPECT_EQ(second.Notice(), KeyValueStore::kAnotherCopyNotice);
    EXPECT_EQ(Warnings(), std::vector<std::string>{std::string(KeyValueStore::kAnotherCopyNotice)});
    EXPECT_EQ(second.GetInt("Score"), 100) << "the second game plays with the saved values";
    second.SetInt("Score", 0);
    second.DeleteAll();
    second.Save();
    // The first game writes after the second has tried to change, delete and save. Finding 200 on
    // reopening shows that none of the second game's calls reached the file and that the first was
    // not blocked.
    first.SetInt("Score", 200);
  }
  KeyValueStore reopened(StorePath());
  EXPECT_TRUE(reopened.Writable()) << "the lock goes with the game that held it";
  EXPECT_EQ(reopened.GetInt("Score"), 200);
  // The one warning is the second game's; taking over the free save must not add another.
  EXPECT_EQ(Warnings().size(), 1u);
}

// The lock belongs to the save file, not to how its path is written: another spelling of the same file, a linked
// folder or a link to the file under another name is the same save, held by the first game.
TEST_F(KeyValueStoreTest, OtherPathsToTheSameSaveAreTheSameSave) {
  // The folder has to exist for "sub/.." to resolve, as the system looks up each part of a path.
  fs::create_directories(dir_ / "sub");
  fs::create_directory_symlink(dir_, dir_ / "linked-folder");
  {
    KeyValueStore first(StorePath());
    first.SetInt("Score", 100);
    first.Save();
    fs::create_symlink(StorePath(), dir_ / "linked.db");
    const fs::path spellings[] = {dir_ / "." / "save.db", dir_ / "sub" / ".." / "save.db",
                                  dir_ / "linked-folder" / "save.db", dir_ / "linked.db"};
    for (const fs::path& other : spellings) {
      SCOPED_TRACE(other.string());
      KeyValueStore second(other);
      EXPECT_FALSE(second.Writable());
      EXPECT_EQ(second.Notice(), KeyValueStore::kAnotherCopyNotice);
      EXPECT_EQ(second.GetInt("Score"), 100);
      second.SetInt("Score", 0);
      second.Save();
    }
  }
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("Score"), 100);
}

TEST_F(KeyValueStoreTest, LockOfAnotherProcessHoldsUntilItDies) {
  // The pipe tells the parent when the child has opened the store and written, and whether it got
  // the lock: 'w' for writable, 'r' for not. Without that wait, the parent might open the save
  // first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  int hold[2];
  pid_t child = RunChild(
      [&] {
        static std::optional<KeyValueStore> store;  // lives until the child exits
        store.emplace(StorePath());
        store->SetInt("Score", 7);
        char byte = store->Writable() ? 'w' : 'r';
        (void)!::write(ready[1], &byte, 1);
      },
      hold);
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(state, 'w');
  {
    KeyValueStore second(StorePath());
    EXPECT_FALSE(second.Writable());
    EXPECT_EQ(second.GetInt("Score"), 7);
  }
  ::kill(child, SIGKILL);  // a crash: the kernel drops the lock
  ::waitpid(child, nullptr, 0);
  ::close(hold[1]);
  Log::Clear();
  KeyValueStore after(StorePath());
  EXPECT_TRUE(after.Writable());
  EXPECT_EQ(after.GetInt("Score"), 7);
  EXPECT_TRUE(Warnings().empty());
}

// Under a file size limit (as on a full disk) a saved game opens with its values, read-only, and the process lives.
TEST_F(KeyValueStoreTest, FileSizeLimitOpensTheSaveReadOnlyWithoutEndingTheGame) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("Score", 5);
    store.SetString("ProfileName", "Lee");
  }
  // The limit is in bytes for each file the process writes. The new game starts without even a
  // folder, so there the store has to cope with a database it cannot create.
  const struct {
    const char* name;
    fs::path path;
    rlim_t limit;
    int expectedScore;
  } cases[] = {
      {"saved game, nothing may grow", StorePath(), 0, 5},
      {"saved game, a little may grow", StorePath(), 3000, 5},
      {"new game", dir_ / "new" / "save.db", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_DFL);  // as a game starts: the store itself has to keep the signal from ending it
      // Sets the hard limit as well, which a process without privileges cannot raise again. That
      // is why each case runs in a child of its own, and the parent can reopen the save freely.
      rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      Log::Clear();
      KeyValueStore store(c.path);
      store.SetInt("Score", 99);
      store.SetString("ProfileName", std::string(10000, 'x'));
      store.Save();
      bool warned = false;
      for (const std::string& w : Warnings()) warned = warned || w.find("progress will not be saved") != w.npos;
      ::_exit(store.GetInt("Score") == 99 && !store.Writable() && warned ? 0 : 1);
    }
    int status = 0;
    // Tells the two ways to fail apart: an end by signal means that SIGXFSZ was left to its
    // default action, a status other than 0 that the store gave a wrong answer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  }
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("Score"), 5);
  EXPECT_EQ(reopened.GetString("ProfileName"), "Lee");
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(KeyValueStoreTest, UnwritableSaveIsPlayedWithItsValues) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("Score", 40);
    store.SetString("ProfileName", "Ada");
  }
  // Lowers just the soft limit, so the destructor may raise it again within the same process; the
  // hard limit stays as it was.
  struct Limit {
    rlimit saved{};
    Limit() {
      ::getrlimit(RLIMIT_FSIZE, &saved);
      rlimit none = saved;
      none.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~Limit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  };
  // Takes the write bits from the folder, while the save in it keeps its own rights. Giving the
  // owner's bit back is enough for the reopening below and for TearDown to empty the folder.
  struct ReadOnlyFolder {
    fs::path folder;
    explicit ReadOnlyFolder(fs::path f) : folder(std::move(f)) {
      fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    ~ReadOnlyFolder() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
  };
  const struct {
    const char* name;
    // A shared_ptr<void> remembers how to destroy what it was made from, so one type can hold
    // either failure, and letting go of it runs the right destructor.
    std::function<std::shared_ptr<void>()> start;
    bool unprivileged;  // root may write into any folder: the game is played by another user
  } cases[] = {
      {"full disk", [] { return std::make_shared<Limit>(); }, false},
      {"read-only folder", [this] { return std::make_shared<ReadOnlyFolder>(dir_); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<void> failure = c.start();
    Log::Clear();
    // Runs either here or in a child. An ASSERT in it leaves just this lambda; the failure is
    // still recorded, and in a child it becomes the exit status.
    auto play = [&] {
      KeyValueStore store(StorePath());
      EXPECT_FALSE(store.Writable());
      EXPECT_EQ(store.GetInt("Score"), 40);
      EXPECT_EQ(store.GetString("ProfileName"), "Ada");
      std::vector<std::string> warnings = Warnings();
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("progress will not be saved"), std::string::npos) << warnings[0];
      EXPECT_FALSE(store.Notice().empty());
      store.SetInt("Score", 41);
      store.Save();
      EXPECT_EQ(store.GetInt("Score"), 41);
      EXPECT_EQ(Warnings().size(), 1u);
    };
    if (c.unprivileged && ::geteuid() == 0) {
      int status = AsAnotherUser(play);
      // Skipping returns from the test, and `failure` goes out of scope with it, so the folder
      // gets its write bit back.
      if (status == 2) GTEST_SKIP() << "root's rights cannot be dropped here";
      EXPECT_EQ(status, 0) << "the checks in the unprivileged child failed";
    } else {
      play();
    }
    // Has to come before the reopening, which expects a writable save. The value is still 40: the
    // 41 set during the failure lived in memory alone.
    failure.reset();
    KeyValueStore reopened(StorePath());
    EXPECT_TRUE(reopened.Writable());
    EXPECT_EQ(reopened.GetInt("Score"), 40);
    EXPECT_TRUE(MovedAside().empty());
  }
}

// --- Durability ------------------------------------------------------------------------------------------------------

// Step n of the write stream: even steps write an int, odd steps text, spread over a few keys of each type.
constexpr int kStreamKeys = 6;
// Twelve steps in a row touch each of the twelve keys once. Step 14 gives "int1" (14 / 2 = 7, 7 %
// 6 = 1), step 27 gives "text1" (27 / 2 = 13, 13 % 6 = 1).
std::string StreamKey(int step) { return (step % 2 == 0 ? "int" : "text") + std::to_string((step / 2) % kStreamKeys); }
// The length changes with the step, so a text whose tail was cut or left over from another write
// does not match: step 27 ends in 27 marks, step 100 in three.
std::string StreamText(int step) { return "step " + std::to_string(step) + " " + std::string(step % 97, '#'); }

// Writes and reports until it is killed; the upper bound keeps the steps of one trial below those
// of the next. The report comes after the store's call has returned, so the store can be at most
// one step ahead of the last report.
void RunWriteStream(const fs::path& path, int first, int reportFd) {
  KeyValueStore store(path);
  for (int step = first; step < first + 1000000; ++step) {
    if (step % 2 == 0) {
      store.SetInt(StreamKey(step), step);
    } else {
      store.SetString(StreamKey(step), StreamText(step));
    }
    // Saves after steps 4, 9, 14 and so on. Five shares no factor with the twelve-step cycle of
    // keys, so saves follow writes of both types and, in time, of each key.
    if (step % 5 == 4) store.Save();
    // Reported after every write and every Save(): a write that has returned must survive a kill even before the
    // next Save(), so each one counts as confirmed.
    if (::write(reportFd, &step, sizeof step) != sizeof step) return;
  }
}

// The step a stored stream value came from, or nullopt when the value is not one the stream writes under `key`.
std::optional<int> StreamStep(const KeyValueStore& store, const std::string& key) {
  // The key is worked out again from the value, so a number stored under the wrong key is caught:
  // 14 belongs to "int1", but 16 belongs to "int2". The default of -1 stands for a key without an
  // int.
  if (key.rfind("int", 0) == 0) {
    int step = store.GetInt(key, -1);
    if (step < 0 || StreamKey(step) != key) return std::nullopt;
    return step;
  }
  std::string text = store.GetString(key);
  int step = -1;
  // sscanf reads just the number, so the text is then built again from it and compared in full,
  // which catches a damaged tail behind an intact number.
  if (std::sscanf(text.c_str(), "step %d", &step) != 1 || step < 0 || StreamKey(step) != key ||
      StreamText(step) != text) {
    return std::nullopt;
  }
  return step;
}

// Kills a writing process after a random delay, 25 times on the same save, and compares the file
// with what the child had reported. A failure prints the seed, though the timing of the kill still
// varies from run to run.
TEST_F(KeyValueStoreTest, ConfirmedWritesSurviveKill) {
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, 40);
  constexpr int kTrials = 25;

  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int first = trial * 1000000;  // each trial's values are above every earlier one
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      RunWriteStream(StorePath(), first, fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);

    // One below the trial's first step means that nothing is confirmed yet, which stays so if the
    // kill comes before the first write.
    int confirmed = first - 1;
    std::string pending;
    // Takes in what the child has reported and returns false on a timeout, an error or the end of
    // the pipe. A read may end in the middle of a number, so the rest waits in `pending` for the
    // next call.
    auto readReports = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      char buffer[4096];
      ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      pending.append(buffer, static_cast<std::size_t>(n));
      while (pending.size() >= sizeof(int)) {
        std::memcpy(&confirmed, pending.data(), sizeof(int));
        pending.erase(0, sizeof(int));
      }
      return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      // Reading during the delay also keeps the pipe from filling up, which would block the child
      // in its report instead of letting it write on.
      readReports(static_cast<int>(left.count()));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Reports sent before the kill are still in the pipe and count as confirmed. Waiting without a
    // time limit is fine here: the child is dead and the parent has closed its own write end, so
    // the pipe does end.
    while (readReports(-1)) {
    }
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own, status " << status;

    Log::Clear();
    KeyValueStore store(StorePath());
    EXPECT_TRUE(store.Writable()) << "the killed game's lock should be gone with it";
    EXPECT_TRUE(Warnings().empty()) << (Warnings().empty() ? "" : Warnings()[0]);
    EXPECT_TRUE(MovedAside().empty());
    // The latest confirmed step of each key, which the store must hold (or a later one, at most one step on).
    std::map<std::string, int> latest;
    // The last 24 steps and the confirmed one span two rounds of the twelve keys, and a later step
    // replaces an earlier one in the map. Steps below `first` are left out, so with nothing
    // confirmed the map stays empty.
    for (int step = std::max(first, confirmed - 4 * kStreamKeys); step <= confirmed; ++step) {
      latest[StreamKey(step)] = step;
    }
    // Twelve steps from `first` name each key once. A key not yet confirmed in this trial may hold
    // a value from an earlier one or none at all; it is still checked for being a value of the
    // stream.
    for (int step = first; step < first + 2 * kStreamKeys; ++step) {
      std::string key = StreamKey(step);
      SCOPED_TRACE(key + ", confirmed up to step " + std::to_string(confirmed));
      std::optional<int> stored = StreamStep(store, key);
      auto it = latest.find(key);
      if (it != latest.end()) {
        ASSERT_TRUE(stored.has_value());
        EXPECT_GE(*stored, it->second);
      }
      if (stored.has_value()) {
        // One step more is allowed, because the kill can fall between a write and its report.
        EXPECT_LE(*stored, confirmed + 1);
      } else {
        EXPECT_FALSE(store.HasKey(key)) << "value not written by the stream";
      }
    }
  }
}

TEST_F(KeyValueStoreTest, OnlySaveSyncsToDisk) {
  // Declared before the store, so it is there when the store opens its files and is destroyed
  // after the store has closed them.
  testing::CrashVfs counter;  // counts the syncs
  KeyValueStore store(StorePath());
  store.SetInt("warm up", 1);  // the log file may be synced once when it is first made
  counter.Reset();
  for (int i = 0; i < 20; ++i) store.SetInt("coins", i);
  store.SetString("name", "Ada");
  EXPECT_EQ(counter.calls[testing::CrashVfs::kSync], 0) << "plain writes should not wait for the disk";
  store.Save();
  EXPECT_GE(counter.calls[testing::CrashVfs::kSync], 1) << "Save() must sync the log";
  // Comparing with the count after Save() shows that saving does not leave the store syncing on
  // each write.
  int afterSave = counter.calls[testing::CrashVfs::kSync];
  store.SetInt("coins", 100);
  EXPECT_EQ(counter.calls[testing::CrashVfs::kSync], afterSave) << "writes after Save() should be back to not syncing";
}

TEST_F(KeyValueStoreTest, BatchSyncsOnlyWhenItSavesAndThenAtItsEnd) {
  testing::CrashVfs counter;  // counts the syncs
  KeyValueStore store(StorePath());
  store.SetInt("warm up", 1);
  counter.Reset();
  {
    KeyValueStore::Batch batch(store);
    store.SetInt("coins", 1);
  }
  EXPECT_EQ(counter.calls[testing::CrashVfs::kSync], 0) << "a batch without a save should not wait for the disk";
  {
    KeyValueStore::Batch batch(store);
    store.SetInt("coins", 2);
    store.Save();
    // A write after Save() but inside the batch: the sync must wait for it too, so the count is
    // still 0 here and rises when `batch` is destroyed.
    store.SetString("name", "Ada");
    EXPECT_EQ(counter.calls[testing::CrashVfs::kSync], 0) << "the sync belongs at the end of the batch";
  }
  EXPECT_GE(counter.calls[testing::CrashVfs::kSync], 1) << "a batch with a save must sync the log when it ends";
}

// --- Write failures --------------------------------------------------------------------------------------------------

struct WriteFailureCase {
  const char* name;
  // Makes writes to the open store at `path` fail until the returned object is destroyed.
  std::function<std::shared_ptr<void>(const fs::path& path)> start;
};

const WriteFailureCase kWriteFailureCases[] = {
    {"LockedByAnotherConnection",
     [](const fs::path& path) -> std::shared_ptr<void> {
       sqlite3* other = nullptr;
       EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
       // Takes the database's one write lock without changing anything, so the store's writes fail
       // until the deleter rolls back. An open connection alone would not block them.
       EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       return std::shared_ptr<sqlite3>(other, [](sqlite3* db) {
         sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       });
     }},
    // The log file may not grow, as on a full disk; a file size limit holds even for root.
    {"DiskFull",
     [](const fs::path& path) -> std::shared_ptr<void> {
       struct Limit {
         rlimit saved{};
       };
       auto limit = std::make_shared<Limit>();
       EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit->saved), 0);
       rlimit tight = limit->saved;
       // With the limit at the log's present size, no write can extend it. The store must be open
       // and have written already, or the log would be absent or empty; the next check guards
       // that. Only the soft limit is lowered, so that it can be raised again.
       tight.rlim_cur = fs::file_size(path.string() + "-wal");
       EXPECT_GT(tight.rlim_cur, 0u);
       EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
       // There is no object to own, but a shared_ptr calls its deleter even for a null pointer, so
       // this works as an action at the end of the scope. The deleter's copy of `limit` keeps the
       // old value alive until then.
       return std::shared_ptr<void>(nullptr, [limit](void*) { ::setrlimit(RLIMIT_FSIZE, &limit->saved); });
     }},
};

class KeyValueStoreWriteFailureTest : public KeyValueStoreTest,
                                      public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(KeyValueStoreWriteFailureTest, GameGoesOnAndOldSaveStays) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("coins", 10);
    store.SetString("name", "Ada");
    store.SetInt("badge", 1);
    store.Save();
    ASSERT_TRUE(Warnings().empty());
    {
      std::shared_ptr<void> failure = GetParam().start(StorePath());
      // Covers each kind of change: replacing both types, adding a key and deleting one. The 20000
      // bytes take several pages at the default page size.
      store.SetInt("coins", 99);
      store.SetString("name", std::string(20000, 'B'));
      store.SetInt("fresh", 1);
      store.DeleteKey("badge");
      store.Save();
      // One warning for each of the five calls, Save() included, while the values in memory move
      // on as the game expects.
      EXPECT_EQ(Warnings().size(), 5u);
      EXPECT_EQ(store.GetInt("coins"), 99);
      EXPECT_EQ(store.GetString("name"), std::string(20000, 'B'));
      EXPECT_EQ(store.GetInt("fresh"), 1);
      EXPECT_FALSE(store.HasKey("badge"));
    }
    // This write succeeds, yet it does not bring the failed ones along: after reopening, the file
    // has `afterwards` beside the old coins, name and badge.
    store.SetInt("afterwards", 7);
    EXPECT_EQ(Warnings().size(), 5u) << "writes should work again once the failure ends";
  }
  Log::Clear();
  KeyValueStore reopened(StorePath());
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(reopened.GetInt("coins"), 10);
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_EQ(reopened.GetInt("badge"), 1);
  EXPECT_FALSE(reopened.HasKey("fresh"));
  EXPECT_EQ(reopened.GetInt("afterwards"), 7);
}

INSTANTIATE_TEST_SUITE_P(Failures, KeyValueStoreWriteFailureTest, ::testing::ValuesIn(kWriteFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Default location ------------------------------------------------------------------------------------------------

// Sets or clears an environment variable for the scope, then puts it back.
class ScopedEnv {
 public:
  // A null `value` clears the variable, which is not the same as setting it to an empty text. The
  // old value is copied because setenv may invalidate the pointer that getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Holds the pointer and not a copy, so the name has to outlive the object; the callers pass
  // literals.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor clears it again
  // instead of setting an empty text.
  std::optional<std::string> saved_;
};

TEST(KeyValueStoreDefaultPathTest, FollowsDataHomeThenHome) {
  // The data home counts just when it is an absolute path: the empty, unset and relative ones all
  // lead to the folder under HOME.
  const struct {
    const char* dataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/srv/data", "/home/ada", "/srv/data/patrol/save.db"},
      {"", "/home/ada", "/home/ada/.local/share/patrol/save.db"},
      {nullptr, "/home/bob", "/home/bob/.local/share/patrol/save.db"},
      {"relative/data", "/home/ada", "/home/ada/.local/share/patrol/save.db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.dataHome != nullptr ? c.dataHome : "(unset)"));
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path(c.expected));
  }
  // Without a usable HOME the user's home comes from the password database, never the current folder.
  passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  fs::path expected = fs::path(user->pw_dir) / ".local" / "share" / "patrol" / "save.db";
  // The cast gives the three entries one type; a bare nullptr beside string literals would not
  // compile in this list.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv unset("HOME", home);
    EXPECT_EQ(KeyValueStore::DefaultPath(), expected) << (home != nullptr ? home : "(unset)");
  }
}

}  // namespace
}  // namespace patrol
