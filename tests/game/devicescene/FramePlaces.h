// Where a drawing shows in the game's drawn frame: its opaque pixels as the renderer draws them,
// found whole at some place of the frame; and a step to the loop's next frame.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "tests/game/devicescene/KindsSceneSupport.h"

namespace devicescene {

// The opaque pixels of a drawing in its box at the frame's corner: their place and colour.
struct Look {
  int width = 0, height = 0;
  std::vector<int> dx, dy;
  std::vector<std::uint32_t> color;
};

// What `draw` draws at (0, 0) alike on a black and on a white frame, within width x height.
inline Look lookOf(int width, int height, const std::function<void(Plumo::Graphics&)>& draw) {
  const auto drawnOn = [&](Plumo::Color background) {
    Plumo::Graphics g;
    g.SetColor(background);
    g.FillRect(0, 0, kWidth, kHeight);
    g.SetColor(Plumo::Color::White);
    draw(g);
    return testsupport::readAppFrame(*Plumo::gApp);
  };
  Look look;
  look.width = width;
  look.height = height;
  const auto dark = drawnOn(Plumo::Color(0, 0, 0, 255));
  const auto light = drawnOn(Plumo::Color(255, 255, 255, 255));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      if ((dark[at] | 0xFF000000u) != (light[at] | 0xFF000000u)) continue;
      look.dx.push_back(x);
      look.dy.push_back(y);
      look.color.push_back(dark[at]);
    }
  return look;
}

// Each colour channel within 8.
inline bool nearColor(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
      return false;
  return true;
}

// The top-left corners at which the frame shows the whole drawing (all but a twentieth of its
// pixels), one for each place: corners a pixel or two apart show one drawing.
inline std::vector<Plumo::Point> placesOf(const Look& look,
                                          const std::vector<std::uint32_t>& frame) {
  std::vector<Plumo::Point> found;
  const int opaque = static_cast<int>(look.color.size());
  if (opaque == 0) return found;
  const auto matches = [&](int x, int y, int i) {
    return nearColor(frame[static_cast<std::size_t>(y + look.dy[i]) * kWidth + x + look.dx[i]],
                     look.color[i]);
  };
  for (int y = 0; y + look.height <= kHeight; ++y)
    for (int x = 0; x + look.width <= kWidth; ++x) {
      // Eight pixels spread over the drawing turn most corners down at once.
      int sampled = 0;
      for (int k = 0; k < 8; ++k) sampled += matches(x, y, opaque * k / 8) ? 0 : 1;
      if (sampled > 1) continue;
      int misses = 0;
      for (int i = 0; i < opaque && misses <= opaque / 20; ++i) misses += matches(x, y, i) ? 0 : 1;
      if (misses > opaque / 20) continue;
      bool known = false;
      for (const Plumo::Point& p : found)
        known |= std::abs(p.x - x) < look.width && std::abs(p.y - y) < look.height;
      if (!known) found.emplace_back(x, y);
    }
  return found;
}

// The point lies in the box of the drawing shown at `corner`.
inline bool covers(const Look& look, const Plumo::Point& corner, const Plumo::Point& point) {
  return point.x >= corner.x && point.x < corner.x + look.width && point.y >= corner.y &&
         point.y < corner.y + look.height;
}

// Steps until the loop draws a frame; false when none comes in a second of updates.
inline bool stepToFrame(Harness& h) {
  for (int n = 0; n < 100; n += kBatch) {
    const std::size_t from = h.passes().size();
    stepBatch(h, kBatch);
    for (std::size_t i = from; i < h.passes().size(); ++i)
      if (h.passes()[i].drew) return true;
  }
  return false;
}

}  // namespace devicescene
