#pragma once
// The game's persistent save store: typed values by key, read from memory and written through to an SQLite file.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace patrol {

class KeyValueStore {
 public:
  // Opens or creates the store at `path`, creating parent folders. A file that cannot be read as a save store is
  // moved aside as "<path>.corrupt-<unix time>" (with its side files), a warning is logged and the store starts empty.
  // One game at a time holds the store (a lock on "<path>.lock", links in the path resolved); a second one, or one
  // that cannot write the file (a read-only folder, a full disk), plays with the saved values read once and saves
  // nothing, with one warning.
  explicit KeyValueStore(std::filesystem::path path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The stored int, or `defaultValue` when the key is absent or holds text.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  // The stored text, or `defaultValue` when the key is absent or holds an int.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every write is on disk once it returns and survives the game being killed; Save() also makes them all survive a
  // power cut (a synchronous commit).
  void Save();
  // Makes the writes made while it lives one commit: after a kill or a failed write, either all of them are on disk or
  // none. Batches nest (the outermost one commits); a Save() inside one makes that commit synchronous.
  class Batch {
   public:
    explicit Batch(KeyValueStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
  };
  const std::filesystem::path& Path() const;
  // False when writes stay in memory: the file is held by another game or could not be opened for writing.
  bool Writable() const;
  // What the player is told when progress is not being saved; empty while it is.
  const std::string& Notice() const;
  // The line a second game on the same save shows on screen and logs.
  static constexpr std::string_view kAnotherCopyNotice =
      "another copy of the game is using this save; progress will not be saved in this one";
  // $XDG_DATA_HOME/patrol/save.db when XDG_DATA_HOME is an absolute path, else <home>/.local/share/patrol/save.db,
  // the home being $HOME when it is an absolute path, else the user's home in the password database.
  static std::filesystem::path DefaultPath();

 private:
  // Unwritable: the file reads as a store but refuses every write (a newer or damaged file format).
  enum class OpenResult { Ok, Unreadable, Unwritable, Failed };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Value = std::variant<int, std::string>;

  static OpenResult Failure(int rc);
  // Takes the lock beside the store; false when another game holds it.
  bool Lock();
  OpenResult Open(std::string& reason);
  // Opening, step by step; each sets `reason` when it fails.
  OpenResult Connect(int flags, bool uri, std::string& reason);
  OpenResult CheckFile(bool& blank, std::string& reason);
  OpenResult UseWriteAheadLog(std::string& reason);
  OpenResult CreateSchema(std::string& reason);
  OpenResult LoadValues(std::string& reason);
  OpenResult PrepareWrites(std::string& reason);
  // Reads the saved values without writing anything, then closes the file; false when they cannot be read.
  bool ReadOnly(std::string& reason);
  // Runs one statement to completion, collecting the first column of each row.
  int Run(std::string_view sql, std::vector<std::string>* rows, std::string& reason);
  void Close();
  // Runs a prepared write with its parameters bound, then resets it; on failure logs one warning.
  void Write(sqlite3_stmt* statement, std::string_view action);
  void BeginBatch();
  void CommitBatch();

  std::filesystem::path path_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  sqlite3* db_ = nullptr;  // null when the file could not be opened: the store then lives in memory only
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* markSaved_ = nullptr;
  int lockFd_ = -1;
  std::string notice_;
  int batchDepth_ = 0;
  bool batchOpen_ = false;    // the batch's transaction is running
  bool batchFailed_ = false;  // a write of the batch failed: it was rolled back and its other writes stay in memory
  bool batchSave_ = false;    // Save() was called inside the batch
};

}  // namespace patrol
