// The picture tool: draws the pictures of one recipe file (data/art/*.txt) with cairo and writes
// them as PNG below an output folder. Usage: vantorel_picture <recipe> <output folder> [stamp]
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/art/ArtKit.h"
#include "tools/art/Materials.h"
#include "tools/art/RecipeReader.h"

namespace {

using art::number;
using art::RecipeLine;
using art::Rgba;
using art::word;

// Two colours and the way to blend them. Flat reads only a; the other kinds run from a towards b
// across the extents of the path being filled, so the same Paint fits itself to each shape it is
// used for.
struct Paint {
  enum class Kind { Flat, Vertical, Horizontal, Radial } kind = Kind::Flat;
  Rgba a{1, 1, 1, 1};
  Rgba b{1, 1, 1, 1};
};

// Drawing state that the paint, stroke, shadow, gloss and opacity commands change and later
// drawing commands read. A setting lasts until it is changed again or begin() resets it for the
// next picture, so the order of recipe lines matters.
struct Style {
  Paint paint;
  double strokeWidth = 0;
  Rgba stroke;
  bool shadow = false;
  double shadowBlur = art::kShadowBlur, shadowDx = art::kShadowDx, shadowDy = art::kShadowDy;
  double shadowAlpha = art::kShadowAlpha;
  double gloss = 0;  // strength of the highlight on the lit upper half
  double opacity = 1;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Runs recipe lines in order against one open canvas. Each drawing command renders into a
// transparent layer as large as the canvas, and place() then merges that layer, so shadow and
// opacity are handed over for the finished object and not for its separate fill and stroke.
class Painter {
 public:
  explicit Painter(std::string outFolder) : mOut(std::move(outFolder)) {}

  void run(const std::vector<RecipeLine>& lines) {
    for (const RecipeLine& line : lines) {
      try {
        command(line);
      } catch (const std::runtime_error& e) {
        // Puts the recipe line in front of the message. The first failing line ends the run,
        // because the new exception leaves the loop.
        throw std::runtime_error("line " + std::to_string(line.number) + ": " + e.what());
      }
    }
    // No further picture line follows the last picture, so it is saved here. An error from this
    // call carries no line number.
    finish();
  }

 private:
  void command(const RecipeLine& l) {
    const std::string& c = l.words[0];
    if (c == "picture") {
      // A picture line also ends the picture before it, which must be saved while mPath, mWidth
      // and mHeight still describe it.
      finish();
      // Fractions in the size are cut off by the cast. Only the exact word rgb in fourth place
      // after the command asks for an opaque picture.
      begin(word(l, 1), static_cast<int>(number(l, 2)), static_cast<int>(number(l, 3)),
            l.words.size() > 4 && l.words[4] == "rgb");
      return;
    }
    if (!mCanvas) throw std::runtime_error("no picture begun");
    if (c == "paint") {
      setPaint(l);
    } else if (c == "stroke") {
      if (word(l, 1) == "none") {
        // Width 0 alone turns the stroke off; the old colour stays but strokePath() returns before
        // reading it.
        mStyle.strokeWidth = 0;
      } else {
        mStyle.strokeWidth = number(l, 1);
        mStyle.stroke = art::parseColor(word(l, 2));
      }
    } else if (c == "shadow") {
      const std::string& w = word(l, 1);
      mStyle.shadow = w != "none";
      // Starting again from the defaults keeps scales from multiplying: "shadow 2" followed by
      // "shadow 3" gives three times the default blur and offsets, not six.
      mStyle.shadowBlur = art::kShadowBlur;
      mStyle.shadowDx = art::kShadowDx;
      mStyle.shadowDy = art::kShadowDy;
      mStyle.shadowAlpha = art::kShadowAlpha;
      if (w != "none" && w != "soft") {
        // A larger or smaller object casts the same light's shadow, scaled.
        const double scale = number(l, 1);
        mStyle.shadowBlur *= scale;
        mStyle.shadowDx *= scale;
        mStyle.shadowDy *= scale;
        // The strength can only follow a numeric scale; after "soft" or "none" a second word is
        // not read.
        if (l.words.size() > 2) mStyle.shadowAlpha = number(l, 2);
      }
    } else if (c == "gloss") {
      mStyle.gloss = word(l, 1) == "none" ? 0 : number(l, 1);
    } else if (c == "opacity") {
      mStyle.opacity = number(l, 1);
    } else if (c == "origin") {
      mOx = number(l, 1);
      mOy = number(l, 2);
    } else if (c == "fill") {
      // The layer is already moved by the origin, so the rectangle starts at its negative to cover
      // the whole canvas. With origin 20 10 it begins at (-20, -10), which lands on pixel (0, 0).
      shape([&](cairo_t* cr) { cairo_rectangle(cr, -mOx, -mOy, mWidth, mHeight); });
    } else if (c == "rect") {
      const double x = number(l, 1), y = number(l, 2), w = number(l, 3), h = number(l, 4);
      const double r = l.words.size() > 5 ? number(l, 5) : 0;
      shape([&](cairo_t* cr) { roundedRect(cr, x, y, w, h, r); });
    } else if (c == "ellipse") {
      const double cx = number(l, 1), cy = number(l, 2), rx = number(l, 3), ry = number(l, 4);
      shape([&](cairo_t* cr) {
        // A unit circle is stretched to the two radii. The path survives cairo_restore but the
        // scaling does not, so a later stroke keeps the same width all round instead of being
        // stretched with the circle.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      });
    } else if (c == "poly") {
      // The command word plus x y pairs makes an odd word count, and three points need 1 + 6 = 7
      // words.
      if (l.words.size() < 7 || l.words.size() % 2 == 0)
        throw std::runtime_error("poly needs points");
      shape([&](cairo_t* cr) {
        for (std::size_t i = 1; i + 1 < l.words.size(); i += 2) {
          // With no current point yet, cairo treats the first line_to as a move_to, so the first
          // pair needs no special case.
          cairo_line_to(cr, number(l, i), number(l, i + 1));
        }
        cairo_close_path(cr);
      });
    } else if (c == "line") {
      // line x y x y ...: an open polyline; curve x0 y0 x1 y1 x2 y2 x3 y3: a cubic curve.
      if (l.words.size() < 5 || l.words.size() % 2 == 0)
        throw std::runtime_error("line needs points");
      // Two points are enough here, hence the minimum of 1 + 4 = 5 words above. The path stays
      // open, so its two ends get the round caps set in openStroke().
      openStroke([&](cairo_t* cr) {
        for (std::size_t i = 1; i + 1 < l.words.size(); i += 2) {
          cairo_line_to(cr, number(l, i), number(l, i + 1));
        }
      });
    } else if (c == "curve") {
      const double x0 = number(l, 1), y0 = number(l, 2), x1 = number(l, 3), y1 = number(l, 4);
      const double x2 = number(l, 5), y2 = number(l, 6), x3 = number(l, 7), y3 = number(l, 8);
      openStroke([&](cairo_t* cr) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
      });
    } else if (c == "text") {
      text(l);
    } else if (c == "emoji") {
      emoji(l);
    } else if (c == "planks" || c == "tiles" || c == "clouds") {
      material(l);
    } else {
      throw std::runtime_error("unknown command " + c);
    }
  }

  void begin(const std::string& path, int w, int h, bool opaque) {
    // The upper limit also bounds the layers: at 2048 by 2048 with four bytes a pixel, each one
    // takes 16 MiB.
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) throw std::runtime_error("bad picture size");
    mPath = path;
    mWidth = w;
    mHeight = h;
    mOpaque = opaque;
    mCanvas.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Style and origin do not carry over from one picture to the next.
    mStyle = Style{};
    mOx = mOy = 0;
  }

  void finish() {
    // Nothing is open before the first picture line, or when the recipe has no lines at all.
    if (!mCanvas) return;
    // An opaque picture is flattened onto black, so canvas pixels that are partly transparent come
    // out darker and untouched ones black.
    if (mOpaque) {
      SurfacePtr rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, mWidth, mHeight),
                     cairo_surface_destroy);
      ContextPtr cr(cairo_create(rgb.get()), cairo_destroy);
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      cairo_paint(cr.get());
      cairo_set_source_surface(cr.get(), mCanvas.get(), 0, 0);
      cairo_paint(cr.get());
      art::writePng(rgb.get(), mOut + "/" + mPath);
    } else {
      art::writePng(mCanvas.get(), mOut + "/" + mPath);
    }
    // An empty mCanvas marks that no picture is open, which keeps the same picture from being
    // written twice.
    mCanvas.reset();
  }

  void setPaint(const RecipeLine& l) {
    const std::string& w = word(l, 1);
    Paint p;
    if (w == "vgrad" || w == "hgrad" || w == "radial") {
      p.kind = w == "vgrad"   ? Paint::Kind::Vertical
               : w == "hgrad" ? Paint::Kind::Horizontal
                              : Paint::Kind::Radial;
      p.a = art::parseColor(word(l, 2));
      p.b = art::parseColor(word(l, 3));
    } else {
      // A word that is not a gradient name is read as the colour itself.
      p.a = p.b = art::parseColor(w);
    }
    mStyle.paint = p;
  }

  static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap. A 40 by
    // 20 box with radius 15 gets 10, which turns its short ends into half circles.
    r = std::min(r, std::min(w, h) / 2);
    if (r <= 0) {
      cairo_rectangle(cr, x, y, w, h);
      return;
    }
    // Without a new sub path, cairo would draw a line from any current point to the first arc. The
    // straight sides need no calls, because each arc joins itself to the end of the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  }

  // The paint as a cairo source over the path's extents.
  void setSource(cairo_t* cr, const Paint& p) {
    if (p.kind == Paint::Kind::Flat) {
      cairo_set_source_rgba(cr, p.a.r, p.a.g, p.a.b, p.a.a);
      return;
    }
    double x0, y0, x1, y1;
    // The extents come from the path current at this moment, so the path must be built before the
    // source is set.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* pat = nullptr;
    if (p.kind == Paint::Kind::Vertical) {
      pat = cairo_pattern_create_linear(0, y0, 0, y1);
    } else if (p.kind == Paint::Kind::Horizontal) {
      pat = cairo_pattern_create_linear(x0, 0, x1, 0);
    } else {
      // The light comes from the upper left, so the bright centre sits there.
      const double cx = x0 + (x1 - x0) * 0.35, cy = y0 + (y1 - y0) * 0.3;
      // For a 40 by 30 box at (0, 0) the centre is (14, 9) and the radius 50 * 0.75 = 37.5. The
      // farthest corner is about 33.4 away, so colour b is approached at the edge but not fully
      // reached.
      pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::hypot(x1 - x0, y1 - y0) * 0.75);
    }
    cairo_pattern_add_color_stop_rgba(pat, 0, p.a.r, p.a.g, p.a.b, p.a.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, p.b.r, p.b.g, p.b.b, p.b.a);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(pat);
  }

  // Draws a path made by build into a layer with the current style, then onto the canvas.
  template <class Build>
  void shape(Build build, bool strokeUnder = false) {
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight),
                     cairo_surface_destroy);
    ContextPtr cr(cairo_create(layer.get()), cairo_destroy);
    cairo_translate(cr.get(), mOx, mOy);
    build(cr.get());
    // Stroking first lets the fill cover the inner half of the line, so letters keep their full
    // shape and only the outer half shows as an outline.
    if (strokeUnder) strokePath(cr.get());
    setSource(cr.get(), mStyle.paint);
    // The path is preserved because the gloss extents, the clip and the later stroke all use it
    // again.
    cairo_fill_preserve(cr.get());
    if (mStyle.gloss > 0) {
      double x0, y0, x1, y1;
      cairo_fill_extents(cr.get(), &x0, &y0, &x1, &y1);
      // The clip keeps the highlight inside the shape. It has to be undone before the stroke, or
      // the outer half of the line would be cut away.
      cairo_save(cr.get());
      cairo_clip_preserve(cr.get());
      // The white fades out 55 percent of the way down: for a shape from y = 10 to y = 110 it
      // reaches zero at y = 65 and stays transparent below.
      cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y0 + (y1 - y0) * 0.55);
      cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, mStyle.gloss);
      cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
      cairo_set_source(cr.get(), pat);
      cairo_paint(cr.get());
      cairo_pattern_destroy(pat);
      cairo_restore(cr.get());
    }
    if (!strokeUnder) strokePath(cr.get());
    cairo_new_path(cr.get());
    place(layer.get());
  }

  // An open path, stroked with the current stroke and round ends; nothing is filled.
  template <class Build>
  void openStroke(Build build) {
    // With no stroke the layer would stay empty, so this is reported instead of drawing nothing.
    if (mStyle.strokeWidth <= 0) throw std::runtime_error("an open line needs a stroke");
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight),
                     cairo_surface_destroy);
    ContextPtr cr(cairo_create(layer.get()), cairo_destroy);
    cairo_translate(cr.get(), mOx, mOy);
    build(cr.get());
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    strokePath(cr.get());
    cairo_new_path(cr.get());
    place(layer.get());
  }

  // Leaves the path in place, since shape() may still have to fill it after the stroke.
  void strokePath(cairo_t* cr) {
    if (mStyle.strokeWidth <= 0) return;
    cairo_set_line_width(cr, mStyle.strokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, mStyle.stroke.r, mStyle.stroke.g, mStyle.stroke.b, mStyle.stroke.a);
    cairo_stroke_preserve(cr);
  }

  // Every layer reaches the canvas through here. A disabled shadow is passed as strength 0, so the
  // same call serves both cases.
  void place(cairo_surface_t* layer) {
    ContextPtr cr(cairo_create(mCanvas.get()), cairo_destroy);
    art::compositeWithShadow(cr.get(), layer, mStyle.shadowBlur, mStyle.shadowDx, mStyle.shadowDy,
                             mStyle.shadow ? mStyle.shadowAlpha : 0, mStyle.opacity);
  }

  // text x y size face align "text": x is the left, centre or right by align (l, c, r); y the
  // baseline. Stroke is drawn under the fill, as an outline.
  void text(const RecipeLine& l) {
    double x = number(l, 1);
    const double y = number(l, 2), size = number(l, 3);
    const std::string& align = word(l, 5);
    const std::string& str = word(l, 6);
    shape(
        [&](cairo_t* cr) {
          cairo_set_font_face(cr, art::fontFace(word(l, 4)));
          cairo_set_font_size(cr, size);
          cairo_text_extents_t e;
          cairo_text_extents(cr, str.c_str(), &e);
          // The shift uses the advance, which includes the spacing around the letters and not just
          // their ink. With x = 100 and an advance of 60, c starts at 70 and r at 40; any other
          // word leaves x as the left edge.
          if (align == "c") x -= e.x_advance / 2;
          if (align == "r") x -= e.x_advance;
          cairo_move_to(cr, x, y);
          cairo_text_path(cr, str.c_str());
        },
        true);
  }

  // emoji cx cy size codepoint: a colour glyph of Noto Color Emoji centred on (cx, cy).
  void emoji(const RecipeLine& l) {
    const double cx = number(l, 1), cy = number(l, 2), size = number(l, 3);
    const unsigned long cp = std::stoul(word(l, 4), nullptr, 16);
    const unsigned long index = art::glyphIndex("emoji", cp);
    if (index == 0) throw std::runtime_error("no emoji for " + word(l, 4));
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight),
                     cairo_surface_destroy);
    ContextPtr cr(cairo_create(layer.get()), cairo_destroy);
    cairo_translate(cr.get(), mOx, mOy);
    cairo_set_font_face(cr.get(), art::fontFace("emoji"));
    cairo_set_font_size(cr.get(), size);
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t e;
    cairo_glyph_extents(cr.get(), &g, 1, &e);
    // The bearings lead from the glyph origin to the corner of its ink, so this centres the
    // visible ink. With cx = 50, x_bearing 2 and width 40 the origin is 28, and the ink runs from
    // 30 to 70.
    g.x = cx - e.x_bearing - e.width / 2;
    g.y = cy - e.y_bearing - e.height / 2;
    cairo_show_glyphs(cr.get(), &g, 1);
    // The context is released first so that drawing on the layer is finished before place() reads
    // it.
    cr.reset();
    place(layer.get());
  }

  // planks x y w h rowHeight boardLength light dark
  // tiles x y w h size light dark
  // clouds x y w h puff top bottom opacity
  // Their variations are seeded by the picture's name and the line, so each picture differs
  // and every build draws it the same.
  void material(const RecipeLine& l) {
    const std::string& c = l.words[0];
    const art::Area area{number(l, 1), number(l, 2), number(l, 3), number(l, 4)};
    // Mixing in the line number gives two material lines of one picture different seeds.
    art::Scatter scatter(static_cast<std::uint32_t>(std::hash<std::string>{}(mPath)) ^
                         static_cast<std::uint32_t>(l.number));
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight),
                     cairo_surface_destroy);
    ContextPtr cr(cairo_create(layer.get()), cairo_destroy);
    cairo_translate(cr.get(), mOx, mOy);
    if (c == "planks") {
      art::drawPlanks(cr.get(), area, number(l, 5), number(l, 6), art::parseColor(word(l, 7)),
                      art::parseColor(word(l, 8)), scatter);
    } else if (c == "tiles") {
      art::drawTiles(cr.get(), area, number(l, 5), art::parseColor(word(l, 6)),
                     art::parseColor(word(l, 7)), scatter);
    } else {
      art::drawClouds(cr.get(), mWidth, mHeight, area, number(l, 5), art::parseColor(word(l, 6)),
                      art::parseColor(word(l, 7)), number(l, 8), scatter);
    }
    cr.reset();
    place(layer.get());
  }

  // The output folder is shared by all pictures; the members below it describe the open picture
  // and are set by begin().
  std::string mOut;
  std::string mPath;
  int mWidth = 0, mHeight = 0;
  bool mOpaque = false;
  double mOx = 0, mOy = 0;
  Style mStyle;
  // Null whenever no picture is open; command() refuses drawing and style lines in that state.
  SurfacePtr mCanvas{nullptr, cairo_surface_destroy};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vantorel_picture <recipe> <output folder> [stamp]\n";
    return 2;
  }
  try {
    Painter painter(argv[2]);
    painter.run(art::readRecipe(argv[1]));
    // The stamp is written only after the whole recipe has succeeded, because any exception skips
    // this line.
    if (argc > 3) std::ofstream(argv[3]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
