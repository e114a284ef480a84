// The profile chooser's places, read from accounts.xml: the three windows' anchors, the offsets
// of the buttons, the list, the entry box and the texts in them, and the buttons' rectangles.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {
class XMLParser;
}

namespace GameScreens {

constexpr const wchar_t* kAccountsLayoutPath = L"data/properties/accounts.xml";

struct AccountsLayout {
  std::int32_t profilesX = 0, profilesY = 0;
  std::int32_t createX = 0, createY = 0;
  std::int32_t deleteX = 0, deleteY = 0;
  std::int32_t selectX = 0, selectY = 0;
  std::int32_t listX = 0, listY = 0, listWidth = 0, listHeight = 0;
  std::int32_t newPlayerX = 0, newPlayerY = 0;
  std::int32_t addYesX = 0, addYesY = 0;
  std::int32_t addNoX = 0, addNoY = 0;
  std::int32_t editX = 0, editY = 0, editWidth = 0, editHeight = 0;
  std::int32_t deleteWindowX = 0, deleteWindowY = 0;
  std::int32_t deleteYesX = 0, deleteYesY = 0;
  std::int32_t deleteNoX = 0, deleteNoY = 0;
  std::int32_t profilesTitleX = 0, profilesTitleY = 0;
  std::int32_t addTextX = 0, addTextY = 0;
  std::int32_t deleteNameX = 0, deleteNameY = 0;
  std::int32_t deleteTitleX = 0, deleteTitleY = 0;
  std::int32_t addTitleX = 0, addTitleY = 0;
  std::int32_t rowStep = 0;
  // Where a button lies from its place, and the part of its pictures it shows.
  std::int32_t boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
  std::int32_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// Start tags only, matched by their exact path and name; a missing or unreadable attribute
// reads 0 and a later element wins. What was read before a fault in the file stays.
void ReadAccountsLayout(Plumo::XMLParser& reader, AccountsLayout& layout);
// The same from a file; a file that cannot be opened leaves the layout as it was.
void LoadAccountsLayout(const std::wstring& path, AccountsLayout& layout);

}  // namespace GameScreens
