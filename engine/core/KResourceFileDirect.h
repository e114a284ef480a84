// A data file read straight from the file system through a runtime-library stream it owns.
#pragma once

#include <cstdio>

#include "engine/core/KResourceFile.h"

class KResourceFileDirect : public KResourceFile, public KObjectListable {
 public:
  explicit KResourceFileDirect(FILE* file) : mFile(file) {}
  ~KResourceFileDirect() override;

  int seek(int origin, long offset) override;
  int tell(long* position) override;
  int read(void* buffer, std::size_t size) override;

 private:
  FILE* mFile;
};
