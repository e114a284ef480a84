/*
 * Keeps a player's profile in memory: four typed tables, the pending values, the current user name
 * and a record of whose tables are loaded. Setters change only the tables, and nothing reaches the
 * disk until a save; here only Clear starts one. CreateUser and Clear empty the tables and record
 * the current user as their owner, which SaveUser needs before it writes. User names are checked
 * in CreateUser, not in SetUserName.
 */
#include "game/data/Profile.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/util/PathUtils.h"
#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "platform/text/Utf.h"

namespace GamePlay {
namespace {

constexpr std::size_t kMaxUserNameUnits = 64;

// Folds only A to Z, so accented and other letters keep their case and the result does not depend
// on the locale.
std::wstring asciiLower(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

}  // namespace

// The tables are written in this order, so it also fixes the order of entries in the saved file.
// "Z" (0x5A) sorts before "a" (0x61), and "ab" before "abc" because a shared prefix falls through
// to the length.
bool ProfileKeyLess::operator()(const std::wstring& a, const std::wstring& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<std::uint16_t>(a[i]);
    const auto y = static_cast<std::uint16_t>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

Profile& Profile::Instance() {
  static Profile profile(Plumo::GetAppDataFolder());
  return profile;
}

void Profile::ForgetForTests() {
  ClearTables();
  mPending.clear();
  mUserName.clear();
  mCorrupted = false;
  mTablesOwner.reset();
  mUserName_filenames.clear();
  mUsersListLoaded = false;
  mListRebuilt = false;
  mListRebuiltUntold = false;
  mListWasMissing = false;
  mUnreplaced.clear();
  mNamesNotFound.clear();
  mMadeUpNames.clear();
  mSaveError = 0;
  mSaveFailed = false;
  mSaveFailureUntold = false;
}

Profile::AppHooks& Profile::Hooks() {
  static AppHooks hooks;
  return hooks;
}

void Profile::SetAppHooks(AppHooks hooks) { Hooks() = std::move(hooks); }

bool Profile::IsValidUserName(const std::wstring& name) {
  if (name.empty() || name.size() > kMaxUserNameUnits) return false;
  if (name.find_first_not_of(L' ') == std::wstring::npos) return false;
  for (const wchar_t c : name)
    if (c < 0x20 || c == 0x7F || c == L'/' || c == L'\\') return false;
  if (name.find(L"..") != std::wstring::npos) return false;
  const std::wstring lower = asciiLower(name);
  // Both sides are lowered, so "users" is refused just like "Users"; these words double as list
  // keys or status names.
  for (const wchar_t* reserved : {kUsersName, kLastUserKey, kOwnerNameKey, kFileNoExist, kNoInList})
    if (lower == asciiLower(reserved)) return false;
  return true;
}

Profile::Profile(std::wstring saveFolder) : mSaveFolder(std::move(saveFolder)) {}

Profile::~Profile() = default;

bool Profile::HasAttribute(const Plumo::XMLElement* element, std::wstring name) {
  return element && element->attributes.count(name) != 0;
}

std::wstring Profile::GetUserName() { return mUserName; }

// Leaves the tables and their recorded owner as they were, so the new name does not take over the
// loaded values.
bool Profile::SetUserName(std::wstring name) {
  mUserName = std::move(name);
  return true;
}

bool Profile::Clear() {
  ClearTables();
  mPending.clear();
  // Must come before SaveUser, which writes only while the owner matches the current user.
  mTablesOwner = mUserName;
  return SaveUser();
}

std::wstring Profile::MakeUserXmlPath(std::wstring name) {
  // An empty name is the current user's file, found through the list, never the typed name.
  if (name.empty())
    name = mUserName == kUsersName ? std::wstring(kUsersName) : ListedFileName(mUserName);
  return mSaveFolder + name + L".xml";
}

void Profile::SetInteger(std::wstring key, std::int32_t value) {
  mIntegers[std::move(key)] = value;
}

void Profile::RemoveInteger(std::wstring key) { mIntegers.erase(key); }

// Looks up with find rather than operator[], so asking for an absent key adds no entry that a
// later save would write.
std::int32_t Profile::GetInteger(std::wstring key, std::int32_t defaultValue) {
  const auto it = mIntegers.find(key);
  return it == mIntegers.end() ? defaultValue : it->second;
}

void Profile::SetBool(std::wstring key, bool value) { mBools[std::move(key)] = value; }

bool Profile::GetBool(std::wstring key, bool defaultValue) {
  const auto it = mBools.find(key);
  return it == mBools.end() ? defaultValue : it->second;
}

// Memory holds the full double, but BuildFiles narrows it to single precision, so 0.1 comes back
// slightly changed after a reload.
void Profile::SetDouble(std::wstring key, double value) { mFloats[std::move(key)] = value; }

double Profile::GetDouble(std::wstring key, double defaultValue) {
  const auto it = mFloats.find(key);
  return it == mFloats.end() ? defaultValue : it->second;
}

void Profile::SetString(std::wstring key, std::wstring value) {
  mStrings[std::move(key)] = std::move(value);
}

std::wstring Profile::GetString(std::wstring key, std::wstring defaultValue) {
  const auto it = mStrings.find(key);
  return it == mStrings.end() ? defaultValue : it->second;
}

void Profile::RemoveString(std::wstring key) { mStrings.erase(key); }

std::wstring Profile::GetWindowsUserName() {
  const char* name = KMiscTools::getUserName();
  return name ? platform::utf8ToUtf16(name) : std::wstring();
}

// Load calls this first because ParseXML keeps a key's existing value; leftovers would win over
// the file. Pending values and the owner stay.
void Profile::ClearTables() {
  mIntegers.clear();
  mBools.clear();
  mStrings.clear();
  mFloats.clear();
}

// Copies the tables and leaves them in place; PutTables replaces all four from such a copy.
Profile::Tables Profile::TakeTables() const { return {mIntegers, mBools, mStrings, mFloats}; }

void Profile::PutTables(Tables tables) {
  mIntegers = std::move(tables.integers);
  mBools = std::move(tables.bools);
  mStrings = std::move(tables.strings);
  mFloats = std::move(tables.floats);
}

void Profile::CreateUser(std::wstring name) {
  // The list's own name is let through here although IsValidUserName reserves it. A refusal leaves
  // the current user and tables untouched.
  if (name != kUsersName && !IsValidUserName(name)) {
    engineLog("Profile: refused to create a user with an unusable name");
    return;
  }
  ClearTables();
  mUserName = std::move(name);
  // Reads mUserName because name has already been moved from.
  mTablesOwner = mUserName;
}

}  // namespace GamePlay
