/*
 * Finds a data file by asking the registered archives in list order, then falls back to the
 * default archive, which reads the file system. Archives get a name without the data folder,
 * whereas the fallback gets the caller's path with only its slashes changed and its length cut.
 * Whole loads are static and hand over a buffer; open keeps a file object that read, seek and tell
 * forward to. The default archive is shared, so createDefaultArchive must run before the fallback
 * can find files, and releaseArchives ends that.
 */
#include "engine/core/KResource.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResourceArchiveDirect.h"
#include "engine/core/KResourceFile.h"

namespace {

constexpr std::size_t kResourceNameSize = 260;

// Returned by reference, so that creating and releasing can change the pointer itself; it is null
// before the one and after the other.
KResourceArchiveDirect*& defaultArchive() {
  static KResourceArchiveDirect* archive = nullptr;
  return archive;
}

template <class Char>
Char lowerAscii(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// The name as archives know it: the data folder prefix removed (any letter case, with one
// following separator), backslashes made slashes. Working storage is the caller's.
template <class Char>
void archiveName(const Char* name, const Char* dataPath, Char (&out)[kResourceNameSize]) {
  std::size_t prefix = 0;
  while (dataPath[prefix] && name[prefix] &&
         lowerAscii(dataPath[prefix]) == lowerAscii(name[prefix]))
    ++prefix;
  const Char* rest = name;
  // Only a full match of the data path counts: with data path "Data", the name "data\img\a.png"
  // matches 4 characters, skips the separator and gives "img/a.png". A partial match leaves the
  // name whole, and an empty data path strips nothing.
  if (prefix > 0 && dataPath[prefix] == 0) {
    rest = name + prefix;
    if (*rest == Char('/') || *rest == Char('\\') || *rest == Char(':')) ++rest;
  }
  std::size_t n = 0;
  for (; rest[n] && n < kResourceNameSize - 1; ++n)
    out[n] = rest[n] == Char('\\') ? Char('/') : rest[n];
  out[n] = 0;
}

// The name for the file system: cut to 259 characters, native separators.
template <class Char>
void fileSystemName(const Char* name, Char (&out)[kResourceNameSize]) {
  std::size_t n = 0;
  for (; name[n] && n < kResourceNameSize - 1; ++n)
    out[n] = name[n] == Char('\\') ? Char('/') : name[n];
  out[n] = 0;
}

}  // namespace

KResource::KResource() = default;
// Defined here, where KResourceFile is complete, because destroying the unique_ptr deletes it.
KResource::~KResource() = default;

void KResource::createDefaultArchive() {
  if (!defaultArchive()) defaultArchive() = new KResourceArchiveDirect;
}

void KResource::releaseArchives() {
  auto& archives = KList<KResourceArchive>::instance();
  while (KResourceArchive* archive = archives.getFirst()) {
    // The archive leaves the list before it is deleted, so the next getFirst can't return a freed
    // object.
    archives.remove(archive);
    delete archive;
  }
  auto& managers = KList<KResourceArchiveManager>::instance();
  while (KResourceArchiveManager* manager = managers.getFirst()) {
    managers.remove(manager);
    delete manager;
  }
  delete defaultArchive();
  // Null again, so later loads skip the fallback and createDefaultArchive can make a new one.
  defaultArchive() = nullptr;
}

bool KResource::loadFile(const char* fileName, unsigned char** buffer, std::size_t* size) {
  if (!fileName || !buffer || !size) return false;
  auto& archives = KList<KResourceArchive>::instance();
  if (archives.getCount() > 0) {
    char name[kResourceNameSize];
    archiveName(fileName, KMiscTools::getDataPath(), name);
    for (KResourceArchive* a = archives.getFirst(); a; a = KList<KResourceArchive>::getNext(a)) {
      if (a->loadFile(name, buffer, size)) return true;
    }
  }
  // Built afresh from fileName, as the file system needs the data folder that archiveName removed.
  char name[kResourceNameSize];
  fileSystemName(fileName, name);
  KResourceArchiveDirect* direct = defaultArchive();
  if (direct && direct->loadFile(name, buffer, size)) return true;
  engineLog("Resource: failed to open '%s'", name);
  return false;
}

bool KResource::loadFileWide(const wchar_t* fileName, unsigned char** buffer, std::size_t* size) {
  if (!fileName || !buffer || !size) return false;
  auto& archives = KList<KResourceArchive>::instance();
  if (archives.getCount() > 0) {
    wchar_t name[kResourceNameSize];
    archiveName(fileName, KMiscTools::getWideDataPath(), name);
    for (KResourceArchive* a = archives.getFirst(); a; a = KList<KResourceArchive>::getNext(a)) {
      if (a->loadFileWide(name, buffer, size)) return true;
    }
  }
  wchar_t name[kResourceNameSize];
  fileSystemName(fileName, name);
  KResourceArchiveDirect* direct = defaultArchive();
  return direct && direct->loadFileWide(name, buffer, size);
}

int KResource::open(const char* fileName) {
  if (!fileName) return K_RES_NOTFOUND;
  KResourceFile* file = nullptr;
  auto& archives = KList<KResourceArchive>::instance();
  if (archives.getCount() > 0) {
    char name[kResourceNameSize];
    archiveName(fileName, KMiscTools::getDataPath(), name);
    for (KResourceArchive* a = archives.getFirst(); a && !file;
         a = KList<KResourceArchive>::getNext(a)) {
      file = a->openFile(name);
    }
  }
  if (!file) {
    char name[kResourceNameSize];
    fileSystemName(fileName, name);
    if (KResourceArchiveDirect* direct = defaultArchive()) file = direct->openFile(name);
  }
  if (!file) {
    engineLog("Resource: failed to open '%s'", fileName);
    return K_RES_NOTFOUND;
  }
  // Reached only on success: a failed open keeps the file opened before, while a successful one
  // destroys it and takes its place.
  mFile.reset(file);
  return K_RES_OK;
}

int KResource::read(void* buffer, std::size_t size) {
  return mFile ? mFile->read(buffer, size) : K_RES_NULL;
}

int KResource::seek(int origin, long offset) {
  return mFile ? mFile->seek(origin, offset) : K_RES_NULL;
}

int KResource::tell(long* position) { return mFile ? mFile->tell(position) : K_RES_NULL; }
