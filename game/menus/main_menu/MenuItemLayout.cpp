/*
 * Fills the main menu's layout record from XML. LoadMainMenuLayout opens the file and passes the
 * parser to ReadMainMenuLayout, which picks out the start elements of one section and matches each
 * by name to the record it fills. Elements with other names are skipped.
 */
#include "game/menus/main_menu/MenuItemLayout.h"

#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/LayoutAttributes.h"

namespace GameScreens {

namespace {

constexpr const wchar_t* kSection = L"Settings/MainMenu";

// The attribute names for the place are passed in because one element spells them differently; the
// pic_ names are common to all items.
MenuItemLayout readItem(const Plumo::XMLElement& element, const wchar_t* xName,
                        const wchar_t* yName) {
  MenuItemLayout item;
  item.x = ReadLayoutInt(element, xName);
  item.y = ReadLayoutInt(element, yName);
  item.picX = ReadLayoutInt(element, L"pic_x");
  item.picY = ReadLayoutInt(element, L"pic_y");
  item.picWidth = ReadLayoutInt(element, L"pic_wid");
  item.picHeight = ReadLayoutInt(element, L"pic_hei");
  return item;
}

// The record an element of this name fills, or null for a name the menu does not read.
MenuItemLayout* itemFor(MainMenuLayout& layout, const std::wstring& name) {
  if (name == L"Start") return &layout.start;
  if (name == L"ChangeAcc") return &layout.changeAcc;
  if (name == L"Options") return &layout.options;
  if (name == L"Accounts") return &layout.accounts;
  if (name == L"Exit") return &layout.exit;
  if (name == L"Help") return &layout.help;
  if (name == L"Survival") return &layout.survival;
  if (name == L"Relax") return &layout.relax;
  return nullptr;
}

}  // namespace

void ReadMainMenuLayout(Plumo::XMLParser& reader, MainMenuLayout& layout) {
  Plumo::XMLElement element;
  while (reader.NextElement(&element)) {
    // The section must match in full, so elements nested deeper are passed over.
    if (element.type != Plumo::XMLElement::TYPE_START || element.section != kSection) continue;
    if (element.value == L"Welcome") {
      layout.nameCenterX = ReadLayoutInt(element, L"name_c_x");
      layout.nameCenterY = ReadLayoutInt(element, L"name_c_y");
    } else if (MenuItemLayout* item = itemFor(layout, element.value)) {
      // Accounts keeps its place in btn_x and btn_y. The whole record is replaced, so a repeated
      // element keeps nothing of the earlier one.
      const bool accounts = element.value == L"Accounts";
      *item = readItem(element, accounts ? L"btn_x" : L"x", accounts ? L"btn_y" : L"y");
    }
  }
}

void LoadMainMenuLayout(const std::wstring& path, MainMenuLayout& layout) {
  Plumo::XMLParser reader;
  if (!reader.OpenFile(path) || reader.HasFailed()) return;
  ReadMainMenuLayout(reader, layout);
}

}  // namespace GameScreens
