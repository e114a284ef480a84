// The pause menu's places, from pausemenu.json. The sections "Help" and "Options" are swapped in
// the file: "Help" places the Options button and "Options" the hidden help button; "helpText"
// places the "Options" label. The y of "Help", "Restart", "helpText" and "restartText" is read
// minus 50.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/menus/OptionsLayout.h"

namespace Plumo {

constexpr const wchar_t* kPauseMenuLayoutPath = L"data/properties/pausemenu.json";

struct PauseMenuLayout {
  LayoutPoint origin, title, resume, exit;
  LayoutPoint optionsButton, helpButton, restartButton;
  LayoutBox optionsPicture, helpPicture, restartPicture;
  LayoutBox big;  // the Resume and Exit pictures' cut and the buttons' size
  LayoutPoint optionsLabel, restartLabel;
  LayoutPoint shine1, shine2;
  // Read and unused.
  LayoutPoint font18, font36, optionsText;
};

// From memory; a file that cannot be used leaves every value 0 (see JsonLayoutFields.h).
bool ReadPauseMenuLayout(const char* text, std::size_t size, PauseMenuLayout& layout);
bool LoadPauseMenuLayout(const wchar_t* path, PauseMenuLayout& layout);

}  // namespace Plumo
