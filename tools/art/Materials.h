// Surfaces the picture tool fills an area with: wooden planks and rubber tiles for the club's
// floors, and a soft cloud cover. Each is drawn the same way every run: its variations come from
// a fixed generator seeded by the caller.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/art/ArtKit.h"

namespace art {

struct Area {
  double x = 0, y = 0, w = 0, h = 0;
};

// A small fixed generator, so that a recipe draws the same picture every time.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : mState(seed * 2654435761u + 1u) {}
  // Uniform in [0, 1).
  double next();
  double between(double low, double high) { return low + (high - low) * next(); }

 private:
  std::uint32_t mState;
};

// Each throws std::runtime_error when its sizes are too small to draw.

// Rows of boards rowHeight high and about boardLength long, the joints staggered from row to
// row, each board a shade between light and dark with a faint grain, lit from above.
void drawPlanks(cairo_t* cr, const Area& area, double rowHeight, double boardLength,
                const Rgba& light, const Rgba& dark, Scatter& scatter);

// Square tiles of the given size, each a shade between light and dark, flecked, with a
// bevel lit from the upper left and a narrow gap between them.
void drawTiles(cairo_t* cr, const Area& area, double size, const Rgba& light, const Rgba& dark,
               Scatter& scatter);

// A bank of cloud over the area: a soft-edged veil with billows of puff size along its rim and
// lit puffs inside, shaded from top to bottom, never fully opaque so that what lies under it
// still shows. opacity is the veil's; the puffs add to it.
void drawClouds(cairo_t* cr, int canvasWidth, int canvasHeight, const Area& area, double puff,
                const Rgba& top, const Rgba& bottom, double opacity, Scatter& scatter);

}  // namespace art
