// Reads a layout file's groups of whole numbers, all or nothing: a file that does not parse, a
// missing top object, a group that is no object or a value that is no int32 number leaves every
// field as it was and puts a problem in the data log. A missing group or key keeps its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

struct JsonLayoutField {
  const char* group;
  const char* key;
  std::int32_t* field;
  // Added to the value when the group is present.
  std::int32_t adjust = 0;
};

// The fields of the named top-level object, from memory; fileName names the file in problems.
// False when nothing was taken.
bool ReadJsonLayoutFields(const std::string& fileName, const char* text, std::size_t size,
                          const char* top, const std::vector<JsonLayoutField>& fields);
// The same from a data file; a missing file is a problem too.
bool LoadJsonLayoutFields(const std::string& fileName, const wchar_t* path, const char* top,
                          const std::vector<JsonLayoutField>& fields);

}  // namespace Plumo
