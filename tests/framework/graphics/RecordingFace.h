// A text face with fixed metrics that records what it is asked to draw: every character 10
// pixels wide, lines 20 high, words wrapped greedily at spaces. Texts are wide (encoding 2).
#pragma once

#include <algorithm>
#include <string>

#include "engine/text/KText.h"
#include "tests/support/CallLog.h"

// Colour changes are stored without an entry of their own and show up as the last four numbers of
// the next draw or measurement. The rest of the state is the line gap, which the height
// calculation uses.
class RecordingFace : public KText {
 public:
  static constexpr int kCharWidth = 10;
  static constexpr int kLineHeight = 20;

  testsupport::CallLog calls;
  // White until setColor is called, with components from 0 to 1.
  float color[4] = {1, 1, 1, 1};

  // Reads the text as wide characters up to the terminating zero, so it must be non-null and
  // terminated. Each character is cut to one byte, which suits the plain ASCII the tests compare.
  static std::string narrow(const void* text) {
    std::string s;
    for (const wchar_t* p = static_cast<const wchar_t*>(text); *p; ++p) s += static_cast<char>(*p);
    return s;
  }

  std::int32_t getHeight() override { return kLineHeight; }
  // Spacing, scale and encoding have no effect on the width: "Red" is 30 whatever they are.
  float getStringWidth(const void* text, float, float, std::int32_t) override {
    return static_cast<float>(narrow(text).size() * kCharWidth);
  }
  void setColor(float r, float g, float b, float a) override {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
  }
  void setAlphaMode(KAlphaMode mode) override {
    calls.add(testsupport::makeCall("setAlphaMode", mode));
  }
  float getYSpacing() override { return mLineGap; }
  // Logged even if the value stays the same, so a test sees both the change and the later
  // restoring.
  void setYSpacing(float spacing) override {
    calls.add(testsupport::makeCall("setYSpacing", spacing));
    mLineGap = spacing;
  }
  // Each draw: its position and size arguments, then the colour it was drawn in.
  void drawStringF(const void* text, float x, float y, float spacing, float scale,
                   std::int32_t encoding) override {
    add("drawStringF", text, {x, y, spacing, scale, static_cast<double>(encoding)});
  }
  void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                          float yOffset, float spacing, std::int32_t caretIndex,
                          KTextCaretCallback callback, std::int32_t userValue,
                          std::int32_t encoding) override {
    // The callback is logged only as present (1) or absent (0). Eleven arguments go in, so the
    // colour starts at index 11.
    add("drawStringClippedF", text,
        {x1, y1, x2, y2, xOffset, yOffset, spacing, static_cast<double>(caretIndex),
         callback ? 1.0 : 0.0, static_cast<double>(userValue), static_cast<double>(encoding)});
  }
  void drawMultiline(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                     std::int32_t align, float spacing, float lineHeight) override {
    // Both horizontal edges come before y, so index 1 is the right edge and index 2 the top.
    add("drawMultiline", text,
        {static_cast<double>(x1), static_cast<double>(x2), static_cast<double>(y),
         static_cast<double>(align), spacing, lineHeight});
  }
  std::int32_t getMultilineHeight(const void* text, std::int32_t x1, std::int32_t x2,
                                  std::int32_t y, std::int32_t align, float spacing,
                                  float lineHeight) override {
    // Measuring is logged under its own name, which lets a test prove that nothing was drawn.
    add("getMultilineHeight", text,
        {static_cast<double>(x1), static_cast<double>(x2), static_cast<double>(y),
         static_cast<double>(align), spacing, lineHeight});
    const int lines = lineCount(narrow(text), std::max(x2 - x1, 1));
    // Gaps lie between lines only: two lines with a gap of 15 give 2 * 20 + 15 = 55. A fractional
    // gap is cut to whole pixels.
    return lines * kLineHeight + (lines - 1) * static_cast<int>(mLineGap);
  }

 private:
  // Shared by draws and measurements, so the colour follows the arguments in both.
  void add(const char* name, const void* text, std::vector<double> numbers) {
    for (float c : color) numbers.push_back(c);
    calls.add({name, std::move(numbers), {}, {narrow(text)}});
  }

  // Greedy wrapping at spaces; a word wider than the line keeps a line of its own.
  static int lineCount(const std::string& text, int width) {
    // Starts at 1, so an empty text still counts as one line.
    int lines = 1;
    int used = 0;
    std::size_t start = 0;
    // The last word ends at text.size(), which puts start one past it and ends the loop.
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const int word = static_cast<int>(end - start) * kCharWidth;
      // With "abcd efgh" at width 60, 40 is used and 40 + 10 + 40 = 90 is too wide, so a second
      // line starts. The test for used > 0 keeps an overlong first word from leaving an empty line
      // before it.
      if (used > 0 && used + kCharWidth + word > width) {
        ++lines;
        used = word;
      } else {
        used += (used > 0 ? kCharWidth : 0) + word;
      }
      start = end + 1;
    }
    return lines;
  }

  float mLineGap = 0.0f;
};
