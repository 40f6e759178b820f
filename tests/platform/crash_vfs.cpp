/*
 * Wraps SQLite's default file system so that written bytes stay in memory until a sync or a close
 * hands them to the real file. Open builds a File inside the handle memory SQLite provides, and
 * kMethods then forwards each call to the real handle behind it. Reads and sizes lay the pending
 * writes over the real file, so SQLite sees its own unsynced data. Reads, writes, syncs and locks
 * first pass Enter, which counts them and may inject an error or start a power cut. Cut settles
 * the pending writes sector by sector and marks the file system dead.
 */
#include "tests/platform/crash_vfs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace patrol::testing {

// `base` must stay the first member: SQLite holds a pointer to it and Of() casts that same address
// back to File.
struct CrashVfs::File {
  sqlite3_file base;
  sqlite3_file* real;
  CrashVfs* vfs;
  std::vector<Write> pending;  // written since the last sync, in order

  // The size the game sees: the real file's, grown by what is pending.
  int64_t Size(int64_t realSize) const {
    // A real file of 100 bytes with 4096 pending at offset 8192 reads as 12288 long; a write
    // inside the file changes nothing.
    for (const Write& w : pending) realSize = std::max<int64_t>(realSize, w.offset + std::ssize(w.bytes));
    return realSize;
  }
};

namespace {

CrashVfs::File& Of(sqlite3_file* f) { return *reinterpret_cast<CrashVfs::File*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

int RealSize(sqlite3_file* f, sqlite3_int64& size) { return Real(f)->pMethods->xFileSize(Real(f), &size); }

}  // namespace

CrashVfs::CrashVfs() {
  // Looked up before registering, since afterwards the default would be this wrapper itself.
  real_ = sqlite3_vfs_find(nullptr);
  // The copy keeps the real functions for everything but opening, so deleting a file, for one,
  // does not pass through Enter.
  vfs_ = *real_;
  vfs_.zName = "patrol-crash";
  // SQLite allocates this many bytes per handle: the File first, the real handle straight after
  // it.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.pAppData = this;
  vfs_.xOpen = &Open;
  sqlite3_vfs_register(&vfs_, 1);
}

CrashVfs::~CrashVfs() { sqlite3_vfs_unregister(&vfs_); }

int CrashVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* self = static_cast<CrashVfs*>(vfs->pAppData);
  // SQLite closes a handle whose pMethods is set even when opening failed, so null tells it there
  // is nothing to close.
  file->pMethods = nullptr;
  if (self->dead_) return SQLITE_CANTOPEN;
  auto* realFile = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
  int rc = self->real_->xOpen(self->real_, name, realFile, flags, outFlags);
  // The test is on pMethods and not on rc: a failed open that still set them has to be wrapped, so
  // that the close reaches the real file.
  if (realFile->pMethods == nullptr) return rc;
  // Placement new in SQLite's memory: closing runs the destructor by hand and frees nothing.
  File* wrapped = new (file) File{{&kMethods}, realFile, self, {}};
  self->open_.push_back(wrapped);
  return rc;
}

int CrashVfs::Enter(Kind kind, int error) {
  if (dead_) return SQLITE_IOERR;
  if (kind == kWrite || kind == kSync) {
    // The cut comes before the call takes effect: a write that triggers it is lost whole, and a
    // sync that triggers it has flushed nothing. With 10 calls counted, CutAt(3) aims at number
    // 13.
    if (++writesAndSyncs_ == cutAt_ && cutRandom_ != nullptr) {
      Cut(*cutRandom_);
      return SQLITE_IOERR;
    }
  }
  // The count moves past failAt_ with this call, which is why the failure happens once.
  if (++calls[kind] == failAt_ && failKind_ == kind) {
    failed_ = true;
    return error;
  }
  return SQLITE_OK;
}

void CrashVfs::Flush(File& file) {
  // Oldest first, so that where two writes overlap the later one wins, as it does in a read.
  for (const Write& w : file.pending)
    file.real->pMethods->xWrite(file.real, w.bytes.data(), static_cast<int>(w.bytes.size()), w.offset);
  file.pending.clear();
}

void CrashVfs::Cut(std::mt19937& random) {
  for (File* file : open_) {
    const int64_t sector = std::max(512, file->real->pMethods->xSectorSize(file->real));
    for (Write& w : file->pending) {
      // Each sector draws its own fate: a 4096-byte write on 512-byte sectors makes eight draws,
      // so one write can end up part new, part old and part noise.
      for (int64_t at = 0; at < std::ssize(w.bytes); at += sector) {
        int64_t n = std::min<int64_t>(sector, std::ssize(w.bytes) - at);
        switch (random() % 3) {
          case 0:  // reached the disk
            break;
          case 1:  // never did
            continue;
          default:  // torn: noise where the sector was being written
            for (int64_t i = 0; i < n; ++i) w.bytes[at + i] = static_cast<char>(random());
        }
        file->real->pMethods->xWrite(file->real, w.bytes.data() + at, static_cast<int>(n), w.offset + at);
      }
    }
    // Cleared so that a handle closed after PowerBack() cannot bring lost writes back.
    file->pending.clear();
  }
  dead_ = true;
}

// Filled by position, so the entries must keep the order of sqlite3_io_methods; version 3 is what
// brings in the shared-memory and fetch calls.
const sqlite3_io_methods CrashVfs::kMethods = {
    3,
    [](sqlite3_file* f) {
      File& file = Of(f);
      // A file closed with writes pending: the system writes them out on its own before any cut.
      if (!file.vfs->dead_) file.vfs->Flush(file);
      int rc = file.real->pMethods->xClose(file.real);
      // Taken off the list before it is destroyed, as Cut walks every file listed there.
      std::erase(file.vfs->open_, &file);
      file.~File();
      return rc;
    },
    [](sqlite3_file* f, void* buffer, int n, sqlite3_int64 offset) {
      File& file = Of(f);
      if (int rc = file.vfs->Enter(kRead, SQLITE_IOERR_READ); rc != SQLITE_OK) return rc;
      sqlite3_int64 realSize = 0;
      if (int rc = RealSize(f, realSize); rc != SQLITE_OK) return rc;
      int rc = file.real->pMethods->xRead(file.real, buffer, n, offset);
      // A short read is no failure yet: pending writes may supply the bytes the real file lacks.
      if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
      auto* out = static_cast<char*>(buffer);
      for (const Write& w : file.pending) {
        int64_t from = std::max<int64_t>(offset, w.offset);
        int64_t to = std::min<int64_t>(offset + n, w.offset + std::ssize(w.bytes));
        // Reading 100 bytes at 1000 with a write of 50 pending at 1080 copies 20 bytes to position
        // 80 of the buffer.
        if (from < to) std::memcpy(out + (from - offset), w.bytes.data() + (from - w.offset), to - from);
      }
      int64_t size = file.Size(realSize);
      if (offset + n <= size) return SQLITE_OK;
      int64_t have = std::max<int64_t>(0, size - offset);
      // SQLite expects the missing tail zeroed. Reading 100 bytes at 1000 from a size of 1050
      // keeps 50 and clears 50.
      std::memset(out + have, 0, n - have);
      return SQLITE_IOERR_SHORT_READ;
    },
    [](sqlite3_file* f, const void* buffer, int n, sqlite3_int64 offset) {
      File& file = Of(f);
      if (int rc = file.vfs->Enter(kWrite, SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
      // The bytes are copied because SQLite's buffer need not outlive the call.
      file.pending.push_back({offset, std::string(static_cast<const char*>(buffer), n)});
      return SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
      File& file = Of(f);
      if (file.vfs->dead_) return SQLITE_IOERR;
      // A truncation is taken as lasting at once; what is pending past it goes.
      for (Write& w : file.pending) {
        // Cut to 1000, a write of 200 bytes at 900 keeps its first 100; left whole, it would make
        // the file grow again.
        if (w.offset >= size)
          w.bytes.clear();
        else if (w.offset + std::ssize(w.bytes) > size)
          w.bytes.resize(size - w.offset);
      }
      std::erase_if(file.pending, [](const Write& w) { return w.bytes.empty(); });
      return file.real->pMethods->xTruncate(file.real, size);
    },
    [](sqlite3_file* f, int) {
      File& file = Of(f);
      // A failed sync returns before the flush, so its writes stay pending and a later cut can
      // still take them.
      if (int rc = file.vfs->Enter(kSync, SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
      // What is synced is on the disk; the real sync itself adds nothing to the model, only time.
      file.vfs->Flush(file);
      return SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
      File& file = Of(f);
      if (file.vfs->dead_) return SQLITE_IOERR;
      int rc = RealSize(f, *size);
      *size = file.Size(*size);
      return rc;
    },
    [](sqlite3_file* f, int lock) {
      File& file = Of(f);
      if (int rc = file.vfs->Enter(kLock, SQLITE_IOERR_LOCK); rc != SQLITE_OK) return rc;
      return file.real->pMethods->xLock(file.real, lock);
    },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      if (Of(f).vfs->dead_) return SQLITE_IOERR;
      return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      File& file = Of(f);
      // Unlocking always works, so that a failure cannot leave a lock held.
      if ((flags & SQLITE_SHM_UNLOCK) == 0) {
        // Shared-memory locks count as kLock together with file locks, but fail with their own
        // error code.
        if (int rc = file.vfs->Enter(kLock, SQLITE_IOERR_SHMLOCK); rc != SQLITE_OK) return rc;
      }
      return file.real->pMethods->xShmLock(file.real, offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
    // No memory-mapped reads: every read goes through the pending writes.
    [](sqlite3_file*, sqlite3_int64, int, void** out) {
      *out = nullptr;
      return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

}  // namespace patrol::testing
