/*
 * Loads a font as a KText built from parsed character records and glyph pages, or as a KTrueText
 * over a font file, and answers height and width queries from it. Load and LoadXMLData only gather
 * data and create the text object; the first Prepare gives a bitmap font its table and kerning,
 * and a Prepare on the drawing thread attaches the pages. Width queries go through Prepare, so
 * they work before anything is drawn. Methods call each other while holding mLock, so the lock has
 * to be re-entrant.
 */
#include "framework/fonts/PlumoFont.h"

#include <cmath>

#include "engine/core/KMiscTools.h"
#include "engine/text/KTextFace.h"
#include "engine/text/KTrueText.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

// Both casts give null for a null face as well as for the other kind, so callers need only one
// test.
KText* asBitmap(KTextFace* face) { return dynamic_cast<KText*>(face); }
KTrueText* asTrueType(KTextFace* face) { return dynamic_cast<KTrueText*>(face); }

// The constant 2147483647.0f is stored as 2147483648, the nearest float, so >= catches every value
// too large for the cast. NaN becomes 0, and 7.9 becomes 7.
std::int32_t truncated(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

}  // namespace

PlumoFont::PlumoFont() { Reset(); }

PlumoFont::PlumoFont(const std::wstring& path) {
  Reset();
  Load(path);
}

PlumoFont::PlumoFont(const PlumoFont& source) {
  Reset();
  ScopedLock hold(source.mLock);
  mAscent = source.mAscent;
  mDescent = source.mDescent;
  mTopGap = source.mTopGap;
  mHeight = source.mHeight;
  mKerning = source.mKerning;
  mSize = source.mSize;
  mName = source.mName;
  mStyle = source.mStyle;
  mPath = source.mPath;
  mColor = Color(0, 0, 0, 255);
  if (asBitmap(source.mTextObject)) {
    for (std::int32_t i = 0; i < kPageCount; ++i) mPages[i] = source.mPages[i];
    mChars = source.mChars;
    // The copy shares the page images but gets its own KText; mPrepared is still false, so the
    // first Prepare builds its table from the copied records.
    mTextObject = new KText;
    mOwnsTextObject = true;
  } else {
    Load(mPath);
  }
}

PlumoFont::~PlumoFont() {
  // The text object goes first, because a bitmap face reads mTableBuffer and uses the pages'
  // pictures.
  DropTextObject();
  mTableBuffer.clear();
  ReleasePages();
}

void PlumoFont::Reset() {
  // The text object and the table are not freed here; whoever resets a loaded font owns them.
  mTextObject = nullptr;
  mOwnsTextObject = true;
  mPrepared = false;
  mPagesAttached = false;
  mKerning = 0;
  mSize = 12;
  mFaceSize = -1;
  mAscent = 0;
  mDescent = 0;
  mTopGap = 0;
  mHeight = 0;
  mSpecFont = false;
  mColor = Color(255, 255, 255, 255);
  mBold = false;
  mShadow = false;
}

// Resetting mFaceSize makes the next SetPointSize reach a new face even when the size is
// unchanged.
void PlumoFont::DropTextObject() {
  if (mOwnsTextObject) delete mTextObject;
  mTextObject = nullptr;
  mOwnsTextObject = true;
  mFaceSize = -1;
  mPagesAttached = false;
}

void PlumoFont::ReleasePages() {
  for (SharedItemRef<PlumoImage>& page : mPages) page.Release();
}

bool PlumoFont::Load(const std::string& path) { return Load(StringToWString(path)); }

void PlumoFont::Unload(const std::wstring& path) {
  DropTextObject();
  ReleasePages();
  mPath = path;
  mPrepared = false;
}

// The text object is made only after a successful parse, so after a failed one Prepare returns
// null and the width queries give -1.
bool PlumoFont::Load(const std::wstring& path) {
  ScopedLock hold(mLock);
  Unload(path);
  if (StringToLower(GetPathExtension(path)) == L"xml") {
    if (!ParseXMLFile(path)) return false;
    mTextObject = new KText;
  } else {
    // UTF-8, so that a name outside ASCII reaches the file system intact.
    mTextObject = new KTrueText(WStringToUtf8(path).c_str());
  }
  mOwnsTextObject = true;
  return true;
}

bool PlumoFont::LoadXMLData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name) {
  ScopedLock hold(mLock);
  Unload(name);
  if (!ParseXMLData(bytes, size, name)) return false;
  mTextObject = new KText;
  mOwnsTextObject = true;
  return true;
}

bool PlumoFont::NameTest(const std::wstring&, const std::wstring&) { return false; }

void PlumoFont::SetPointSize(std::int32_t size) {
  ScopedLock hold(mLock);
  KTrueText* face = asTrueType(mTextObject);
  if (!face) return;
  mSize = size;
  if (size == mFaceSize) return;
  mFaceSize = size;
  face->setPointSize(size);
}

std::int32_t PlumoFont::GetAscent() { return Locked(mAscent); }
std::int32_t PlumoFont::GetTopGap() { return Locked(mTopGap); }
std::int32_t PlumoFont::GetDescent() { return Locked(mDescent); }

std::int32_t PlumoFont::GetHeight() {
  ScopedLock hold(mLock);
  if (!mTextObject) return mHeight;
  return std::max(mHeight, mTextObject->getHeight());
}

std::int32_t PlumoFont::GetKerning() { return Locked(mKerning); }

// Before Prepare only the field matters, since Prepare passes mKerning to the pages; afterwards
// the new value has to be written to each page here.
void PlumoFont::SetKerning(std::int32_t kerning) {
  ScopedLock hold(mLock);
  mKerning = kerning;
  KText* text = asBitmap(mTextObject);
  if (!mPrepared || !text) return;
  for (std::int32_t i = 0; i < kPageCount; ++i) text->setPageValue(i, static_cast<float>(kerning));
}

std::int32_t PlumoFont::GetLineSpacingOffset() {
  ScopedLock hold(mLock);
  KTrueText* face = asTrueType(mTextObject);
  if (!face) return 0;
  return std::max(0, truncated(face->getYSpacing()));
}

std::int32_t PlumoFont::GetLineSpacing() {
  ScopedLock hold(mLock);
  if (!mTextObject) return GetHeight();
  // With mHeight 20, a face height of 18 and a spacing of 4.5, the line is 22.5, cut to 22, which
  // beats GetHeight's 20.
  const float line = static_cast<float>(mTextObject->getHeight()) + mTextObject->getYSpacing();
  return std::max(GetHeight(), truncated(line));
}

std::int32_t PlumoFont::StringWidth(const std::wstring& text) {
  ScopedLock hold(mLock);
  KTextFace* face = Prepare();
  if (!face) return -1;
  return truncated(face->getStringWidth(text.c_str(), 0.0f, 1.0f, K_TEXT_UTF16));
}

std::int32_t PlumoFont::CharWidth(wchar_t c) {
  ScopedLock hold(mLock);
  KTextFace* face = Prepare();
  if (!face) return -1;
  if (asBitmap(face)) {
    const auto code = static_cast<std::uint32_t>(static_cast<std::uint16_t>(c));
    // The table's own advance wins, from the first record if a code occurs twice. A code without a
    // record falls through to the face, whose width is rounded up, 7.2 to 8.
    for (const KTextGlyphRecord& record : mChars) {
      if (record.codePoint == code) return record.advance;
    }
  }
  const std::uint32_t code = static_cast<std::uint16_t>(c);
  return truncated(std::ceil(face->getCharWidth(code, 0.0f)));
}

std::int32_t PlumoFont::CharWidthKern(wchar_t, wchar_t) { return GetKerning(); }

std::wstring PlumoFont::GetName() { return Locked(mName); }
std::wstring PlumoFont::GetStyle() { return Locked(mStyle); }
std::wstring PlumoFont::GetPath() { return Locked(mPath); }
std::int32_t PlumoFont::GetPointSize() { return Locked(mSize); }

void PlumoFont::SetSize(std::int32_t size) {
  ScopedLock hold(mLock);
  mSize = size;
}

void PlumoFont::DrawString(Graphics*, std::int32_t, std::int32_t, const std::wstring&, std::int32_t,
                           std::int32_t) {}

PlumoFont* PlumoFont::Duplicate() { return new PlumoFont(*this); }

KTextFace* PlumoFont::Prepare() {
  ScopedLock hold(mLock);
  KText* text = asBitmap(mTextObject);
  if (!mPrepared) {
    mPrepared = true;
    if (text) {
      // The zero record closes the table for the face and is removed again, so mChars keeps only
      // the parsed characters. mTableBuffer must not change while the face reads it.
      mChars.push_back(KTextGlyphRecord{});
      mTableBuffer = mChars;
      mChars.pop_back();
      text->loadFontTable(mTableBuffer.data());
      for (std::int32_t i = 0; i < kPageCount; ++i)
        text->setPageValue(i, static_cast<float>(mKerning));
      text->setYSpacing(0.0f);
    }
  }
  if (text && !mPagesAttached && KMiscTools::isDrawingThread()) AttachPages(text);
  return mTextObject;
}

void PlumoFont::AttachPages(KText* text) {
  mPagesAttached = true;
  for (std::int32_t i = 0; i < kPageCount; ++i) {
    PlumoImage* page = mPages[i].Get();
    if (page) text->setPage(page->GetGraphic(), i);
  }
}

PlumoImage* PlumoFont::GetPage(std::int32_t page) const {
  if (page < 0 || page >= kPageCount) return nullptr;
  return mPages[page].Get();
}

void PlumoFont::SetTextFace(KTextFace* face) {
  ScopedLock hold(mLock);
  DropTextObject();
  mTextObject = face;
  mOwnsTextObject = false;
  // Marked as prepared so that Prepare leaves the given face's table, kerning and line spacing
  // alone.
  mPrepared = true;
}

}  // namespace Plumo
