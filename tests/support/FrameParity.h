// Frames of the game view read back through the window's own screenshot, and two frames compared
// within a tolerance: for tests that draw the same thing through two renderers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "engine/window/KWindow.h"
#include "tests/support/TempDataHome.h"

namespace testsupport {

// The window's game view as RGBA pixels (red in the lowest byte), top row first; empty when it
// could not be saved or read.
inline std::vector<std::uint32_t> gameViewPixels(KWindow& window) {
  TempFolder folder;
  const std::string file = folder.path() + "/frame.png";
  if (!window.saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0)) return {};
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  if (!image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return {};
  return {image.getPixels(),
          image.getPixels() + static_cast<std::size_t>(image.getWidth()) * image.getHeight()};
}

struct FrameDifference {
  // Pixels with a colour channel further apart than the tolerance.
  int differing = 0;
  // The largest channel difference anywhere, and the first differing pixel's index.
  int worst = 0;
  std::size_t first = 0;
};

// Frames of the same size compared channel by channel, alpha left out.
inline FrameDifference compareFrames(const std::vector<std::uint32_t>& a,
                                     const std::vector<std::uint32_t>& b, int tolerance) {
  FrameDifference difference;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int d =
          std::abs(static_cast<int>(a[i] >> shift & 255) - static_cast<int>(b[i] >> shift & 255));
      if (d > most) most = d;
    }
    if (most > difference.worst) difference.worst = most;
    if (most > tolerance && difference.differing++ == 0) difference.first = i;
  }
  return difference;
}

}  // namespace testsupport
