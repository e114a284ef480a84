// The main menu's item places, read from the "Settings/MainMenu" section of mainmenu.xml.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {
class XMLParser;
}

namespace GameScreens {

// One menu item: its place and the face rectangle inside its button picture.
struct MenuItemLayout {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t picX = 0;
  std::int32_t picY = 0;
  std::int32_t picWidth = 0;
  std::int32_t picHeight = 0;
};

// Every record the menu reads; a record whose element is missing stays 0.
struct MainMenuLayout {
  MenuItemLayout start;
  MenuItemLayout options;
  MenuItemLayout accounts;
  MenuItemLayout help;
  MenuItemLayout exit;
  MenuItemLayout survival;
  MenuItemLayout relax;
  MenuItemLayout changeAcc;
  // Centre of the player's name ("Welcome" name_c_x, name_c_y).
  std::int32_t nameCenterX = 0;
  std::int32_t nameCenterY = 0;
};

constexpr const wchar_t* kMainMenuLayoutPath = L"data/properties/mainmenu.xml";

// Reads the direct children of "Settings/MainMenu" to the end or to the first fault; what was
// read before a fault stays. A later element of the same name wins.
void ReadMainMenuLayout(Plumo::XMLParser& reader, MainMenuLayout& layout);
// Opens the file and reads it; a file that cannot be opened leaves the layout as it was.
void LoadMainMenuLayout(const std::wstring& path, MainMenuLayout& layout);

}  // namespace GameScreens
