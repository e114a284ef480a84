/*
 * Serves a caller-owned glyph table and page pictures to the shared text routines as glyph views.
 * loadFontTable builds the index that findGlyph searches, and glyphView joins the record it finds
 * with that record's page and the page's extra advance. The encoding and the glyph-extras flag are
 * one state for the whole class, so setTextEncoding changes every KText at once.
 */
#include "engine/text/KText.h"

#include <algorithm>
#include <vector>

#include "engine/text/SharedTextBatch.h"

namespace {

struct KTextSettings {
  std::int32_t encoding = K_TEXT_8BIT;
  bool glyphExtras = false;
};

KTextSettings& settings() {
  static KTextSettings s;
  return s;
}

bool isPageIndex(std::int32_t index) { return index >= 0 && index < KText::kPageCount; }

}  // namespace

KText::~KText() {
  mPages.fill(nullptr);
  loadFontTable(nullptr);
}

// Counting stops only at the record with code point 0, so the table must have one. The pointer is
// kept, so the records must outlive their use here.
void KText::loadFontTable(const KTextGlyphRecord* records) {
  mIndex.clear();
  mTable = records;
  mRecordCount = 0;
  if (!records) return;
  while (records[mRecordCount].codePoint != 0) ++mRecordCount;

  std::vector<std::uint32_t> codes(mRecordCount);
  for (std::int32_t i = 0; i < mRecordCount; ++i) codes[i] = records[i].codePoint;
  // openBlock compares only with the last block opened, so equal blocks must be neighbours.
  // Unsorted codes 65, 3000, 66 would open blocks 0, 1, 0; sorted they open 0 and 1.
  std::sort(codes.begin(), codes.end(), [](std::uint32_t a, std::uint32_t b) {
    return KTextBlockIndex::blockOf(a) < KTextBlockIndex::blockOf(b);
  });
  for (std::uint32_t code : codes) mIndex.openBlock(KTextBlockIndex::blockOf(code));
  // Backward, so that the first of several records with one code point wins.
  for (std::int32_t i = mRecordCount - 1; i >= 0; --i) mIndex.setEntry(records[i].codePoint, i);
}

void KText::setPage(KGraphic* picture, std::int32_t index) {
  if (!isPageIndex(index)) return;
  mPages[index] = picture;
  if (!picture) return;
  dressPage(picture);
  makeSharedTextBatch();
}

void KText::setPageValue(std::int32_t index, float value) {
  if (isPageIndex(index)) mPageExtra[index] = value;
}

void KText::setTextEncoding(std::int32_t encoding) {
  settings().encoding = encoding;
  settings().glyphExtras = true;
}

std::int32_t KText::findGlyph(std::uint32_t codePoint) const {
  if (!mTable) return -1;
  return mIndex.find(codePoint);
}

std::int32_t KText::getTextEncoding() { return settings().encoding; }

std::int32_t KText::getHeight() { return mTable ? mTable[0].height : 0; }

bool KText::glyphView(std::uint32_t codePoint, KTextGlyphView& view) const {
  const std::int32_t index = findGlyph(codePoint);
  if (index < 0) return false;
  const KTextGlyphRecord& r = mTable[index];
  view.sx1 = r.x1;
  view.sy1 = r.y1;
  view.sx2 = r.x2;
  view.sy2 = r.y2;
  view.advance = r.advance;
  view.xOffset = 0.0f;
  if (settings().glyphExtras) {
    // A page index outside the table, or a page never attached, leaves the glyph undrawn.
    view.page = isPageIndex(r.page) ? mPages[r.page] : nullptr;
    view.pageExtra = isPageIndex(r.page) ? mPageExtra[r.page] : 0.0f;
    // The record's xOffset becomes the pen step in before, while view.xOffset stays 0.
    view.before = static_cast<float>(r.xOffset);
    view.yOffset = static_cast<float>(r.yOffset);
  } else {
    view.page = mPages[0];
    view.pageExtra = mPageExtra[0];
    view.before = 0.0f;
    view.yOffset = 0.0f;
  }
  return true;
}
