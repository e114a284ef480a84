// A bitmap font: every glyph is a rectangle on one of up to 8 page pictures. The caller (the
// framework's font) owns the glyph table and the pages and hands them over; the face indexes the
// table and draws through the shared text routines.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text/KGlyphTextFace.h"
#include "engine/text/KTextBlockIndex.h"

// One character of a bitmap font, 28 bytes as the font reader lays them out. The table ends
// with a record whose code point is 0.
struct KTextGlyphRecord {
  std::uint32_t codePoint;
  std::int16_t x1, y1, x2, y2;  // inclusive pixels on the page
  std::int16_t advance;
  std::int16_t height;  // line height; only the first record's counts
  std::int32_t page;
  std::int32_t xOffset;  // pen step before the glyph, except for a text's first character
  std::int32_t yOffset;
};
static_assert(sizeof(KTextGlyphRecord) == 28);

class KText : public KGlyphTextFace<KText> {
 public:
  static constexpr std::int32_t kPageCount = 8;

  KText() = default;
  ~KText() override;
  KText(const KText&) = delete;
  KText& operator=(const KText&) = delete;

  // Keeps the reference (the array is not copied) and indexes it; none empties the face.
  void loadFontTable(const KTextGlyphRecord* records);
  // Attaches a page (not owned); indexes of 8 and above are ignored.
  void setPage(KGraphic* picture, std::int32_t index);
  // The extra advance of every glyph on a page; indexes of 8 and above are ignored.
  void setPageValue(std::int32_t index, float value);
  // The class-wide encoding; also turns on the records' page and offsets (the glyph-extras
  // flag), which are ignored until the first call.
  static void setTextEncoding(std::int32_t encoding);

  // The record index of a code point, or -1.
  std::int32_t findGlyph(std::uint32_t codePoint) const;

  std::int32_t getTextEncoding() override;
  std::int32_t getHeight() override;

 private:
  friend class KGlyphTextFace<KText>;
  static constexpr bool kBitmapRules = true;

  bool prepareGlyphs() { return true; }
  void preparePages() {}
  bool hasGlyphRecords() const { return mRecordCount > 0; }
  bool glyphView(std::uint32_t codePoint, KTextGlyphView& view) const;
  template <class Fn>
  void forEachPage(Fn fn) {
    for (KGraphic* page : mPages) {
      if (page) fn(page);
    }
  }

  const KTextGlyphRecord* mTable = nullptr;
  std::int32_t mRecordCount = 0;
  KTextBlockIndex mIndex;
  std::array<KGraphic*, kPageCount> mPages{};
  std::array<float, kPageCount> mPageExtra{};
};
