/*
 * Streams through the layout XML one element at a time and copies the positions of one named
 * dialog section into a DialogLayout. The path overload opens the file and passes the parser on.
 * The dialog overload wraps both: it seeds the struct with the dialog's present values, loads over
 * them and writes all ten back, so whatever the file does not supply returns unchanged.
 */
#include "game/menus/notices/DialogLayout.h"

#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/LayoutAttributes.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/shell/TMyDialog.h"

namespace GameScreens {

void ReadDialogLayout(Plumo::XMLParser& reader, const std::wstring& element, bool stopAfterCancel,
                      DialogLayout& layout) {
  // An element is recognised by its enclosing path plus its own name: for "Info", the dialog
  // itself is "Info" in "Settings/MainMenu", while its Texts is found in "Settings/MainMenu/Info".
  const std::wstring menu = L"Settings/MainMenu";
  const std::wstring inner = menu + L"/" + element;
  Plumo::XMLElement item;
  while (reader.NextElement(&item)) {
    if (item.type != Plumo::XMLElement::TYPE_START) continue;
    if (item.section == menu && item.value == element) {
      layout.x = ReadLayoutInt(item, L"x");
      layout.y = ReadLayoutInt(item, L"y");
    } else if (item.section == inner && item.value == L"Texts") {
      layout.titleX = ReadLayoutInt(item, L"title_x");
      layout.titleY = ReadLayoutInt(item, L"title_y");
      layout.textX = ReadLayoutInt(item, L"text_x");
      layout.textY = ReadLayoutInt(item, L"text_y");
    } else if (item.section == inner && item.value == L"Ok") {
      layout.okX = ReadLayoutInt(item, L"but_x");
      layout.okY = ReadLayoutInt(item, L"but_y");
    } else if (item.section == inner && item.value == L"Cancel") {
      layout.cancelX = ReadLayoutInt(item, L"but_x");
      layout.cancelY = ReadLayoutInt(item, L"but_y");
      // Texts and Ok must precede Cancel in the section for this mode to see them.
      if (stopAfterCancel) return;
    }
  }
}

void LoadDialogLayout(const std::wstring& path, const std::wstring& element, bool stopAfterCancel,
                      DialogLayout& layout) {
  Plumo::XMLParser reader;
  if (!reader.OpenFile(path) || reader.HasFailed()) return;
  ReadDialogLayout(reader, element, stopAfterCancel, layout);
}

void LoadDialogLayout(Plumo::TMyDialog& dialog, const std::wstring& element, bool stopAfterCancel) {
  // The initialisers match DialogLayout's fields by position, so a field added or moved there must
  // be added or moved here too.
  DialogLayout layout{dialog.mFrameX,    dialog.mFrameY,   dialog.mTitleX,     dialog.mTitleY,
                      dialog.mTextX,     dialog.mTextY,    dialog.mYesOffsetX, dialog.mYesOffsetY,
                      dialog.mNoOffsetX, dialog.mNoOffsetY};
  LoadDialogLayout(kMainMenuLayoutPath, element, stopAfterCancel, layout);
  dialog.mFrameX = layout.x;
  dialog.mFrameY = layout.y;
  dialog.mTitleX = layout.titleX;
  dialog.mTitleY = layout.titleY;
  dialog.mTextX = layout.textX;
  dialog.mTextY = layout.textY;
  dialog.mYesOffsetX = layout.okX;
  dialog.mYesOffsetY = layout.okY;
  dialog.mNoOffsetX = layout.cancelX;
  dialog.mNoOffsetY = layout.cancelY;
}

void ReadInfoLayout(Plumo::TMyDialog& dialog) { LoadDialogLayout(dialog, L"Info", false); }

}  // namespace GameScreens
