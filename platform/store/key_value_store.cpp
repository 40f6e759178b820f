#include "platform/store/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace patrol {
namespace {

constexpr int kApplicationId = 0x50545231;  // "PTR1" in the file header marks the file as a save store
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 100;  // keeps a frame from stalling long when another process holds the file

// Stored as written by SQLite (it keeps the text of a CREATE TABLE as given), so they double as the schema check.
constexpr std::string_view kCreateKv =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK (typeof(value) = 'text' OR "
    "(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))) STRICT, WITHOUT ROWID";
constexpr std::string_view kCreateMeta =
    "CREATE TABLE meta(id INTEGER PRIMARY KEY CHECK (id = 1), saves INTEGER NOT NULL) STRICT";

// Files SQLite may keep beside the database; they belong to it and move with it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Owns a statement used only while opening.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

bool IsUnreadable(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// A path as the file name of an SQLite URI.
std::string UriEscaped(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A write past a file size limit must fail like one on a full disk instead of ending the game.
void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

std::string ErrorText(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return message != nullptr ? message : sqlite3_errstr(rc);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have a null pointer, which SQLite would store as NULL instead of an empty string.
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Makes a newly created file's directory entry durable.
void SyncDirectory(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// Moves the unreadable file and its side files out of the way; returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& reason) {
  long long now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::error_code ec;
  std::string base = ".corrupt-" + std::to_string(now);
  std::filesystem::path target = WithSuffix(path, base);
  for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n) {
    target = WithSuffix(path, base + "-" + std::to_string(n));
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    reason += "; moving it aside failed: " + ec.message();
    return {};
  }
  for (const char* suffix : kSideSuffixes) {
    std::filesystem::path side = WithSuffix(path, suffix);
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::rename(side, WithSuffix(target, suffix), ec);
    // A side file left behind would be replayed into the new store, so it must go one way or the other.
    if (ec && !std::filesystem::remove(side, ec)) {
      reason += "; removing " + side.string() + " failed: " + ec.message();
      return {};
    }
  }
  SyncDirectory(path.parent_path());
  return target;
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::Failure(int rc) {
  return IsUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed;
}

KeyValueStore::KeyValueStore(std::filesystem::path path) : path_(std::move(path)) {
  IgnoreFileSizeSignal();
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

  std::string reason;
  if (!Lock()) {
    notice_ = std::string(kAnotherCopyNotice);
    Log::Warning(notice_);
    if (!ReadOnly(reason)) values_.clear();
    return;
  }
  OpenResult result = Open(reason);
  if (result == OpenResult::Unwritable) {
    auto carried = std::move(values_);
    Close();
    std::filesystem::path moved = MoveAside(path_, reason);
    reason.clear();
    result = moved.empty() ? OpenResult::Failed : Open(reason);
    if (result == OpenResult::Ok) {
      Log::Warning("Save store " + path_.string() + " could be read but not written; moved aside as " + moved.string() +
                   ", its values carried over to a new store");
      for (const auto& [key, value] : carried) {
        if (const int* i = std::get_if<int>(&value))
          SetInt(key, *i);
        else
          SetString(key, std::get<std::string>(value));
      }
      Save();
    }
  }
  if (result == OpenResult::Unreadable) {
    Close();
    std::filesystem::path moved = MoveAside(path_, reason);
    if (!moved.empty()) {
      Log::Warning("Save store " + path_.string() + " could not be read (" + reason + "); moved aside as " +
                   moved.string() + ", starting on defaults");
      reason.clear();
      result = Open(reason);
    } else {
      result = OpenResult::Failed;
    }
  }
  if (result != OpenResult::Ok) {
    Close();
    values_.clear();
    notice_ = "progress will not be saved this session";
    std::string readReason;
    if (ReadOnly(readReason)) {
      Log::Warning("Save store " + path_.string() + " could not be opened for writing (" + reason +
                   "); playing with its saved values, " + notice_);
    } else {
      values_.clear();
      Log::Warning("Save store " + path_.string() + " could not be opened (" + reason + "); " + notice_);
    }
  }
}

KeyValueStore::~KeyValueStore() {
  Close();
  if (lockFd_ >= 0) ::close(lockFd_);  // the kernel drops the lock with the last descriptor, also after a crash
}

bool KeyValueStore::Lock() {
  // Beside the file itself, links resolved (as SQLite finds its side files): every path to one save shares its lock.
  std::error_code ec;
  std::filesystem::path file = std::filesystem::weakly_canonical(path_, ec);
  std::filesystem::path lockPath = WithSuffix(ec ? path_ : file, ".lock");
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  // Without a lock file (a read-only folder) nobody can write the store, so there is nothing to hold.
  if (lockFd_ < 0) return true;
  int rc;
  do {
    rc = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0 || errno != EWOULDBLOCK) return true;
  ::close(lockFd_);
  lockFd_ = -1;
  return false;
}

KeyValueStore::OpenResult KeyValueStore::Open(std::string& reason) {
  std::error_code ec;
  bool isNew = !std::filesystem::exists(path_, ec);
  OpenResult result = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, reason);
  // Until the file is known to be ours, closing must not checkpoint into it or delete its side files.
  if (result == OpenResult::Ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  bool blank = false;
  if (result == OpenResult::Ok) result = CheckFile(blank, reason);
  // The schema goes in before the switch to the write-ahead log: that switch alone writes a first page, and a kill
  // right after it would leave a file that is neither empty nor a store.
  if (result == OpenResult::Ok && blank) {
    result = CreateSchema(reason);
    if (result == OpenResult::Ok && isNew) SyncDirectory(path_.parent_path());
  }
  if (result == OpenResult::Ok) result = UseWriteAheadLog(reason);
  if (result != OpenResult::Ok) return result;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((result = LoadValues(reason)) != OpenResult::Ok || (result = PrepareWrites(reason)) != OpenResult::Ok) {
    return result;
  }
  // A file can read as a store and still refuse every write (its header marks a format this SQLite only reads);
  // finding that out now keeps a whole session's progress from being lost write by write.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file refuses writes";
    return OpenResult::Unwritable;
  }
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::Connect(int flags, bool uri, std::string& reason) {
  std::string name = path_.string();
  if (uri) {
    // Read as it is, without the side files SQLite would create: nobody can be writing where nothing can be written.
    name = "file:" + UriEscaped(name) + "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    reason = ErrorText(db_, rc);
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return OpenResult::Ok;
}

int KeyValueStore::Run(std::string_view sql, std::vector<std::string>* rows, std::string& reason) {
  Statement statement;
  int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement.handle, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement.handle);
    if (code == SQLITE_ROW && rows != nullptr) {
      const unsigned char* text = sqlite3_column_text(statement.handle, 0);
      rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (code != SQLITE_DONE) reason = ErrorText(db_, code);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The first read tells whether the file is a database at all; `blank` is a new file with nothing in it yet.
KeyValueStore::OpenResult KeyValueStore::CheckFile(bool& blank, std::string& reason) {
  std::vector<std::string> rows;
  int rc = Run("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_schema ORDER BY name", &rows, reason);
  if (rc != SQLITE_OK) return Failure(rc);
  // Only a missing or empty file is new (after that first read, which undoes a creation cut short by a kill);
  // anything else has to pass the checks before a byte is written into it.
  std::error_code ec;
  bool empty = !std::filesystem::exists(path_, ec) || std::filesystem::file_size(path_, ec) == 0;
  std::vector<std::string> header;
  if ((rc = Run("PRAGMA application_id", &header, reason)) != SQLITE_OK ||
      (rc = Run("PRAGMA user_version", &header, reason)) != SQLITE_OK) {
    return Failure(rc);
  }
  blank = empty && rows.empty() && header == std::vector<std::string>{"0", "0"};
  if (blank) return OpenResult::Ok;
  std::vector<std::string> expected = {"table kv: " + std::string(kCreateKv),
                                       "table meta: " + std::string(kCreateMeta)};
  if (header != std::vector<std::string>{std::to_string(kApplicationId), std::to_string(kSchemaVersion)} ||
      rows != expected) {
    reason = "not a save store of this game";
    return OpenResult::Unreadable;
  }
  rows.clear();
  if ((rc = Run("PRAGMA quick_check", &rows, reason)) != SQLITE_OK) return Failure(rc);
  if (rows != std::vector<std::string>{"ok"}) {
    reason = (rows.empty() ? std::string("no check result") : rows[0]);
    // The check reports a page it could not read as a finding; an I/O error there is no damage of the file.
    for (const std::string& row : rows) {
      std::size_t at = row.find("error code=");
      if (at != std::string::npos && !IsUnreadable(std::atoi(row.c_str() + at + 11))) return OpenResult::Failed;
    }
    reason = "damaged: " + reason;
    return OpenResult::Unreadable;
  }
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::UseWriteAheadLog(std::string& reason) {
  std::vector<std::string> rows;
  int rc = Run("PRAGMA journal_mode = WAL", &rows, reason);
  if (rc != SQLITE_OK) return Failure(rc);
  if (rows != std::vector<std::string>{"wal"}) {
    reason = "write-ahead log unavailable";
    return OpenResult::Failed;
  }
  rc = Run("PRAGMA synchronous = NORMAL", nullptr, reason);
  return rc == SQLITE_OK ? OpenResult::Ok : Failure(rc);
}

KeyValueStore::OpenResult KeyValueStore::CreateSchema(std::string& reason) {
  std::string create =
      "BEGIN IMMEDIATE; " + std::string(kCreateKv) + "; " + std::string(kCreateMeta) +
      "; INSERT INTO meta(id, saves) VALUES(1, 0); PRAGMA application_id = " + std::to_string(kApplicationId) +
      "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
  char* message = nullptr;
  int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return OpenResult::Ok;
  reason = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return Failure(rc);
}

KeyValueStore::OpenResult KeyValueStore::LoadValues(std::string& reason) {
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> loaded;
  Statement select;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select.handle, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select.handle);
    if (rc != SQLITE_ROW) break;
    std::string key = ColumnText(select.handle, 0);
    if (sqlite3_column_type(select.handle, 1) == SQLITE_INTEGER) {
      loaded.emplace(std::move(key), static_cast<int>(sqlite3_column_int64(select.handle, 1)));
    } else {
      loaded.emplace(std::move(key), ColumnText(select.handle, 1));
    }
  }
  if (rc != SQLITE_DONE) {
    reason = ErrorText(db_, rc);
    return Failure(rc);
  }
  values_ = std::move(loaded);
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::PrepareWrites(std::string& reason) {
  struct {
    sqlite3_stmt** handle;
    const char* sql;
  } prepared[] = {
      {&upsert_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      {&markSaved_, "INSERT INTO meta(id, saves) VALUES(1, 1) ON CONFLICT(id) DO UPDATE SET saves = saves + 1"},
  };
  for (auto& p : prepared) {
    int rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.handle, nullptr);
    if (rc != SQLITE_OK) {
      reason = ErrorText(db_, rc);
      return Failure(rc);
    }
  }
  return OpenResult::Ok;
}

bool KeyValueStore::ReadOnly(std::string& reason) {
  bool read = false;
  // A store in a folder that refuses its side files is read as it is on disk.
  for (bool immutable : {false, true}) {
    bool blank = false;
    read = Connect(SQLITE_OPEN_READONLY, immutable, reason) == OpenResult::Ok &&
           CheckFile(blank, reason) == OpenResult::Ok && (blank || LoadValues(reason) == OpenResult::Ok);
    Close();
    if (read) break;
  }
  return read;
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_, &markSaved_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::Write(sqlite3_stmt* statement, std::string_view action) {
  // Once a write of a batch has failed, the batch's other writes are left out with it.
  int rc = batchFailed_ ? SQLITE_DONE : sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    std::string message = ErrorText(db_, rc);
    Log::Warning("Save store " + path_.string() + ": could not " + std::string(action) + " (" + message +
                 (batchOpen_ ? "), nor the writes made together with it" : ")") +
                 "; the game goes on with what it has in memory");
    if (batchOpen_) {
      batchOpen_ = false;
      batchFailed_ = true;
    }
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (!batchOpen_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
KeyValueStore::Batch::~Batch() { store_.CommitBatch(); }

void KeyValueStore::BeginBatch() {
  if (batchDepth_++ > 0 || db_ == nullptr) return;
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    batchOpen_ = true;
  } else {
    Log::Warning("Save store " + path_.string() + ": could not group writes (" + ErrorText(db_, rc) +
                 "); they are written one by one");
  }
}

void KeyValueStore::CommitBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  bool save = std::exchange(batchSave_, false);
  bool failed = std::exchange(batchFailed_, false);
  if (batchOpen_) {
    batchOpen_ = false;
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      failed = true;
      Log::Warning("Save store " + path_.string() + ": could not write a group of writes (" + ErrorText(db_, rc) +
                   "); the game goes on with what it has in memory");
    }
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // A synchronous setting made inside a transaction does not reach its commit, so a requested save is a synchronous
  // commit of its own just after, which makes the batch durable with it.
  if (save && !failed) Save();
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (db_ == nullptr) return;
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, value);
  Write(upsert_, "write \"" + std::string(key) + "\"");
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second.emplace<std::string>(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
  if (db_ == nullptr) return;
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, value);
  Write(upsert_, "write \"" + std::string(key) + "\"");
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (db_ == nullptr) return;
  BindText(delete_, 1, key);
  Write(delete_, "delete \"" + std::string(key) + "\"");
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  if (db_ == nullptr) return;
  Write(deleteAll_, "delete every key");
}

void KeyValueStore::Save() {
  if (db_ == nullptr) return;
  if (batchDepth_ > 0) {
    batchSave_ = true;  // a synchronous commit follows the batch
    return;
  }
  // SQLite applies a synchronous setting when the PRAGMA is compiled, so these run afresh instead of kept prepared.
  // A FULL commit syncs the whole write-ahead log, so every earlier write becomes durable with it.
  int rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    Write(markSaved_, "save");
  } else {
    Log::Warning("Save store " + path_.string() + ": could not save (" + ErrorText(db_, rc) + ")");
  }
  sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
}

const std::filesystem::path& KeyValueStore::Path() const { return path_; }

bool KeyValueStore::Writable() const { return db_ != nullptr; }

const std::string& KeyValueStore::Notice() const { return notice_; }

std::filesystem::path KeyValueStore::DefaultPath() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / "patrol" / "save.db";
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && env[0] == '/') {
    home = env;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
      home = found->pw_dir;
  }
  return std::filesystem::path(home) / ".local" / "share" / "patrol" / "save.db";
}

}  // namespace patrol
