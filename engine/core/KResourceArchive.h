// A source of data files asked before the file system. The program registers none of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"

class KResourceFile;

struct KResourceFileInfo {
  bool isFolder;
  bool reserved;                  // always false
  std::int64_t modificationTime;  // seconds since 1970
  std::uint32_t size;
};

class KResourceArchive : public KObjectBase, public KObjectListable {
 public:
  // Two archive operations that nothing in the program calls.
  virtual int openArchive(const char* name, const char* password, int flags) = 0;
  virtual bool closeArchive(const char* name, const char* password, int flags) = 0;

  virtual bool getFileInfo(const char* name, KResourceFileInfo* info) = 0;
  virtual KResourceFile* openFile(const char* name) = 0;
  // The buffer comes from malloc; the caller frees it.
  virtual bool loadFile(const char* name, unsigned char** buffer, std::size_t* size) = 0;
  virtual bool loadFileWide(const wchar_t* name, unsigned char** buffer, std::size_t* size) = 0;
};

// Archive managers are released with the archives at exit; nothing makes one.
class KResourceArchiveManager : public KObjectBase, public KObjectListable {};
