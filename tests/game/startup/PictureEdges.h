// The game picture's edges in a full-screen frame: at its corners and the middles of its sides,
// each outermost pixel should be the picture's, nearer to its neighbour inside the picture than to
// the one beside it outside (a bar or a side frame; black past the display's edge).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pictureedges {

// Pixels as RGBA bytes (red lowest), top row first.
struct FramePixels {
  const std::vector<std::uint32_t>& pixels;
  int width;
  int height;
};

inline int colourDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(
        most, std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)));
  return most;
}

// The places where the picture, fitted to the frame's height and centred between side bars,
// shows something else at its edge; empty when every edge is whole.
inline std::vector<std::string> edgeFaults(const FramePixels& frame, int gameWidth,
                                           int gameHeight) {
  const int pictureWidth = gameWidth * frame.height / gameHeight;
  const int left = (frame.width - pictureWidth) / 2;
  const int right = left + pictureWidth - 1;
  const int bottom = frame.height - 1;
  const int middleX = left + pictureWidth / 2;
  const int middleY = frame.height / 2;
  auto at = [&](int x, int y) -> std::uint32_t {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0xFF000000u;
    return frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
  };
  // An edge pixel and the step into the picture.
  struct Probe {
    int x, y, dx, dy;
  };
  const Probe probes[] = {
      {left, 0, 1, 0},       {left, middleY, 1, 0},    {left, bottom, 1, 0},
      {right, 0, -1, 0},     {right, middleY, -1, 0},  {right, bottom, -1, 0},
      {left, 0, 0, 1},       {middleX, 0, 0, 1},       {right, 0, 0, 1},
      {left, bottom, 0, -1}, {middleX, bottom, 0, -1}, {right, bottom, 0, -1},
  };
  std::vector<std::string> faults;
  for (const Probe& p : probes) {
    const std::uint32_t edge = at(p.x, p.y);
    const int inside = colourDistance(edge, at(p.x + p.dx, p.y + p.dy));
    const int outside = colourDistance(edge, at(p.x - p.dx, p.y - p.dy));
    if (inside < outside) continue;
    faults.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is " +
                     std::to_string(inside) + " from the picture inside and " +
                     std::to_string(outside) + " from what lies outside");
  }
  return faults;
}

}  // namespace pictureedges
