// The menu layout readers over arbitrary bytes, each read from memory: the main menu's item
// records, the message dialogs' sections (the confirmation's "Sure" among them), the profile
// chooser's places and the credits screen's section. A field is 0 or a parsed number; nothing
// reads as an index.
#include <cstddef>
#include <cstdint>

#include "framework/xml/XMLParser.h"
#include "game/menus/accounts/AccountsLayout.h"
#include "game/menus/credits/HelpLayout.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/menus/notices/DialogLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    Plumo::XMLParser reader;
    if (reader.OpenData(data, size, L"mainmenu.xml")) {
      GameScreens::MainMenuLayout layout;
      GameScreens::ReadMainMenuLayout(reader, layout);
    }
  }
  for (const wchar_t* element : {L"Info", L"corruptedProfile", L"Sure"}) {
    Plumo::XMLParser reader;
    if (!reader.OpenData(data, size, L"mainmenu.xml")) continue;
    GameScreens::DialogLayout layout;
    GameScreens::ReadDialogLayout(reader, element, element[0] == L'c', layout);
  }
  {
    Plumo::XMLParser reader;
    if (reader.OpenData(data, size, L"accounts.xml")) {
      GameScreens::AccountsLayout layout;
      GameScreens::ReadAccountsLayout(reader, layout);
    }
  }
  {
    Plumo::XMLParser reader;
    if (reader.OpenData(data, size, L"mainmenu.xml")) {
      GameScreens::HelpLayout layout;
      GameScreens::ReadHelpLayout(reader, layout);
    }
  }
  return 0;
}
