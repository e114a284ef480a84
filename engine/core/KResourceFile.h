// A data file opened for piecewise reading. Results are KResource codes.
#pragma once

#include <cstddef>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"

class KResourceFile : public KObjectBase {
 public:
  // origin: 0 start, 1 current position, 2 end.
  virtual int seek(int origin, long offset) = 0;
  virtual int tell(long* position) = 0;
  virtual int read(void* buffer, std::size_t size) = 0;
};
