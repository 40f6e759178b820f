#pragma once
// A file system for SQLite that stands between it and the real one, to test what a save survives: it holds every
// write in memory until its file is synced (as a disk cache does), so that a simulated power cut can keep, drop or
// tear each of those writes; and it can fail the Nth read, write, sync or lock.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace patrol::testing {

class CrashVfs {
 public:
  enum Kind { kRead, kWrite, kSync, kLock, kKinds };

  // Registered as SQLite's default file system while it lives.
  CrashVfs();
  ~CrashVfs();
  CrashVfs(const CrashVfs&) = delete;
  CrashVfs& operator=(const CrashVfs&) = delete;

  // The power goes: each sector of each write not yet synced is kept, dropped or filled with noise, at random; then
  // every call fails, as nothing runs any more, until PowerBack().
  void Cut(std::mt19937& random);
  void PowerBack() { dead_ = false; }
  bool dead() const { return dead_; }
  // Cuts the power at the `n`-th write or sync from now (counting both), in the middle of whatever the game does.
  void CutAt(long n, std::mt19937* random) { cutAt_ = writesAndSyncs_ + n, cutRandom_ = random; }

  // Calls of each kind so far.
  std::array<long, kKinds> calls{};
  // Makes the `n`-th call of `kind` from now fail once with an I/O error.
  void FailOnce(Kind kind, long n) { failKind_ = kind, failAt_ = calls[kind] + n; }
  bool failed() const { return failed_; }
  struct File;  // one open file, wrapping the real one
  // Forgets the counts and any failure to come.
  void Reset() { calls = {}, failKind_ = -1, failAt_ = -1, failed_ = false; }

 private:
  struct Write {
    int64_t offset;
    std::string bytes;
  };
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static const sqlite3_io_methods kMethods;
  // The error to return for a call of `kind`, or SQLITE_OK to go on.
  int Enter(Kind kind, int error);
  void Flush(File& file);

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::vector<File*> open_;
  bool dead_ = false;
  long writesAndSyncs_ = 0;
  long cutAt_ = -1;
  std::mt19937* cutRandom_ = nullptr;
  int failKind_ = -1;
  long failAt_ = -1;
  bool failed_ = false;
};

}  // namespace patrol::testing
