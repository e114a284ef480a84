// The paragraph layout both faces share: wrapping, alignment and justification, then one of the
// layout modes per line.
#include <algorithm>
#include <cmath>

#include "engine/text/ByteOrderMark.h"
#include "engine/text/KTextFace.h"

namespace {

constexpr std::int32_t kLineChars = 4094;  // and a terminator
constexpr std::uint32_t kSpace = 32;
constexpr std::uint32_t kTab = 9;
constexpr std::uint32_t kLineFeed = 10;
// From a character of this range on, a line may break between any two characters.
constexpr std::uint32_t kBreakAnywhereFirst = 0x1000;
constexpr std::uint32_t kBreakAnywhereLast = 0xFFFF;

// The current paragraph, engine-wide: layout runs on the drawing thread only, and a caret
// callback must not start another paragraph operation.
std::uint32_t* textLineBuffer() {
  static std::uint32_t buffer[kLineChars + 1];
  return buffer;
}

bool isBlank(std::uint32_t c) { return c == kSpace || c == kTab; }

std::int32_t truncated(float v) { return static_cast<std::int32_t>(v); }

// Truncates first and then looks at the remainder, so 7.5 gives 8 and 7.4 gives 7.
std::int32_t roundedHalfUp(float v) {
  std::int32_t i = truncated(v);
  if (v - static_cast<float>(i) >= 0.5f) ++i;
  return i;
}

bool isBreakAnywhereChar(std::uint32_t c) {
  return c >= kBreakAnywhereFirst && c <= kBreakAnywhereLast && c != kByteOrderMark;
}

}  // namespace

// Reads one paragraph at a time into the shared buffer, cuts it into lines there and handles each
// line by mode before cutting the next. Lines go to the face as zero-terminated UTF-32, whatever
// encoding the text came in. A null face gives 0.
float KTextFace::layoutText(KTextFace* face, std::int32_t encoding, const void* text, float x1,
                            float y1, float x2, float y2, std::int32_t align, std::int32_t scrollX,
                            std::int32_t scrollY, float spacing, float lineHeight, float lineGap,
                            std::int32_t mode, std::int32_t* index, KTextCaretCallback callback,
                            std::int32_t userValue, float* left, float* top, float* right,
                            float* bottom, bool* found) {
  if (!face) return 0.0f;
  // No text, or one the decoder cannot walk to its end, lays out as an empty one.
  static const std::uint32_t empty[1] = {0};
  if (!text || !isKnownEncoding(encoding)) {
    text = empty;
    encoding = K_TEXT_UTF32;
  }
  const float hitX = (mode == K_LAYOUT_HIT && left) ? *left : 0.0f;
  const float hitY = (mode == K_LAYOUT_HIT && top) ? *top : 0.0f;
  const std::int32_t caret = index ? *index : -1;

  std::uint32_t* buffer = textLineBuffer();
  const float width = x2 - x1;
  const std::int32_t ix1 = truncated(x1);
  const std::int32_t iy1 = truncated(y1);
  float curY = y1;
  float widest = 0.0f;
  std::int32_t consumed = 0;
  std::int32_t position = 0;
  bool nextParagraph = true;
  while (nextParagraph) {
    nextParagraph = false;
    const std::int32_t paragraphStart = consumed;
    std::int32_t n = 0;
    for (;;) {
      const std::uint32_t c = decodeChar(encoding, text, &position, true);
      // Counts each decoded character, dropped ones and the line feed included, so paragraphStart
      // is a position in the caller's text and not in the buffer.
      ++consumed;
      if (c == 0) break;
      if (c == kLineFeed) {
        nextParagraph = true;
        break;
      }
      // Control characters other than the line feed vanish here, so a carriage return before a
      // line feed adds neither a glyph nor a second break.
      if (c < kSpace || c == kByteOrderMark) continue;
      // Characters past the buffer are dropped, but decoding runs on to the line feed or
      // terminator, so the next paragraph still starts at its own first character.
      if (n < kLineChars) buffer[n++] = c;
    }
    buffer[n] = 0;
    // Set afresh for each paragraph; a character of the break-anywhere range turns it on for the
    // rest of that paragraph.
    bool breakAnywhere = align == K_ALIGN_CHARWRAP || align == K_ALIGN_CHARWRAP_KEEP;
    const bool keepBlanks = align == K_ALIGN_CHARWRAP_KEEP;

    std::int32_t s = 0;
    // Runs at least once, so an empty paragraph still takes up one line.
    do {
      float w = s < n ? -face->getCharXOffset(buffer[s]) : 0.0f;
      std::int32_t breakAt = -1;
      for (std::int32_t i = s; i < n; ++i) {
        // Tested before the next character is added, so breakAt already names the last break place
        // up to the character that overflowed. With width 30 and 10 per character, "ab cd" passes
        // 30 at c, and the break stays at the blank, index 2.
        if (w > width) break;
        const std::uint32_t c = buffer[i];
        if (isBlank(c) || breakAnywhere) breakAt = i;
        // Switched on after the test above, so the first such character is not itself made a break
        // place, but the characters after it are.
        if (isBreakAnywhereChar(c)) breakAnywhere = true;
        w += face->getCharWidth(c, spacing);
      }
      if (w <= width || breakAt == -1) breakAt = n;
      std::int32_t e = breakAt;
      if (!keepBlanks) {
        while (e > s && isBlank(buffer[e - 1])) --e;
      }
      // Starts from the trimmed end, so unless blanks are kept, those on both sides of the break
      // are passed over. The terminator at n stops the scan.
      std::int32_t next = e;
      if (!keepBlanks) {
        while (isBlank(buffer[next])) ++next;
      }
      // A box narrower than one character would break before it again and again: such a
      // character gets a line of its own.
      if (next <= s && s < n) e = next = s + 1;

      // The line is ended in place. The character under the terminator may be the first of the
      // next line, so it must be put back before the loop goes on.
      const std::uint32_t saved = buffer[e];
      buffer[e] = 0;
      const void* line = buffer + s;

      float letter = 0.0f;
      float wordGap = 0.0f;
      const bool justified =
          align == K_ALIGN_JUSTIFY || align == K_ALIGN_CHARWRAP || align == K_ALIGN_CHARWRAP_KEEP;
      if (justified && e + 1 < n) {
        if (breakAnywhere) {
          const std::int32_t k = countChars(K_TEXT_UTF32, line);
          if (k > 1) {
            // The slack goes into the gaps between characters, one fewer than the characters:
            // width 100, measured width 82 and 10 characters give 18 / 9 = 2 each.
            letter = (width - face->getStringWidth(line, spacing, 1.0f, K_TEXT_UTF32)) /
                     static_cast<float>(k - 1);
          }
        } else {
          const auto k = static_cast<std::int32_t>(std::count(buffer + s, buffer + e, kSpace));
          if (k > 0) {
            // Here the spaces alone share the slack: width 200, measured width 170 and 3 spaces
            // give 10 each.
            wordGap = (width - face->getStringWidth(line, spacing, 1.0f, K_TEXT_UTF32)) /
                      static_cast<float>(k);
          }
        }
      }

      const float lineSpacing = spacing + letter;
      float x = x1;
      if (mode != K_LAYOUT_HEIGHT) {
        face->setSpaceExtra(wordGap);
        if (align == K_ALIGN_RIGHT || align == K_ALIGN_CENTER || mode == K_LAYOUT_WIDTH) {
          const float lineWidth = face->getStringWidth(line, lineSpacing, 1.0f, K_TEXT_UTF32);
          widest = std::max(widest, lineWidth);
          if (align == K_ALIGN_RIGHT) x = x2 - lineWidth;
          if (align == K_ALIGN_CENTER) x = x1 + (width - lineWidth) * 0.5f;
        }
      }
      const std::int32_t xi = roundedHalfUp(x);
      const std::int32_t lineTop = truncated(curY) - iy1 + scrollY;  // relative to y1

      std::int32_t local = -1;
      if (mode == K_LAYOUT_DRAW_CLIPPED || mode == K_LAYOUT_CARET) {
        // The last line of a paragraph also owns the place after its last character.
        const std::int32_t lineEnd = next >= n ? e + 1 : e;
        // The caret counts from the start of the text, local from the start of this line. If "ab
        // cd" is cut after b, the second line has s = 3, so caret 4 gives 1 and caret 5 gives 2,
        // the place after d.
        if (paragraphStart + s <= caret && caret < paragraphStart + lineEnd) {
          local = caret - paragraphStart - s;
        }
      }

      switch (mode) {
        case K_LAYOUT_DRAW:
          face->drawString(line, xi, truncated(curY), lineSpacing, K_TEXT_UTF32);
          break;
        case K_LAYOUT_DRAW_CLIPPED: {
          const std::int32_t top = truncated(curY) + scrollY;
          const std::int32_t bottom = top + truncated(lineHeight);
          // A line that ends above y1 or starts at y2 or lower is not drawn, but it still moves
          // curY on.
          if (static_cast<float>(bottom) >= y1 && static_cast<float>(top) < y2) {
            face->drawStringClipped(line, ix1, iy1, truncated(x2), truncated(y2),
                                    xi - ix1 + scrollX, top - iy1, lineSpacing, local, callback,
                                    userValue, K_TEXT_UTF32);
          }
          break;
        }
        case K_LAYOUT_CARET: {
          float l = 0.0f;
          float r = 0.0f;
          if (local != -1 && face->getCharPositionF(line, std::floor(x1), std::floor(x2),
                                                    static_cast<float>(xi - ix1 + scrollX),
                                                    lineSpacing, local, &l, &r, K_TEXT_UTF32)) {
            // The walk goes on after the caret is found, so the result is still the bottom of the
            // whole text.
            if (found) *found = true;
            if (left) *left = l;
            if (right) *right = r;
            if (top) *top = static_cast<float>(lineTop);
            if (bottom) *bottom = static_cast<float>(lineTop) + lineHeight;
          }
          break;
        }
        case K_LAYOUT_HIT: {
          const auto t = static_cast<float>(lineTop);
          // The gap below a line belongs to it, so a point between two lines hits the upper one. A
          // point on no line leaves index as the caller set it.
          if (t <= hitY && hitY < t + lineHeight + lineGap) {
            const std::int32_t r = face->getCharIndexAtF(line, std::floor(x1), std::floor(x2),
                                                         static_cast<float>(xi - ix1 + scrollX),
                                                         lineSpacing, hitX, true, K_TEXT_UTF32);
            if (index) *index = r == -1 ? -1 : r + paragraphStart + s;
            buffer[e] = saved;
            face->setSpaceExtra(0.0f);
            return 0.0f;
          }
          break;
        }
        default:
          break;
      }
      buffer[e] = saved;
      s = next;
      curY += lineHeight + lineGap;
    } while (s < n);
  }
  face->setSpaceExtra(0.0f);
  // Each line added a gap and the last one is taken off: y1 = 10 and two lines of 20 with a gap of
  // 4 give 58 - 4 = 54, a bottom edge and not a height.
  return mode == K_LAYOUT_WIDTH ? widest : curY - lineGap;
}
