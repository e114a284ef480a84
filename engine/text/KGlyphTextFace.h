// The measuring, single-line drawing, locating and paragraph operations that the bitmap and the
// TrueType face share: one body over each face's glyphs. Face supplies
//   bool prepareGlyphs();                      false: measure nothing, draw nothing
//   void preparePages();                       before drawing: the page pictures are ready
//   bool hasGlyphRecords();                    false: paragraph operations do nothing
//   bool glyphView(std::uint32_t, KTextGlyphView&);
//   std::int32_t findGlyph(std::uint32_t);     the record index, -1 for none
//   void forEachPage(Fn);                      calls Fn with every page picture it has
//   static constexpr bool kBitmapRules;        the bitmap face's pen and clipping rules
// and the remaining operations of KTextFace. Colour and blending live on the page pictures.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text/KTextFace.h"
#include "engine/text/KTextLine.h"

template <class Face>
class KGlyphTextFace : public KTextFace {
 public:
  float getStringWidth(const void* text, float spacing, float scale,
                       std::int32_t encoding) override;

  float getNCharsWidth(const void* text, std::int32_t count, float spacing, float scale) override;

  float getCharWidth(std::uint32_t codePoint, float spacing) override;

  float getCharXOffset(std::uint32_t codePoint) override;

  void setColor(float red, float green, float blue, float alpha) override;
  void setBlitColor(float red, float green, float blue, float alpha) override;
  void setAlphaMode(KAlphaMode mode) override;
  bool hasGlyph(std::uint32_t codePoint) override;

  void setAlpha(float alpha) override { mAlpha = alpha; }
  float getYSpacing() override { return mYSpacing; }
  void setYSpacing(float ySpacing) override { mYSpacing = ySpacing; }
  void setSpaceExtra(float spaceExtra) override { mSpaceExtra = spaceExtra; }

  void drawNumber(std::int32_t value, std::int32_t x, std::int32_t y, float spacing) override;
  void drawNumberFromRight(std::int32_t value, std::int32_t x, std::int32_t y,
                           float spacing) override;
  void drawNumberCentered(std::int32_t value, std::int32_t x1, std::int32_t x2, std::int32_t y,
                          float spacing) override;
  void drawNumberF(std::int32_t value, float x, float y, float spacing, float scale) override;
  void drawNumberFromRightF(std::int32_t value, float x, float y, float spacing) override;
  void drawNumberCenteredF(std::int32_t value, float x1, float x2, float y, float spacing) override;

  void drawString(const void* text, std::int32_t x, std::int32_t y, float spacing,
                  std::int32_t encoding) override;
  void drawStringF(const void* text, float x, float y, float spacing, float scale,
                   std::int32_t encoding) override;
  void drawStringFromRight(const void* text, std::int32_t x, std::int32_t y,
                           float spacing) override;
  void drawStringFromRightF(const void* text, float x, float y, float spacing) override;

  void drawStringCentered(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                          float spacing) override;
  void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) override;

  void drawStringClipped(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::int32_t xOffset, std::int32_t yOffset, float spacing,
                         std::int32_t caretIndex, KTextCaretCallback callback,
                         std::int32_t userValue, std::int32_t encoding) override;
  void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                          float yOffset, float spacing, std::int32_t caretIndex,
                          KTextCaretCallback callback, std::int32_t userValue,
                          std::int32_t encoding) override;

  bool getCharPosition(const void* text, std::int32_t x, std::int32_t /*x2*/, std::int32_t xOffset,
                       float spacing, std::int32_t index, std::int32_t* left, std::int32_t* right,
                       std::int32_t encoding) override;
  bool getCharPositionF(const void* text, float x, float /*x2*/, float xOffset, float spacing,
                        std::int32_t index, float* left, float* right,
                        std::int32_t encoding) override;

  std::int32_t getCharIndexAt(const void* text, std::int32_t x, std::int32_t /*x2*/,
                              std::int32_t xOffset, float spacing, std::int32_t hitX, bool clamp,
                              std::int32_t encoding) override;
  std::int32_t getCharIndexAtF(const void* text, float x, float /*x2*/, float xOffset,
                               float spacing, float hitX, bool clamp,
                               std::int32_t encoding) override;

  void drawMultiline(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                     std::int32_t align, float spacing, float lineHeight) override;
  std::int32_t getMultilineWidth(const void* text, std::int32_t x1, std::int32_t x2, std::int32_t y,
                                 std::int32_t align, float spacing, float lineHeight) override;
  std::int32_t getMultilineHeight(const void* text, std::int32_t x1, std::int32_t x2,
                                  std::int32_t y, std::int32_t align, float spacing,
                                  float lineHeight) override;
  void drawMultilineClipped(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2, std::int32_t align, std::int32_t scrollX,
                            std::int32_t scrollY, float spacing, std::int32_t caretIndex,
                            KTextCaretCallback callback, std::int32_t userValue,
                            float lineHeight) override;
  bool getMultilineCaret(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::int32_t align, std::int32_t scrollX,
                         std::int32_t scrollY, float spacing, std::int32_t caretIndex,
                         std::int32_t* left, std::int32_t* top, std::int32_t* right,
                         std::int32_t* bottom, float lineHeight) override;
  std::int32_t getMultilineIndexAt(const void* text, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2, std::int32_t align,
                                   std::int32_t scrollX, std::int32_t scrollY, float spacing,
                                   std::int32_t hitX, std::int32_t hitY, float lineHeight) override;

 protected:
  // Gives a new page the face's colour and blending.
  void dressPage(KGraphic* page) const;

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
  std::int32_t readable(const void* text, std::int32_t encoding);
  // readable, and the face's pages made ready for drawing.
  std::int32_t drawable(const void* text, std::int32_t encoding);

  float advanceAfter(std::uint32_t c, const KTextGlyphView& g, float spacing) const;

  // limit < 0 measures the whole text.
  float measure(const void* text, std::int32_t limit, float spacing, float scale,
                std::int32_t encoding);

  void draw(const void* text, float x, float y, float spacing, float scale, std::int32_t encoding,
            bool integerForm);

  void drawFromRight(const void* text, float x, float y, float spacing, bool integerForm);

  void drawClipped(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                   float yOffset, float spacing, std::int32_t caretIndex,
                   KTextCaretCallback callback, std::int32_t userValue, std::int32_t encoding,
                   bool integerForm);

  // The pen and advance at a character; at the terminator, a space's. Not found: left = x.
  bool locate(const void* text, float x, float xOffset, float spacing, std::int32_t index,
              float& left, float& advance, std::int32_t encoding);

  std::int32_t indexAt(const void* text, float x, float xOffset, float spacing, float hitX,
                       bool clamp, std::int32_t encoding);

  bool readyForLayout() { return face().prepareGlyphs() && face().hasGlyphRecords(); }

  float layout(const void* text, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t align, std::int32_t scrollX, std::int32_t scrollY, float spacing,
               float lineHeight, std::int32_t mode, std::int32_t* index = nullptr,
               KTextCaretCallback callback = nullptr, std::int32_t userValue = 0,
               float* left = nullptr, float* top = nullptr, float* right = nullptr,
               float* bottom = nullptr, bool* found = nullptr);
};
