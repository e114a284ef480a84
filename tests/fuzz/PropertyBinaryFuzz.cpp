// The binary property reader over arbitrary files, read through the engine's file access.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/KResource.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/util/StringUtils.h"

namespace {

// One in-memory file for the whole run, named through /proc so that no disk is touched.
int memoryFile() {
  static const int fd = memfd_create("properties", 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KResource::createDefaultArchive();
  const int fd = memoryFile();
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::wstring path = Plumo::StringToWString("/proc/self/fd/" + std::to_string(fd));
  Plumo::PlumoProperties store;
  Plumo::PlumoPropertiesParser parser(&store);
  parser.ParsePropertiesFileBinary(path);
  return 0;
}
