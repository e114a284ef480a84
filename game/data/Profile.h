// The player's profile: four typed tables keyed by wide text, the pending per-level values,
// the current user and the user list, saved as checksummed XML files in the save folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Plumo {
class XMLParser;
struct XMLElement;
}  // namespace Plumo

namespace GamePlay {

enum class PairSwap;

// Orders wide text unit by unit as unsigned 16-bit values.
struct ProfileKeyLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class Profile {
 public:
  template <typename T>
  using Table = std::map<std::wstring, T, ProfileKeyLess>;

  // The user list's own profile name and the key of its last user.
  static constexpr wchar_t kUsersName[] = L"Users";
  static constexpr wchar_t kLastUserKey[] = L"_1_2_LastUser_3_4_5_6_7_8_9_10";
  // The user name after a failed user load, and the file name of a user missing from the list.
  static constexpr wchar_t kFileNoExist[] = L"File no exist";
  static constexpr wchar_t kNoInList[] = L"No in list";
  // The key under which a user's own profile holds the user's name, so that a lost list can be
  // rebuilt from the profile files.
  static constexpr wchar_t kOwnerNameKey[] = L"_1_2_UserName_3_4_5_6_7_8_9_10";
  // A profile file or checksum file larger than this is refused as damaged.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Calls the game application makes available: writing its settings after a user load, and
  // storing "Last_User" in its settings store. Unset, they do nothing.
  struct AppHooks {
    std::function<void()> writeSettings;
    std::function<void(const std::wstring&)> setLastUser;
  };

  static Profile& Instance();
  // Back to a store as at program start over the same folder: no user, no tables, no list read
  // (tests; the files stay).
  void ForgetForTests();
  static void SetAppHooks(AppHooks hooks);
  // Refuses empty or blank names, names over 64 units, control characters, "/", "\", "..",
  // and the reserved names in any letter case.
  static bool IsValidUserName(const std::wstring& name);

  // saveFolder ends with a path separator; Instance uses the per-user save folder.
  explicit Profile(std::wstring saveFolder);
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  virtual ~Profile();
  virtual bool Save(std::wstring xmlPath);
  virtual bool Load(std::wstring xmlPath);
  virtual void ParseXML(Plumo::XMLParser& reader);
  virtual bool HasAttribute(const Plumo::XMLElement* element, std::wstring name);
  virtual bool LoadUser(std::wstring name);
  virtual bool SaveUser();
  virtual bool AddUser(std::wstring name);
  virtual bool DeleteUser(std::wstring name);
  virtual std::wstring GetUserName();
  virtual bool SetUserName(std::wstring name);
  virtual bool Clear();
  virtual std::wstring MakeUserXmlPath(std::wstring name);
  virtual void SetInteger(std::wstring key, std::int32_t value);
  virtual void RemoveInteger(std::wstring key);
  virtual std::int32_t GetInteger(std::wstring key, std::int32_t defaultValue);
  virtual void SetBool(std::wstring key, bool value);
  virtual bool GetBool(std::wstring key, bool defaultValue);
  virtual void SetDouble(std::wstring key, double value);
  virtual double GetDouble(std::wstring key, double defaultValue);
  virtual void SetString(std::wstring key, std::wstring value);
  virtual std::wstring GetString(std::wstring key, std::wstring defaultValue);
  virtual void RemoveString(std::wstring key);
  virtual std::vector<std::wstring> GetUserNames();

  std::wstring GetWindowsUserName();
  bool IsCorrupted() const { return mCorrupted; }
  void SetCorrupted(bool corrupted) { mCorrupted = corrupted; }
  // Why the last save failed (an errno value); 0 when it succeeded or none was made.
  int SaveError() const { return mSaveError; }
  // True once, after the first failed save of the run: the player is to be told.
  bool TakeSaveFailureNotice();
  // Once, after this run's first list load had to rebuild the list from the profile files:
  // whether the list was missing (else damaged), and the names the start looked for and did not
  // find in it (none when every player was found).
  struct ListRebuiltNotice {
    bool listMissing = false;
    std::vector<std::wstring> namesNotFound;
  };
  std::optional<ListRebuiltNotice> TakeListRebuiltNotice();
  const std::wstring& SaveFolder() const { return mSaveFolder; }

  // User list.
  void LoadUsersList();
  void CheckUserFile(std::wstring name, std::wstring fileName);
  std::wstring GetUserFileName(std::wstring name);
  bool UserExists(std::wstring name);
  // An empty name removes the record.
  bool SaveLastUser(std::wstring name);
  std::wstring GetLastUserName();
  void RenameUser(std::wstring oldName, std::wstring newName);
  // Empty when no file name is left.
  std::wstring MakeUserFileName();
  bool RefreshUserList(std::wstring name) { return AddUser(std::move(name)); }
  // An empty profile under the name, made current, not saved.
  void CreateUser(std::wstring name);
  // For a name this run's rebuilt list lacks: loads a user of that list instead of making a new
  // one. The lone profile found, when it held no name, takes the name; else the name is noted
  // as not found and the first user found without a name, or the first user, is loaded. False
  // when the list was not rebuilt, holds the name or holds nobody.
  bool LoadRebuiltUserFor(const std::wstring& name);
  // Read-only views of the saved files, from a verified pair or its backup: the saved user
  // list's names, and a listed user's integers (empty when missing or damaged). They never
  // repair, write, change the current user or set a flag.
  std::vector<std::wstring> ReadSavedUserNames() const;
  Table<std::int32_t> ReadSavedIntegers(const std::wstring& name) const;

  // Per-level values.
  std::int32_t GetLevelValue(std::wstring key, bool currentLevel);
  // A default value would silently become the level flag.
  std::int32_t GetLevelValue(std::wstring key, int defaultValue) = delete;
  void SetLevelValue(std::wstring key, std::int32_t value);
  // The pending value of a given level, whatever "Level" holds.
  void SetLevelValueOf(std::int32_t level, std::wstring key, std::int32_t value);
  void RemoveLevelValue(std::wstring key);
  std::int32_t GetPendingValue(std::wstring key, std::int32_t defaultValue);
  void SetPendingValue(std::wstring key, std::int32_t value);
  void CommitLevelValues();
  void ResetLevelValues();

  const Table<std::int32_t>& Integers() const { return mIntegers; }
  const Table<bool>& Bools() const { return mBools; }
  const Table<std::wstring>& Strings() const { return mStrings; }
  const Table<double>& Floats() const { return mFloats; }
  const Table<std::int32_t>& PendingValues() const { return mPending; }

  // The two files of a profile built in memory: the XML document and its checksum file.
  struct FileBytes {
    std::vector<std::uint8_t> xml;
    std::vector<std::uint8_t> crc;
  };
  FileBytes BuildFiles() const;

 private:
  // Unreadable: a file of the pair is there but cannot be read; the folder is then held.
  enum class PairState { Missing, Good, FromBackup, Damaged, Unreadable };
  struct Tables {
    Table<std::int32_t> integers;
    Table<bool> bools;
    Table<std::wstring> strings;
    Table<double> floats;
  };

  static AppHooks& Hooks();
  // Both files of the pair at xmlPath (and of its ".bak" copy) checked against each other.
  static bool PairVerifies(const std::wstring& xmlPath);
  // Replaces the pair as one: a verifying pair becomes the backup, a damaged one is set aside
  // under its ".damaged" names. False with errno when it failed: every file is then as it was.
  // Another way may be asked for.
  static bool WritePair(const std::wstring& xmlPath, const FileBytes& files,
                        std::optional<PairSwap> how = std::nullopt);
  // Ends a replacement of the pair an earlier run left (see SettlePair).
  static bool Settle(const std::wstring& xmlPath, std::optional<PairSwap>* finished = nullptr);
  // The pair replaced by its backup's bytes.
  static bool RestoreFromBackup(const std::wstring& xmlPath);
  // The same, told in the log; a failure is noted as a failed save.
  void RestoreFromBackupLogged(const std::wstring& xmlPath);
  // Whether the list in memory names the user and the user's pair or its backup verifies.
  bool HoldsSavedProfile(const std::wstring& name) const;
  // Logs a failed write and notes it for the player (the first of the run).
  void NoteSaveFailure(const std::wstring& xmlPath, int error);

  PairState LoadPair(const std::wstring& xmlPath);
  void ClearTables();
  Tables TakeTables() const;
  void PutTables(Tables tables);
  bool SaveList();
  // The list's tables: its pair or its backup, or, when both are lost, the users whose profile
  // files are in the folder. A list from its backup also takes the users whose profile files
  // it does not name; foundUnlisted tells whether a user was added so.
  PairState LoadList(bool* foundUnlisted = nullptr);
  // Adds to the String table every user whose numbered profile file it does not name and whose
  // pair (or its backup) verifies, under the name the profile holds or a made-up one; returns how
  // many.
  std::size_t AddUnlistedUsers();
  // Reads every per-user file of the folder once, so that one that cannot be read, or is no
  // regular file, holds the folder before anything in it is changed.
  void ReadEveryFile() const;
  // Ends the replacements an earlier run left unfinished; a profile one of them started afresh
  // raises the damaged flag, as the run that did it could not tell the player.
  void SettlePairs();
  // The file name of a listed user, empty when the entry is not a usable file name or another
  // name before it holds the same number.
  std::wstring ListedFileName(const std::wstring& name) const;
  std::wstring FilePath(const std::wstring& fileName) const;
  void RemoveStaleTemporaries() const;

  Table<std::int32_t> mPending;
  std::wstring mUserName;
  Table<std::int32_t> mIntegers;
  Table<bool> mBools;
  Table<std::wstring> mStrings;
  Table<double> mFloats;
  bool mCorrupted = false;
  // Whose tables the store holds: set by every user load, creation and clear, never by
  // SetUserName alone; none after a call that leaves the tables to nobody. SaveUser writes only
  // while it names the current user, so one user's tables never land in another's file.
  std::optional<std::wstring> mTablesOwner;
  Table<std::wstring> mUserName_filenames;
  bool mUsersListLoaded = false;
  // Whether this run's first list load rebuilt the list and the player is still to be told; the
  // names the start did not find in it; the names made up for profiles that held none, by file
  // number.
  bool mListRebuilt = false;
  bool mListRebuiltUntold = false;
  bool mListWasMissing = false;
  std::vector<std::wstring> mNamesNotFound;
  std::vector<std::wstring> mMadeUpNames;
  std::wstring mSaveFolder;
  // Damaged pairs whose replacement could not be written in this run: loading one does not tell
  // the player that it was started afresh.
  std::set<std::wstring> mUnreplaced;
  int mSaveError = 0;
  bool mSaveFailed = false;
  bool mSaveFailureUntold = false;
};

}  // namespace GamePlay
