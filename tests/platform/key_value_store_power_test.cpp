// What a save survives below the kill of a process: power cuts at random moments of claims, spins and saves (writes
// not yet synced kept, dropped or torn), and an I/O error at every read, write, sync and lock of a session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "tests/platform/crash_vfs.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;
using testing::CrashVfs;
using Value = std::variant<int, std::string>;
using State = std::map<std::string, Value>;

const char* const kIntKeys[] = {"Score", "TotalCash", "CurrentDay", "SpinButtonState"};
const char* const kTextKeys[] = {"LastClaimTime", "ProfileName"};

// What the store holds under the keys a session writes.
State Read(const KeyValueStore& store) {
  State state;
  for (const char* key : kIntKeys)
    if (store.HasKey(key)) state[key] = store.GetInt(key, -1);
  for (const char* key : kTextKeys)
    if (store.HasKey(key)) state[key] = store.GetString(key, "?");
  return state;
}

int IntOf(const State& s, const char* key) {
  auto it = s.find(key);
  return it != s.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
}

// One step of play, written to the store and to `model`: a daily claim, a spin, a profile edit, a reset of the
// day, or a save. Returns whether it was a save.
bool Play(KeyValueStore& store, State& model, std::mt19937& random) {
  auto setInt = [&](const char* key, int value) { store.SetInt(key, value), model[key] = value; };
  auto setText = [&](const char* key, const std::string& value) { store.SetString(key, value), model[key] = value; };
  switch (random() % 6) {
    case 0: {  // a daily claim: coins, the day and the claim time together
      KeyValueStore::Batch batch(store);
      int coins = 100 * (1 + static_cast<int>(random() % 5));
      setInt("Score", IntOf(model, "Score") + coins);
      setInt("TotalCash", IntOf(model, "TotalCash") + coins);
      setInt("CurrentDay", (IntOf(model, "CurrentDay") + 1) % 7);
      setText("LastClaimTime", "2026-01-0" + std::to_string(1 + random() % 9) + " 12:00:00");
      if (random() % 2 == 0) store.Save();
      return false;
    }
    case 1: {  // a spin of the wheel
      KeyValueStore::Batch batch(store);
      setInt("Score", IntOf(model, "Score") + 50 * static_cast<int>(random() % 10));
      setInt("SpinButtonState", static_cast<int>(random() % 2));
      return false;
    }
    case 2:
      setText("ProfileName", std::string(1 + random() % 3000, static_cast<char>('a' + random() % 26)));
      return false;
    case 3:
      store.DeleteKey("SpinButtonState");
      model.erase("SpinButtonState");
      return false;
    default:
      store.Save();
      return true;
  }
}

std::string Describe(const State& s) {
  std::ostringstream out;
  for (const auto& [key, value] : s) {
    out << key << "=";
    if (const int* i = std::get_if<int>(&value))
      out << *i;
    else
      out << std::get<std::string>(value).substr(0, 20);
    out << " ";
  }
  return out.str();
}

class StoreUnderFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("patrol-store-faults-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    Log::SetEcho(true);
    fs::remove_all(dir_);
  }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> w;
    for (const LogLine& line : Log::Lines())
      if (line.level == LogLevel::Warning) w.push_back(line.text);
    return w;
  }
  bool AnyMovedAside() const {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
  }
  fs::path Path() const { return dir_ / "save.db"; }
  fs::path dir_;
};

// The number of simulated power cuts; PATROL_POWER_CUTS sets another (a longer run for a report).
int PowerCuts() {
  const char* n = std::getenv("PATROL_POWER_CUTS");
  return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

// After every cut the store opens without a warning, and holds the state after its last confirmed save or after a
// later commit of that session: the writes since the last sync may be lost, never corrupted or half kept.
TEST_F(StoreUnderFaults, PowerCutsKeepEverySavedValue) {
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  CrashVfs vfs;
  std::vector<State> candidates{State{}};  // what the file may hold now
  size_t confirmedFrom = 0;
  int cutsMidWrite = 0, lostUnsynced = 0;
  const int cuts = PowerCuts();
  for (int cut = 0; cut < cuts; ++cut) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    Log::Clear();
    vfs.PowerBack();
    KeyValueStore store(Path());
    ASSERT_TRUE(Warnings().empty()) << Warnings()[0];
    ASSERT_FALSE(AnyMovedAside());
    ASSERT_TRUE(store.Writable());
    State found = Read(store);
    size_t k = confirmedFrom;
    while (k < candidates.size() && candidates[k] != found) ++k;
    ASSERT_LT(k, candidates.size()) << "found " << Describe(found) << "; saved " << Describe(candidates[confirmedFrom]);
    lostUnsynced += k + 1 < candidates.size();

    State model = found;
    candidates = {model};
    confirmedFrom = 0;
    vfs.CutAt(1 + random() % 80, &random);
    for (int step = 0; step < 40 && !vfs.dead(); ++step) {
      bool save = Play(store, model, random);
      candidates.push_back(model);
      if (save && !vfs.dead()) confirmedFrom = candidates.size() - 1;
    }
    if (vfs.dead())
      ++cutsMidWrite;
    else
      vfs.Cut(random);
    Log::Clear();
  }
  vfs.PowerBack();
  std::printf("power cuts: %d (%d in the middle of a write or sync), %d lost writes made since the last save\n", cuts,
              cutsMidWrite, lostUnsynced);
}

// A session in which one read, write, sync or lock fails: the game plays on with at most one warning, and the file
// stays a store holding every value confirmed by a save before the failure (or one written after it).
TEST_F(StoreUnderFaults, AnIoErrorAtAnyStepLosesNoSavedValue) {
  constexpr unsigned kSeed = 17;
  constexpr int kSteps = 20;
  {
    KeyValueStore store(Path());
    store.SetInt("Score", 1000);
    store.SetInt("TotalCash", 1000);
    store.SetString("ProfileName", "Lee");
  }
  std::string base;
  {
    std::ifstream in(Path(), std::ios::binary);
    base.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto restore = [&] {
    for (const char* side : {"-wal", "-shm"}) fs::remove(Path().string() + side);
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << base;
  };
  CrashVfs vfs;
  const State saved = {{"Score", 1000}, {"TotalCash", 1000}, {"ProfileName", std::string("Lee")}};
  // A session: open, play, close. `history` gets the state after each step, `confirmed` the index of the last one a
  // save made durable before any failure.
  auto session = [&](std::vector<State>& history, size_t& confirmed) {
    KeyValueStore store(Path());
    State model = Read(store);
    history = {saved};
    confirmed = 0;
    std::mt19937 random(kSeed);
    for (int step = 0; step < kSteps; ++step) {
      bool save = Play(store, model, random);
      history.push_back(model);
      if (save && !vfs.failed()) confirmed = history.size() - 1;
    }
  };
  restore();
  {
    std::vector<State> history;
    size_t confirmed = 0;
    session(history, confirmed);
  }
  const std::array<long, CrashVfs::kKinds> totals = vfs.calls;
  const char* kNames[] = {"read", "write", "sync", "lock"};
  long steps = 0;
  for (int kind = 0; kind < CrashVfs::kKinds; ++kind) {
    ASSERT_GT(totals[kind], 0) << kNames[kind];
    for (long n = 1; n <= totals[kind]; ++n) {
      SCOPED_TRACE(std::string(kNames[kind]) + " " + std::to_string(n) + " of " + std::to_string(totals[kind]));
      restore();
      Log::Clear();
      vfs.Reset();
      vfs.FailOnce(static_cast<CrashVfs::Kind>(kind), n);
      std::vector<State> history;
      size_t confirmed = 0;
      session(history, confirmed);
      EXPECT_LE(Warnings().size(), 1u) << (Warnings().empty() ? "" : Warnings()[0]);
      ASSERT_FALSE(AnyMovedAside()) << (Warnings().empty() ? "" : Warnings()[0]);
      ++steps;

      vfs.Reset();
      Log::Clear();
      KeyValueStore reopened(Path());
      ASSERT_TRUE(Warnings().empty()) << Warnings()[0];
      ASSERT_FALSE(AnyMovedAside());
      ASSERT_TRUE(reopened.Writable());
      State found = Read(reopened);
      for (const auto& [key, value] : history[confirmed]) {
        auto it = found.find(key);
        bool ok = false;
        for (size_t i = confirmed; i < history.size(); ++i) {
          auto want = history[i].find(key);
          ok = ok || (want == history[i].end() ? it == found.end() : it != found.end() && it->second == want->second);
        }
        EXPECT_TRUE(ok) << key << ": found " << Describe(found) << "; confirmed " << Describe(history[confirmed]);
      }
    }
  }
  std::printf("I/O errors: %ld sessions, one failing call each (reads %ld, writes %ld, syncs %ld, locks %ld)\n", steps,
              totals[0], totals[1], totals[2], totals[3]);
}

}  // namespace
}  // namespace patrol
