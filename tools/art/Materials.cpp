/*
 * Fills rectangles with wood, tile and cloud textures through cairo. Planks and tiles go straight
 * onto the caller's context under a clip, while clouds are built as canvas-sized alpha masks that
 * are blurred and then used to paint colour. Variation comes from the caller's Scatter, whose
 * state moves on with each draw, so adding, removing or reordering a draw changes the picture from
 * that point on.
 */
#include "tools/art/Materials.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The result is opaque whatever the alpha of c.
Rgba darker(const Rgba& c, double factor) { return {c.r * factor, c.g * factor, c.b * factor, 1}; }

void setColor(cairo_t* cr, const Rgba& c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c, double alpha) {
  cairo_rectangle(cr, x, y, w, h);
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

// The new sub-path keeps cairo_arc from drawing a line from the current point. Callers can so
// gather many circles and fill them once, and overlaps then come out no denser than the rest.
void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

const Rgba kWhite{1, 1, 1, 1};

// Long faint streaks along a board.
void drawGrain(cairo_t* cr, double x, double y, double len, double rowHeight, const Rgba& ink,
               Scatter& s) {
  for (int n = 0; n < 3; ++n) {
    const double gy = y + rowHeight * s.between(0.2, 0.8);
    cairo_move_to(cr, x + 3, gy);
    cairo_curve_to(cr, x + len * 0.33, gy + s.between(-2, 2), x + len * 0.66, gy + s.between(-2, 2),
                   x + len - 3, gy + s.between(-1.5, 1.5));
    cairo_set_line_width(cr, s.between(0.8, 1.6));
    setColor(cr, ink, 0.16);
    cairo_stroke(cr);
  }
}

// An A8 mask of the canvas's size.
SurfacePtr newMask(int width, int height) {
  return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height),
                    cairo_surface_destroy);
}

// Paints the colour (flat, or a top-to-bottom gradient over the area) through the mask.
void paintThrough(cairo_t* cr, cairo_surface_t* mask, const Area& area, const Rgba& top,
                  const Rgba& bottom, double alpha) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, area.y, 0, area.y + area.h);
  cairo_pattern_add_color_stop_rgba(pat, 0, top.r, top.g, top.b, top.a * alpha);
  cairo_pattern_add_color_stop_rgba(pat, 1, bottom.r, bottom.g, bottom.b, bottom.a * alpha);
  cairo_save(cr);
  // Mask and area are both in canvas pixels, so the drawing's translation must not apply again.
  // The reset comes before cairo_set_source because cairo ties a source to the matrix in force
  // when it is set.
  cairo_identity_matrix(cr);
  cairo_set_source(cr, pat);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
  cairo_pattern_destroy(pat);
}

struct Puff {
  double x, y, r;
};

}  // namespace

// Dividing by 2^32 keeps the result below 1, as the state is at most 2^32 - 1. Seed 0 starts the
// state at 1; the first call makes it 270369 and returns about 0.00006.
double Scatter::next() {
  // xorshift32
  mState ^= mState << 13;
  mState ^= mState >> 17;
  mState ^= mState << 5;
  return static_cast<double>(mState) / 4294967296.0;
}

void drawPlanks(cairo_t* cr, const Area& area, double rowHeight, double boardLength,
                const Rgba& light, const Rgba& dark, Scatter& s) {
  // The minimums also keep both loops moving forward: the shortest board is 0.75 * 8 = 6 pixels.
  if (rowHeight < 4 || boardLength < 8)
    throw std::runtime_error("planks need rows of 4 pixels and boards of 8 or more");
  const Rgba seam = darker(dark, 0.7);
  cairo_save(cr);
  cairo_rectangle(cr, area.x, area.y, area.w, area.h);
  cairo_clip(cr);
  for (double y = area.y; y < area.y + area.h; y += rowHeight) {
    // Each row starts up to one board length left of the area, which staggers the joints; the clip
    // cuts off the overhang.
    double x = area.x - s.between(0, boardLength);
    while (x < area.x + area.w) {
      const double len = boardLength * s.between(0.75, 1.25);
      fillRect(cr, x, y, len, rowHeight, mix(light, dark, s.between(0.15, 0.85)), 1);
      drawGrain(cr, x, y, len, rowHeight, seam, s);
      fillRect(cr, x, y, 1.5, rowHeight, seam, 0.6);
      x += len;
    }
    // Lit upper edge, shadowed seam below.
    fillRect(cr, area.x, y, area.w, 1.5, kWhite, 0.22);
    fillRect(cr, area.x, y + rowHeight - 2, area.w, 2, seam, 0.55);
  }
  cairo_restore(cr);
}

void drawTiles(cairo_t* cr, const Area& area, double size, const Rgba& light, const Rgba& dark,
               Scatter& s) {
  if (size < 8) throw std::runtime_error("tiles need a size of 8 pixels or more");
  const Rgba gap = darker(dark, 0.6);
  cairo_save(cr);
  cairo_rectangle(cr, area.x, area.y, area.w, area.h);
  cairo_clip(cr);
  // The gap colour goes down first. Each face is inset by 1 pixel a side, leaving 2 pixels of it
  // between neighbours.
  fillRect(cr, area.x, area.y, area.w, area.h, gap, 1);
  // One fleck for every 70 square pixels, rounded down: a 32 pixel tile gets 14, an 8 pixel tile
  // none.
  const int flecks = static_cast<int>(size * size / 70);
  for (double y = area.y; y < area.y + area.h; y += size) {
    for (double x = area.x; x < area.x + area.w; x += size) {
      const Rgba face = mix(light, dark, s.between(0.35, 0.65));
      fillRect(cr, x + 1, y + 1, size - 2, size - 2, face, 1);
      for (int n = 0; n < flecks; ++n) {
        circle(cr, x + s.between(3, size - 3), y + s.between(3, size - 3), s.between(0.6, 1.3));
        setColor(cr, n % 2 == 0 ? light : gap, 0.22);
        cairo_fill(cr);
      }
      // The left strip starts below the top one and the right strip ends above the bottom one, so
      // the upper left and lower right corners are not tinted twice.
      fillRect(cr, x + 1, y + 1, size - 2, 2, kWhite, 0.18);
      fillRect(cr, x + 1, y + 3, 2, size - 4, kWhite, 0.12);
      fillRect(cr, x + 1, y + size - 3, size - 2, 2, gap, 0.3);
      fillRect(cr, x + size - 3, y + 1, 2, size - 4, gap, 0.22);
    }
  }
  cairo_restore(cr);
}

void drawClouds(cairo_t* cr, int canvasWidth, int canvasHeight, const Area& given, double puff,
                const Rgba& top, const Rgba& bottom, double opacity, Scatter& s) {
  // The masks are in the canvas's pixels: the area moves with the drawing's origin.
  cairo_matrix_t at;
  // Only the translation is taken over; sizes and puff count as canvas pixels.
  cairo_get_matrix(cr, &at);
  const Area area{given.x + at.x0, given.y + at.y0, given.w, given.h};
  if (area.w < 8 || area.h < 8) throw std::runtime_error("clouds need an area of 8 pixels or more");
  // std::clamp needs its low bound no higher than its high one, which the 8 pixel check above
  // ensures: half of 8 is 4.
  puff = std::clamp(puff, 4.0, std::min(area.w, area.h) / 2);
  // The inset equals the largest rim radius, so billows stay inside the area before blurring. A
  // 200 by 100 area with puff 40 has an inset of 28 and a body of 144 by 44.
  const double inset = puff * 0.7;
  const Area body{area.x + inset, area.y + inset, area.w - 2 * inset, area.h - 2 * inset};

  // The veil: the body with billows along its rim.
  SurfacePtr veil = newMask(canvasWidth, canvasHeight);
  {
    ContextPtr m(cairo_create(veil.get()), cairo_destroy);
    cairo_rectangle(m.get(), body.x, body.y, body.w, body.h);
    // Closer than two of the smallest radii together (0.9 puff), so neighbouring billows overlap
    // along each edge.
    const double step = puff * 0.8;
    const auto rim = [&](double x, double y) {
      circle(m.get(), x, y, puff * s.between(0.45, 0.7));
    };
    for (double d = 0; d <= body.w; d += step) {
      rim(body.x + d, body.y);
      rim(body.x + d, body.y + body.h);
    }
    for (double d = 0; d <= body.h; d += step) {
      rim(body.x, body.y + d);
      rim(body.x + body.w, body.y + d);
    }
    cairo_set_source_rgba(m.get(), 0, 0, 0, 1);
    cairo_fill(m.get());
  }
  blurAlpha(veil.get(), 0, 0, canvasWidth, canvasHeight, puff * 0.25);
  paintThrough(cr, veil.get(), area, top, bottom, opacity);

  // Puffs inside: a shaded underside, then a lit top, both soft.
  const int count = std::max(3, static_cast<int>(body.w * body.h / (puff * puff) * 0.8));
  std::vector<Puff> puffs;
  for (int n = 0; n < count; ++n) {
    puffs.push_back({body.x + s.between(0, body.w), body.y + s.between(0, body.h),
                     puff * s.between(0.35, 0.65)});
  }
  // Offsets and shrink are fractions of each puff's own radius. Both layers reuse the stored
  // puffs, so light and shade line up.
  const auto layer = [&](double dx, double dy, double shrink, const Rgba& c, double alpha) {
    SurfacePtr mask = newMask(canvasWidth, canvasHeight);
    {
      ContextPtr m(cairo_create(mask.get()), cairo_destroy);
      for (const Puff& p : puffs) circle(m.get(), p.x + p.r * dx, p.y + p.r * dy, p.r * shrink);
      cairo_set_source_rgba(m.get(), 0, 0, 0, 1);
      cairo_fill(m.get());
    }
    blurAlpha(mask.get(), 0, 0, canvasWidth, canvasHeight, puff * 0.12);
    paintThrough(cr, mask.get(), area, c, c, alpha);
  };
  // The shade must come first, as the lit layer covers part of it. For a radius of 20 the shade
  // moves 3 right and 5 down, the light 2 left and 3 up at radius 17, leaving a dark rim at the
  // lower right.
  layer(0.15, 0.25, 1.0, darker(bottom, 0.8), 0.35);
  layer(-0.1, -0.15, 0.85, mix(top, kWhite, 0.5), 0.6);
}

}  // namespace art
