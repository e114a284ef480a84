// The message dialogs' places, read from a dialog section of mainmenu.xml ("Info",
// "corruptedProfile", "Sure"): the dialog's own element under "Settings/MainMenu" and its
// Texts, Ok and Cancel children.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {
class TMyDialog;
class XMLParser;
}  // namespace Plumo

namespace GameScreens {

struct DialogLayout {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t titleX = 0;
  std::int32_t titleY = 0;
  std::int32_t textX = 0;
  std::int32_t textY = 0;
  std::int32_t okX = 0;
  std::int32_t okY = 0;
  std::int32_t cancelX = 0;
  std::int32_t cancelY = 0;
};

// Fills what the section holds; a missing attribute reads 0 and a later element wins. With
// stopAfterCancel nothing after the section's Cancel element is read. What was read before a
// fault in the file stays.
void ReadDialogLayout(Plumo::XMLParser& reader, const std::wstring& element, bool stopAfterCancel,
                      DialogLayout& layout);
// The same from a file; a file that cannot be opened leaves the layout as it was.
void LoadDialogLayout(const std::wstring& path, const std::wstring& element, bool stopAfterCancel,
                      DialogLayout& layout);

// The dialog's frame position, button offsets and title and text places from the section of
// the main menu's layout file; without the file or the section the dialog keeps its own.
void LoadDialogLayout(Plumo::TMyDialog& dialog, const std::wstring& element, bool stopAfterCancel);
// The information section, which the new-name error dialog shares with the mode information.
void ReadInfoLayout(Plumo::TMyDialog& dialog);

}  // namespace GameScreens
