// Access to data files: the registered archives first, then the file system through the default
// archive. Files are read whole (loadFile) or opened and read piece by piece (open, read).
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/KObjectBase.h"

class KResourceFile;
class KResourceArchiveDirect;

enum KResourceResult : int {
  K_RES_OK = 0,
  K_RES_NULL = 1000,      // no file is open, or the operation is not supported
  K_RES_IOERROR = 1002,   // a seek, tell or read failed
  K_RES_NOTFOUND = 1003,  // the file was not found
};

class KResource : public KObjectBase {
 public:
  KResource();
  ~KResource() override;
  KResource(const KResource&) = delete;
  KResource& operator=(const KResource&) = delete;

  // The buffer comes from malloc; the caller frees it with free.
  static bool loadFile(const char* fileName, unsigned char** buffer, std::size_t* size);
  static bool loadFileWide(const wchar_t* fileName, unsigned char** buffer, std::size_t* size);

  int open(const char* fileName);
  int read(void* buffer, std::size_t size);
  int seek(int origin, long offset);
  int tell(long* position);

  // Start-up and exit (the system probe and its destructor).
  static void createDefaultArchive();
  static void releaseArchives();

 private:
  std::unique_ptr<KResourceFile> mFile;
};
