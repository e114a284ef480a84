/*
 * Looks up an integer attribute by name; a missing one and unreadable text both give 0, like a
 * written 0.
 */
#include "game/menus/LayoutAttributes.h"

#include "framework/util/StringUtils.h"

namespace GameScreens {

std::int32_t ReadLayoutInt(const Plumo::XMLElement& element, const wchar_t* name) {
  const auto found = element.attributes.find(name);
  std::int32_t value = 0;
  if (found != element.attributes.end() && !Plumo::StringToInt(found->second, value)) value = 0;
  return value;
}

}  // namespace GameScreens
