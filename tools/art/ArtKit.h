// Shared drawing kit of the picture tool, the font baker and the review tool: the palette, the
// light, font faces on cairo, soft shadows and PNG output.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb", "#rrggbbaa" or a palette name; throws std::runtime_error for anything else.
Rgba parseColor(const std::string& text);

// The one light: from the upper left, so shadows fall to the lower right.
constexpr double kShadowDx = 3.0;
constexpr double kShadowDy = 5.0;
constexpr double kShadowBlur = 6.0;
constexpr double kShadowAlpha = 0.38;
// Shadows are tinted with the palette's darkest ink, never pure black.
Rgba shadowInk();

// A cairo face for a named face ("display", "sans", "sansbold", "comic", "emoji") or a font
// file path; faces live until the program ends. Throws when the file cannot be opened.
cairo_font_face_t* fontFace(const std::string& name);
// The glyph index of a code point in a named face, 0 when it has none.
unsigned long glyphIndex(const std::string& face, unsigned long codePoint);

// Blurs the alpha of an A8 or ARGB32 surface inside the rectangle (three box passes).
void blurAlpha(cairo_surface_t* surface, int x, int y, int w, int h, double radius);

// Paints a layer (same size as the target) onto the target with a soft shadow of its own
// shape under it: the layer's alpha, blurred, offset and tinted.
void compositeWithShadow(cairo_t* target, cairo_surface_t* layer, double blur, double dx, double dy,
                         double alpha, double opacity);

// Writes an ARGB32 surface as 8-bit RGBA PNG, or an RGB24 surface as RGB (a path ending in
// ".ico" gets an icon file holding the PNG); throws on failure. Missing folders are created.
void writePng(cairo_surface_t* surface, const std::string& path);

void makeParentFolders(const std::string& path);

}  // namespace art
