// The small panels at the screen's edges and corners with what they hold: the HUD's icons inside
// their panels, the survival counter's plate clear of the screen's edges with its face and count
// on it, the map's counters centred in their boxes, the trophy prices on their badges, and the
// loading text on its corner of the loading background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/widgets/Rect.h"
#include "game/data/bonusSystem.h"
#include "game/shell/LoadingAnimation.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"
#include "tests/support/RectChecks.h"

namespace datatree {
namespace {

using Plumo::Rect;
using testsupport::Inside;
using testsupport::Text;

constexpr int kScreenWidth = 1024;
// Icons and texts keep this much room from the border of their panel, panels from the screen's
// edges.
constexpr int kRoom = 2;
constexpr int kTextRoom = 6;
constexpr int kScreenRoom = 4;
// The main font's outline runs past its advances.
constexpr int kOutline = 2;
// An emoji's glyph runs a little past the size it is drawn at.
constexpr float kGlyphHalf = 0.55f;

// The drawn rectangles and emoji of one picture of an art recipe.
struct Recipe {
  struct Box {
    float x, y, w, h, stroke;
  };
  struct Emoji {
    float cx, cy, size;
  };
  std::vector<Box> boxes;
  std::vector<Emoji> emoji;
  std::vector<Box> polys;  // their bounds
};

Recipe recipeOf(const std::string& file, const std::string& picture) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/data/art/" + file);
  Recipe recipe;
  bool inside = false;
  float stroke = 0.0f;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "picture" || command == "font") {
      std::string name;
      words >> name;
      inside = name == picture;
      stroke = 0.0f;
    } else if (!inside) {
      continue;
    } else if (command == "stroke") {
      std::string width;
      words >> width;
      stroke = width == "none" ? 0.0f : std::stof(width);
    } else if (command == "rect") {
      Recipe::Box box{};
      words >> box.x >> box.y >> box.w >> box.h;
      box.stroke = stroke;
      recipe.boxes.push_back(box);
    } else if (command == "poly") {
      std::vector<float> v;
      for (float f; words >> f;) v.push_back(f);
      Recipe::Box box{1e9f, 1e9f, -1e9f, -1e9f, stroke};
      for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        box.x = std::min(box.x, v[i]), box.y = std::min(box.y, v[i + 1]);
        box.w = std::max(box.w, v[i]), box.h = std::max(box.h, v[i + 1]);
      }
      box.w -= box.x;
      box.h -= box.y;
      recipe.polys.push_back(box);
    } else if (command == "emoji") {
      Recipe::Emoji e{};
      words >> e.cx >> e.cy >> e.size;
      recipe.emoji.push_back(e);
    }
  }
  EXPECT_FALSE(recipe.boxes.empty()) << picture << " is not in " << file;
  return recipe;
}

bool holds(const Recipe::Box& b, float x, float y) {
  return x >= b.x && y >= b.y && x <= b.x + b.w && y <= b.y + b.h;
}

// A baked glyph's pen steps: its x offset before it (but for a text's first glyph) and its advance.
struct PenSteps {
  int advance = 0;
  int xOffset = 0;
};

std::map<wchar_t, PenSteps> advancesOf(const std::string& font, int& height) {
  std::map<wchar_t, PenSteps> advance;
  for (const Plumo::XMLElement& e : readXml(font).elements) {
    const auto get = [&e](const wchar_t* name) {
      const auto found = e.attributes.find(name);
      return found == e.attributes.end() ? std::wstring() : found->second;
    };
    if (e.value == L"TeskuFont") height = std::stoi(get(L"ascent")) + std::stoi(get(L"descent"));
    if (e.value == L"Char" && get(L"code").size() == 1)
      advance[get(L"code")[0]] = {std::stoi(get(L"advance")), std::stoi(get(L"x_offset"))};
  }
  return advance;
}

// The width the engine measures.
int widthOf(const std::map<wchar_t, PenSteps>& advance, const std::wstring& text) {
  int width = 0;
  bool first = true;
  for (wchar_t c : text) {
    const auto found = advance.find(c == L' ' ? L'\u00a0' : c);
    if (found == advance.end()) continue;
    width += found->second.advance + (first ? 0 : found->second.xOffset);
    first = false;
  }
  return width;
}

// The default properties' text of a key, as the file writes it (plain text without entities).
std::wstring defaultText(const std::string& key) {
  std::ifstream in(onDisk("data/properties/default.xml"));
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string open = "id=\"" + key + "\">";
  const std::size_t start = file.find(open);
  if (start == std::string::npos) return std::wstring();
  const std::size_t from = start + open.size();
  return wide(file.substr(from, file.find('<', from) - from));
}

// Where the letters of a line are inked, from the baked font's glyph pictures: relative to the
// line's left edge and top.
Rect inkOf(const std::string& font, const std::wstring& text) {
  struct Glyph {
    int sx1, sy1, sx2, sy2, advance, dx, dy;
  };
  std::map<wchar_t, Glyph> glyphs;
  std::string page;
  for (const Plumo::XMLElement& e : readXml(font).elements) {
    const auto get = [&e](const wchar_t* name) {
      const auto found = e.attributes.find(name);
      return found == e.attributes.end() ? std::wstring() : found->second;
    };
    const auto number = [&get](const wchar_t* name) { return std::stoi(get(name)); };
    if (e.value == L"Plane" && page.empty()) page = narrow(get(L"path"));
    if (e.value == L"Char" && get(L"code").size() == 1)
      glyphs[get(L"code")[0]] = {number(L"sx1"),     number(L"sy1"),     number(L"sx2"),
                                 number(L"sy2"),     number(L"advance"), number(L"x_offset"),
                                 number(L"y_offset")};
  }
  const Picture pages = findPicture(font.substr(0, font.rfind('/') + 1) + page);
  EXPECT_TRUE(pages.ok) << font;
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
  int pen = 0;
  bool first = true;
  for (wchar_t c : text) {
    const auto found = glyphs.find(c);
    EXPECT_NE(found, glyphs.end()) << font << " lacks " << char(c);
    if (found == glyphs.end() || !pages.ok) continue;
    const Glyph& g = found->second;
    // The engine's pen: the x offset before every glyph but the first, the advance after.
    if (!first) pen += g.dx;
    first = false;
    for (int y = g.sy1; y < g.sy2; ++y)
      for (int x = g.sx1; x < g.sx2; ++x) {
        if (pages.alphaAt(x, y) < 128) continue;
        x0 = std::min(x0, pen + x - g.sx1), x1 = std::max(x1, pen + x - g.sx1);
        y0 = std::min(y0, g.dy + y - g.sy1), y1 = std::max(y1, g.dy + y - g.sy1);
      }
    pen += g.advance;
  }
  return Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The smallest rectangle that holds the picture's solid pixels, moved to where it stands.
Rect solidBounds(const Picture& p, int left, int top) {
  return testsupport::BoundsWhere(
      p.width, p.height, [&](int x, int y) { return p.alphaAt(x, y) == 255; }, left, top);
}

// Each emoji stands inside the smallest panel under it, clear of the panel's border and of the
// boxes drawn on the panel.
TEST(PanelsInView, IconsStandInsideTheirPanels) {
  const struct {
    const char* file;
    const char* picture;
  } pictures[] = {{"club_setup.txt", "ingame/ui.png"}, {"map_panels.txt", "map/relax_top_bg.png"}};
  int icons = 0;
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.picture);
    const Recipe recipe = recipeOf(p.file, p.picture);
    for (const Recipe::Emoji& e : recipe.emoji) {
      const Recipe::Box* panel = nullptr;
      for (const Recipe::Box& b : recipe.boxes)
        if (holds(b, e.cx, e.cy) && (panel == nullptr || b.w * b.h < panel->w * panel->h))
          panel = &b;
      if (panel == nullptr) continue;
      ++icons;
      const float half = e.size * kGlyphHalf;
      const float inset = panel->stroke / 2 + kRoom;
      EXPECT_TRUE(e.cx - half >= panel->x + inset && e.cx + half <= panel->x + panel->w - inset &&
                  e.cy - half >= panel->y + inset && e.cy + half <= panel->y + panel->h - inset)
          << "the icon at (" << e.cx << ", " << e.cy << ") runs into the border of its panel at ("
          << panel->x << ", " << panel->y << ")";
      for (const Recipe::Box& b : recipe.boxes) {
        if (&b == panel || !holds(*panel, b.x, b.y) || !holds(*panel, b.x + b.w, b.y + b.h))
          continue;
        EXPECT_TRUE(e.cx + half <= b.x || e.cx - half >= b.x + b.w || e.cy + half <= b.y ||
                    e.cy - half >= b.y + b.h)
            << "the icon at (" << e.cx << ", " << e.cy << ") covers the box at (" << b.x << ", "
            << b.y << ")";
      }
    }
  }
  EXPECT_GE(icons, 4);
}

// The survival counter as the walls draw it: the plate at the top right corner, the angry face
// beside the count "20 / 20" at (910, 10).
TEST(PanelsInView, TheSurvivalCounterStandsClearOfTheScreenEdges) {
  const Picture plate = findPicture("data/ui/survival");
  const Picture face = findPicture("data/ui/smile_down");
  ASSERT_TRUE(plate.ok && face.ok);
  const Rect body = solidBounds(plate, kScreenWidth - plate.width, 0);
  EXPECT_GE(body.y, kScreenRoom) << "the plate " << Text(body) << " touches the screen's top";
  EXPECT_LE(body.x + body.width, kScreenWidth - kScreenRoom)
      << "the plate " << Text(body) << " touches the screen's right edge";
  const Rect room(body.x + kRoom, body.y + kRoom, body.width - 2 * kRoom, body.height - 2 * kRoom);
  const Rect smile =
      solidBounds(face, kScreenWidth + 10 - plate.width, plate.height / 2 - face.height / 2);
  EXPECT_TRUE(Inside(smile, room))
      << "the face " << Text(smile) << " leaves the plate " << Text(body);
  int height = 0;
  const auto advance = advancesOf("data/fonts/main.xml", height);
  const Rect count(910, 10, widthOf(advance, L"20 / 20") + kOutline, height);
  const Rect textRoom(body.x + kTextRoom, body.y, body.width - 2 * kTextRoom, body.height);
  EXPECT_TRUE(Inside(count, textRoom))
      << "the count " << Text(count) << " leaves the plate " << Text(body);
  EXPECT_LE(smile.x + smile.width, count.x) << "the face covers the count";
}

// The map's counters as the map writes them: the count word-wrapped and centred in the box
// (892, 15, 114, 38), over the counter picture at its place. The count's letters stand in the
// middle of the dark box of the picture, clear of its edges.
TEST(PanelsInView, TheMapCountersStandCentredInTheirBoxes) {
  const Rect writing(892, 15, 114, 38);
  const struct {
    const char* picture;
    int x, y;
    const wchar_t* count;
  } counters[] = {{"map/coins_bg_top.png", 844, 8, L"0/60"},
                  {"map/coins_bg_top.png", 844, 8, L"318/320"},
                  {"map/relax_top_bg.png", 814, 8, L"12500"}};
  int height = 0;
  const auto advance = advancesOf("data/fonts/main.xml", height);
  for (const auto& c : counters) {
    SCOPED_TRACE(narrow(c.count));
    const Recipe recipe = recipeOf("map_panels.txt", c.picture);
    ASSERT_GE(recipe.boxes.size(), 2u);
    const Recipe::Box& b = recipe.boxes[1];
    const Rect box(c.x + static_cast<int>(b.x), c.y + static_cast<int>(b.y), static_cast<int>(b.w),
                   static_cast<int>(b.h));
    Rect ink = inkOf("data/fonts/main.xml", c.count);
    ink.x += writing.x + (writing.width - widthOf(advance, c.count)) / 2;
    ink.y += writing.y;
    const Rect room(box.x + kRoom, box.y + kRoom, box.width - 2 * kRoom, box.height - 2 * kRoom);
    EXPECT_TRUE(Inside(ink, room)) << "the count " << Text(ink) << " leaves its box " << Text(box);
    const int inkMiddle = 2 * ink.y + ink.height;
    const int boxMiddle = 2 * box.y + box.height;
    EXPECT_LE(std::abs(inkMiddle - boxMiddle), 4)
        << "the count " << Text(ink) << " is off the middle of its box " << Text(box);
  }
}

// Every price of the catalogue as the trophy hall writes it: word-wrapped and centred in
// (30, 8, 36, 17) of its badge. Its letters stand on the badge's face, clear of its border and of
// the star.
TEST(PanelsInView, EachTrophyPriceStandsOnItsBadge) {
  const gameSystem::bonusSystem bonuses(treeFileText("data/properties/bonuses.json"),
                                        "bonuses.json");
  int height = 0;
  const auto advance = advancesOf("data/fonts/silver.xml", height);
  int prices = 0;
  for (const char* badge : {"map/coins_bg.png", "map/coins_bg_blue.png"}) {
    SCOPED_TRACE(badge);
    const Recipe recipe = recipeOf("map_panels.txt", badge);
    ASSERT_EQ(recipe.polys.size(), 1u);
    const Recipe::Box& face = recipe.boxes[0];
    const Recipe::Box& star = recipe.polys[0];
    const float inset = face.stroke / 2 + kRoom;
    for (const gameSystem::bonusSystem::BonusRecord& record : bonuses.GetBonuses()) {
      if (record.starsCost <= 0) continue;
      ++prices;
      const std::wstring price = std::to_wstring(record.starsCost);
      SCOPED_TRACE(narrow(price));
      Rect ink = inkOf("data/fonts/silver.xml", price);
      ink.x += 30 + (36 - widthOf(advance, price)) / 2;
      ink.y += 8;
      EXPECT_TRUE(ink.x >= face.x + inset && ink.y >= face.y + inset &&
                  ink.x + ink.width <= face.x + face.w - inset &&
                  ink.y + ink.height <= face.y + face.h - inset)
          << "the price " << Text(ink) << " spills off the badge's face at (" << face.x << ", "
          << face.y << ", " << face.w << ", " << face.h << ")";
      EXPECT_GE(static_cast<float>(ink.x), star.x + star.w + star.stroke / 2)
          << "the price " << Text(ink) << " covers the star";
    }
  }
  EXPECT_GE(prices, 20);
}

// The loading text in its corner of the loading background: on the panel drawn there, clear of
// its border, and the panel clear of the screen's edge.
TEST(PanelsInView, TheLoadingTextStandsOnItsPanel) {
  const Recipe recipe = recipeOf("title.txt", "loading/bg1.png");
  using Plumo::LoadingAnimation;
  const Recipe::Box* panel = nullptr;
  for (const Recipe::Box& b : recipe.boxes)
    if (holds(b, LoadingAnimation::kTextX, LoadingAnimation::kTextY) &&
        (panel == nullptr || b.w * b.h < panel->w * panel->h))
      panel = &b;
  ASSERT_NE(panel, nullptr);
  EXPECT_LE(panel->x + panel->w + panel->stroke / 2, kScreenWidth - kScreenRoom)
      << "the panel touches the screen's right edge";
  int height = 0;
  const auto advance = advancesOf("data/fonts/main.xml", height);
  const std::wstring loading = defaultText("IDS_Loading_thread");
  ASSERT_FALSE(loading.empty());
  const float inset = panel->stroke / 2 + kTextRoom;
  const float right =
      static_cast<float>(LoadingAnimation::kTextX + widthOf(advance, loading) + kOutline);
  const float bottom = static_cast<float>(LoadingAnimation::kTextY + height);
  EXPECT_LE(right, panel->x + panel->w - inset) << "the text runs into the panel's right border";
  EXPECT_LE(bottom, panel->y + panel->h - inset) << "the text runs into the panel's bottom border";
  const Picture cells = findPicture("data/loading/loading");
  ASSERT_TRUE(cells.ok);
  // The first cell's solid pixels (the ring's dots and the lifter).
  Picture first = cells;
  first.width = cells.width / LoadingAnimation::kCells;
  first.pixels.clear();
  for (int y = 0; y < cells.height; ++y)
    for (int x = 0; x < first.width; ++x)
      first.pixels.push_back(cells.pixels[static_cast<std::size_t>(y * cells.width + x)]);
  const Rect cell = solidBounds(first, LoadingAnimation::kX, LoadingAnimation::kY);
  EXPECT_LE(static_cast<float>(cell.x + cell.width),
            panel->x + panel->w - panel->stroke / 2 - kRoom)
      << "the animation " << Text(cell) << " leaves the panel";
}

}  // namespace
}  // namespace datatree
