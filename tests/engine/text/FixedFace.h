// A bitmap face with fixed metrics, so layout and drawing can be checked to the pixel: printable
// ASCII 10 pixels wide (glyph of code c at x (c - 32) * 10 on the page), U+4E2D 20 wide, line
// height 20. Texts are UTF-32 (the class setting).
#pragma once

#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "tests/engine/text/TextFakes.h"

namespace textfakes {

constexpr std::uint32_t kWide = 0x4E2D;

inline std::vector<KTextGlyphRecord> fixedRecords() {
  std::vector<KTextGlyphRecord> records;
  for (std::uint32_t c = 32; c < 127; ++c) {
    const auto x = static_cast<std::int16_t>((c - 32) * 10);
    records.push_back({c, x, 0, static_cast<std::int16_t>(x + 9), 19, 10, 20, 0, 0, 0});
  }
  records.push_back({kWide, 0, 20, 19, 39, 20, 20, 0, 0, 0});
  records.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return records;
}

// One call of a caret callback: its phase and the caret's box.
struct CaretCall {
  std::int32_t phase;
  float left, top, right, bottom;
};

struct FixedFace {
  FixedFace() : batch(installFakes()) {
    KText::setTextEncoding(K_TEXT_UTF32);
    face.loadFontTable(records.data());
    face.setPage(&page, 0);
    batch.calls.clear();
  }

  // The quads drawn on one line top.
  std::vector<float> xsAt(float y) const {
    std::vector<float> xs;
    for (const BatchEvent& q : quads(batch)) {
      if (q.y == y) xs.push_back(q.x);
    }
    return xs;
  }

  RecordingBatch& batch;
  std::vector<KTextGlyphRecord> records = fixedRecords();
  RecordingGraphic page;
  KText face;
};

}  // namespace textfakes
