// The baked fonts against the faces they were baked from: a glyph whose outline reaches left of
// its origin keeps that bearing in its table, and the letters of a drawn word stand as far apart as
// the face sets them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/SharedImageCache.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"

namespace {

using namespace datatree;

// The files of the faces the font recipe names, as the font baker finds them.
const std::map<std::string, std::string> kFaceFiles = {
    {"display", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {"sansbold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
};

struct FontRecipe {
  std::string path;  // below data/
  std::string face = "display";
  double size = 20;
  double outline = 0;
};

// The font lines of data/art/fonts.txt.
std::vector<FontRecipe> fontRecipes() {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/data/art/fonts.txt");
  std::vector<FontRecipe> recipes;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string command, word;
    if (!(words >> command) || command != "font") continue;
    FontRecipe r;
    words >> r.path;
    while (words >> word) {
      const std::size_t eq = word.find('=');
      const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
      if (key == "face") r.face = value;
      if (key == "size") r.size = std::stod(value);
      if (key == "outline") r.outline = std::stod(value.substr(0, value.find(':')));
    }
    recipes.push_back(r);
  }
  return recipes;
}

struct BakedGlyph {
  wchar_t code = 0;
  int xOffset = 0;
};

std::vector<BakedGlyph> bakedGlyphs(const std::string& path) {
  std::vector<BakedGlyph> glyphs;
  for (const Plumo::XMLElement& e : readXml(path).elements) {
    const auto get = [&e](const wchar_t* name) {
      const auto found = e.attributes.find(name);
      return found == e.attributes.end() ? std::wstring() : found->second;
    };
    if (e.value != L"Char" || get(L"code").size() != 1) continue;
    glyphs.push_back({get(L"code")[0], std::stoi(get(L"x_offset"))});
  }
  return glyphs;
}

// A face at a pixel size, outlines unhinted as the baker draws them.
class Face {
 public:
  Face(const std::string& file, double size) {
    if (FT_Init_FreeType(&mLibrary) != 0) return;
    if (FT_New_Face(mLibrary, file.c_str(), 0, &mFace) != 0) {
      mFace = nullptr;
      return;
    }
    FT_Set_Char_Size(mFace, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
  }
  ~Face() {
    if (mFace) FT_Done_Face(mFace);
    if (mLibrary) FT_Done_FreeType(mLibrary);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool ok() const { return mFace != nullptr; }

  // Loads the character's outline, rendered when asked; false when the face lacks it.
  bool load(std::uint32_t code, bool render) {
    const FT_UInt index = FT_Get_Char_Index(mFace, code);
    return index != 0 &&
           FT_Load_Glyph(mFace, index, FT_LOAD_NO_HINTING | (render ? FT_LOAD_RENDER : 0)) == 0;
  }
  FT_GlyphSlot slot() const { return mFace->glyph; }

 private:
  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
};

TEST(FontBearings, GlyphsReachingLeftOfTheirOriginKeepTheirBearing) {
  const std::vector<FontRecipe> recipes = fontRecipes();
  ASSERT_EQ(recipes.size(), 11u);
  int negative = 0;
  for (const FontRecipe& r : recipes) {
    SCOPED_TRACE(r.path);
    ASSERT_TRUE(kFaceFiles.count(r.face)) << r.face;
    Face face(kFaceFiles.at(r.face), r.size);
    ASSERT_TRUE(face.ok());
    const std::vector<BakedGlyph> glyphs = bakedGlyphs("data/" + r.path);
    ASSERT_GT(glyphs.size(), 100u);
    std::string wrong;
    for (const BakedGlyph& g : glyphs) {
      if (!face.load(g.code, false) || face.slot()->metrics.width == 0) continue;
      // Only what reaches left of the origin; the pen steps by its whole pixels, never right of
      // the outline, never a pixel short of it.
      const double bearing = std::min(0.0, face.slot()->metrics.horiBearingX / 64.0);
      if (bearing <= -1) ++negative;
      if (g.xOffset <= bearing + 1e-6 && g.xOffset > bearing - 1) continue;
      std::ostringstream line;
      line << "\n  U+" << std::hex << static_cast<int>(g.code) << std::dec << ": x offset "
           << g.xOffset << ", bearing " << bearing;
      wrong += line.str();
    }
    EXPECT_EQ(wrong, "");
  }
  EXPECT_GT(negative, 0) << "no glyph reaches left of its origin";
}

// The rows and columns of a frame where a light fill is drawn (on black).
using Mask = std::vector<std::vector<bool>>;

class FontDrawing : public testsupport::WindowAppTest<320, 120> {
 protected:
  static constexpr int kLeft = 20;
  static constexpr int kTop = 30;

  static void SetUpTestSuite() { OpenWindow("fonts"); }
  void SetUp() override {
    WindowAppTest::SetUp();
    if (IsSkipped()) return;
    mApp.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    // As the application's start-up: bitmap glyphs take their pages and offsets.
    KText::setTextEncoding(2);
  }
  void TearDown() override {
    // A skipped test made no cache.
    if (mApp.mSharedImageCache) mApp.mSharedImageCache->PurgeSharedImages(true);
    WindowAppTest::TearDown();
  }

  // The text drawn white at (kLeft, kTop) over black: where its fill is.
  static Mask fillOf(Plumo::PlumoFont& font, const std::wstring& text) {
    Plumo::Graphics g;
    g.SetColor(Plumo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    g.SetFont(&font);
    g.SetColor(Plumo::Color(255, 255, 255, 255));
    g.WriteString(text, kLeft, kTop);
    const std::vector<std::uint32_t> frame = testsupport::readFrame(kWidth, kHeight);
    Mask mask(kHeight, std::vector<bool>(kWidth, false));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t p = frame[static_cast<std::size_t>(y) * kWidth + x];
        // Fills are light; outlines and shadows are dark.
        mask[y][x] = std::max({p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu}) >= 128;
      }
    return mask;
  }
};

// The narrowest room between the fill of a first and a second letter over the rows both fill, in
// pixels; a large value when no row holds both.
double narrowestRoom(const std::map<int, std::pair<double, double>>& first,
                     const std::map<int, std::pair<double, double>>& second) {
  double room = 1e9;
  for (const auto& [row, span] : first) {
    const auto other = second.find(row);
    if (other != second.end()) room = std::min(room, other->second.first - span.second - 1);
  }
  return room;
}

// Per row, the leftmost and rightmost filled column of what the later mask adds to the earlier.
std::map<int, std::pair<double, double>> addedSpans(const Mask& earlier, const Mask& later) {
  std::map<int, std::pair<double, double>> spans;
  for (std::size_t y = 0; y < later.size(); ++y)
    for (std::size_t x = 0; x < later[y].size(); ++x) {
      if (!later[y][x] || earlier[y][x]) continue;
      const auto [it, fresh] = spans.try_emplace(static_cast<int>(y), x, x);
      if (!fresh) it->second.second = static_cast<double>(x);
    }
  return spans;
}

// Per row from the baseline, the face's own filled span of a glyph whose origin stands at pen.
std::map<int, std::pair<double, double>> ownSpans(Face& face, std::uint32_t code, double pen) {
  std::map<int, std::pair<double, double>> spans;
  if (!face.load(code, true)) return spans;
  const FT_GlyphSlot s = face.slot();
  for (unsigned y = 0; y < s->bitmap.rows; ++y)
    for (unsigned x = 0; x < s->bitmap.width; ++x) {
      // The drawn fill's threshold: white over the dark outline reads light from this cover on.
      if (s->bitmap.buffer[y * s->bitmap.pitch + x] < 92) continue;
      const double column = pen + s->bitmap_left + x;
      const auto [it, fresh] =
          spans.try_emplace(static_cast<int>(y) - s->bitmap_top, column, column);
      if (!fresh) it->second.second = column;
    }
  return spans;
}

// "Enjoy" as the story writes it: the j stands as close to the n as the face sets it, give or take
// the half outline of room every baked advance adds and a pixel of rounding.
TEST_F(FontDrawing, TheJOfEnjoyStandsAsCloseToTheNAsItsFaceSetsIt) {
  for (const FontRecipe& r : fontRecipes()) {
    // The words' fonts: the story's, the game's, the titles', the lessons' and the credits'.
    const std::string name = r.path.substr(r.path.rfind('/') + 1);
    if (name != "silver.xml" && name != "main.xml" && name != "title.xml" &&
        name != "tutorial.xml" && name != "credits_white.xml")
      continue;
    SCOPED_TRACE(r.path);
    Plumo::PlumoFont font(wide(onDisk("data/" + r.path)));
    const Mask e = fillOf(font, L"E");
    const Mask en = fillOf(font, L"En");
    const Mask enj = fillOf(font, L"Enj");
    const double drawn = narrowestRoom(addedSpans(e, en), addedSpans(en, enj));

    Face face(kFaceFiles.at(r.face), r.size);
    ASSERT_TRUE(face.ok());
    ASSERT_TRUE(face.load('n', false));
    const double advance = face.slot()->linearHoriAdvance / 65536.0;
    const double own = narrowestRoom(ownSpans(face, 'n', 0), ownSpans(face, 'j', advance));
    ASSERT_LT(own, 100) << "the face's n and j share no row";
    ASSERT_LT(drawn, 100) << "the drawn n and j share no row";
    EXPECT_LE(drawn, own + r.outline / 2 + 1) << "the face leaves " << own << " px";
  }
}

}  // namespace
