/*
 * Renders a font's characters through FreeType into texture pages and looks up their place and
 * metrics. One sorted character set, shared by all faces, decides what is rendered, and a face
 * sizes its glyph table from it at construction. Loading a font only marks the pages stale; the
 * next glyph preparation or a change of height builds them as plain pixels. These become textures
 * when the drawing thread collects them, and until then glyphs can be measured but have no page.
 * The library handle is shared too, and its lock is held while faces open and close.
 */
#include "engine/text/KTrueText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/KMiscTools.h"
#include "engine/text/ByteOrderMark.h"
#include "engine/text/SharedTextBatch.h"
#include "engine/window/KRendererFactory.h"

namespace {

constexpr std::uint32_t kReplacementChar = 0xFFFD;
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kLastAscii = 127;
constexpr std::uint32_t kLastLatin1 = 255;
constexpr std::uint32_t kCodePointCount = 0x110000;

// At this density a point is 96 / 72 pixels, so the default 12 points ask for 16.
constexpr FT_UInt kDotsPerInch = 96;
constexpr std::int32_t kDefaultPoints = 12;
constexpr std::int32_t kSmallPageSide = 256;
constexpr std::int32_t kLargePageSide = 512;
// Fonts whose line height reaches this get the large pages.
constexpr std::int32_t kLargePageLineHeight = 20;
constexpr float kGlyphGap = 2.0f;
constexpr float kRowMargin = 5.0f;
constexpr std::int32_t kSmallestPageSide = 4;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

struct CharacterSet {
  std::array<std::uint32_t, KTrueText::kMaxCharacters> list{};
  // Negative until a set is made; the first face to find it so fills in the default set.
  std::int32_t count = -1;
  std::int32_t blockCount = 0;
  std::int32_t encoding = K_TEXT_8BIT;
};

CharacterSet& characterSet() {
  static CharacterSet set;
  return set;
}

FT_Library& library() {
  static FT_Library lib = nullptr;
  return lib;
}

// FreeType lets threads share one library only while opening and closing faces is serialised.
std::mutex& libraryLock() {
  static std::mutex lock;
  return lock;
}

// Leaves the handle null, so a later font load stops at its library test. The once flag stays set,
// so the library is not started again.
void releaseLibrary() {
  std::lock_guard<std::mutex> hold(libraryLock());
  if (library()) FT_Done_FreeType(library());
  library() = nullptr;
}

// The library starts once, with the first face, and lives to the engine's exit.
void ensureLibrary() {
  static std::once_flag started;
  // A failed start is not retried: the handle stays null and font loads return false.
  std::call_once(started, [] {
    if (FT_Init_FreeType(&library()) != 0) {
      library() = nullptr;
      return;
    }
    KMiscTools::setTrueTypeRelease(&releaseLibrary);
  });
}

// Gives 225 entries, the replacement character and 32 to 255. They are not in order yet, so the
// caller must sort them afterwards.
void makeDefaultCharacterSet() {
  CharacterSet& set = characterSet();
  std::int32_t n = 0;
  set.list[n++] = kReplacementChar;
  for (std::uint32_t c = kFirstPrintable; c <= kLastLatin1; ++c) set.list[n++] = c;
  set.count = n;
  set.encoding = K_TEXT_8BIT;
}

// Converts to 26.6 fixed point, 64 units to one: 12 gives 768, and 0 or less is raised to 64, one
// point.
FT_Long fixed26_6(std::int32_t points) {
  return std::max<FT_Long>(static_cast<FT_Long>(points) * 64, 64);
}

// Drops the 6 fraction bits, rounding down: 1050 is about 16.4 pixels and gives 16.
std::int32_t pixels26_6(FT_Pos value) { return static_cast<std::int32_t>(value >> 6); }

// Copies a rendered bitmap as white pixels with its coverage in alpha, cut to the page.
void copyBitmap(const FT_Bitmap& bitmap, std::int32_t x, std::int32_t y,
                std::vector<std::uint32_t>& pixels, std::int32_t side) {
  const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if ((!gray && !mono) || !bitmap.buffer) return;
  const auto rows = static_cast<std::int32_t>(bitmap.rows);
  const auto width = static_cast<std::int32_t>(bitmap.width);
  // The pitch may be wider than the pixels of a row and its sign gives only the row order, so the
  // step between rows is its absolute value.
  const std::int32_t stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t py = y + r;
    if (py < 0 || py >= side) continue;
    // A negative pitch stores the rows bottom up.
    const unsigned char* row = bitmap.buffer + (bitmap.pitch < 0 ? rows - 1 - r : r) * stride;
    for (std::int32_t c = 0; c < width; ++c) {
      const std::int32_t px = x + c;
      if (px < 0 || px >= side) continue;
      // A mono row packs eight pixels to a byte, highest bit first: c = 10 reads byte 1 shifted
      // right by 5, and the bit becomes alpha 0 or 255.
      const std::uint32_t alpha = gray ? row[c] : ((row[c >> 3] >> (7 - (c & 7))) & 1) * 255u;
      pixels[static_cast<std::size_t>(py) * side + px] = (alpha << 24) | kWhite;
    }
  }
}

}  // namespace

// Puts the replacement character and ASCII first, then each further distinct character of the
// texts. False means the set was full and some were left out; those that fitted are still in use.
bool KTrueText::buildCharacterSet(std::int32_t count, const void* const* texts,
                                  std::int32_t encoding) {
  CharacterSet& set = characterSet();
  std::vector<bool> present(kCodePointCount, false);
  std::int32_t n = 0;
  set.list[n++] = kReplacementChar;
  for (std::uint32_t c = kFirstPrintable; c <= kLastAscii; ++c) {
    set.list[n++] = c;
    present[c] = true;
  }
  set.encoding = encoding;
  bool overflow = false;
  // A text in an id the decoder does not know could never reach its terminator.
  if (texts && isKnownEncoding(encoding)) {
    for (std::int32_t t = 0; t < count; ++t) {
      if (!texts[t]) continue;
      std::int32_t position = 0;
      for (;;) {
        const std::uint32_t c = decodeChar(encoding, texts[t], &position, true);
        if (c == 0) break;
        // The range test must come before the lookup, as present has no flag for a value of
        // 0x110000 or above.
        if (c < kFirstPrintable || c >= kCodePointCount || c == kByteOrderMark ||
            c == kReplacementChar || present[c]) {
          continue;
        }
        if (n < kMaxCharacters)
          set.list[n++] = c;
        else
          overflow = true;
        present[c] = true;
      }
    }
  }
  set.count = n;
  sortCharacterSet();
  return !overflow;
}

std::int32_t KTrueText::getCharacterSetCount() { return characterSet().count; }

const std::uint32_t* KTrueText::getCharacterSet() { return characterSet().list.data(); }

void KTrueText::sortCharacterSet() {
  CharacterSet& set = characterSet();
  const std::int32_t n = std::max(set.count, 0);
  // Faces render their glyphs in this order, and the block index relies on it.
  std::sort(set.list.begin(), set.list.begin() + n);
  set.blockCount = 0;
  // Once sorted, characters of one block lie together, so a change between neighbours marks a new
  // block.
  for (std::int32_t i = 0; i < n; ++i) {
    if (i == 0 ||
        KTextBlockIndex::blockOf(set.list[i]) != KTextBlockIndex::blockOf(set.list[i - 1]))
      ++set.blockCount;
  }
}

KTrueText::KTrueText(const char* fileName) : mStream(std::make_unique<FT_StreamRec_>()) {
  ensureLibrary();
  {
    // Faces may be made on two threads; the first one defaults the set.
    std::lock_guard<std::mutex> hold(libraryLock());
    if (characterSet().count < 0) {
      makeDefaultCharacterSet();
      sortCharacterSet();
    }
    // One entry more than the set, for the blank glyph that closes the table.
    mGlyphs.resize(static_cast<std::size_t>(characterSet().count) + 1);
  }
  if (fileName) loadFont(fileName);
}

KTrueText::~KTrueText() {
  for (std::int32_t i = kPageCount - 1; i >= 0; --i) mPages[i].reset();
  closeFont();
}

void KTrueText::closeFont() {
  if (mFace) {
    std::lock_guard<std::mutex> hold(libraryLock());
    FT_Done_Face(mFace);  // closes the stream, which drops the file
  }
  mFace = nullptr;
  mFile.reset();
}

// The old font is closed first, so a failed load leaves the object without a font and not with the
// previous one.
bool KTrueText::loadFont(const char* fileName) {
  closeFont();
  if (!fileName) return false;
  auto file = std::make_unique<KResource>();
  if (file->open(fileName) != K_RES_OK) return false;
  long size = 0;
  // FreeType wants the stream's length in advance, so it is found by seeking to the end and back.
  if (file->seek(SEEK_END, 0) != K_RES_OK || file->tell(&size) != K_RES_OK ||
      file->seek(SEEK_SET, 0) != K_RES_OK) {
    return false;
  }
  mFile = std::move(file);

  *mStream = FT_StreamRec_{};
  mStream->size = static_cast<unsigned long>(size);
  mStream->pos = 0;
  // The callbacks are static and find their object through this pointer, so the object must stay
  // at its address while a face is open.
  mStream->descriptor.pointer = this;
  mStream->read = &KTrueText::streamRead;
  mStream->close = &KTrueText::streamClose;

  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = mStream.get();
  bool opened = false;
  {
    std::lock_guard<std::mutex> hold(libraryLock());
    opened = library() && FT_Open_Face(library(), &args, 0, &mFace) == 0;
  }
  if (!opened) {
    mFace = nullptr;
    // Without a library FreeType never ran and closed no stream, so the file has to be dropped
    // here.
    mFile.reset();
    return false;
  }
  std::snprintf(mFontFileName, sizeof mFontFileName, "%s", fileName);
  // A face opened in place of another keeps the size its owner asked for.
  if (mSizeSet) requestSize(mPointSize);
  mPagesDirty = true;
  return true;
}

unsigned long KTrueText::streamRead(FT_StreamRec_* stream, unsigned long offset,
                                    unsigned char* buffer, unsigned long count) {
  auto* face = static_cast<KTrueText*>(stream->descriptor.pointer);
  // A pure seek (count 0) reports failure with a non-zero result, a read with 0 bytes.
  if (!face || !face->mFile || offset > static_cast<unsigned long>(LONG_MAX) ||
      face->mFile->seek(SEEK_SET, static_cast<long>(offset)) != K_RES_OK) {
    return count == 0 ? 1 : 0;
  }
  if (count == 0) return 0;
  // A failed read counts as no bytes at all.
  return face->mFile->read(buffer, count) == K_RES_OK ? count : 0;
}

void KTrueText::streamClose(FT_StreamRec_* stream) {
  auto* face = static_cast<KTrueText*>(stream->descriptor.pointer);
  if (face) face->mFile.reset();
}

bool KTrueText::requestSize(std::int32_t points) {
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.width = fixed26_6(points);
  request.height = fixed26_6(points);
  request.horiResolution = kDotsPerInch;
  request.vertResolution = kDotsPerInch;
  return FT_Request_Size(mFace, &request) == 0;
}

void KTrueText::setPointSize(std::int32_t points) {
  if (!mFace) return;
  const std::int32_t before = getHeight();
  if (!requestSize(points)) return;
  mSizeSet = true;
  mPointSize = points;
  // mExtraHeight is in both readings and cancels out, so the pages are rebuilt just when the
  // font's own line height in whole pixels has changed.
  if (getHeight() != before) {
    mPagesDirty = true;
    buildGlyphPages();
  }
}

void KTrueText::preparePages() {
  // On another thread the pages simply stay pending until the drawing thread calls.
  if (!mPagesPending || !KMiscTools::isDrawingThread()) return;
  mPagesPending = false;
  for (std::int32_t i = kPageCount - 1; i >= 0; --i) {
    // The old picture goes before the pixels it was made from are replaced.
    mPages[i].reset();
    mPagePixels[i] = std::move(mNewPixels[i]);
    mNewPixels[i].clear();
  }
  mPageCount = 0;
  for (std::int32_t i = 0; i < kPageCount; ++i) {
    if (!mPagePixels[i].empty()) makePage(i);
  }
  makeSharedTextBatch();
}

std::int32_t KTrueText::getTextEncoding() { return characterSet().encoding; }

std::int32_t KTrueText::getHeight() {
  if (!mFace || !mFace->size) return 0;
  return pixels26_6(mFace->size->metrics.height) + mExtraHeight;
}

bool KTrueText::prepareGlyphs() {
  if (!mFace) return false;
  if (mPagesDirty) buildGlyphPages();
  return true;
}

// A character outside the set falls back to the replacement glyph. The result is -1 only for a
// table without glyphs and for the byte order mark.
std::int32_t KTrueText::findGlyph(std::uint32_t codePoint) const {
  if (mGlyphCount <= 0 || codePoint == kByteOrderMark) return -1;
  const std::int32_t index = mIndex.find(codePoint);
  return index < 0 ? mReplacementGlyph : index;
}

bool KTrueText::glyphView(std::uint32_t codePoint, KTextGlyphView& view) const {
  const std::int32_t index = findGlyph(codePoint);
  if (index < 0) return false;
  const KTrueTextGlyph& g = mGlyphs[index];
  // While new pixels wait, mPages still holds pictures of the old layout, which the new rectangles
  // do not fit, so no page is handed out. The metrics are already the new ones.
  view.page = !mPagesPending && g.page >= 0 && g.page < kPageCount ? mPages[g.page].get() : nullptr;
  view.sx1 = g.x1;
  view.sy1 = g.y1;
  view.sx2 = g.x2;
  view.sy2 = g.y2;
  view.advance = g.advance;
  view.pageExtra = 0.0f;
  view.before = 0.0f;
  view.xOffset = g.xOffset;
  view.yOffset = g.yOffset;
  return true;
}

void KTrueText::makePage(std::int32_t page) {
  const std::int32_t side = mNewSide;
  mPages[page].reset(createKGraphic());
  ++mPageCount;
  KGraphic* picture = mPages[page].get();
  if (!picture) return;
  picture->makePictureFromPixels(mPagePixels[page].data(), side, side, true, true, 0, nullptr);
  picture->setTextureFiltering(true);
  dressPage(picture);
}

// Works in two passes: the first loads each character for its size and gives it a place, the
// second renders into pixel pages once their common side is known.
void KTrueText::buildGlyphPages() {
  if (!mFace) return;
  mPagesDirty = false;
  for (auto& pixels : mNewPixels) pixels.clear();
  if (!mSizeSet) requestSize(kDefaultPoints);

  // Place every glyph of the set: rows left to right, pages top to bottom.
  const std::int32_t baseline = pixels26_6(mFace->size->metrics.ascender);
  float penX = kGlyphGap;
  float penY = kGlyphGap;
  float rowHeight = 0.0f;
  float widest = 0.0f;
  std::int32_t page = 0;
  std::int32_t stored = 0;
  // getHeight adds this value, so one left from an earlier build would sway the choice of page
  // size below.
  mExtraHeight = 0;
  const std::int32_t pageSide =
      getHeight() < kLargePageLineHeight ? kSmallPageSide : kLargePageSide;
  const CharacterSet& set = characterSet();
  // The table got its size at construction, so a larger set built since then is cut to fit, with
  // one entry kept for the closing glyph.
  const auto capacity = static_cast<std::int32_t>(mGlyphs.size()) - 1;
  for (std::int32_t k = 0; k < set.count && stored < capacity; ++k) {
    const std::uint32_t c = set.list[k];
    // A character the font lacks still loads, as the font's own missing glyph; only one that fails
    // to load is left out.
    if (FT_Load_Char(mFace, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot slot = mFace->glyph;
    const auto w = static_cast<float>(slot->bitmap.width);
    const auto h = static_cast<float>(slot->bitmap.rows);
    // On a page of 256, a glyph 25 wide at pen 230 needs 257 with its gap, so it opens a new row.
    if (penX + w + kGlyphGap > static_cast<float>(pageSide)) {
      widest = std::max(widest, std::trunc(penX));
      penY += rowHeight + kGlyphGap;
      penX = kGlyphGap;
    }
    // rowHeight carries over from row to row of a page, so a fresh row is judged by the height
    // reached so far.
    if (penY + rowHeight > static_cast<float>(pageSide)) {
      if (page == kPageCount - 1) {
        engineLog(
            "KTrueText: %s: maximum graphics per font reached, some characters will be missing, "
            "WARNING.",
            mFontFileName);
        break;
      }
      ++page;
      penX = kGlyphGap;
      penY = kGlyphGap;
      rowHeight = 0.0f;
    }
    KTrueTextGlyph& g = mGlyphs[stored++];
    g.codePoint = c;
    g.x1 = penX;
    g.y1 = penY;
    g.x2 = penX + w;
    g.y2 = penY + h;
    g.page = page;
    g.xOffset = static_cast<float>(slot->bitmap_left);
    // Measured from the top of the line: with the baseline at 15 and a glyph top 11 above it, the
    // glyph starts at 4.
    g.yOffset = static_cast<float>(baseline - slot->bitmap_top);
    g.advance = static_cast<float>(pixels26_6(slot->advance.x));
    // The margin is added only when a glyph exceeds the current height: 12 gives 17, a later 15
    // leaves it, and 18 makes it 23.
    if (h > rowHeight) rowHeight = h + kRowMargin;
    penX += w + kGlyphGap;
    // A glyph may rise above the ascender: baseline 15 and top 18 give a yOffset of -3 and an
    // extra height of 3. The loop below shifts all glyphs down by the largest such excess, so none
    // starts above the line.
    mExtraHeight = std::max(mExtraHeight, slot->bitmap_top - baseline);
  }
  mGlyphs[stored] = KTrueTextGlyph{};
  for (std::int32_t i = 0; i < stored; ++i) mGlyphs[i].yOffset += static_cast<float>(mExtraHeight);

  // One side for every page; once a second page was opened, the first ones are full.
  widest = std::max(widest, std::trunc(penX));
  const float used = std::max(widest, std::trunc(penY) + rowHeight);
  // Doubling from 4 keeps the side a power of two: 130 used pixels make it 256.
  std::int32_t side = kSmallestPageSide;
  while (static_cast<float>(side) < used) side *= 2;
  if (page > 0) side = std::max(side, pageSide);

  // Render the pages.
  const auto pixelCount = static_cast<std::size_t>(side) * side;
  std::vector<std::uint32_t> pixels(pixelCount, 0);
  for (std::int32_t i = 0; i < stored; ++i) {
    const KTrueTextGlyph& g = mGlyphs[i];
    if (FT_Load_Char(mFace, g.codePoint, FT_LOAD_RENDER) == 0) {
      copyBitmap(mFace->glyph->bitmap, static_cast<std::int32_t>(g.x1),
                 static_cast<std::int32_t>(g.y1), pixels, side);
    }
    // Glyphs were placed page by page, so a new page number on the next one means this page is
    // complete. The move gives the buffer away, so it is filled with zeros again if another page
    // follows.
    if (i + 1 == stored || mGlyphs[i + 1].page != g.page) {
      mNewPixels[g.page] = std::move(pixels);
      if (i + 1 < stored) pixels.assign(pixelCount, 0);
    }
  }
  mNewSide = side;
  mPagesPending = true;
  mGlyphCount = stored;

  // Index the glyphs; they follow the sorted set, so blocks open in ascending order.
  mIndex.clear();
  // The first glyph stands in when the replacement character was not stored. Its code sorts near
  // the end of the set, so it can be lost when the pages run out.
  mReplacementGlyph = 0;
  for (std::int32_t i = 0; i < stored; ++i) {
    const std::uint32_t c = mGlyphs[i].codePoint;
    mIndex.openBlock(KTextBlockIndex::blockOf(c));
    mIndex.setEntry(c, i);
    if (c == kReplacementChar) mReplacementGlyph = i;
  }
}
