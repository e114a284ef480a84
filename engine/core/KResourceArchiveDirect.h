// The default archive: the file system, read through the runtime library.
#pragma once

#include "engine/core/KResourceArchive.h"

// Takes names as paths and answers with a malloc buffer for whole reads or a new stream object for
// piecewise ones; KResource keeps its instance outside the archive list and asks it last.
class KResourceArchiveDirect : public KResourceArchive {
 public:
  int openArchive(const char* name, const char* password, int flags) override;
  bool closeArchive(const char* name, const char* password, int flags) override;
  bool getFileInfo(const char* name, KResourceFileInfo* info) override;
  KResourceFile* openFile(const char* name) override;
  bool loadFile(const char* name, unsigned char** buffer, std::size_t* size) override;
  bool loadFileWide(const wchar_t* name, unsigned char** buffer, std::size_t* size) override;
};
