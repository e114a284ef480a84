// The credits screen's part of mainmenu.xml: the page count, the three buttons' places, the
// scroll and cover settings, and one credit line per "Text_" element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {
class PlumoFont;
class XMLParser;

struct CreditLine {
  PlumoFont* font = nullptr;
  std::wstring text;
  float x = 0.0f;
  float y = 0.0f;
  // The line is written centred on dX, dY below the line before it.
  std::int32_t dX = 0;
  std::int32_t dY = 0;
};

}  // namespace Plumo

namespace GameScreens {

struct HelpPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct HelpLayout {
  std::int32_t pageCount = 0;
  HelpPoint next;
  HelpPoint prev;
  HelpPoint back;
  double scrollStep = 0.0;
  std::int32_t freezeTime = 0;
  std::int32_t startY = 0;
  std::int32_t lastTextLimitY = 0;
  std::int32_t coverX = 0;
  std::int32_t coverY = 0;
  std::vector<Plumo::CreditLine> lines;
};

// Fonts: 1 FONT_MAIN, 2 FONT_BIG_GOLD, any other value the font of the line before (FONT_MAIN for
// the first). Texts are "IDS_GAME_CREDITS_<text_id>" of the default texts. Absent, empty or
// non-numeric attributes read as 0; a reader that fails keeps what came before the fault.
void ReadHelpLayout(Plumo::XMLParser& reader, HelpLayout& layout);
// Nothing is read when the file cannot be opened.
void LoadHelpLayout(const std::wstring& path, HelpLayout& layout);

}  // namespace GameScreens
