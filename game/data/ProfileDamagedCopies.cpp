// Damaged profile pairs moved aside before their replacement is written: the newest copy takes
// the ".damaged" names, earlier ones are numbered. The files are renamed, never read, so a file of
// any size costs nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "framework/util/FolderHold.h"
#include "game/data/Profile.h"
#include "game/data/ProfileFileSuffixes.h"
#include "platform/crt/Crt.h"

namespace GamePlay {
namespace {

std::string nativeName(const std::wstring& path) { return platform::resolvePath(path.c_str()); }

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Renames over the target; a missing source leaves no stale target behind.
void shift(const std::wstring& from, const std::wstring& to) {
  const std::string target = nativeName(to);
  if (std::rename(nativeName(from).c_str(), target.c_str()) != 0 && errno == ENOENT)
    unlink(target.c_str());
}

void ownerOnly(const std::wstring& path) {
  fchmodat(AT_FDCWD, nativeName(path).c_str(), S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

bool Profile::SetDamagedPairAside(const std::wstring& xmlPath) {
  // Nothing is moved in a folder that holds a file it cannot read.
  if (!isRegularFile(nativeName(xmlPath)) || Plumo::FolderHeldFor(nativeName(xmlPath)))
    return false;
  for (int n = kEarlierDamagedCopies; n > 0; --n) {
    shift(DamagedCopyName(xmlPath, n - 1), DamagedCopyName(xmlPath, n));
    shift(DamagedCopyName(xmlPath, n - 1) + kCrcSuffix, DamagedCopyName(xmlPath, n) + kCrcSuffix);
  }
  const std::string damaged = nativeName(xmlPath);
  if (std::rename(damaged.c_str(), nativeName(DamagedCopyName(xmlPath, 0)).c_str()) != 0) {
    const int error = errno;
    engineLog("Profile: could not move %s aside: %s", damaged.c_str(), std::strerror(error));
    return false;
  }
  shift(xmlPath + kCrcSuffix, DamagedCopyName(xmlPath, 0) + kCrcSuffix);
  return true;
}

void Profile::PutDamagedPairBack(const std::wstring& xmlPath) {
  // Whatever the failed replacement left in place stays.
  for (const wchar_t* suffix : {L"", kCrcSuffix}) {
    const std::string target = nativeName(xmlPath + suffix);
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 && errno == ENOENT)
      std::rename(nativeName(DamagedCopyName(xmlPath, 0) + suffix).c_str(), target.c_str());
  }
}

void Profile::SealDamagedPair(const std::wstring& xmlPath) {
  ownerOnly(DamagedCopyName(xmlPath, 0));
  ownerOnly(DamagedCopyName(xmlPath, 0) + kCrcSuffix);
}

bool Profile::ReplaceDamagedPair(const std::wstring& xmlPath, const std::function<bool()>& save) {
  const bool setAside = SetDamagedPairAside(xmlPath);
  if (!save()) {
    if (setAside) PutDamagedPairBack(xmlPath);
    return false;
  }
  if (setAside) SealDamagedPair(xmlPath);
  return true;
}

}  // namespace GamePlay
