/*
 * Measures, draws and hit-tests text for a face that supplies glyph metrics and pages through
 * face(). The integer and float calls reduce to a few shared walks, which first settle the
 * encoding through readable or drawable, then decode one character at a time and move a pen by the
 * glyph's metrics. The walks must keep the same pen rule, or carets and hits drift away from what
 * is drawn. Multi-line calls go through layout to layoutText, with a mode that picks what comes
 * back.
 */
#include "engine/text/KGlyphTextFace.h"

#include <algorithm>
#include <cmath>

#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"

template <class Face>
float KGlyphTextFace<Face>::getStringWidth(const void* text, float spacing, float scale,
                                           std::int32_t encoding) {
  // A limit of -1 runs to the terminator.
  return measure(text, -1, spacing, scale, encoding);
}

template <class Face>
float KGlyphTextFace<Face>::getNCharsWidth(const void* text, std::int32_t count, float spacing,
                                           float scale) {
  // Caught here because measure takes a negative count to mean no limit.
  if (count <= 0) return 0.0f;
  return measure(text, count, spacing, scale, K_TEXT_CLASS_SETTING);
}

template <class Face>
float KGlyphTextFace<Face>::getCharWidth(std::uint32_t codePoint, float spacing) {
  KTextGlyphView g;
  if (codePoint == 0 || !face().prepareGlyphs() || !face().glyphView(codePoint, g)) return 0.0f;
  // A lone character counts its before, which measure leaves out for the first one: advance 8,
  // spacing 2, pageExtra 0 and before 1 give 11 here and 10 there.
  return g.advance + spacing + g.pageExtra + g.before;
}

template <class Face>
float KGlyphTextFace<Face>::getCharXOffset(std::uint32_t codePoint) {
  KTextGlyphView g;
  if (!face().prepareGlyphs() || !face().glyphView(codePoint, g)) return 0.0f;
  return g.before;
}

template <class Face>
void KGlyphTextFace<Face>::setColor(float red, float green, float blue, float alpha) {
  mColor = {red, green, blue, alpha};
  face().forEachPage([&](KGraphic* page) { page->setBlitColor(red, green, blue, alpha); });
}

template <class Face>
void KGlyphTextFace<Face>::setBlitColor(float red, float green, float blue, float alpha) {
  setColor(red, green, blue, alpha);
}

template <class Face>
void KGlyphTextFace<Face>::setAlphaMode(KAlphaMode mode) {
  mAlphaMode = mode;
  face().forEachPage([&](KGraphic* page) { page->setAlphaMode(mode); });
}

template <class Face>
bool KGlyphTextFace<Face>::hasGlyph(std::uint32_t codePoint) {
  return face().prepareGlyphs() && face().findGlyph(codePoint) >= 0;
}

template <class Face>
void KGlyphTextFace<Face>::drawNumber(std::int32_t value, std::int32_t x, std::int32_t y,
                                      float spacing) {
  // The number is written in the face's own encoding, so the class setting decodes it correctly.
  // The temporary lives until the draw returns.
  drawString(KTextNumber(value, getTextEncoding()).text(), x, y, spacing, K_TEXT_CLASS_SETTING);
}

template <class Face>
void KGlyphTextFace<Face>::drawNumberFromRight(std::int32_t value, std::int32_t x, std::int32_t y,
                                               float spacing) {
  drawStringFromRight(KTextNumber(value, getTextEncoding()).text(), x, y, spacing);
}

template <class Face>
void KGlyphTextFace<Face>::drawNumberCentered(std::int32_t value, std::int32_t x1, std::int32_t x2,
                                              std::int32_t y, float spacing) {
  drawStringCentered(KTextNumber(value, getTextEncoding()).text(), x1, x2, y, spacing);
}

template <class Face>
void KGlyphTextFace<Face>::drawNumberF(std::int32_t value, float x, float y, float spacing,
                                       float scale) {
  drawStringF(KTextNumber(value, getTextEncoding()).text(), x, y, spacing, scale,
              K_TEXT_CLASS_SETTING);
}

template <class Face>
void KGlyphTextFace<Face>::drawNumberFromRightF(std::int32_t value, float x, float y,
                                                float spacing) {
  drawStringFromRightF(KTextNumber(value, getTextEncoding()).text(), x, y, spacing);
}

template <class Face>
void KGlyphTextFace<Face>::drawNumberCenteredF(std::int32_t value, float x1, float x2, float y,
                                               float spacing) {
  drawStringCenteredF(KTextNumber(value, getTextEncoding()).text(), x1, x2, y, spacing);
}

template <class Face>
void KGlyphTextFace<Face>::drawString(const void* text, std::int32_t x, std::int32_t y,
                                      float spacing, std::int32_t encoding) {
  // The last argument marks the integer form, which snaps each glyph to a pixel; drawStringF keeps
  // the fractions.
  draw(text, static_cast<float>(x), static_cast<float>(y), spacing, 1.0f, encoding, true);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringF(const void* text, float x, float y, float spacing,
                                       float scale, std::int32_t encoding) {
  draw(text, x, y, spacing, scale, encoding, false);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringFromRight(const void* text, std::int32_t x, std::int32_t y,
                                               float spacing) {
  drawFromRight(text, static_cast<float>(x), static_cast<float>(y), spacing, true);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringFromRightF(const void* text, float x, float y, float spacing) {
  drawFromRight(text, x, y, spacing, false);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringCentered(const void* text, std::int32_t x1, std::int32_t x2,
                                              std::int32_t y, float spacing) {
  const auto w = static_cast<std::int32_t>(getStringWidth(text, spacing, 1.0f, -1));
  // With x1 10, x2 110 and a width of 35.7, w is 35 and the text starts at 10 + 65 / 2 = 42. A
  // text wider than the span sticks out on both sides: a w of 120 starts at 0 and ends at 120.
  drawString(text, x1 + (x2 - w - x1) / 2, y, spacing, K_TEXT_CLASS_SETTING);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringCenteredF(const void* text, float x1, float x2, float y,
                                               float spacing) {
  const float w = getStringWidth(text, spacing, 1.0f, -1);
  drawStringF(text, x1 + (x2 - x1 - w) * 0.5f, y, spacing, 1.0f, K_TEXT_CLASS_SETTING);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringClipped(const void* text, std::int32_t x1, std::int32_t y1,
                                             std::int32_t x2, std::int32_t y2, std::int32_t xOffset,
                                             std::int32_t yOffset, float spacing,
                                             std::int32_t caretIndex, KTextCaretCallback callback,
                                             std::int32_t userValue, std::int32_t encoding) {
  drawClipped(text, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
              static_cast<float>(y2), static_cast<float>(xOffset), static_cast<float>(yOffset),
              spacing, caretIndex, callback, userValue, encoding, true);
}

template <class Face>
void KGlyphTextFace<Face>::drawStringClippedF(const void* text, float x1, float y1, float x2,
                                              float y2, float xOffset, float yOffset, float spacing,
                                              std::int32_t caretIndex, KTextCaretCallback callback,
                                              std::int32_t userValue, std::int32_t encoding) {
  drawClipped(text, x1, y1, x2, y2, xOffset, yOffset, spacing, caretIndex, callback, userValue,
              encoding, false);
}

template <class Face>
bool KGlyphTextFace<Face>::getCharPosition(const void* text, std::int32_t x, std::int32_t /*x2*/,
                                           std::int32_t xOffset, float spacing, std::int32_t index,
                                           std::int32_t* left, std::int32_t* right,
                                           std::int32_t encoding) {
  float l = 0.0f;
  float advance = 0.0f;
  const bool found = locate(text, static_cast<float>(x), static_cast<float>(xOffset), spacing,
                            index, l, advance, encoding);
  // Only a found position is snapped to a pixel. When nothing is found, locate leaves l at x and
  // the advance at 0, so both outputs are still written, each as x.
  const auto start = static_cast<std::int32_t>(found ? nearestPixel(l) : l);
  if (left) *left = start;
  if (right) *right = start + static_cast<std::int32_t>(advance);
  return found;
}

template <class Face>
bool KGlyphTextFace<Face>::getCharPositionF(const void* text, float x, float /*x2*/, float xOffset,
                                            float spacing, std::int32_t index, float* left,
                                            float* right, std::int32_t encoding) {
  float l = 0.0f;
  float advance = 0.0f;
  const bool found = locate(text, x, xOffset, spacing, index, l, advance, encoding);
  if (left) *left = l;
  if (right) *right = l + advance;
  return found;
}

template <class Face>
std::int32_t KGlyphTextFace<Face>::getCharIndexAt(const void* text, std::int32_t x,
                                                  std::int32_t /*x2*/, std::int32_t xOffset,
                                                  float spacing, std::int32_t hitX, bool clamp,
                                                  std::int32_t encoding) {
  return indexAt(text, static_cast<float>(x), static_cast<float>(xOffset), spacing,
                 static_cast<float>(hitX), clamp, encoding);
}

template <class Face>
std::int32_t KGlyphTextFace<Face>::getCharIndexAtF(const void* text, float x, float /*x2*/,
                                                   float xOffset, float spacing, float hitX,
                                                   bool clamp, std::int32_t encoding) {
  return indexAt(text, x, xOffset, spacing, hitX, clamp, encoding);
}

template <class Face>
void KGlyphTextFace<Face>::drawMultiline(const void* text, std::int32_t x1, std::int32_t x2,
                                         std::int32_t y, std::int32_t align, float spacing,
                                         float lineHeight) {
  if (!readyForLayout()) return;
  // Drawing, measuring and searching share one layout routine and differ in mode, so a caller must
  // pass them the same edges, alignment and spacing for the results to match.
  layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_DRAW);
}

template <class Face>
std::int32_t KGlyphTextFace<Face>::getMultilineWidth(const void* text, std::int32_t x1,
                                                     std::int32_t x2, std::int32_t y,
                                                     std::int32_t align, float spacing,
                                                     float lineHeight) {
  if (!readyForLayout()) return 0;
  return static_cast<std::int32_t>(
      layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_WIDTH));
}

template <class Face>
std::int32_t KGlyphTextFace<Face>::getMultilineHeight(const void* text, std::int32_t x1,
                                                      std::int32_t x2, std::int32_t y,
                                                      std::int32_t align, float spacing,
                                                      float lineHeight) {
  if (!readyForLayout()) return 0;
  // In this mode layout gives a y coordinate, not a height: with y at 50, a result of 98 means a
  // height of 48.
  return static_cast<std::int32_t>(
             layout(text, x1, y, x2, 0, align, 0, 0, spacing, lineHeight, K_LAYOUT_HEIGHT)) -
         y;
}

template <class Face>
void KGlyphTextFace<Face>::drawMultilineClipped(const void* text, std::int32_t x1, std::int32_t y1,
                                                std::int32_t x2, std::int32_t y2,
                                                std::int32_t align, std::int32_t scrollX,
                                                std::int32_t scrollY, float spacing,
                                                std::int32_t caretIndex,
                                                KTextCaretCallback callback, std::int32_t userValue,
                                                float lineHeight) {
  if (!readyForLayout()) return;
  layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight, K_LAYOUT_DRAW_CLIPPED,
         &caretIndex, callback, userValue);
}

template <class Face>
bool KGlyphTextFace<Face>::getMultilineCaret(const void* text, std::int32_t x1, std::int32_t y1,
                                             std::int32_t x2, std::int32_t y2, std::int32_t align,
                                             std::int32_t scrollX, std::int32_t scrollY,
                                             float spacing, std::int32_t caretIndex,
                                             std::int32_t* left, std::int32_t* top,
                                             std::int32_t* right, std::int32_t* bottom,
                                             float lineHeight) {
  if (!readyForLayout()) return false;
  float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
  bool found = false;
  layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight, K_LAYOUT_CARET,
         &caretIndex, nullptr, 0, &l, &t, &r, &b, &found);
  // Unlike getCharPosition, a failed search leaves the caller's values untouched.
  if (!found) return false;
  if (left) *left = static_cast<std::int32_t>(l);
  if (top) *top = static_cast<std::int32_t>(t);
  if (right) *right = static_cast<std::int32_t>(r);
  if (bottom) *bottom = static_cast<std::int32_t>(b);
  return true;
}

template <class Face>
std::int32_t KGlyphTextFace<Face>::getMultilineIndexAt(const void* text, std::int32_t x1,
                                                       std::int32_t y1, std::int32_t x2,
                                                       std::int32_t y2, std::int32_t align,
                                                       std::int32_t scrollX, std::int32_t scrollY,
                                                       float spacing, std::int32_t hitX,
                                                       std::int32_t hitY, float lineHeight) {
  if (!readyForLayout()) return -1;
  // Stays -1, the answer for a miss, unless layout writes an index.
  std::int32_t index = -1;
  auto hx = static_cast<float>(hitX);
  auto hy = static_cast<float>(hitY);
  // The hit point travels in through left and top, which getMultilineCaret uses as outputs.
  layout(text, x1, y1, x2, y2, align, scrollX, scrollY, spacing, lineHeight, K_LAYOUT_HIT, &index,
         nullptr, 0, &hx, &hy);
  return index;
}

// Brings one page up to the stored colour and alpha mode, which setColor and setAlphaMode push
// only to the pages forEachPage reaches at the time.
template <class Face>
void KGlyphTextFace<Face>::dressPage(KGraphic* page) const {
  page->setBlitColor(mColor[0], mColor[1], mColor[2], mColor[3]);
  page->setAlphaMode(mAlphaMode);
}

// Gives the encoding to decode with, or -1 when there is nothing to work on: null text, glyphs
// that can't be prepared or an unknown encoding. The class setting is resolved before the check,
// so a bad setting is caught too. The walks rely on this and test only for a negative result.
template <class Face>
std::int32_t KGlyphTextFace<Face>::readable(const void* text, std::int32_t encoding) {
  if (!text || !face().prepareGlyphs()) return -1;
  if (encoding == K_TEXT_CLASS_SETTING) encoding = getTextEncoding();
  return isKnownEncoding(encoding) ? encoding : -1;
}

// The drawing walks enter here and the measuring ones through readable, because pages need
// preparing only when glyphs are put on screen. Refused text leaves the pages alone.
template <class Face>
std::int32_t KGlyphTextFace<Face>::drawable(const void* text, std::int32_t encoding) {
  const std::int32_t enc = readable(text, encoding);
  if (enc >= 0) face().preparePages();
  return enc;
}

template <class Face>
float KGlyphTextFace<Face>::advanceAfter(std::uint32_t c, const KTextGlyphView& g,
                                         float spacing) const {
  // The glyph's before is left out, since the walks add it ahead of each character but the first.
  // Only a space takes mSpaceExtra: advance 4, spacing 1, pageExtra 0 and an extra of 3 move the
  // pen by 8.
  return g.advance + spacing + g.pageExtra + (c == kSpace ? mSpaceExtra : 0.0f);
}

template <class Face>
float KGlyphTextFace<Face>::measure(const void* text, std::int32_t limit, float spacing,
                                    float scale, std::int32_t encoding) {
  const std::int32_t enc = readable(text, encoding);
  if (enc < 0) return 0.0f;
  float width = 0.0f;
  std::int32_t position = 0;
  KTextGlyphView g;
  // The limit counts decoded characters, so one without a glyph uses up a place though it adds no
  // width.
  for (std::int32_t i = 0; limit < 0 || i < limit; ++i) {
    const std::uint32_t c = decodeChar(enc, text, &position, true);
    if (c == 0) break;
    if (!face().glyphView(c, g)) continue;
    width += g.advance + spacing + g.pageExtra;
    // The first character has nothing ahead of it to keep clear of. Two glyphs of advance 8 and
    // before 1, with spacing 2 and no pageExtra, give 10 + 11 = 21, and a scale of 2 makes that
    // 42. The spacing after the last glyph is part of the width.
    if (i > 0) width += g.before;
  }
  return width * scale;
}

template <class Face>
void KGlyphTextFace<Face>::draw(const void* text, float x, float y, float spacing, float scale,
                                std::int32_t encoding, bool integerForm) {
  const std::int32_t enc = drawable(text, encoding);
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
    // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors do not
    // add up along the line.
    if (integerForm) gx = nearestPixel(gx);
    // sx2 and sy2 name the last source pixel, so one is added to get the far edge.
    painter.add(g.page, g.sx1, g.sy1, g.sx2 + 1, g.sy2 + 1, gx, y + g.yOffset * glyphScale,
                glyphScale);
    pen += advanceAfter(c, g, spacing) * scale;
  }
}

template <class Face>
void KGlyphTextFace<Face>::drawFromRight(const void* text, float x, float y, float spacing,
                                         bool integerForm) {
  const std::int32_t enc = drawable(text, K_TEXT_CLASS_SETTING);
  if (enc < 0) return;
  std::int32_t count = 0;
  std::int32_t end = 0;
  for (std::int32_t position = 0;; ++count) {
    // Taken before decoding, so it ends up as the terminator's own position, where the backward
    // walk starts; count leaves the terminator out.
    end = position;
    if (decodeChar(enc, text, &position, true) == 0) break;
  }
  KTextPainter painter(mAlpha);
  // Whole-pixel pens are used by the integer form and by both forms of the TrueType face; only the
  // bitmap face's float form keeps the fraction.
  const bool floorPen = integerForm || !kBitmap;
  float pen = x;
  std::int32_t position = end;
  KTextGlyphView g;
  for (std::int32_t i = count - 1; i >= 0; --i) {
    const std::uint32_t c = decodeChar(enc, text, &position, false);
    if (!face().glyphView(c, g)) continue;
    // The pen goes left before drawing, so the last glyph's spacing lies between it and x: x 100,
    // advance 8 and spacing 1 with no pageExtra put that glyph's pen at 91.
    pen -= g.advance + spacing + g.pageExtra;
    const float gx = (floorPen ? std::floor(pen) : pen) + g.xOffset;
    painter.add(g.page, g.sx1, g.sy1, g.sx2 + 1, g.sy2 + 1, gx, y + g.yOffset);
    // The gap ahead of this glyph comes off after it is drawn, ready for the one to its left.
    if (i > 0) pen -= g.before;
  }
}

template <class Face>
void KGlyphTextFace<Face>::drawClipped(const void* text, float x1, float y1, float x2, float y2,
                                       float xOffset, float yOffset, float spacing,
                                       std::int32_t caretIndex, KTextCaretCallback callback,
                                       std::int32_t userValue, std::int32_t encoding,
                                       bool integerForm) {
  const std::int32_t enc = drawable(text, encoding);
  if (enc < 0) return;
  // A rectangle given the wrong way round becomes empty instead of yielding negative sizes.
  x2 = std::max(x2, x1);
  y2 = std::max(y2, y1);
  KTextPainter painter(mAlpha);
  float pen = x1 + xOffset;
  const float lineTop = y1 + yOffset;
  bool drawn = false;
  float caretLeft = 0.0f, caretTop = 0.0f, caretRight = 0.0f, caretBottom = 0.0f;
  // The callback gets phase 0 before the caret's glyph is drawn, 1 after it and 2 when the whole
  // text is finished. The painter is paused around the first two because they come while it is
  // still adding glyphs.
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
      // The walk ends at the right edge, so a caret beyond it is not reported.
      if (gx >= x2) break;
      float gw = g.sx2 + 1 - g.sx1;
      float gh = g.sy2 + 1 - g.sy1;
      float adv = g.advance;
      float gy = lineTop + g.yOffset;
      // gh stays measured from the glyph's uncut top, so this comes before gy moves. With y1 50
      // and y2 100, a glyph at 95 of height 12 keeps its first 5 rows, and one at 46 gets a dy of
      // 4 and starts four rows down in the source.
      if (gy + gh > y2) gh = y2 - gy;
      if (gy < y2 && gy + gh > y1) {
        float dy = 0.0f;
        if (gy < y1) {
          dy = y1 - gy;
          gy = y1;
        }
        // The bitmap face is judged by its drawn width, the TrueType face by its advance, so a
        // TrueType glyph with little or no ink still counts and can carry the caret.
        if ((kBitmap ? gx + gw : gx + adv) > x1) {
          float dx = 0.0f;
          if (!kBitmap && gx + adv > x2) adv = x2 - gx;
          // Like gh, gw is cut at the far edge but still counts from the uncut near one. With x1
          // 100, a glyph at 97 that is 10 wide gets a dx of 3, and its last 7 columns are drawn at
          // 100.
          if (gx + gw > x2) gw = x2 - gx;
          if (gx < x1) {
            dx = x1 - gx;
            gx = x1;
          }
          if (i == caretIndex && callback) {
            caretLeft = gx;
            // gx may have moved right by dx while gw and adv still count from the old edge, so dx
            // comes off: 100 + 10 - 3 = 107, which is 97 + 10.
            caretRight = (kBitmap ? gx + gw : gx + std::max(gw, adv)) - dx;
            // The caret spans the line's height, not the glyph's, cut to the rectangle.
            caretTop = std::max(lineTop, y1);
            caretBottom = std::min(lineTop + static_cast<float>(getHeight()), y2);
            drawn = true;
            notify(0);
          }
          if (!terminator) {
            painter.add(g.page, g.sx1 + dx, g.sy1 + dy, g.sx1 + gw, g.sy1 + gh, gx, gy);
          }
          // drawn is set only along with phase 0, so phases 1 and 2 never come without it.
          if (drawn && i == caretIndex) notify(1);
        }
      }
      // Runs for glyphs clipped away on the left too, or the text after them would shift.
      pen += advanceAfter(c, g, spacing);
    }
    if (terminator) break;
  }
  // The painter finishes ahead of phase 2, so that call needs no pause around it.
  painter.finish();
  if (drawn) callback(this, userValue, 2, caretLeft, caretTop, caretRight, caretBottom);
}

template <class Face>
bool KGlyphTextFace<Face>::locate(const void* text, float x, float xOffset, float spacing,
                                  std::int32_t index, float& left, float& advance,
                                  std::int32_t encoding) {
  // The outputs keep these values when the search fails, whether the text is unreadable or the
  // index is out of range; xOffset is not included.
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
      // An index equal to the character count means the place after the text, which gets a space's
      // width. In a text of three characters, 3 is found and 4 is not.
      if (i != index) return false;
      left = pen;
      if (face().glyphView(kSpace, g)) advance = g.advance;
      return true;
    }
    // A character without a glyph has no place, so a search for its index walks to the end and
    // fails.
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

template <class Face>
std::int32_t KGlyphTextFace<Face>::indexAt(const void* text, float x, float xOffset, float spacing,
                                           float hitX, bool clamp, std::int32_t encoding) {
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
    // A TrueType cell takes in the gap after it, so a hit there still counts: pen 100, advance 8
    // and spacing 2 cover 100 up to 110, where the bitmap face covers 100 up to 108. Negative
    // values are held at 0 so that they don't narrow the cell.
    if (!kBitmap) {
      cellEnd += std::max(spacing, 0.0f);
      if (c == kSpace) cellEnd += std::max(mSpaceExtra, 0.0f);
    }
    // Half-open, so a point on the border of two touching cells belongs to the right-hand one.
    if (pen <= hitX && hitX < cellEnd) return i;
    pen += advanceAfter(c, g, spacing);
  }
  // i is now the character count. A hit within one space's width after the text gives that count
  // even without clamp, the same place locate reports for it.
  if (face().glyphView(kSpace, g) && pen <= hitX && hitX < pen + g.advance) return i;
  return clamp ? i : -1;
}

template <class Face>
float KGlyphTextFace<Face>::layout(const void* text, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2, std::int32_t align,
                                   std::int32_t scrollX, std::int32_t scrollY, float spacing,
                                   float lineHeight, std::int32_t mode, std::int32_t* index,
                                   KTextCaretCallback callback, std::int32_t userValue, float* left,
                                   float* top, float* right, float* bottom, bool* found) {
  // A negative line height stands for the face's own height; 0 is passed on as it is.
  if (lineHeight < 0.0f) lineHeight = static_cast<float>(getHeight());
  return layoutText(this, getTextEncoding(), text, static_cast<float>(x1), static_cast<float>(y1),
                    static_cast<float>(x2), static_cast<float>(y2), align, scrollX, scrollY,
                    spacing, lineHeight, mYSpacing, mode, index, callback, userValue, left, top,
                    right, bottom, found);
}

// The template bodies are in this source, so a face can be used elsewhere only if it is
// instantiated here. Another face needs its own line, and its header included above, or calls to
// it fail to link.
template class KGlyphTextFace<KText>;
template class KGlyphTextFace<KTrueText>;
