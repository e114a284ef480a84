// The measuring, single-line drawing, locating and paragraph operations that the bitmap and the
// TrueType face share: one body over each face's glyphs. Face supplies
//   bool prepareGlyphs();                      false: measure nothing, draw nothing
//   bool hasGlyphRecords();                    false: paragraph operations do nothing
//   bool glyphView(std::uint32_t, KTextGlyphView&);
//   std::int32_t findGlyph(std::uint32_t);     the record index, -1 for none
//   void forEachPage(Fn);                      calls Fn with every page picture it has
//   static constexpr bool kBitmapRules;        the bitmap face's pen and clipping rules
// and the remaining operations of KTextFace. Colour and blending live on the page pictures.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/text/KTextFace.h"
#include "engine/text/KTextLine.h"

template <class Face>
class KGlyphTextFace : public KTextFace {
 public:
  float getStringWidth(const void* text, float spacing, float scale,
                       std::int32_t encoding) override {
    return measure(text, -1, spacing, scale, encoding);
  }

  float getNCharsWidth(const void* text, std::int32_t count, float spacing, float scale) override {
    if (count <= 0) return 0.0f;
    return measure(text, count, spacing, scale, K_TEXT_CLASS_SETTING);
  }

  float getCharWidth(std::uint32_t codePoint, float spacing) override {
    KTextGlyphView g;
    if (codePoint == 0 || !face().prepareGlyphs() || !face().glyphView(codePoint, g)) return 0.0f;
    return g.advance + spacing + g.pageExtra + g.before;
  }

  float getCharXOffset(std::uint32_t codePoint) override {
    KTextGlyphView g;
    if (!face().prepareGlyphs() || !face().glyphView(codePoint, g)) return 0.0f;
    return g.before;
  }

  void setColor(float red, float green, float blue, float alpha) override {
    mColor = {red, green, blue, alpha};
    face().forEachPage([&](KGraphic* page) { page->setBlitColor(red, green, blue, alpha); });
  }
  void setBlitColor(float red, float green, float blue, float alpha) override {
    setColor(red, green, blue, alpha);
  }
  void setAlphaMode(KAlphaMode mode) override {
    mAlphaMode = mode;
    face().forEachPage([&](KGraphic* page) { page->setAlphaMode(mode); });
  }
  bool hasGlyph(std::uint32_t codePoint) override {
    return face().prepareGlyphs() && face().findGlyph(codePoint) >= 0;
  }

  void setAlpha(float alpha) override { mAlpha = alpha; }
  float getYSpacing() override { return mYSpacing; }
  void setYSpacing(float ySpacing) override { mYSpacing = ySpacing; }
  void setSpaceExtra(float spaceExtra) override { mSpaceExtra = spaceExtra; }

  void drawNumber(std::int32_t value, std::int32_t x, std::int32_t y, float spacing) override {
    drawString(KTextNumber(value, getTextEncoding()).text(), x, y, spacing, K_TEXT_CLASS_SETTING);
  }
  void drawNumberFromRight(std::int32_t value, std::int32_t x, std::int32_t y,
                           float spacing) override {
    drawStringFromRight(KTextNumber(value, getTextEncoding()).text(), x, y, spacing);
  }
  void drawNumberCentered(std::int32_t value, std::int32_t x1, std::int32_t x2, std::int32_t y,
                          float spacing) override {
    drawStringCentered(KTextNumber(value, getTextEncoding()).text(), x1, x2, y, spacing);
  }
  void drawNumberF(std::int32_t value, float x, float y, float spacing, float scale) override {
    drawStringF(KTextNumber(value, getTextEncoding()).text(), x, y, spacing, scale,
                K_TEXT_CLASS_SETTING);
  }
  void drawNumberFromRightF(std::int32_t value, float x, float y, float spacing) override {
    drawStringFromRightF(KTextNumber(value, getTextEncoding()).text(), x, y, spacing);
  }
  void drawNumberCenteredF(std::int32_t value, float x1, float x2, float y,
                           float spacing) override {
    drawStringCenteredF(KTextNumber(value, getTextEncoding()).text(), x1, x2, y, spacing);
  }

  void drawString(const void* text, std::int32_t x, std::int32_t y, float spacing,
                  std::int32_t encoding) override {
    draw(text, static_cast<float>(x), static_cast<float>(y), spacing, 1.0f, encoding, true);
  }
  void drawStringF(const void* text, float x, float y, float spacing, float scale,
                   std::int32_t encoding) override {
    draw(text, x, y, spacing, scale, encoding, false);
  }
  void drawStringFromRight(const void* text, std::int32_t x, std::int32_t y,
                           float spacing) override {
    drawFromRight(text, static_cast<float>(x), static_cast<float>(y), spacing, true);
  }
  void drawStringFromRightF(const void* text, float x, float y, float spacing) override {
    drawFromRight(text, x, y, spacing, false);
  }

  void drawStringCentered(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                          float spacing) override {
    const auto w = static_cast<std::int32_t>(getStringWidth(text, spacing, 1.0f, -1));
    drawString(text, x1 + (x2 - w - x1) / 2, y, spacing, K_TEXT_CLASS_SETTING);
  }
  void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) override {
    const float w = getStringWidth(text, spacing, 1.0f, -1);
    drawStringF(text, x1 + (x2 - x1 - w) * 0.5f, y, spacing, 1.0f, K_TEXT_CLASS_SETTING);
  }

  void drawStringClipped(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::int32_t xOffset, std::int32_t yOffset, float spacing,
                         std::int32_t caretIndex, KTextCaretCallback callback,
                         std::int32_t userValue, std::int32_t encoding) override {
    drawClipped(text, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2), static_cast<float>(xOffset), static_cast<float>(yOffset),
                spacing, caretIndex, callback, userValue, encoding, true);
  }
  void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                          float yOffset, float spacing, std::int32_t caretIndex,
                          KTextCaretCallback callback, std::int32_t userValue,
                          std::int32_t encoding) override {
    drawClipped(text, x1, y1, x2, y2, xOffset, yOffset, spacing, caretIndex, callback, userValue,
                encoding, false);
  }

  bool getCharPosition(const void* text, std::int32_t x, std::int32_t /*x2*/, std::int32_t xOffset,
                       float spacing, std::int32_t index, std::int32_t* left, std::int32_t* right,
                       std::int32_t encoding) override {
    float l = 0.0f;
    float advance = 0.0f;
    const bool found = locate(text, static_cast<float>(x), static_cast<float>(xOffset), spacing,
                              index, l, advance, encoding);
    const auto start = static_cast<std::int32_t>(found ? nearestPixel(l) : l);
    if (left) *left = start;
    if (right) *right = start + static_cast<std::int32_t>(advance);
    return found;
  }
  bool getCharPositionF(const void* text, float x, float /*x2*/, float xOffset, float spacing,
                        std::int32_t index, float* left, float* right,
                        std::int32_t encoding) override {
    float l = 0.0f;
    float advance = 0.0f;
    const bool found = locate(text, x, xOffset, spacing, index, l, advance, encoding);
    if (left) *left = l;
    if (right) *right = l + advance;
    return found;
  }

  std::int32_t getCharIndexAt(const void* text, std::int32_t x, std::int32_t /*x2*/,
                              std::int32_t xOffset, float spacing, std::int32_t hitX, bool clamp,
                              std::int32_t encoding) override {
    return indexAt(text, static_cast<float>(x), static_cast<float>(xOffset), spacing,
                   static_cast<float>(hitX), clamp, encoding);
  }
  std::int32_t getCharIndexAtF(const void* text, float x, float /*x2*/, float xOffset,
                               float spacing, float hitX, bool clamp,
                               std::int32_t encoding) override {
    return indexAt(text, x, xOffset, spacing, hitX, clamp, encoding);
  }

  void drawMultiline(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                     std::int32_t align, float spacing, float lineHeight) override {
    if (!readyForLayout()) return;
    layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_DRAW);
  }
  std::int32_t getMultilineWidth(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                                 std::int32_t align, float spacing, float lineHeight) override {
    if (!readyForLayout()) return 0;
    return static_cast<std::int32_t>(
        layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_WIDTH));
  }
  std::int32_t getMultilineHeight(const void* text, std::int32_t x1, std::int32_t x2,
                                  std::int32_t y, std::int32_t align, float spacing,
                                  float lineHeight) override {
    if (!readyForLayout()) return 0;
    return static_cast<std::int32_t>(
               layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_HEIGHT)) -
           y;
  }
  void drawMultilineClipped(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2, std::int32_t align, std::int32_t scrollX,
                            std::int32_t scrollY, float spacing, std::int32_t caretIndex,
                            KTextCaretCallback callback, std::int32_t userValue,
                            float lineHeight) override {
    if (!readyForLayout()) return;
    layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight,
           K_LAYOUT_DRAW_CLIPPED, &caretIndex, callback, userValue);
  }
  bool getMultilineCaret(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::int32_t align, std::int32_t scrollX,
                         std::int32_t scrollY, float spacing, std::int32_t caretIndex,
                         std::int32_t* left, std::int32_t* top, std::int32_t* right,
                         std::int32_t* bottom, float lineHeight) override {
    if (!readyForLayout()) return false;
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    bool found = false;
    layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight, K_LAYOUT_CARET,
           &caretIndex, nullptr, 0, &l, &t, &r, &b, &found);
    if (!found) return false;
    if (left) *left = static_cast<std::int32_t>(l);
    if (top) *top = static_cast<std::int32_t>(t);
    if (right) *right = static_cast<std::int32_t>(r);
    if (bottom) *bottom = static_cast<std::int32_t>(b);
    return true;
  }
  std::int32_t getMultilineIndexAt(const void* text, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2, std::int32_t align,
                                   std::int32_t scrollX, std::int32_t scrollY, float spacing,
                                   std::int32_t hitX, std::int32_t hitY,
                                   float lineHeight) override {
    if (!readyForLayout()) return -1;
    std::int32_t index = -1;
    auto hx = static_cast<float>(hitX);
    auto hy = static_cast<float>(hitY);
    layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight, K_LAYOUT_HIT, &index,
           nullptr, 0, &hx, &hy);
    return index;
  }

 protected:
  // Gives a new page the face's colour and blending.
  void dressPage(KGraphic* page) const {
    page->setBlitColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    page->setAlphaMode(mAlphaMode);
  }

  std::array<float, 4> mColor{1.0f, 1.0f, 1.0f, 1.0f};
  KAlphaMode mAlphaMode = 1;
  float mAlpha = 1.0f;
  float mSpaceExtra = 0.0f;
  float mYSpacing = 0.0f;

 private:
  static constexpr std::uint32_t kSpace = 32;
  static constexpr bool kBitmap = Face::kBitmapRules;

  Face& face() { return static_cast<Face&>(*this); }

  // The encoding to read a text in, or -1 when it cannot be read (no text, no glyphs, an id
  // the decoder does not know, which would never reach a terminator).
  std::int32_t readable(const void* text, std::int32_t encoding) {
    if (!text || !face().prepareGlyphs()) return -1;
    if (encoding == K_TEXT_CLASS_SETTING) encoding = getTextEncoding();
    return isKnownEncoding(encoding) ? encoding : -1;
  }

  float advanceAfter(std::uint32_t c, const KTextGlyphView& g, float spacing) const {
    return g.advance + spacing + g.pageExtra + (c == kSpace ? mSpaceExtra : 0.0f);
  }

  // limit < 0 measures the whole text.
  float measure(const void* text, std::int32_t limit, float spacing, float scale,
                std::int32_t encoding) {
    const std::int32_t enc = readable(text, encoding);
    if (enc < 0) return 0.0f;
    float width = 0.0f;
    std::int32_t position = 0;
    KTextGlyphView g;
    for (std::int32_t i = 0; limit < 0 || i < limit; ++i) {
      const std::uint32_t c = decodeChar(enc, text, &position, true);
      if (c == 0) break;
      if (!face().glyphView(c, g)) continue;
      width += g.advance + spacing + g.pageExtra;
      if (i > 0) width += g.before;
    }
    return width * scale;
  }

  void draw(const void* text, float x, float y, float spacing, float scale, std::int32_t encoding,
            bool integerForm) {
    const std::int32_t enc = readable(text, encoding);
    if (enc < 0) return;
    KTextPainter painter(mAlpha);
    // The bitmap face zooms its glyphs and offsets with the scale; the TrueType face only spaces
    // them out.
    const float glyphScale = kBitmap ? scale : 1.0f;
    float pen = x;
    std::int32_t position = 0;
    KTextGlyphView g;
    for (std::int32_t i = 0;; ++i) {
      const std::uint32_t c = decodeChar(enc, text, &position, true);
      if (c == 0) break;
      if (!face().glyphView(c, g)) continue;
      if (i > 0) pen += g.before * glyphScale;
      float gx = pen + g.xOffset;
      if (integerForm) gx = nearestPixel(gx);
      painter.add(g.page, g.sx1, g.sy1, g.sx2 + 1, g.sy2 + 1, gx, y + g.yOffset * glyphScale,
                  glyphScale);
      pen += advanceAfter(c, g, spacing) * scale;
    }
  }

  void drawFromRight(const void* text, float x, float y, float spacing, bool integerForm) {
    const std::int32_t enc = readable(text, K_TEXT_CLASS_SETTING);
    if (enc < 0) return;
    std::int32_t count = 0;
    std::int32_t end = 0;
    for (std::int32_t position = 0;; ++count) {
      end = position;
      if (decodeChar(enc, text, &position, true) == 0) break;
    }
    KTextPainter painter(mAlpha);
    const bool floorPen = integerForm || !kBitmap;
    float pen = x;
    std::int32_t position = end;
    KTextGlyphView g;
    for (std::int32_t i = count - 1; i >= 0; --i) {
      const std::uint32_t c = decodeChar(enc, text, &position, false);
      if (!face().glyphView(c, g)) continue;
      pen -= g.advance + spacing + g.pageExtra;
      const float gx = (floorPen ? std::floor(pen) : pen) + g.xOffset;
      painter.add(g.page, g.sx1, g.sy1, g.sx2 + 1, g.sy2 + 1, gx, y + g.yOffset);
      if (i > 0) pen -= g.before;
    }
  }

  void drawClipped(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                   float yOffset, float spacing, std::int32_t caretIndex,
                   KTextCaretCallback callback, std::int32_t userValue, std::int32_t encoding,
                   bool integerForm) {
    const std::int32_t enc = readable(text, encoding);
    if (enc < 0) return;
    x2 = std::max(x2, x1);
    y2 = std::max(y2, y1);
    KTextPainter painter(mAlpha);
    float pen = x1 + xOffset;
    const float lineTop = y1 + yOffset;
    bool drawn = false;
    float caretLeft = 0.0f, caretTop = 0.0f, caretRight = 0.0f, caretBottom = 0.0f;
    auto notify = [&](std::int32_t phase) {
      painter.pause();
      callback(this, userValue, phase, caretLeft, caretTop, caretRight, caretBottom);
      painter.resume();
    };
    std::int32_t position = 0;
    KTextGlyphView g;
    for (std::int32_t i = 0;; ++i) {
      const std::uint32_t decoded = decodeChar(enc, text, &position, true);
      // The terminator has a space's metrics, so a caret after the text has a place.
      const bool terminator = decoded == 0;
      const std::uint32_t c = terminator ? kSpace : decoded;
      if (face().glyphView(c, g)) {
        painter.open(g.page);
        if (i > 0) pen += g.before;
        float gx = pen + g.xOffset;
        if (integerForm) gx = nearestPixel(gx);
        if (gx >= x2) break;
        float gw = g.sx2 + 1 - g.sx1;
        float gh = g.sy2 + 1 - g.sy1;
        float adv = g.advance;
        float gy = lineTop + g.yOffset;
        if (gy + gh > y2) gh = y2 - gy;
        if (gy < y2 && gy + gh > y1) {
          float dy = 0.0f;
          if (gy < y1) {
            dy = y1 - gy;
            gy = y1;
          }
          if ((kBitmap ? gx + gw : gx + adv) > x1) {
            float dx = 0.0f;
            if (!kBitmap && gx + adv > x2) adv = x2 - gx;
            if (gx + gw > x2) gw = x2 - gx;
            if (gx < x1) {
              dx = x1 - gx;
              gx = x1;
            }
            if (i == caretIndex && callback) {
              caretLeft = gx;
              caretRight = (kBitmap ? gx + gw : gx + std::max(gw, adv)) - dx;
              caretTop = std::max(lineTop, y1);
              caretBottom = std::min(lineTop + static_cast<float>(getHeight()), y2);
              drawn = true;
              notify(0);
            }
            if (!terminator) {
              painter.add(g.page, g.sx1 + dx, g.sy1 + dy, g.sx1 + gw, g.sy1 + gh, gx, gy);
            }
            if (drawn && i == caretIndex) notify(1);
          }
        }
        pen += advanceAfter(c, g, spacing);
      }
      if (terminator) break;
    }
    painter.finish();
    if (drawn) callback(this, userValue, 2, caretLeft, caretTop, caretRight, caretBottom);
  }

  // The pen and advance at a character; at the terminator, a space's. Not found: left = x.
  bool locate(const void* text, float x, float xOffset, float spacing, std::int32_t index,
              float& left, float& advance, std::int32_t encoding) {
    left = x;
    advance = 0.0f;
    const std::int32_t enc = readable(text, encoding);
    if (enc < 0) return false;
    float pen = x + xOffset;
    std::int32_t position = 0;
    KTextGlyphView g;
    for (std::int32_t i = 0;; ++i) {
      const std::uint32_t c = decodeChar(enc, text, &position, true);
      if (c == 0) {
        if (i != index) return false;
        left = pen;
        if (face().glyphView(kSpace, g)) advance = g.advance;
        return true;
      }
      if (!face().glyphView(c, g)) continue;
      if (i > 0) pen += g.before;
      if (i == index) {
        left = pen;
        advance = g.advance;
        return true;
      }
      pen += advanceAfter(c, g, spacing);
    }
  }

  std::int32_t indexAt(const void* text, float x, float xOffset, float spacing, float hitX,
                       bool clamp, std::int32_t encoding) {
    const std::int32_t enc = readable(text, encoding);
    if (enc < 0) return -1;
    const float start = x + xOffset;
    if (clamp && hitX < start) return 0;
    float pen = start;
    std::int32_t position = 0;
    KTextGlyphView g;
    std::int32_t i = 0;
    for (;; ++i) {
      const std::uint32_t c = decodeChar(enc, text, &position, true);
      if (c == 0) break;
      if (!face().glyphView(c, g)) continue;
      if (i > 0) pen += g.before;
      float cellEnd = pen + g.advance;
      if (!kBitmap) {
        cellEnd += std::max(spacing, 0.0f);
        if (c == kSpace) cellEnd += std::max(mSpaceExtra, 0.0f);
      }
      if (pen <= hitX && hitX < cellEnd) return i;
      pen += advanceAfter(c, g, spacing);
    }
    if (face().glyphView(kSpace, g) && pen <= hitX && hitX < pen + g.advance) return i;
    return clamp ? i : -1;
  }

  bool readyForLayout() { return face().prepareGlyphs() && face().hasGlyphRecords(); }

  float layout(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t align, std::int32_t scrollX, std::int32_t scrollY, float spacing,
               float lineHeight, std::int32_t mode, std::int32_t* index = nullptr,
               KTextCaretCallback callback = nullptr, std::int32_t userValue = 0,
               float* left = nullptr, float* top = nullptr, float* right = nullptr,
               float* bottom = nullptr, bool* found = nullptr) {
    if (lineHeight < 0.0f) lineHeight = static_cast<float>(getHeight());
    return layoutText(this, getTextEncoding(), text, static_cast<float>(x1), static_cast<float>(y1),
                      static_cast<float>(x2), static_cast<float>(y2), align, scrollX, scrollY,
                      spacing, lineHeight, mYSpacing, mode, index, callback, userValue, left, top,
                      right, bottom, found);
  }
};
