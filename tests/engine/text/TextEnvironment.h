// What the text classes did before any test touched their class-wide settings: the test
// environment looks once, at start-up, since those settings can only be set, never reset.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/engine/text/TextFakes.h"

namespace textfakes {

struct FirstUse {
  // The character set the first TrueType face made for itself.
  std::int32_t defaultSetCount = 0;
  std::vector<std::uint32_t> defaultSet;
  std::int32_t defaultEncoding = -2;
  // A bitmap glyph on page 3 with offsets, drawn twice before setTextEncoding.
  std::vector<BatchEvent> bitmapQuads;
  KGraphic* page0 = nullptr;
  KGraphic* page3 = nullptr;
};

const FirstUse& firstUse();

}  // namespace textfakes
