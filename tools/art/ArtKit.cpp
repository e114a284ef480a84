/*
 * Resolves colour text, keeps font faces open, blurs alpha, lays layers over their own shadows and
 * writes the result as PNG or icon. Fonts go through one process-wide store, so the cairo face and
 * the glyph indices handed out for a name come from the same FreeType face. A shadow starts as an
 * alpha-only copy of the layer, is blurred around its inked part, and is then tinted and painted
 * before the layer itself. The failures checked here are thrown as std::runtime_error.
 */
#include "tools/art/ArtKit.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

namespace art {
namespace {

struct NamedColor {
  const char* name;
  const char* hex;
};

// The palette every recipe draws from.
constexpr NamedColor kPalette[] = {
    {"ink", "#1e2a3a"},      {"night", "#17324d"},     {"navy", "#24476b"},
    {"teal", "#1fa3a0"},     {"tealdark", "#12706f"},  {"teallight", "#8fded8"},
    {"coral", "#ff7a59"},    {"coraldark", "#d8543a"}, {"gold", "#ffc94a"},
    {"golddark", "#d99a1e"}, {"goldlight", "#ffe9a8"}, {"cream", "#fff6e6"},
    {"sand", "#f3dfc1"},     {"plum", "#7b4b94"},      {"plumlight", "#b58fd0"},
    {"sky", "#8fd3f4"},      {"skylight", "#d8f1fb"},  {"leaf", "#6cc46b"},
    {"leafdark", "#3f8f4a"}, {"silver", "#d7dde5"},    {"silverdark", "#8d99a8"},
    {"white", "#ffffff"},    {"black", "#000000"},     {"clear", "#00000000"},
};

// Returns -1 for a character that is no hex digit; parseHex tests both digits of a pair before
// combining them.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two digits per channel and divides by 255, so "#ff7a59" gives 1.0, 122/255 = 0.478 and
// 89/255 = 0.349. The fourth value starts at 1, which makes the six-digit form opaque; eight
// digits overwrite it.
Rgba parseHex(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    throw std::runtime_error("bad colour: " + text);
  }
  double v[4] = {0, 0, 0, 1};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = hexDigit(text[i]);
    const int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour: " + text);
    v[k] = (hi * 16 + lo) / 255.0;
  }
  return {v[0], v[1], v[2], v[3]};
}

struct FaceFile {
  const char* name;
  const char* path;
};

constexpr FaceFile kFaces[] = {
    {"display", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {"sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"sansbold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"comic", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"},
    {"emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
    {"cjk", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
};

// A name outside the table is returned unchanged and so treated as a font file path.
std::string facePath(const std::string& name) {
  for (const FaceFile& f : kFaces) {
    if (name == f.name) return f.path;
  }
  return name;
}

// Opened faces stay in the map and are not released here. The cairo face refers to the FreeType
// face without owning it, so the FreeType face has to live at least as long as any use of the
// cairo one.
struct FaceStore {
  FT_Library library = nullptr;
  std::map<std::string, std::pair<FT_Face, cairo_font_face_t*>> faces;
  FaceStore() {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
  }
  // The key is the text asked for, not the resolved path, so a short name and its full path open
  // the same file twice. A failed open throws before anything is stored, and a later call tries
  // again.
  std::pair<FT_Face, cairo_font_face_t*> get(const std::string& name) {
    auto it = faces.find(name);
    if (it != faces.end()) return it->second;
    const std::string path = facePath(name);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      throw std::runtime_error("cannot open font " + path);
    }
    const bool colour = FT_HAS_COLOR(face);
    // A face made of fixed-size bitmaps needs one of its sizes selected before glyphs can load;
    // the first one is taken.
    if (colour && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    cairo_font_face_t* cf =
        cairo_ft_font_face_create_for_ft_face(face, colour ? FT_LOAD_COLOR : FT_LOAD_NO_HINTING);
    faces[name] = {face, cf};
    return {face, cf};
  }
};

FaceStore& faceStore() {
  // Built on the first request for a face, so code that draws no text never starts FreeType.
  static FaceStore store;
  return store;
}

// One box pass over a line of samples with the given stride.
void boxPass(std::uint8_t* data, int count, std::ptrdiff_t stride, int radius,
             std::vector<int>& scratch) {
  // Works from a copy because the results overwrite samples that the sliding window still has to
  // subtract. The count must be at least 1, which blurAlpha ensures by returning early on an empty
  // rectangle.
  scratch.resize(count);
  for (int i = 0; i < count; ++i) scratch[i] = data[i * stride];
  const int window = 2 * radius + 1;
  int sum = 0;
  // Positions beyond either end repeat the end sample, so the divisor stays the full window width
  // even at the borders.
  for (int i = -radius; i <= radius; ++i) sum += scratch[std::clamp(i, 0, count - 1)];
  for (int i = 0; i < count; ++i) {
    data[i * stride] = static_cast<std::uint8_t>(sum / window);
    sum += scratch[std::min(i + radius + 1, count - 1)] - scratch[std::max(i - radius, 0)];
  }
}

}  // namespace

// Palette names must match exactly, including case, while hex digits may be in either case.
Rgba parseColor(const std::string& text) {
  if (!text.empty() && text[0] == '#') return parseHex(text);
  for (const NamedColor& c : kPalette) {
    if (text == c.name) return parseHex(c.hex);
  }
  throw std::runtime_error("unknown colour: " + text);
}

Rgba shadowInk() { return parseColor("ink"); }

cairo_font_face_t* fontFace(const std::string& name) { return faceStore().get(name).second; }

unsigned long glyphIndex(const std::string& face, unsigned long codePoint) {
  return FT_Get_Char_Index(faceStore().get(face).first, codePoint);
}

// The rectangle is clipped to the surface, and the edge samples are repeated inwards from the
// clipped border. Alpha outside it is neither read nor changed, so callers must leave room around
// the shape for the blur to spread into.
void blurAlpha(cairo_surface_t* surface, int x, int y, int w, int h, double radius) {
  // Pending cairo drawing has to reach memory before the bytes are touched, and the mark-dirty
  // call at the end tells cairo that they changed.
  cairo_surface_flush(surface);
  const int sw = cairo_image_surface_get_width(surface);
  const int sh = cairo_image_surface_get_height(surface);
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(sw, x + w), y1 = std::min(sh, y + h);
  if (x1 <= x0 || y1 <= y0) return;
  const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
  const int pixel = a8 ? 1 : 4;
  const int alphaByte = a8 ? 0 : 3;  // little-endian ARGB32: alpha is the fourth byte
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  // Three box passes of a third of the radius come close to a Gaussian.
  const int box = std::max(1, static_cast<int>(std::lround(radius / 3.0 * 1.73)));
  // A radius of 6 gives a box of 3, a window of seven samples. Even a radius of 0 blurs slightly,
  // since the box is never smaller than 1.
  std::vector<int> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int row = y0; row < y1; ++row) {
      boxPass(data + row * stride + x0 * pixel + alphaByte, x1 - x0, pixel, box, scratch);
    }
    // The columns read what the row pass just wrote; the two one-dimensional passes together make
    // a square box blur.
    for (int col = x0; col < x1; ++col) {
      boxPass(data + y0 * stride + col * pixel + alphaByte, y1 - y0, stride, box, scratch);
    }
  }
  cairo_surface_mark_dirty(surface);
}

// The shadow's strength is alpha times opacity, so it fades together with its layer. With alpha at
// 0 or below, only the layer is painted.
void compositeWithShadow(cairo_t* target, cairo_surface_t* layer, double blur, double dx, double dy,
                         double alpha, double opacity) {
  const int w = cairo_image_surface_get_width(layer);
  const int h = cairo_image_surface_get_height(layer);
  if (alpha > 0) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    // An A8 target keeps coverage alone, so the layer's colours drop out and its shape remains.
    cairo_set_source_surface(m, layer, 0, 0);
    cairo_paint(m);
    cairo_destroy(m);
    // Blur only around the ink: most layers cover a small part of the canvas.
    cairo_surface_flush(mask);
    const std::uint8_t* px = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // The bounds start inverted; a fully transparent layer leaves right at -1, and the blur is
    // skipped.
    int left = w, top = h, right = -1, bottom = -1;
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        if (px[row * stride + col] == 0) continue;
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
    }
    // For a blur of 6 this is 14 pixels, while three passes of box 3 spread the ink by 9, so the
    // shadow fades out inside the blurred rectangle.
    const int margin = static_cast<int>(std::ceil(blur * 2)) + 2;
    if (right >= 0) {
      blurAlpha(mask, left - margin, top - margin, right - left + 1 + 2 * margin,
                bottom - top + 1 + 2 * margin, blur);
    }
    const Rgba ink = shadowInk();
    cairo_save(target);
    // Layer and mask are already in target pixels, so any scale or shift set on the target is
    // suspended; dx and dy are therefore pixels too.
    cairo_identity_matrix(target);
    cairo_set_source_rgba(target, ink.r, ink.g, ink.b, alpha * opacity);
    cairo_mask_surface(target, mask, dx, dy);
    cairo_restore(target);
    cairo_surface_destroy(mask);
  }
  cairo_save(target);
  cairo_identity_matrix(target);
  cairo_set_source_surface(target, layer, 0, 0);
  cairo_paint_with_alpha(target, opacity);
  cairo_restore(target);
}

void makeParentFolders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, which needs no folder. Folders that already exist are
  // accepted.
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

namespace {

// Cairo delivers the PNG in pieces, so each call appends to the vector passed as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// An icon file of one picture stored as PNG (the form icons of 32-bit pictures may take).
void writeIco(cairo_surface_t* surface, const std::string& path) {
  std::vector<unsigned char> png;
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot encode " + path);
  }
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  // Checked before the output file is opened, so an oversized picture leaves an existing icon
  // untouched.
  if (w > 256 || h > 256) throw std::runtime_error("icons are at most 256 x 256");
  const auto size = static_cast<std::uint32_t>(png.size());
  // The picture data begins right after the 6-byte file header and its single 16-byte directory
  // entry, at byte 22.
  constexpr std::uint32_t kOffset = 6 + 16;
  // Numbers wider than a byte are stored low byte first. A side of 256 does not fit its byte and
  // becomes 0, which the icon format reads as 256.
  const unsigned char header[] = {0,
                                  0,
                                  1,
                                  0,
                                  1,
                                  0,  // icon file, one picture
                                  static_cast<unsigned char>(w & 0xFF),
                                  static_cast<unsigned char>(h & 0xFF),
                                  0,
                                  0,
                                  1,
                                  0,
                                  32,
                                  0,
                                  static_cast<unsigned char>(size),
                                  static_cast<unsigned char>(size >> 8),
                                  static_cast<unsigned char>(size >> 16),
                                  static_cast<unsigned char>(size >> 24),
                                  kOffset,
                                  0,
                                  0,
                                  0};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writePng(cairo_surface_t* surface, const std::string& path) {
  makeParentFolders(path);
  // The ending is matched in lower case only, and a path that is just ".ico" is written as a plain
  // PNG.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0) {
    writeIco(surface, path);
    return;
  }
  // The picture is written beside its destination and then renamed over it, so a failed encode
  // leaves the previous file as it was. Icons are written directly to their final path.
  const std::string temp = path + ".tmp";
  if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::rename(temp, path);
}

}  // namespace art
