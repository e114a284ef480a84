// The font baker: renders every character of the game's character list with a face at a pixel
// size, with its fill, outline and shadow baked in, onto at most 8 glyph pages, and writes the
// "TeskuFont" description beside them (UTF-8 with a byte-order mark).
// Usage: vantorel_fontbake <recipe> <default.xml> <output folder> [stamp]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/ArtKit.h"
#include "tools/art/RecipeReader.h"

namespace {

constexpr int kPageSide = 512;
constexpr int kMaxPages = 8;
constexpr int kGutter = 1;

struct FontRecipe {
  std::string path;  // the description, relative to the output folder
  std::string face = "display";
  double size = 20;
  art::Rgba fillTop{1, 1, 1, 1}, fillBottom{1, 1, 1, 1};
  double outline = 0;
  art::Rgba outlineColor;
  double shadow = 0;  // scale of the one light's shadow; 0 for none
  std::string name;
  std::string extra;     // UTF-8 characters baked beyond the game's list
  std::string fallback;  // the face for characters the face lacks
};

// Reads "key=value" words after the description path.
FontRecipe parseFont(const art::RecipeLine& l) {
  FontRecipe f;
  f.path = art::word(l, 1);
  for (std::size_t i = 2; i < l.words.size(); ++i) {
    const std::string& w = l.words[i];
    const std::size_t eq = w.find('=');
    if (eq == std::string::npos) throw std::runtime_error("expected key=value: " + w);
    const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    if (key == "face") {
      f.face = value;
    } else if (key == "size") {
      f.size = std::stod(value);
    } else if (key == "fill") {
      const std::size_t colon = value.find(':');
      f.fillTop = art::parseColor(value.substr(0, colon));
      f.fillBottom =
          colon == std::string::npos ? f.fillTop : art::parseColor(value.substr(colon + 1));
    } else if (key == "outline") {
      const std::size_t colon = value.find(':');
      f.outline = std::stod(value.substr(0, colon));
      f.outlineColor =
          art::parseColor(colon == std::string::npos ? "ink" : value.substr(colon + 1));
    } else if (key == "shadow") {
      f.shadow = std::stod(value);
    } else if (key == "name") {
      f.name = value;
    } else if (key == "extra") {
      f.extra = value;
    } else if (key == "fallback") {
      f.fallback = value;
    } else {
      throw std::runtime_error("unknown font key " + key);
    }
  }
  if (f.size < 4 || f.size > 160) throw std::runtime_error("font size out of range");
  if (f.name.empty()) f.name = f.face;
  return f;
}

// UTF-8 to code points; bytes that are no valid sequence are refused.
std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) throw std::runtime_error("bad UTF-8");
    std::uint32_t cp = n == 0 ? c : c & (0x3f >> n);
    for (int k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) throw std::runtime_error("bad UTF-8");
      cp = (cp << 6) | (d & 0x3f);
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

std::string decodeEntities(const std::string& s) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&quot;", "\""}, {"&amp;", "&"}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool matched = false;
    for (const auto& [entity, text] : kEntities) {
      if (s.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        out += text;
        i += std::char_traits<char>::length(entity);
        matched = true;
        break;
      }
    }
    if (!matched) out += s[i++];
  }
  return out;
}

// The character list the game's fonts must hold: a space and every character of IDS_STR_LIST.
std::vector<std::uint32_t> characterList(const std::string& defaultsPath) {
  std::ifstream in(defaultsPath, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::string open = "id=\"IDS_STR_LIST\">";
  const std::size_t start = text.find(open);
  const std::size_t end = start == std::string::npos ? start : text.find("</String>", start);
  if (end == std::string::npos) throw std::runtime_error("no IDS_STR_LIST in " + defaultsPath);
  std::vector<std::uint32_t> list{' '};
  for (std::uint32_t cp :
       decodeUtf8(decodeEntities(text.substr(start + open.size(), end - start - open.size())))) {
    if (std::find(list.begin(), list.end(), cp) == list.end()) list.push_back(cp);
  }
  return list;
}

std::string utf8(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xc0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    s += static_cast<char>(0xe0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  }
  return s;
}

// The code attribute: a space as "&nbsp;" (the reader keeps blanks otherwise), markup escaped.
std::string codeAttribute(std::uint32_t cp) {
  switch (cp) {
    case ' ':
      return "&nbsp;";
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return utf8(cp);
  }
}

// The engine moves its pen by a glyph's x offset before drawing it (except for a text's first
// glyph) and by its advance after: the offset is the part of the outline's left bearing that
// reaches left of the origin, the advance the rest of the pen's way.
struct Glyph {
  std::uint32_t code = 0;
  int page = 0, x = 0, y = 0, w = 1, h = 1;
  int advance = 0, xOffset = 0, yOffset = 0;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

class Baker {
 public:
  Baker(const FontRecipe& recipe, const std::string& outFolder)
      : mRecipe(recipe), mOut(outFolder) {}

  void bake(std::vector<std::uint32_t> chars) {
    for (std::uint32_t cp : decodeUtf8(mRecipe.extra)) {
      if (std::find(chars.begin(), chars.end(), cp) == chars.end()) chars.push_back(cp);
    }
    SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy);
    cairo_t* cr = cairo_create(probe.get());
    cairo_set_font_face(cr, art::fontFace(mRecipe.face));
    cairo_set_font_size(cr, mRecipe.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double o = mRecipe.outline;
    mBaseline = static_cast<int>(std::ceil(fe.ascent + o));
    mHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * o));
    // Glyph shadows are the light's shadow at half scale (drawGlyph); the cell leaves room for it.
    const double shadowPad =
        mRecipe.shadow > 0 ? (art::kShadowBlur + art::kShadowDy) * 0.5 * mRecipe.shadow + 1 : 0;
    const int pad = static_cast<int>(std::ceil(o + 1));
    int penX = 0, penY = 0, rowHeight = 0;
    for (std::uint32_t cp : chars) {
      Glyph g;
      g.code = cp;
      const std::string& face = faceFor(cp);
      const unsigned long index = art::glyphIndex(face, cp);
      cairo_set_font_face(cr, art::fontFace(face));
      cairo_glyph_t cg{index, 0, 0};
      cairo_text_extents_t e;
      cairo_glyph_extents(cr, &cg, 1, &e);
      // The cell's corner from the glyph's origin; its left edge stands pad pixels left of the
      // origin or of an outline reaching further left, so the pen runs pad pixels left of the
      // origins.
      int left = -pad, top = 0;
      if (e.width > 0 && e.height > 0) {
        g.xOffset = static_cast<int>(std::floor(std::min(0.0, e.x_bearing)));
        left = g.xOffset - pad;
        top = static_cast<int>(std::floor(e.y_bearing - pad));
        g.w = static_cast<int>(std::ceil(e.x_bearing + e.width + pad + shadowPad)) - left;
        g.h = static_cast<int>(std::ceil(e.y_bearing + e.height + pad + shadowPad)) - top;
      }
      // Half an outline of room: neighbouring outlines may touch, never the fills.
      g.advance = static_cast<int>(std::lround(e.x_advance + o / 2)) - g.xOffset;
      if (penX + g.w > kPageSide) {
        penX = 0;
        penY += rowHeight + kGutter;
        rowHeight = 0;
      }
      if (penY + g.h > kPageSide) {
        newPage(penY + rowHeight);
        penX = penY = rowHeight = 0;
      }
      if (mPages.empty()) newPage(0);
      g.page = static_cast<int>(mPages.size()) - 1;
      g.x = penX;
      g.y = penY;
      g.yOffset = mBaseline + top;
      if (e.width > 0 && e.height > 0) drawGlyph(g, face, index, -left, -top);
      penX += g.w + kGutter;
      rowHeight = std::max(rowHeight, g.h);
      mGlyphs.push_back(g);
    }
    mUsedHeight.push_back(penY + rowHeight);
    cairo_destroy(cr);
    write();
  }

 private:
  // The recipe's face, or its fallback for a character only the fallback has.
  const std::string& faceFor(std::uint32_t cp) const {
    if (mRecipe.fallback.empty() || art::glyphIndex(mRecipe.face, cp) != 0) return mRecipe.face;
    return art::glyphIndex(mRecipe.fallback, cp) != 0 ? mRecipe.fallback : mRecipe.face;
  }

  void newPage(int usedHeight) {
    if (!mPages.empty()) mUsedHeight.push_back(usedHeight);
    if (static_cast<int>(mPages.size()) == kMaxPages) throw std::runtime_error("more than 8 pages");
    mPages.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageSide, kPageSide),
                        cairo_surface_destroy);
  }

  // Draws one glyph with its origin at (ox, oy) inside its cell.
  void drawGlyph(const Glyph& g, const std::string& face, unsigned long index, int ox, int oy) {
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h),
                     cairo_surface_destroy);
    cairo_t* cr = cairo_create(layer.get());
    cairo_set_font_face(cr, art::fontFace(face));
    cairo_set_font_size(cr, mRecipe.size);
    cairo_glyph_t cg{index, static_cast<double>(ox), static_cast<double>(oy)};
    cairo_glyph_path(cr, &cg, 1);
    if (mRecipe.outline > 0) {
      const art::Rgba& c = mRecipe.outlineColor;
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_set_line_width(cr, mRecipe.outline * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    // The fill's gradient runs over the line's ascent, the same for every glyph.
    cairo_pattern_t* pat =
        cairo_pattern_create_linear(0, oy - (mBaseline - mRecipe.outline), 0, oy);
    const art::Rgba &a = mRecipe.fillTop, &b = mRecipe.fillBottom;
    cairo_pattern_add_color_stop_rgba(pat, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_destroy(cr);

    SurfacePtr cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h),
                    cairo_surface_destroy);
    cairo_t* cc = cairo_create(cell.get());
    const double s = mRecipe.shadow * 0.5;
    art::compositeWithShadow(cc, layer.get(), art::kShadowBlur * s, art::kShadowDx * s,
                             art::kShadowDy * s, s > 0 ? 0.6 : 0, 1);
    cairo_destroy(cc);
    cairo_t* pc = cairo_create(mPages[g.page].get());
    cairo_set_source_surface(pc, cell.get(), g.x, g.y);
    cairo_paint(pc);
    cairo_destroy(pc);
  }

  void write() {
    const std::string xmlPath = mOut + "/" + mRecipe.path;
    const std::size_t slash = mRecipe.path.find_last_of('/');
    const std::string file =
        slash == std::string::npos ? mRecipe.path : mRecipe.path.substr(slash + 1);
    const std::string stem = file.substr(0, file.rfind('.'));
    const std::string folder = xmlPath.substr(0, xmlPath.size() - file.size());
    std::ostringstream xml;
    xml << "\xEF\xBB\xBF<TeskuFont name=\"" << mRecipe.name << "\" size=\""
        << static_cast<int>(std::lround(mRecipe.size)) << "\" ascent=\"" << mBaseline - 2
        << "\" descent=\"" << mHeight - mBaseline << "\" height=\"" << mHeight
        << "\" kerning=\"0\">\n\t<ImagePlanes>\n";
    for (std::size_t i = 0; i < mPages.size(); ++i) {
      const std::string page = stem + "_" + std::to_string(i) + ".png";
      // Only the used rows of a page are kept, so the loading thread decodes less.
      const int used = std::clamp((mUsedHeight[i] + 3) / 4 * 4, 4, kPageSide);
      SurfacePtr trimmed(cairo_surface_create_for_rectangle(mPages[i].get(), 0, 0, kPageSide, used),
                         cairo_surface_destroy);
      SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageSide, used),
                      cairo_surface_destroy);
      cairo_t* cr = cairo_create(copy.get());
      cairo_set_source_surface(cr, trimmed.get(), 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      art::writePng(copy.get(), folder + page);
      xml << "\t\t<Plane id=\"" << i << "\" path=\"" << page << "\"/>\n";
    }
    xml << "\t</ImagePlanes>\n\t<FontTable>\n";
    for (const Glyph& g : mGlyphs) {
      xml << "\t\t<Char code=\"" << codeAttribute(g.code) << "\" graphic_id=\"" << g.page
          << "\" sx1=\"" << g.x << "\" sy1=\"" << g.y << "\" sx2=\"" << g.x + g.w - 1 << "\" sy2=\""
          << g.y + g.h - 1 << "\" advance=\"" << g.advance << "\" x_offset=\"" << g.xOffset
          << "\" y_offset=\"" << g.yOffset << "\"/>\n";
    }
    xml << "\t</FontTable>\n</TeskuFont>\n";
    art::makeParentFolders(xmlPath);
    std::ofstream(xmlPath, std::ios::binary) << xml.str();
  }

  FontRecipe mRecipe;
  std::string mOut;
  int mBaseline = 0, mHeight = 0;
  std::vector<SurfacePtr> mPages;
  std::vector<int> mUsedHeight;
  std::vector<Glyph> mGlyphs;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: vantorel_fontbake <recipe> <default.xml> <output folder> [stamp]\n";
    return 2;
  }
  try {
    const std::vector<std::uint32_t> chars = characterList(argv[2]);
    for (const art::RecipeLine& line : art::readRecipe(argv[1])) {
      try {
        if (line.words[0] != "font") throw std::runtime_error("unknown command " + line.words[0]);
        Baker(parseFont(line), argv[3]).bake(chars);
      } catch (const std::exception& e) {
        throw std::runtime_error("line " + std::to_string(line.number) + ": " + e.what());
      }
    }
    if (argc > 4) std::ofstream(argv[4]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
