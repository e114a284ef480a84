// The replacement of a profile pair as one. The pair's places form a chain: the pair itself, then
// the backup, the damaged copies (newest first), or both. With the new pair written whole, the
// chain shifts up into its first free place (the last place's pair parked to be dropped when none
// is free), and the new pair moves into the first. Each move renames the checksum file, then the
// xml, and never over a file of the chain, so the first place without an xml always tells where
// the shift stands: any start finishes it the same way, and a failure in this run undoes it.
#include "game/data/ProfilePairSwap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "framework/util/FolderHold.h"
#include "framework/util/StringUtils.h"
#include "game/data/ProfileFileSuffixes.h"
#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"

namespace GamePlay {
namespace {

std::string nativeName(const std::wstring& path) { return platform::resolvePath(path.c_str()); }

std::function<void()>& stepHook() {
  static std::function<void()> hook;
  return hook;
}

void stepDone() {
  if (stepHook()) stepHook()();
}

bool writeStep(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  if (!platform::writeFileAtomically(nativeName(path), bytes.data(), bytes.size())) return false;
  stepDone();
  return true;
}

bool isThere(const std::wstring& path) {
  struct stat st {};
  return lstat(nativeName(path).c_str(), &st) == 0;
}

const wchar_t* newSuffixOf(PairSwap how) {
  switch (how) {
    case PairSwap::KeepBackup:
      return kNewSuffix;
    case PairSwap::KeepBackupSetDamagedBackupAside:
      return kNewAsideSuffix;
    case PairSwap::SetDamagedAside:
      return kFreshSuffix;
    case PairSwap::RestoreSetDamagedAside:
      break;
  }
  return kRestoreSuffix;
}

// The chain's xml names, the pair's own first.
std::vector<std::wstring> chainOf(const std::wstring& xmlPath, PairSwap how) {
  std::vector<std::wstring> chain = {xmlPath};
  const bool setAside = how == PairSwap::SetDamagedAside || how == PairSwap::RestoreSetDamagedAside;
  if (!setAside) chain.push_back(xmlPath + kBackupSuffix);
  if (how == PairSwap::KeepBackup) return chain;
  for (int n = 0; n <= kEarlierDamagedCopies; ++n) chain.push_back(DamagedCopyName(xmlPath, n));
  return chain;
}

// The place of the newest damaged copy in the chain; 0 when the chain keeps none.
std::size_t damagedPlaceOf(PairSwap how) {
  switch (how) {
    case PairSwap::SetDamagedAside:
    case PairSwap::RestoreSetDamagedAside:
      return 1;
    case PairSwap::KeepBackupSetDamagedBackupAside:
      return 2;
    case PairSwap::KeepBackup:
      break;
  }
  return 0;
}

// What a replacement did, for an undo: the renames, and the modes it changed before them.
struct Moves {
  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<std::pair<std::string, mode_t>> modes;
};

// A rename to a name that is free (or a parked copy's); done moves are noted for an undo.
bool moveFile(const std::wstring& from, const std::wstring& to, Moves& done) {
  const std::string source = nativeName(from);
  const std::string target = nativeName(to);
  if (platform::seamRenameFails()) {
    errno = EIO;
    return false;
  }
  if (std::rename(source.c_str(), target.c_str()) != 0) return false;
  done.renames.emplace_back(source, target);
  stepDone();
  return true;
}

// Moves the pair at from to to: the checksum file when there is one, then the xml.
bool movePair(const std::wstring& from, const std::wstring& to, Moves& done) {
  if (isThere(from + kCrcSuffix) && !moveFile(from + kCrcSuffix, to + kCrcSuffix, done))
    return false;
  return !isThere(from) || moveFile(from, to, done);
}

// A mode that cannot be changed does not stop the replacement: the player's files come first.
void logModeFailure(const std::string& line) {
  engineLog("%s", line.c_str());
  KMiscTools::logLine(line.c_str());
}

void ownerOnly(const std::wstring& path, Moves& done) {
  const std::string native = nativeName(path);
  struct stat st {};
  if (lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const mode_t mode = st.st_mode & 07777;
  if (mode == (S_IRUSR | S_IWUSR)) return;
  if (!platform::setModeNoFollow(native, S_IRUSR | S_IWUSR)) {
    logModeFailure(Plumo::StrFormat("Profile: could not make %s owner-only: %s", native.c_str(),
                                    std::strerror(errno)));
    return;
  }
  done.modes.emplace_back(native, mode);
}

void removeQuietly(const std::wstring& path) { unlink(nativeName(path).c_str()); }

// Shifts the chain and moves the new pair in, from wherever an earlier try stopped.
bool finishChain(const std::wstring& xmlPath, PairSwap how, Moves& done) {
  const std::vector<std::wstring> chain = chainOf(xmlPath, how);
  const std::wstring parked = xmlPath + kDroppedSuffix;
  std::size_t free = 0;
  while (free < chain.size() && isThere(chain[free])) ++free;
  if (free == chain.size()) {
    if (!movePair(chain.back(), parked, done)) return false;
    free = chain.size() - 1;
  }
  const std::size_t damagedPlace = damagedPlaceOf(how);
  for (std::size_t place = free; place > 0; --place) {
    if (damagedPlace > 0 && place >= damagedPlace) {
      // A damaged copy holds what the player had: for the player's eyes only, from its first
      // moment under its name. Copies that earlier versions left readable become so as they move.
      ownerOnly(chain[place - 1] + kCrcSuffix, done);
      ownerOnly(chain[place - 1], done);
    }
    if (!movePair(chain[place - 1], chain[place], done)) return false;
  }
  if (!movePair(xmlPath + newSuffixOf(how), xmlPath, done)) return false;
  removeQuietly(parked);
  removeQuietly(parked + kCrcSuffix);
  return true;
}

// False when a move could not be undone: the new pair then stays for the next start to finish.
bool undo(const Moves& done) {
  for (auto it = done.renames.rbegin(); it != done.renames.rend(); ++it)
    if (std::rename(it->second.c_str(), it->first.c_str()) != 0) return false;
  for (const auto& [path, mode] : done.modes)
    if (!platform::setModeNoFollow(path, mode))
      logModeFailure(Plumo::StrFormat("Profile: could not put back the mode of %s: %s",
                                      path.c_str(), std::strerror(errno)));
  return true;
}

}  // namespace

std::vector<std::wstring> PairFileNames(const std::wstring& xmlPath) {
  std::vector<std::wstring> xmls = chainOf(xmlPath, PairSwap::KeepBackupSetDamagedBackupAside);
  for (const PairSwap how : kEveryPairSwap) xmls.push_back(xmlPath + newSuffixOf(how));
  xmls.push_back(xmlPath + kDroppedSuffix);
  std::vector<std::wstring> names;
  for (const std::wstring& xml : xmls) {
    names.push_back(xml);
    names.push_back(xml + kCrcSuffix);
  }
  return names;
}

bool HoldForWrongKind(const std::wstring& xmlPath) {
  for (const std::wstring& name : PairFileNames(xmlPath)) {
    const std::string native = nativeName(name);
    struct stat st {};
    if (lstat(native.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) continue;
    // The file layer's answers for a folder and for another kind of file.
    const int error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    Plumo::HoldFolderOf(native, error);
    errno = error;
    return true;
  }
  return false;
}

std::optional<PendingPair> PendingNewPair(const std::wstring& xmlPath) {
  for (const PairSwap how : kEveryPairSwap) {
    const std::wstring xml = xmlPath + newSuffixOf(how);
    if (!isThere(xml)) continue;
    // The checksum file goes first: once it has moved, the pair's own is the new one.
    const std::wstring crc = isThere(xml + kCrcSuffix) ? xml + kCrcSuffix : xmlPath + kCrcSuffix;
    return PendingPair{xml, crc};
  }
  return std::nullopt;
}

bool SettlePair(const std::wstring& xmlPath, const PairCheck& verifies,
                std::optional<PairSwap>* finished) {
  const std::optional<PendingPair> pending = PendingNewPair(xmlPath);
  for (const PairSwap how : kEveryPairSwap) {
    const std::wstring xml = xmlPath + newSuffixOf(how);
    if (pending && pending->xml == xml && verifies(*pending)) {
      Moves done;
      if (!finishChain(xmlPath, how, done)) {
        const int error = errno;
        engineLog("Profile: could not finish the replacement of %s: %s",
                  nativeName(xmlPath).c_str(), std::strerror(error));
        errno = error;
        return false;
      }
      engineLog("Profile: finished the replacement of %s that an earlier run left",
                nativeName(xmlPath).c_str());
      if (finished) *finished = how;
      continue;
    }
    // Never written whole: nothing of the pair had moved yet.
    removeQuietly(xml);
    removeQuietly(xml + kCrcSuffix);
  }
  // A parked copy outlives only a replacement that could not drop it at its end.
  removeQuietly(xmlPath + kDroppedSuffix);
  removeQuietly(xmlPath + kDroppedSuffix + kCrcSuffix);
  return true;
}

bool SwapInPair(const std::wstring& xmlPath, const std::vector<std::uint8_t>& xml,
                const std::vector<std::uint8_t>& crc, PairSwap how) {
  const std::wstring newXml = xmlPath + newSuffixOf(how);
  // The checksum file first: the xml's arrival makes the new pair whole.
  if (!writeStep(newXml + kCrcSuffix, crc) || !writeStep(newXml, xml)) {
    // A write that failed after its rename (syncing the folder) leaves its file: none stays.
    const int error = errno;
    removeQuietly(newXml);
    removeQuietly(newXml + kCrcSuffix);
    errno = error;
    return false;
  }
  Moves done;
  if (finishChain(xmlPath, how, done)) return true;
  const int error = errno;
  if (undo(done)) {
    removeQuietly(newXml);
    removeQuietly(newXml + kCrcSuffix);
  }
  errno = error;
  return false;
}

void SetPairSwapStepHookForTests(std::function<void()> hook) { stepHook() = std::move(hook); }

}  // namespace GamePlay
