// The profile's two files: the XML document of the four tables and its checksum file, replaced
// as one pair (the last good pair kept as the backup, a damaged one set aside) and read without
// following symbolic links.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/core/KMiscTools.h"
#include "framework/util/FolderHold.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "framework/xml/XMLWriter.h"
#include "game/data/Profile.h"
#include "game/data/ProfileFileSuffixes.h"
#include "game/data/ProfilePairSwap.h"
#include "platform/crt/Crt.h"

namespace GamePlay {
namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

std::string nativePath(const std::wstring& path) { return platform::resolvePath(path.c_str()); }

enum class FileRead { Read, Missing, Refused, Unreadable };

// A file over the limit is refused before it is read: parsing it would stall the start. A file
// that is there but cannot be read holds the folder.
FileRead readFile(const std::wstring& path, std::vector<std::uint8_t>& bytes) {
  const std::string native = nativePath(path);
  if (platform::readFileNoFollow(native, bytes, Profile::kMaxFileBytes)) return FileRead::Read;
  const int error = errno;
  if (error == EFBIG) {
    // Once a run per file, as the list is read many times; also in the log file, which the
    // player can send.
    static std::set<std::string> told;
    if (told.insert(native).second) {
      const std::string line = Plumo::StrFormat("Profile: %s is over %zu bytes; taken as damaged",
                                                native.c_str(), Profile::kMaxFileBytes);
      engineLog("%s", line.c_str());
      KMiscTools::logLine(line.c_str());
    }
    return FileRead::Refused;
  }
  if (Plumo::IsUnreadableError(error)) {
    Plumo::HoldFolderOf(native, error);
    return FileRead::Unreadable;
  }
  return error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Refused;
}

// Nothing in a held folder is written, linked or removed; errno tells why.
bool folderHeld(const std::string& nativeFile) {
  const std::optional<Plumo::FolderHold> hold = Plumo::FolderHeldFor(nativeFile);
  if (hold) errno = hold->error;
  return hold.has_value();
}

bool isMissing(const std::wstring& path) {
  struct stat st {};
  return lstat(nativePath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

enum class Verified { Good, Bad, Unreadable };

// The reader over the XML bytes when the checksum file's text equals its checksum text.
Verified openVerified(const std::wstring& xmlPath, Plumo::XMLParser& reader,
                      const std::wstring& crcPath) {
  std::vector<std::uint8_t> xml;
  std::vector<std::uint8_t> crc;
  const FileRead xmlRead = readFile(xmlPath, xml);
  if (xmlRead == FileRead::Unreadable) return Verified::Unreadable;
  if (xmlRead != FileRead::Read || !reader.OpenData(xml.data(), xml.size(), xmlPath))
    return Verified::Bad;
  Plumo::XMLParser crcReader;
  const FileRead crcRead = readFile(crcPath, crc);
  if (crcRead == FileRead::Unreadable) return Verified::Unreadable;
  if (crcRead != FileRead::Read || !crcReader.OpenData(crc.data(), crc.size(), crcPath))
    return Verified::Bad;
  return crcReader.GetFileText() == reader.GetChecksumText() ? Verified::Good : Verified::Bad;
}

Verified openVerified(const std::wstring& xmlPath, Plumo::XMLParser& reader) {
  return openVerified(xmlPath, reader, xmlPath + kCrcSuffix);
}

// The pair as the last replacement left it: a whole new pair not yet moved in counts as the
// pair. Missing when neither is there.
Verified openPair(const std::wstring& xmlPath, Plumo::XMLParser& reader, bool& missing) {
  missing = false;
  if (const std::optional<PendingPair> pending = PendingNewPair(xmlPath)) {
    Plumo::XMLParser probe;
    const Verified verified = openVerified(pending->xml, probe, pending->crc);
    if (verified == Verified::Unreadable) return verified;
    if (verified == Verified::Good) return openVerified(pending->xml, reader, pending->crc);
  }
  missing = isMissing(xmlPath);
  return missing ? Verified::Bad : openVerified(xmlPath, reader);
}

bool hasNul(const std::wstring& text) { return text.find(L'\0') != std::wstring::npos; }

bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// Leading blanks, a sign, digits up to the first other character; saturates at the limits.
std::int32_t parseInteger(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - L'0'), kLimit);
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT_MAX));
}

double parseFloat(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
  return std::strtod(narrow.c_str(), nullptr);
}

bool parseBool(const std::wstring& text) {
  return text == L"true" || text == L"TRUE" || text == L"1" || text == L"yes" || text == L"YES";
}

// Narrowing past the single-precision range gives an infinity, not undefined behaviour.
float toSingle(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

template <typename Value, typename Write>
void writeEntries(Plumo::XMLWriter& writer, const wchar_t* element,
                  const Profile::Table<Value>& table, Write writeValue) {
  for (const auto& [key, value] : table) {
    if constexpr (std::is_same_v<Value, std::wstring>) {
      if (hasNul(value)) {
        engineLog("Profile: left out a String entry holding a NUL character");
        continue;
      }
    }
    if (hasNul(key)) {
      engineLog("Profile: left out an entry whose key holds a NUL character");
      continue;
    }
    writer.StartElement(element);
    writer.WriteAttribute(L"id", key);
    writeValue(writer, value);
    writer.StopElement();
  }
}

}  // namespace

Profile::FileBytes Profile::BuildFiles() const {
  Plumo::XMLWriter writer;
  writer.StartElement(L"Profile");
  writeEntries(writer, L"Integer", mIntegers,
               [](Plumo::XMLWriter& w, std::int32_t v) { w.WriteAttribute(L"value", v); });
  writeEntries(writer, L"Float", mFloats,
               [](Plumo::XMLWriter& w, double v) { w.WriteAttribute(L"value", toSingle(v)); });
  writeEntries(writer, L"String", mStrings,
               [](Plumo::XMLWriter& w, const std::wstring& v) { w.WriteAttribute(L"value", v); });
  writeEntries(writer, L"Bool", mBools, [](Plumo::XMLWriter& w, bool v) {
    w.WriteAttribute(L"value", static_cast<std::int32_t>(v ? 1 : 0));
  });
  writer.StopElement();
  FileBytes files;
  files.xml = writer.CloseToBytes();
  files.crc.assign(std::begin(kByteOrderMark), std::end(kByteOrderMark));
  const std::string digits = Plumo::StrFormat("%u", writer.GetChecksum());
  files.crc.insert(files.crc.end(), digits.begin(), digits.end());
  return files;
}

bool Profile::PairVerifies(const std::wstring& xmlPath) {
  Plumo::XMLParser reader;
  bool missing = false;
  return openPair(xmlPath, reader, missing) == Verified::Good;
}

bool Profile::Settle(const std::wstring& xmlPath, std::optional<PairSwap>* finished) {
  const auto verifies = [](const PendingPair& pair) {
    Plumo::XMLParser reader;
    return openVerified(pair.xml, reader, pair.crc) == Verified::Good;
  };
  return SettlePair(xmlPath, verifies, finished);
}

bool Profile::RestoreFromBackup(const std::wstring& xmlPath) {
  FileBytes files;
  if (readFile(xmlPath + kBackupSuffix, files.xml) != FileRead::Read ||
      readFile(xmlPath + kBackupSuffix + kCrcSuffix, files.crc) != FileRead::Read)
    return false;
  return WritePair(xmlPath, files, PairSwap::RestoreSetDamagedAside);
}

void Profile::RestoreFromBackupLogged(const std::wstring& xmlPath) {
  if (!RestoreFromBackup(xmlPath)) {
    NoteSaveFailure(xmlPath, errno);
    return;
  }
  const std::string line =
      Plumo::StrFormat("Profile: %s restored from its backup", nativePath(xmlPath).c_str());
  engineLog("%s", line.c_str());
  KMiscTools::logLine(line.c_str());
}

bool Profile::WritePair(const std::wstring& xmlPath, const FileBytes& files,
                        std::optional<PairSwap> how) {
  if (folderHeld(nativePath(xmlPath)) || HoldForWrongKind(xmlPath) || !Settle(xmlPath))
    return false;
  // A pair there that does not verify is damaged: it is kept aside, never overwritten. So is a
  // backup that does not verify, rather than dropped for the pair that becomes the backup.
  const std::wstring backup = xmlPath + kBackupSuffix;
  if (!how && !isMissing(xmlPath) && !PairVerifies(xmlPath)) how = PairSwap::SetDamagedAside;
  if (!how && !isMissing(backup) && !PairVerifies(backup))
    how = PairSwap::KeepBackupSetDamagedBackupAside;
  if (!how) how = PairSwap::KeepBackup;
  if (folderHeld(nativePath(xmlPath))) return false;
  return SwapInPair(xmlPath, files.xml, files.crc, *how);
}

bool Profile::Save(std::wstring xmlPath) {
  // The player is told of a held folder once, apart from failed saves.
  if (folderHeld(nativePath(xmlPath))) {
    mSaveError = errno;
    return false;
  }
  Plumo::MakeDirectories(Plumo::GetPathFolder(xmlPath, true));
  if (WritePair(xmlPath, BuildFiles())) {
    mSaveError = 0;
    return true;
  }
  const int error = errno;
  // A file found unreadable or of the wrong kind on the way holds the folder; that is told apart.
  if (folderHeld(nativePath(xmlPath))) {
    mSaveError = errno;
    return false;
  }
  NoteSaveFailure(xmlPath, error);
  return false;
}

void Profile::NoteSaveFailure(const std::wstring& xmlPath, int error) {
  const std::string line = Plumo::StrFormat("Profile: could not save %s: %s",
                                            nativePath(xmlPath).c_str(), std::strerror(error));
  engineLog("%s", line.c_str());
  KMiscTools::logLine(line.c_str());
  // The player is told of the first failure of the run only.
  if (!mSaveFailed) mSaveFailureUntold = true;
  mSaveFailed = true;
  mSaveError = error != 0 ? error : EIO;
}

bool Profile::TakeSaveFailureNotice() {
  const bool untold = mSaveFailureUntold;
  mSaveFailureUntold = false;
  return untold;
}

Profile::PairState Profile::LoadPair(const std::wstring& xmlPath) {
  Plumo::XMLParser reader;
  // An empty or oversized file is as damaged as one that fails its checksum; one that cannot be
  // read is not looked at further.
  bool missing = false;
  const Verified verified = openPair(xmlPath, reader, missing);
  if (verified == Verified::Unreadable) return PairState::Unreadable;
  if (verified == Verified::Good) {
    ParseXML(reader);
    return PairState::Good;
  }
  // Only an interrupted save is lost when the last good pair's copy verifies.
  Plumo::XMLParser backup;
  const Verified copy = openVerified(xmlPath + kBackupSuffix, backup);
  if (copy == Verified::Unreadable) return PairState::Unreadable;
  if (copy == Verified::Good) {
    ParseXML(backup);
    return PairState::FromBackup;
  }
  return missing ? PairState::Missing : PairState::Damaged;
}

bool Profile::Load(std::wstring xmlPath) {
  ClearTables();
  const PairState state = LoadPair(xmlPath);
  if (state == PairState::Missing || state == PairState::Unreadable) return false;
  // A damaged pair whose replacement could not be written was not started afresh.
  if (state == PairState::Damaged && mUnreplaced.count(xmlPath) == 0) mCorrupted = true;
  return true;
}

void Profile::ParseXML(Plumo::XMLParser& reader) {
  Plumo::XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != Plumo::XMLElement::TYPE_START) continue;
    if (!HasAttribute(&element, L"id") || !HasAttribute(&element, L"value")) continue;
    const std::wstring& kind = element.value;
    std::wstring key = element.attributes[L"id"];
    const std::wstring& value = element.attributes[L"value"];
    // A table's first value of a key stays.
    if (kind == L"Integer") {
      mIntegers.emplace(std::move(key), parseInteger(value));
    } else if (kind == L"Float") {
      mFloats.emplace(std::move(key), parseFloat(value));
    } else if (kind == L"String") {
      mStrings.emplace(std::move(key), value);
    } else if (kind == L"Bool") {
      mBools.emplace(std::move(key), parseBool(value));
    }
    element = {};
  }
}

}  // namespace GamePlay
