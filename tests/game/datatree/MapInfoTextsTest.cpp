// The map information window's texts in the assembled tree: each fits its box in the tutorial
// font when wrapped at the box's width, and the labels fit their columns.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

// Glyph metrics read from the font XML land in this struct, widthOf adds them up into a text's
// width, and linesOf wraps a text by measuring ever longer lines with widthOf. The test takes its
// texts from the default properties, wraps the long ones to get a height for their boxes, and
// holds the short ones to a width alone.
struct Font {
  std::map<wchar_t, int> advance;
  std::map<wchar_t, int> xOffset;  // the pen's step before a glyph that does not start a text
  int ascent = 0;
  int descent = 0;
};

Font tutorialFont() {
  Font font;
  for (const Plumo::XMLElement& e : readXml("data/fonts/tutorial.xml").elements) {
    // A missing attribute reads as an empty string, on which std::stoi throws, so a glyph entry
    // without its numbers stops the test instead of counting as zero.
    const auto get = [&e](const wchar_t* name) {
      const auto found = e.attributes.find(name);
      return found == e.attributes.end() ? std::wstring() : found->second;
    };
    if (e.value == L"TeskuFont") {
      font.ascent = std::stoi(get(L"ascent"));
      font.descent = std::stoi(get(L"descent"));
    } else if (e.value == L"Char" && get(L"code").size() == 1) {
      font.advance[get(L"code")[0]] = std::stoi(get(L"advance"));
      font.xOffset[get(L"code")[0]] = std::stoi(get(L"x_offset"));
    }
  }
  return font;
}

// The width the engine measures.
int widthOf(const Font& font, const std::wstring& text) {
  int width = 0;
  bool first = true;
  for (wchar_t c : text) {
    // Spaces are looked up under the no-break space, so their width comes from that glyph's entry.
    const wchar_t code = c == L' ' ? L'\u00a0' : c;
    const auto found = font.advance.find(code);
    // A character the font lacks adds no width and leaves `first` as it was; the test checks the
    // boxed texts for such characters separately.
    if (found == font.advance.end()) continue;
    // Two glyphs of advance 10 and offset 1 measure 10 + (10 + 1) = 21.
    width += found->second + (first ? 0 : font.xOffset.at(code));
    first = false;
  }
  return width;
}

// Lines of a greedy wrap by words at the width.
int linesOf(const Font& font, const std::wstring& text, int width) {
  int lines = 1;
  std::wstring line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L' ', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring word = text.substr(start, end - start);
    const std::wstring longer = line.empty() ? word : line + L" " + word;
    // The first word never opens a new line, and a word wider than the box is kept whole on its
    // own line.
    if (!line.empty() && widthOf(font, longer) > width) {
      ++lines;
      line = word;
    } else {
      line = longer;
    }
    // Steps over the space; after the last word this lands past the end and stops the loop.
    start = end + 1;
  }
  return lines;
}

TEST(MapInfoTexts, EachTextFitsItsBox) {
  const Font font = tutorialFont();
  // With a zero ascent, the line count would drop out of the height check below.
  ASSERT_GT(font.ascent, 0);
  Plumo::PlumoProperties properties;
  Plumo::PlumoPropertiesParser parser(&properties);
  ASSERT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  const auto text = [&properties](const wchar_t* key) {
    const std::wstring found = properties.GetString(key, L"");
    EXPECT_FALSE(found.empty()) << narrow(key);
    return found;
  };
  struct Box {
    std::wstring text;
    int width, height;
  };
  const Box boxes[] = {
      {text(L"IDS_MAP_STAR_INFO"), 229, 127},
      {text(L"IDS_RELAX_BUY_UNLOCK_PREVIOUS_FIRST"), 224, 67},
      {text(L"IDS_RELAX_BUY_YOU_CAN_UNLOCK") + L" 12000 " + text(L"IDS_RELAX_BUY_YOU_CAN_UNLOCK_2"),
       224, 67},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(narrow(box.text));
    EXPECT_FALSE(box.text.empty());
    for (wchar_t c : box.text) EXPECT_TRUE(c == L' ' || font.advance.count(c)) << char(c);
    const int lines = linesOf(font, box.text, box.width);
    // Only the last line adds its descent: with ascent 20 and descent 5, three lines take 65 and
    // fit a height of 67, while four take 85.
    EXPECT_LE(lines * font.ascent + font.descent, box.height);
  }
  // Single lines: the titles and mode texts across the window, the labels in their column.
  for (const wchar_t* key :
       {L"IDS_MAP_Info_window_Point_Text_Survival", L"IDS_MAP_Info_window_Point_Text_Relax"}) {
    EXPECT_LE(widthOf(font, text(key)), 250) << narrow(key);
  }
  EXPECT_LE(widthOf(font, text(L"IDS_MAP_Info_window_Title_Level") + L" 8 - 8"), 250);
  EXPECT_LE(widthOf(font, text(L"IDS_MAP_Info_window_Title_Stage") + L" 8"), 250);
  for (const wchar_t* key :
       {L"IDS_MAP_Info_window_Point_Time", L"IDS_MAP_Info_window_Point_Level",
        L"IDS_MAP_Info_window_Point_SmilesNum", L"IDS_MAP_Info_window_Point_BestTime",
        L"IDS_MAP_Info_window_Point_BestTime_Name"}) {
    EXPECT_LE(widthOf(font, text(key) + L":"), 110) << narrow(key);
  }
}

}  // namespace
}  // namespace datatree
