// A scalable font opened with FreeType: every character of the engine-wide character set is
// rendered at the face's size into up to 8 page pictures, then measured and drawn through the
// shared text routines. A face may be made, sized and measured on any thread (one thread at a
// time); its page textures are made on the drawing thread at its first draw.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/KResource.h"
#include "engine/text/KGlyphTextFace.h"
#include "engine/text/KTextBlockIndex.h"

struct FT_FaceRec_;
struct FT_StreamRec_;

// One rendered glyph: its place on a page (x2 = x1 + bitmap width, y2 = y1 + rows), whole-pixel
// advance, and the offsets of the bitmap from the pen and the line top.
struct KTrueTextGlyph {
  std::uint32_t codePoint = 0;  // 0 closes the records
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float advance = 0;
  std::int32_t page = 0;
  float xOffset = 0;
  float yOffset = 0;
};

class KTrueText : public KGlyphTextFace<KTrueText> {
 public:
  static constexpr std::int32_t kMaxCharacters = 2048;
  static constexpr std::int32_t kPageCount = 8;

  // Builds the engine-wide character set from the texts (missing ones skipped): U+FFFD, 32..127
  // and every other character of the texts. False when more than 2048 did not fit. Sets the
  // class-wide encoding. Faces made later size their glyph records from the set.
  static bool buildCharacterSet(std::int32_t count, const void* const* texts,
                                std::int32_t encoding);
  // -1 until the set is built (or defaulted by the first face); then the sorted code points.
  static std::int32_t getCharacterSetCount();
  static const std::uint32_t* getCharacterSet();

  explicit KTrueText(const char* fileName = nullptr);
  ~KTrueText() override;
  KTrueText(const KTrueText&) = delete;
  KTrueText& operator=(const KTrueText&) = delete;

  // Opens the font through KResource; the pages are built at the first use.
  bool loadFont(const char* fileName);
  // Nominal size in points at 96 dots per inch (at least 1); renders the glyphs again at once
  // when the line height changes (their textures follow at the next draw).
  void setPointSize(std::int32_t points);

  // The glyph of a code point: the replacement glyph for one the set or the font lacks, -1 with
  // no glyphs or for U+FEFF.
  std::int32_t findGlyph(std::uint32_t codePoint) const;

  std::int32_t getTextEncoding() override;
  std::int32_t getHeight() override;

 private:
  friend class KGlyphTextFace<KTrueText>;
  static constexpr bool kBitmapRules = false;

  bool prepareGlyphs();
  void preparePages();
  bool hasGlyphRecords() const { return mGlyphCount > 0; }
  bool glyphView(std::uint32_t codePoint, KTextGlyphView& view) const;
  template <class Fn>
  void forEachPage(Fn fn) {
    for (auto& page : mPages) {
      if (page) fn(page.get());
    }
  }

  static void sortCharacterSet();
  static unsigned long streamRead(FT_StreamRec_* stream, unsigned long offset,
                                  unsigned char* buffer, unsigned long count);
  static void streamClose(FT_StreamRec_* stream);

  void closeFont();
  bool requestSize(std::int32_t points);
  void buildGlyphPages();
  void makePage(std::int32_t page);

  std::unique_ptr<FT_StreamRec_> mStream;
  FT_FaceRec_* mFace = nullptr;
  std::unique_ptr<KResource> mFile;
  bool mSizeSet = false;
  std::int32_t mPointSize = 0;
  bool mPagesDirty = true;
  std::int32_t mExtraHeight = 0;
  std::int32_t mPageCount = 0;
  std::array<std::unique_ptr<KGraphic>, kPageCount> mPages;
  // A page picture keeps a reference to its pixels for reloading, so they live with the page.
  std::array<std::vector<std::uint32_t>, kPageCount> mPagePixels;
  // Rendered glyphs waiting for the drawing thread to become the pages; until then no glyph
  // draws.
  bool mPagesPending = false;
  std::array<std::vector<std::uint32_t>, kPageCount> mNewPixels;
  std::int32_t mNewSide = 0;
  std::int32_t mGlyphCount = 0;
  std::vector<KTrueTextGlyph> mGlyphs;
  std::int32_t mReplacementGlyph = 0;
  KTextBlockIndex mIndex;
  char mFontFileName[260] = {};
};
