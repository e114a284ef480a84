// The options dialog's places, from options.json: the origin and, relative to it, the title and
// labels, the sliders, the check boxes and their picture cut, and the two buttons.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/menus/JsonLayoutFields.h"

namespace Plumo {

constexpr const wchar_t* kOptionsLayoutPath = L"data/properties/options.json";

struct OptionsLayout {
  LayoutPoint origin{140, 120};
  // Recognised and unused.
  LayoutBox medium0, medium1;
  LayoutPoint font18, font36, modeText, modeBox;
  // Texts.
  LayoutPoint title, musicText, soundText, voiceText, fullScreenText, wideScreenText, muteText,
      cursorText;
  // Sliders.
  LayoutBox music, sound, voice;
  // Check boxes and the cut of the unchecked look in ticks_bg.
  LayoutPoint fullScreenBox, wideScreenBox, muteBox, cursorBox;
  LayoutBox boxPicture;
  // Buttons.
  LayoutPoint ok, credits;
};

// From memory; a file that cannot be used leaves the layout as it was (see JsonLayoutFields.h).
bool ReadOptionsLayout(const char* text, std::size_t size, OptionsLayout& layout);
bool LoadOptionsLayout(const wchar_t* path, OptionsLayout& layout);

}  // namespace Plumo
