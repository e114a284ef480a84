// One item of the XML reader: a start or end tag, a text run, a processing instruction or a
// comment, with the path of the elements around it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Plumo {

struct XMLElement {
  enum Type : std::int32_t {
    TYPE_NONE = 0,
    TYPE_START = 1,
    TYPE_END = 2,
    TYPE_TEXT = 3,
    TYPE_INSTRUCTION = 4,
    TYPE_COMMENT = 5,
  };

  std::int32_t type = TYPE_NONE;
  // Enclosing element names joined by "/"; an end tag's own name is still part of it.
  std::wstring section;
  // Tag name, text, instruction target or "!--"; entities decoded.
  std::wstring value;
  // Body of a comment or processing instruction, as written.
  std::wstring instruction;
  std::map<std::wstring, std::wstring> attributes;
};

}  // namespace Plumo
