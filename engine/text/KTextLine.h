// Pieces the faces' single-line text routines share: the glyph as the routines see it, the pen
// rounding, the shared-batch drawing with its page switches, and the digits of the number
// operations.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/text/SharedTextBatch.h"

// One glyph with the metrics of its face's rules. Source rectangles are inclusive.
struct KTextGlyphView {
  KGraphic* page = nullptr;  // none: the glyph is measured but not drawn
  float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  float advance = 0;
  float pageExtra = 0;  // bitmap faces: the page's extra advance
  float before = 0;     // bitmap faces: pen step before every character but the first
  float xOffset = 0;    // TrueType faces: glyph x relative to the pen
  float yOffset = 0;
};

// floor(v), plus 1 from the half up.
inline float nearestPixel(float v) {
  const float f = std::floor(v);
  return v - f >= 0.5f ? f + 1.0f : f;
}

// Feeds glyph quads to the shared batch, one page at a time.
class KTextPainter {
 public:
  explicit KTextPainter(float alpha) : mBatch(getSharedTextBatch()), mAlpha(alpha) {}
  ~KTextPainter() { finish(); }
  KTextPainter(const KTextPainter&) = delete;
  KTextPainter& operator=(const KTextPainter&) = delete;

  void open(KGraphic* page) {
    if (!mBatch || !page || page == mOpen) return;
    if (mOpen) mBatch->endBatch();
    mBatch->beginBatch(page);
    mOpen = page;
  }

  // Source x2 and y2 are exclusive here.
  void add(KGraphic* page, float sx1, float sy1, float sx2, float sy2, float x, float y,
           float zoom = 1.0f) {
    if (!mBatch || !page) return;
    open(page);
    // A zoomed glyph grows from its top-left corner.
    const float pivotX = zoom == 1.0f ? 0.0f : -(sx2 - sx1) * 0.5f;
    const float pivotY = zoom == 1.0f ? 0.0f : -(sy2 - sy1) * 0.5f;
    mBatch->addRectFx2(sx1, sy1, sx2, sy2, x, y, zoom, mAlpha, pivotX, pivotY);
  }

  // Closes the batch around a caret callback, which may draw itself.
  void pause() {
    if (mOpen) mBatch->endBatch();
  }
  void resume() {
    if (mOpen) mBatch->beginBatch(mOpen);
  }

  void finish() {
    if (mOpen) mBatch->endBatch();
    mOpen = nullptr;
  }

 private:
  KBatch* mBatch;
  KGraphic* mOpen = nullptr;
  float mAlpha;
};

// The decimal text of a number in a face's own encoding (zero-filled, so always terminated).
class KTextNumber {
 public:
  KTextNumber(std::int32_t value, std::int32_t encoding);
  const void* text() const { return mUnits; }

 private:
  // 15 characters and a terminator in the widest unit.
  std::uint32_t mUnits[16] = {};
};
