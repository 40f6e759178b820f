// The save survives the game being killed at any moment of a stream of daily claims and wheel spins, and a full disk
// costs only the writes that could not be made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "frontend/main_menu.h"
#include "platform/datetime.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "platform/ui.h"
#include "rewards/daily_reward_police.h"
#include "rewards/spinning_wheel.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

constexpr double kDay = 86400;

// The saved progress the claims and spins change.
struct Snapshot {
  int score = 0;
  int cash = 0;
  int day = 0;
  int spin = 0;
  std::string claimTime;
  bool hasSpin = false;

  static Snapshot Of(const KeyValueStore& s) {
    return {s.GetInt(keys::Score, -1),           s.GetInt(keys::TotalCash, -1),    s.GetInt(keys::CurrentDay, -1),
            s.GetInt(keys::SpinButtonState, -1), s.GetString(keys::LastClaimTime), s.HasKey(keys::SpinButtonState)};
  }
  std::string Line() const {
    return "saved " + std::to_string(score) + " " + std::to_string(cash) + " " + std::to_string(day) + " " +
           std::to_string(spin) + " " + std::to_string(hasSpin) + " " + claimTime + "\n";
  }
  static std::optional<Snapshot> Parse(const std::string& line) {
    std::istringstream in(line);
    std::string word, date, time;
    Snapshot s;
    if (!(in >> word >> s.score >> s.cash >> s.day >> s.spin >> s.hasSpin >> date >> time) || word != "saved") {
      return std::nullopt;
    }
    s.claimTime = date + " " + time;
    return s;
  }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) { return out << s.Line(); }

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "patrol-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  bool HasCorruptFile() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
  }

 private:
  fs::path path_;
};

// The menu with the daily calendar and the wheel shown, on a clock that continues from the saved claim time.
class Menu {
 public:
  explicit Menu(const fs::path& store) : app_(store) {
    KeyValueStore& s = app_.store();
    if (!s.HasKey(keys::GetInfo)) s.SetInt(keys::GetInfo, 1);
    if (auto last = DateTime::ParseText(s.GetString(keys::LastClaimTime))) app_.host().device.SetClock(*last);
    app_.Start("Mainmenu");
    if (Engine* e = app_.engine()) {
      if (GameObject* open = e->FindByName("DailyRewardButton")) open->GetComponent<Button>()->Press();
      if (GameObject* spin = e->FindByName("SpinCanvas")) spin->SetActive(true);
    }
    app_.Frame();
    daily_ = MainMenu::Instance && MainMenu::Instance->dailyRewardPanel
                 ? MainMenu::Instance->dailyRewardPanel->GetComponent<DailyRewardPolice>()
                 : nullptr;
  }
  bool ready() const { return daily_ != nullptr && SpinningWheel::Instance; }
  sim::SimApp& app() { return app_; }
  const DailyRewardPolice& daily() const { return *daily_; }
  KeyValueStore& store() { return app_.store(); }

  // Jumps the clock a day ahead and claims the day that comes due, as a player would: the day, then its control.
  void Claim() {
    app_.host().device.AdvanceClock(kDay);
    app_.Frame();
    int day = store().GetInt(keys::CurrentDay, 0);
    if (day >= 0 && static_cast<size_t>(day) < daily_->rewardButtons.size()) {
      daily_->rewardButtons[day]->Press();
      daily_->claimButtons[day]->Press();
    }
  }
  // Spins the wheel, which saves the closed spin control at once.
  void Spin() { SpinningWheel::Instance->StartSpin(); }
  // One long frame brings a spinning wheel to rest and pays its prize.
  void LetWheelRest() {
    double step = app_.step;
    app_.step = 10;
    app_.Frame();
    app_.step = step;
  }
  std::string CoinsShown() const {
    return MainMenu::Instance && MainMenu::Instance->totalCoins ? MainMenu::Instance->totalCoins->text : "";
  }

 private:
  sim::SimApp app_;
  DailyRewardPolice* daily_ = nullptr;
};

void Send(int fd, const std::string& line) {
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
}

// The game in a child process: claims and spins without end, saying what each save confirmed once it returns.
[[noreturn]] void PlayUntilKilled(const fs::path& store, int fd) {
  Log::SetEcho(false);
  Menu menu(store);
  if (!menu.ready()) {
    Send(fd, "error: the menu has no calendar or wheel\n");
    ::_exit(2);
  }
  Send(fd, "ready\n");
  for (;;) {
    int cash = menu.store().GetInt(keys::TotalCash, 0);
    menu.Claim();
    if (menu.store().GetInt(keys::TotalCash, 0) <= cash) {
      Send(fd, "error: a claim paid nothing\n");
      ::_exit(2);
    }
    Send(fd, Snapshot::Of(menu.store()).Line());
    menu.Spin();
    Send(fd, Snapshot::Of(menu.store()).Line());
    menu.LetWheelRest();
  }
}

struct Trial {
  std::optional<std::string> lastSaved;  // the last "saved ..." line
  int saves = 0;
  std::string error;
};

// Runs `play` in a child, which says "ready" and then one "saved ..." line per confirmed save; kills it `delay` after
// it is ready (or after the fork when `whileOpening`).
Trial KillOnce(const std::function<void(int fd)>& play, std::chrono::microseconds delay, bool whileOpening) {
  Trial t;
  int fds[2];
  if (::pipe(fds) != 0) return {std::nullopt, 0, "no pipe"};
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return {std::nullopt, 0, "no fork"};
  if (pid == 0) {
    ::close(fds[0]);
    play(fds[1]);
    ::_exit(4);
  }
  ::close(fds[1]);
  std::string received;
  auto readSome = [&] {
    char buffer[4096];
    ssize_t n;
    do n = ::read(fds[0], buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n > 0) received.append(buffer, static_cast<size_t>(n));
    return n > 0;
  };
  // Unless the kill is meant for the start, it waits for the game's first confirmed save, so that every such trial
  // has something to check however slow the machine is.
  if (!whileOpening) {
    while (received.find("saved ") == std::string::npos && readSome()) {
    }
  }
  ::usleep(static_cast<useconds_t>(delay.count()));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  while (readSome()) {
  }
  ::close(fds[0]);
  if (!WIFSIGNALED(status)) t.error = "the game ended by itself (status " + std::to_string(status) + ")";

  std::istringstream lines(received);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("error", 0) == 0) t.error = line;
    if (line.rfind("saved ", 0) == 0) {
      t.lastSaved = line;
      ++t.saves;
    }
  }
  if (!whileOpening && received.rfind("ready\n", 0) != 0 && t.error.empty()) t.error = "the game never got ready";
  return t;
}

// What the reopened store must hold after a save confirmed `saved`: everything saved, at most one more claim, and
// that one whole.
void ExpectKeeps(const Snapshot& saved, const Snapshot& now, int largestDayCoins) {
  EXPECT_GE(now.score, saved.score);
  EXPECT_GE(now.cash, saved.cash);
  EXPECT_LE(now.cash, saved.cash + largestDayCoins) << "more than one claim after the last confirmed save";
  if (now.cash == saved.cash) {
    EXPECT_EQ(now.day, saved.day);
    EXPECT_EQ(now.claimTime, saved.claimTime);
  } else {
    // A claim reaches the disk whole: its coins never without the day they paid for.
    EXPECT_NE(now.day, saved.day) << "a claim's coins are on disk but not its day";
    EXPECT_NE(now.claimTime, saved.claimTime) << "a claim's coins are on disk but not its time";
  }
  if (saved.hasSpin) {
    EXPECT_TRUE(now.hasSpin);
  }
}

TEST(CrashSafeSave, GameKilledAtRandomMomentsKeepsEverySavedValue) {
  constexpr int kTrials = 200;
  TempFolder folder;
  const fs::path store = folder.path() / "save.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 30000);

  int largestDayCoins = 0;
  Log::SetEcho(false);
  {
    Menu probe(folder.path() / "probe" / "save.db");
    ASSERT_TRUE(probe.ready());
    for (int coins : probe.daily().coinRewards) largestDayCoins = std::max(largestDayCoins, coins);
  }
  ASSERT_GT(largestDayCoins, 0);

  std::optional<Snapshot> confirmed;
  int saves = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    bool whileOpening = trial % 5 == 0;  // the first one may land while the new file is being made
    Trial t =
        KillOnce([&](int fd) { PlayUntilKilled(store, fd); }, std::chrono::microseconds(delayUs(random)), whileOpening);
    ASSERT_EQ(t.error, "");
    if (t.lastSaved) {
      confirmed = Snapshot::Parse(*t.lastSaved);
      ASSERT_TRUE(confirmed) << *t.lastSaved;
    }
    saves += t.saves;

    Log::Clear();
    KeyValueStore reopened(store);
    ASSERT_EQ(Log::Lines().size(), 0u) << Log::Lines()[0].text;
    ASSERT_FALSE(folder.HasCorruptFile());
    if (confirmed) {
      Snapshot now = Snapshot::Of(reopened);
      ExpectKeeps(*confirmed, now, largestDayCoins);
      if (::testing::Test::HasFailure()) FAIL() << "confirmed " << *confirmed << "reopened " << now;
      confirmed = now;  // the next game starts from what is on disk
    }
  }
  EXPECT_GE(saves, kTrials / 2) << "too few saves were confirmed before the kills to prove anything";
}

// --- Full disk -------------------------------------------------------------------------------------------------------

// Lets no file grow past its present size of the store's log, as on a full disk, until destroyed.
class DiskFull {
 public:
  explicit DiskFull(const fs::path& store) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved_;
    tight.rlim_cur = fs::file_size(store.string() + "-wal");
    ::setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~DiskFull() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

TEST(CrashSafeSave, FullDiskWarnsKeepsPlayingAndKeepsTheOldSave) {
  Log::SetEcho(false);
  TempFolder folder;
  const fs::path store = folder.path() / "save.db";
  Snapshot before;
  {
    Menu menu(store);
    ASSERT_TRUE(menu.ready());
    menu.Claim();
    before = Snapshot::Of(menu.store());
    ASSERT_GT(before.score, 0);
    menu.app().Frame();
    ASSERT_EQ(menu.CoinsShown(), std::to_string(before.score));
    Log::Clear();
    {
      DiskFull full(store);
      menu.Claim();
      menu.app().Frame();
      Snapshot after = Snapshot::Of(menu.store());
      EXPECT_GT(after.score, before.score);
      EXPECT_EQ(menu.CoinsShown(), std::to_string(after.score)) << "the coins on screen should follow the claim";
      EXPECT_EQ(after.day, before.day + 1);
      std::vector<std::string> warnings;
      for (const LogLine& line : Log::Lines()) {
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
      }
      ASSERT_FALSE(warnings.empty()) << "a write that failed should be reported";
      for (const std::string& w : warnings) {
        EXPECT_NE(w.find("Save store " + store.string()), std::string::npos) << w;
      }
    }
  }
  Log::Clear();
  KeyValueStore reopened(store);
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_FALSE(folder.HasCorruptFile());
  Snapshot now = Snapshot::Of(reopened);
  EXPECT_EQ(now.score, before.score);
  EXPECT_EQ(now.cash, before.cash);
  EXPECT_EQ(now.day, before.day);
  EXPECT_EQ(now.claimTime, before.claimTime);
}

// --- Batches of writes -----------------------------------------------------------------------------------------------

// Two keys always written together, with a save between them as when a reward calls a helper that saves.
void WritePair(KeyValueStore& store, int value) {
  KeyValueStore::Batch batch(store);
  store.SetInt("first", value);
  {
    KeyValueStore::Batch helper(store);
    store.Save();
  }
  store.SetInt("second", value);
  store.Save();
}

TEST(CrashSafeSave, BatchKilledMidwayIsOnDiskWholeOrNotAtAll) {
  constexpr int kTrials = 60;
  Log::SetEcho(false);
  TempFolder folder;
  const fs::path store = folder.path() / "save.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 10000);
  int confirmed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    auto play = [&](int fd) {
      KeyValueStore s(store);
      Send(fd, "ready\n");
      for (int value = s.GetInt("first") + 1;; ++value) {
        WritePair(s, value);
        Send(fd, "saved " + std::to_string(value) + "\n");
      }
    };
    Trial t = KillOnce(play, std::chrono::microseconds(delayUs(random)), false);
    ASSERT_EQ(t.error, "");
    if (t.lastSaved) confirmed = std::stoi(t.lastSaved->substr(6));
    Log::Clear();
    KeyValueStore reopened(store);
    ASSERT_TRUE(Log::Lines().empty());
    ASSERT_EQ(reopened.GetInt("first"), reopened.GetInt("second")) << "half a batch reached the disk";
    ASSERT_GE(reopened.GetInt("first"), confirmed);
  }
  EXPECT_GT(confirmed, kTrials) << "too few batches were confirmed to prove anything";
}

TEST(CrashSafeSave, BatchThatCannotBeWrittenLeavesAllItsKeysAsSaved) {
  Log::SetEcho(false);
  TempFolder folder;
  const fs::path path = folder.path() / "save.db";
  {
    KeyValueStore store(path);
    WritePair(store, 1);
    Log::Clear();
    {
      DiskFull full(path);
      WritePair(store, 2);
      EXPECT_EQ(store.GetInt("first"), 2);
      EXPECT_EQ(store.GetInt("second"), 2);
      ASSERT_EQ(Log::Lines().size(), 1u) << "one warning for the batch";
      EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
    }
    store.SetInt("afterwards", 3);
    EXPECT_EQ(Log::Lines().size(), 1u) << "writes should work again once the disk has room";
  }
  Log::Clear();
  KeyValueStore reopened(path);
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(reopened.GetInt("first"), 1);
  EXPECT_EQ(reopened.GetInt("second"), 1);
  EXPECT_EQ(reopened.GetInt("afterwards"), 3);
}

}  // namespace
}  // namespace patrol
