// The text-face interface of the bitmap and TrueType fonts, and the engine's text encodings:
// byte-order-mark detection and one-character decoding and encoding, shared with the
// framework's XML reader and writer, and the paragraph layout both faces hand their wrapped
// text to.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"
#include "engine/graphics/KGraphic.h"

// Text encoding ids. Machine-order UTF-16 is the program's own wide text, one wchar_t per
// 16-bit unit; the little- and big-endian forms are 16-bit units stored as bytes (file data).
// An operation given K_TEXT_CLASS_SETTING uses its face class's setting.
enum KTextEncoding : std::int32_t {
  K_TEXT_CLASS_SETTING = -1,
  K_TEXT_8BIT = 0,
  K_TEXT_UTF8 = 1,
  K_TEXT_UTF16 = 2,
  K_TEXT_UTF16LE = 3,
  K_TEXT_UTF16BE = 4,
  K_TEXT_UTF32 = 5,
};

// Paragraph alignment. Any other value places lines as K_ALIGN_LEFT does.
enum KTextAlign : std::int32_t {
  K_ALIGN_LEFT = 0,
  K_ALIGN_RIGHT = 1,
  K_ALIGN_CENTER = 2,
  K_ALIGN_JUSTIFY = 3,       // word wrap, spaces widened
  K_ALIGN_CHARWRAP = 4,      // break anywhere, letters spread
  K_ALIGN_CHARWRAP_KEEP = 5  // as 4, blanks at the break stay on the line
};

// What one paragraph-layout pass does.
enum KTextLayoutMode : std::int32_t {
  K_LAYOUT_HEIGHT = 0,
  K_LAYOUT_DRAW = 1,
  K_LAYOUT_DRAW_CLIPPED = 2,
  K_LAYOUT_CARET = 3,
  K_LAYOUT_HIT = 4,
  K_LAYOUT_WIDTH = 5,
};

class KTextFace;

// Phases of the caret callback: just before the caret glyph, right after it, after the text.
// The text batch is closed around every call, so the callback may draw.
using KTextCaretCallback = void (*)(KTextFace* face, std::int32_t userValue, std::int32_t phase,
                                    float left, float top, float right, float bottom);

class KTextFace : public KObjectBase {
 public:
  ~KTextFace() override = default;

  virtual std::int32_t getTextEncoding() = 0;
  virtual std::int32_t getHeight() = 0;
  virtual float getStringWidth(const void* text, float spacing, float scale,
                               std::int32_t encoding) = 0;
  virtual float getNCharsWidth(const void* text, std::int32_t count, float spacing,
                               float scale) = 0;
  virtual float getCharWidth(std::uint32_t codePoint, float spacing) = 0;
  virtual float getCharXOffset(std::uint32_t codePoint) = 0;
  virtual void setColor(float red, float green, float blue, float alpha) = 0;
  // A second entry with the same effect as setColor.
  virtual void setBlitColor(float red, float green, float blue, float alpha) = 0;
  virtual void setAlpha(float alpha) = 0;
  virtual void setAlphaMode(KAlphaMode mode) = 0;
  virtual void drawNumber(std::int32_t value, std::int32_t x, std::int32_t y, float spacing) = 0;
  virtual void drawString(const void* text, std::int32_t x, std::int32_t y, float spacing,
                          std::int32_t encoding) = 0;
  virtual void drawNumberFromRight(std::int32_t value, std::int32_t x, std::int32_t y,
                                   float spacing) = 0;
  virtual void drawStringFromRight(const void* text, std::int32_t x, std::int32_t y,
                                   float spacing) = 0;
  virtual void drawNumberCentered(std::int32_t value, std::int32_t x1, std::int32_t x2,
                                  std::int32_t y, float spacing) = 0;
  virtual void drawStringCentered(const void* text, std::int32_t x1, std::int32_t x2,
                                  std::int32_t y, float spacing) = 0;
  virtual void drawStringClipped(const void* text, std::int32_t x1, std::int32_t y1,
                                 std::int32_t x2, std::int32_t y2, std::int32_t xOffset,
                                 std::int32_t yOffset, float spacing, std::int32_t caretIndex,
                                 KTextCaretCallback callback, std::int32_t userValue,
                                 std::int32_t encoding) = 0;
  virtual bool getCharPosition(const void* text, std::int32_t x, std::int32_t x2,
                               std::int32_t xOffset, float spacing, std::int32_t index,
                               std::int32_t* left, std::int32_t* right, std::int32_t encoding) = 0;
  virtual std::int32_t getCharIndexAt(const void* text, std::int32_t x, std::int32_t x2,
                                      std::int32_t xOffset, float spacing, std::int32_t hitX,
                                      bool clamp, std::int32_t encoding) = 0;
  virtual void drawNumberF(std::int32_t value, float x, float y, float spacing, float scale) = 0;
  virtual void drawStringF(const void* text, float x, float y, float spacing, float scale,
                           std::int32_t encoding) = 0;
  virtual void drawNumberFromRightF(std::int32_t value, float x, float y, float spacing) = 0;
  virtual void drawStringFromRightF(const void* text, float x, float y, float spacing) = 0;
  virtual void drawNumberCenteredF(std::int32_t value, float x1, float x2, float y,
                                   float spacing) = 0;
  virtual void drawStringCenteredF(const void* text, float x1, float x2, float y,
                                   float spacing) = 0;
  virtual void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2,
                                  float xOffset, float yOffset, float spacing,
                                  std::int32_t caretIndex, KTextCaretCallback callback,
                                  std::int32_t userValue, std::int32_t encoding) = 0;
  virtual bool getCharPositionF(const void* text, float x, float x2, float xOffset, float spacing,
                                std::int32_t index, float* left, float* right,
                                std::int32_t encoding) = 0;
  virtual std::int32_t getCharIndexAtF(const void* text, float x, float x2, float xOffset,
                                       float spacing, float hitX, bool clamp,
                                       std::int32_t encoding) = 0;
  virtual bool hasGlyph(std::uint32_t codePoint) = 0;
  virtual float getYSpacing() = 0;
  virtual void setYSpacing(float ySpacing) = 0;
  virtual void setSpaceExtra(float spaceExtra) = 0;
  virtual void drawMultiline(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                             std::int32_t align, float spacing, float lineHeight) = 0;
  virtual std::int32_t getMultilineWidth(const void* text, std::int32_t x1, std::int32_t x2,
                                         std::int32_t y, std::int32_t align, float spacing,
                                         float lineHeight) = 0;
  virtual std::int32_t getMultilineHeight(const void* text, std::int32_t x1, std::int32_t x2,
                                          std::int32_t y, std::int32_t align, float spacing,
                                          float lineHeight) = 0;
  virtual void drawMultilineClipped(const void* text, std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2, std::int32_t align,
                                    std::int32_t scrollX, std::int32_t scrollY, float spacing,
                                    std::int32_t caretIndex, KTextCaretCallback callback,
                                    std::int32_t userValue, float lineHeight) = 0;
  virtual bool getMultilineCaret(const void* text, std::int32_t x1, std::int32_t y1,
                                 std::int32_t x2, std::int32_t y2, std::int32_t align,
                                 std::int32_t scrollX, std::int32_t scrollY, float spacing,
                                 std::int32_t caretIndex, std::int32_t* left, std::int32_t* top,
                                 std::int32_t* right, std::int32_t* bottom, float lineHeight) = 0;
  virtual std::int32_t getMultilineIndexAt(const void* text, std::int32_t x1, std::int32_t y1,
                                           std::int32_t x2, std::int32_t y2, std::int32_t align,
                                           std::int32_t scrollX, std::int32_t scrollY,
                                           float spacing, std::int32_t hitX, std::int32_t hitY,
                                           float lineHeight) = 0;

  // False for no bytes or length <= 0 (encoding untouched); else the encoding the mark names,
  // 0 without one. The mark itself is not skipped.
  static bool detectBom(const unsigned char* bytes, std::int32_t length, std::int32_t* encoding);

  // One character at (forward) or just before (backward) the position, in units of the
  // encoding; the position moves past it. Malformed UTF-8 decodes byte by byte; a 0 byte inside
  // a sequence stops there and gives 0. Another id reads nothing and returns the id.
  static std::uint32_t decodeChar(std::int32_t encoding, const void* text, std::int32_t* position,
                                  bool forward);

  // Writes one code point at the position and moves past it; room for 4 bytes (UTF-8), 2 units
  // (UTF-16) or 1 unit is the caller's. What an encoding cannot hold becomes "?".
  static void encodeChar(std::int32_t encoding, void* buffer, std::int32_t* position,
                         std::uint32_t codePoint);

  // Characters before the terminator, counted by lead units (a surrogate pair by its low half).
  // 0 for no text or an unknown id.
  static std::int32_t countChars(std::int32_t encoding, const void* text);

  static bool isKnownEncoding(std::int32_t encoding) {
    return encoding >= K_TEXT_8BIT && encoding <= K_TEXT_UTF32;
  }

  // Wraps the text between x1 and x2 paragraph by paragraph and, by mode, measures, draws, finds
  // the caret rectangle or the character under a point. index is the caret index in (modes 2
  // and 3) or the hit result out (mode 4); in mode 4, left and top carry the hit point in. The
  // result is the widest line (mode 5) or the bottom of the last line.
  static float layoutText(KTextFace* face, std::int32_t encoding, const void* text, float x1,
                          float y1, float x2, float y2, std::int32_t align, std::int32_t scrollX,
                          std::int32_t scrollY, float spacing, float lineHeight, float lineGap,
                          std::int32_t mode, std::int32_t* index, KTextCaretCallback callback,
                          std::int32_t userValue, float* left, float* top, float* right,
                          float* bottom, bool* found);
};
