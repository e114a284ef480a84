/*
 * A path that can be stat'ed exists, so its failure was in the reading.
 */
#include "game/data/DataFileError.h"

#include "platform/crt/Crt.h"

namespace Plumo {

std::string DataFileReadFailure(const std::wstring& path) {
  struct _stat64 info {};
  return _wstat64(path.c_str(), &info) == 0 ? " cannot be read" : " is missing";
}

}  // namespace Plumo
