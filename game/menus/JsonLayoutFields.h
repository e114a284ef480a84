// Reads a layout file's groups of whole numbers, all or nothing: a file that does not parse, a
// missing top object, a group that is no object or a value that is no int32 number leaves every
// field as it was and puts a problem in the data log. A missing group or key keeps its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

struct LayoutPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct LayoutBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct JsonLayoutField {
  const char* group;
  const char* key;
  std::int32_t* field;
  // Added to the value when the group is present.
  std::int32_t adjust = 0;
};

// A point's two keys (y moved by adjustY) and a box's four keys of one group.
void AddLayoutPoint(std::vector<JsonLayoutField>& fields, const char* group, const char* x,
                    const char* y, LayoutPoint& point, std::int32_t adjustY = 0);
void AddLayoutBox(std::vector<JsonLayoutField>& fields, const char* group, const char* x,
                  const char* y, const char* width, const char* height, LayoutBox& box);

// The fields of the named top-level object, from memory; fileName names the file in problems.
// False when nothing was taken.
bool ReadJsonLayoutFields(const std::string& fileName, const char* text, std::size_t size,
                          const char* top, const std::vector<JsonLayoutField>& fields);
// The same from a data file; a missing file is a problem too.
bool LoadJsonLayoutFields(const std::string& fileName, const wchar_t* path, const char* top,
                          const std::vector<JsonLayoutField>& fields);

}  // namespace Plumo
