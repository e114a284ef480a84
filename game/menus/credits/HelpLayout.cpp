/*
 * Fills a HelpLayout from the start elements of a layout file in one pass: the section path picks
 * the group, then the element name picks the fields. LoadHelpLayout opens the file and hands the
 * reader to ReadHelpLayout. Scalar fields are overwritten when their element turns up again while
 * credit lines are appended, so a layout passed in twice would hold its lines twice. The credit
 * texts are looked up during the read, so gApp and its default properties must be in place by
 * then.
 */
#include "game/menus/credits/HelpLayout.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/LayoutAttributes.h"
#include "game/shell/ResourceIds.h"

namespace GameScreens {

namespace {

constexpr const wchar_t* kHelp = L"Settings/MainMenu/Help";
constexpr const wchar_t* kCredits = L"Settings/MainMenu/Help/Credits";

HelpPoint readPoint(const Plumo::XMLElement& element) {
  return HelpPoint{ReadLayoutInt(element, L"x"), ReadLayoutInt(element, L"y")};
}

double readDouble(const Plumo::XMLElement& element, const wchar_t* name) {
  const auto found = element.attributes.find(name);
  double value = 0.0;
  // A failed conversion gives 0.0, whatever it may have left in value.
  if (found == element.attributes.end() || !Plumo::StringToDouble(found->second, value)) return 0.0;
  return value;
}

// Id 12 looks up IDS_GAME_CREDITS_12. Without the app or its properties the line is still kept,
// with an empty text.
std::wstring creditText(std::int32_t id) {
  Plumo::PlumoProperties* texts =
      Plumo::gApp != nullptr ? Plumo::gApp->GetDefaultProperties() : nullptr;
  if (texts == nullptr) return std::wstring();
  return texts->GetString(L"IDS_GAME_CREDITS_" + std::to_wstring(id), L"");
}

}  // namespace

void ReadHelpLayout(Plumo::XMLParser& reader, HelpLayout& layout) {
  // Declared outside the loop because a line with no known font code takes over the font of the
  // one before: codes 2, 0, 1 give FONT_BIG_GOLD, FONT_BIG_GOLD, FONT_MAIN.
  Plumo::PlumoFont* font = FONT_MAIN;
  Plumo::XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != Plumo::XMLElement::TYPE_START) continue;
    if (element.section == kHelp) {
      if (element.value == L"Frames") {
        layout.pageCount = ReadLayoutInt(element, L"num");
      } else if (element.value == L"Next_btn") {
        layout.next = readPoint(element);
      } else if (element.value == L"Prev_btn") {
        layout.prev = readPoint(element);
      } else if (element.value == L"Exit_btn") {
        layout.back = readPoint(element);
      } else if (element.value == L"Credits") {
        layout.scrollStep = readDouble(element, L"dY");
        layout.freezeTime = ReadLayoutInt(element, L"freeze_time");
        layout.startY = ReadLayoutInt(element, L"start_Y");
        layout.lastTextLimitY = ReadLayoutInt(element, L"last_Text_limit_Y");
        layout.coverX = ReadLayoutInt(element, L"cover_top_x");
        layout.coverY = ReadLayoutInt(element, L"cover_top_y");
      }
    } else if (element.section == kCredits && element.value.find(L"Text_") != std::wstring::npos) {
      Plumo::CreditLine line;
      line.x = static_cast<float>(ReadLayoutInt(element, L"x"));
      line.y = static_cast<float>(ReadLayoutInt(element, L"y"));
      line.text = creditText(ReadLayoutInt(element, L"text_id"));
      const std::int32_t fontCode = ReadLayoutInt(element, L"font");
      if (fontCode == 1) font = FONT_MAIN;
      if (fontCode == 2) font = FONT_BIG_GOLD;
      line.font = font;
      line.dX = ReadLayoutInt(element, L"dX");
      line.dY = ReadLayoutInt(element, L"dY");
      layout.lines.push_back(std::move(line));
    }
  }
}

void LoadHelpLayout(const std::wstring& path, HelpLayout& layout) {
  Plumo::XMLParser reader;
  // On failure the layout keeps what the caller had in it.
  if (!reader.OpenFile(path) || reader.HasFailed()) return;
  ReadHelpLayout(reader, layout);
}

}  // namespace GameScreens
