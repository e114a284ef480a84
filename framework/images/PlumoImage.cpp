/*
 * Reads picture files into memory, has the engine decode them on the calling thread, and leaves
 * the texture work to GetGraphic on the drawing thread. Loads, pixel edits and queued settings
 * raise mPending, and GetGraphic works them off in one pass. A second route runs through main
 * memory: GetBits merges the colour and alpha files into one buffer, BitsChanged announces edits
 * and UploadBits makes the picture from it. An upload drops file bytes and pixels while mPurge is
 * set, but the paths stay for a later rebuild. The re-entrant mLock guards this state; sizes and
 * grid counts are atomics.
 */
#include "framework/images/PlumoImage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PixelChannels.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

// The order decides which file wins: with both hero.png and hero.jpg present, the name "hero"
// loads hero.png.
constexpr const wchar_t* kColourExtensions[] = {L".png", L".jpg", L".gif", L".tga",
                                                L".bmp", L".jpf", L".jp2", L".j2k"};
// Masks are searched in their own order, with .gif first.
constexpr const wchar_t* kAlphaExtensions[] = {L".gif", L".jpg", L".png", L".tga",
                                               L".bmp", L".jpf", L".jp2", L".j2k"};

constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr std::uint32_t kColourMask = 0x00FFFFFFu;
constexpr std::uint32_t kRedByte = 0xFFu;

// The limit also bounds buffer sizes: 16384 x 16384 pixels of 4 bytes come to 2^30 bytes, which
// still fits a 32-bit size.
bool validSide(std::int32_t side) { return side >= 1 && side <= PlumoImage::kMaxSide; }

// Decodes held bytes, or the file at the path when none are held.
bool decodeFile(const unsigned char* bytes, std::uint32_t count, const std::wstring& path,
                KImage& out) {
  // The path is needed even when bytes are held, because the picture kind is taken from its name.
  if (path.empty()) return false;
  const KImageKind kind = KImage::getKindFromName(WStringToUtf8(path).c_str());
  if (bytes) return out.decode(kind, bytes, count);
  unsigned char* read = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFileWide(path.c_str(), &read, &size)) return false;
  // The size is checked before the cast, so a huge file fails instead of being decoded with a
  // truncated length.
  const bool ok = size <= std::numeric_limits<std::uint32_t>::max() &&
                  out.decode(kind, read, static_cast<std::uint32_t>(size));
  std::free(read);
  return ok;
}

}  // namespace

PlumoImage::PlumoImage() : mGraphic(createKGraphic()) {}

// A render target that is being drawn into is ended first.
PlumoImage::~PlumoImage() { Graphics::ImageDestroyed(this); }

// The outputs change only on success, so callers can try one path after another with the same
// variables.
bool PlumoImage::ReadFile(const std::wstring& path, Bytes& bytes, std::uint32_t& count) {
  unsigned char* read = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFileWide(path.c_str(), &read, &size)) return false;
  // Ownership is taken before the size check, so a file that is too large is still freed on
  // return.
  Bytes owned(read);
  // The limit is that of a signed 32-bit count, because LoadGraphic casts the count to one for the
  // engine.
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  bytes = std::move(owned);
  count = static_cast<std::uint32_t>(size);
  return true;
}

// mPixels ends up empty either way. Keeping the old buffer alive also means a new one cannot get
// the same address and be mistaken for the one in mPictureReads.
void PlumoImage::ReleasePixels() {
  if (mPixels && mPixels.get() == mPictureReads)
    mPictureKept = std::move(mPixels);
  else
    mPixels.reset();
}

// The paths are kept, so decodeFile can read the files again when the pixels are next wanted.
void PlumoImage::FreeFileBytes() {
  mFileBytes.reset();
  mFileByteCount = 0;
  mAlphaBytes.reset();
  mAlphaByteCount = 0;
}

// Sets the size without allocating pixels. For an image that has no files, a following Clear makes
// the zeroed buffer.
void PlumoImage::Create(std::int32_t width, std::int32_t height) {
  ScopedLock hold(mLock);
  if (!validSide(width) || !validSide(height)) {
    engineLog("Plumo::PlumoImage::Create :ERROR: bad size %d x %d", width, height);
    return;
  }
  ReleasePixels();
  mWidth = width;
  mHeight = height;
  BitsChanged();
}

void PlumoImage::Clear() {
  ScopedLock hold(mLock);
  std::uint32_t* bits = GetBits();
  // The size is read after GetBits, which may have just built the pixels from the files and set
  // it.
  const std::int32_t width = mWidth;
  const std::int32_t height = mHeight;
  if (!validSide(width) || !validSide(height)) return;
  if (!bits) {
    mPixels.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    bits = mPixels.get();
  }
  std::fill_n(bits, static_cast<std::size_t>(width) * height, 0u);
  BitsChanged();
}

std::int32_t PlumoImage::GetWidth() { return mWidth; }
std::int32_t PlumoImage::GetHeight() { return mHeight; }
std::int32_t PlumoImage::GetNumRows() { return mNumRows; }
std::int32_t PlumoImage::GetNumCols() { return mNumCols; }
std::int32_t PlumoImage::GetNumCels() { return mNumCels; }

KGraphic* PlumoImage::GetGraphic() {
  if (!mGraphic) return nullptr;
  // Other threads get the picture without the pending work being applied, and the flag stays up
  // for the drawing thread.
  if (!mPending.load(std::memory_order_acquire) || !KMiscTools::isDrawingThread())
    return mGraphic.get();
  ScopedLock hold(mLock);
  // The flag is lowered under the lock and before the work. Setters raise it while holding the
  // same lock, so a request that comes in later is not lost.
  mPending.store(false, std::memory_order_relaxed);
  // Pixels go before decoded files: once they are uploaded, mUploaded is true and step 2 below is
  // skipped. This matters after GetBits, which may have used up the file bytes that step 2 needs.
  if (mPixelsChanged || (mPixels && !mUploaded)) {
    mUploaded = UploadBits();
    mPixelsChanged = false;
  }
  if (mLoaded && !mUploaded) mUploaded = LoadGraphic(2);
  // Settings are applied last, so they reach the textures made just above.
  if (mFilterPending) {
    mGraphic->setTextureFiltering(mFilterSmooth);
    mFilterPending = false;
  }
  if (mWrapPending) {
    mGraphic->setTextureWrap(mWrapMode);
    mWrapPending = false;
  }
  return mGraphic.get();
}

// Tests a candidate by reading it in full and dropping the bytes, through the same ReadFile and in
// the same order as LoadFromFile, so both settle on the same file.
std::wstring PlumoImage::FindImageFile(const std::wstring& fileName) {
  Bytes bytes;
  std::uint32_t count = 0;
  if (ReadFile(fileName, bytes, count)) return fileName;
  for (const wchar_t* extension : kColourExtensions)
    if (ReadFile(fileName + extension, bytes, count)) return fileName + extension;
  return {};
}

std::wstring PlumoImage::ImageExtensionList() {
  std::wstring list;
  for (const wchar_t* extension : kColourExtensions)
    list += (list.empty() ? L"" : L", ") + std::wstring(extension);
  return list;
}

bool PlumoImage::LoadFromFile(const std::string& fileName, bool lookForAlpha) {
  return LoadFromFile(StringToWString(fileName), lookForAlpha);
}

// Extensions are appended, not swapped: "hero.bmp" is tried as it is, then as "hero.bmp.png" and
// so on. When nothing can be read, the image keeps its earlier state.
bool PlumoImage::LoadFromFile(const std::wstring& fileName, bool lookForAlpha) {
  ScopedLock hold(mLock);
  std::wstring path = fileName;
  Bytes bytes;
  std::uint32_t count = 0;
  if (!ReadFile(path, bytes, count)) {
    bool found = false;
    for (const wchar_t* extension : kColourExtensions) {
      path = fileName + extension;
      if (ReadFile(path, bytes, count)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  mFileBytes = std::move(bytes);
  mFileByteCount = count;
  mFilePath = path;
  if (lookForAlpha) FindAlphaImage(mFilePath);
  // Step 1 decodes without making textures, so the size below is known before the drawing thread
  // has seen the image.
  mLoaded = LoadGraphic(1);
  if (mLoaded) {
    // The decode replaced whatever textures the picture had.
    mUploaded = false;
    ApplyFiltering(true);
    mWidth = static_cast<std::int32_t>(mGraphic->getWidth());
    mHeight = static_cast<std::int32_t>(mGraphic->getHeight());
    MarkPending();
  }
  return mLoaded;
}

// An empty grid has cels of no size.
std::int32_t PlumoImage::GetCelWidth() {
  // The count is read once, so another thread setting it to 0 between the test and the division
  // cannot cause a division by zero.
  const std::int32_t columns = mNumCols;
  // The division rounds down: 100 pixels in 3 columns give cels of 33, and the last pixel column
  // belongs to none.
  return columns < 1 ? 0 : mWidth / columns;
}

std::int32_t PlumoImage::GetCelHeight() {
  const std::int32_t rows = mNumRows;
  return rows < 1 ? 0 : mHeight / rows;
}

// Cels are numbered along the rows, and numbers outside the range wrap. With 8 cels in 4 columns,
// cel 9 becomes 1 (column 1, row 0) and cel -1 becomes 7 (column 3, row 1).
Rect PlumoImage::GetCelRect(std::int32_t cel) {
  const std::int32_t cels = std::max<std::int32_t>(mNumCels, 1);
  const std::int32_t columns = std::max<std::int32_t>(mNumCols, 1);
  std::int32_t c = cel % cels;
  if (c < 0) c += cels;
  return GetCelRect(c % columns, c / columns);
}

Rect PlumoImage::GetCelRect(std::int32_t column, std::int32_t row) {
  const std::int32_t columns = std::max<std::int32_t>(mNumCols, 1);
  const std::int32_t rows = std::max<std::int32_t>(mNumRows, 1);
  // The remainder of a negative number is negative in C++, hence the added count: with 4 columns,
  // -1 gives 3 and 5 gives 1.
  if (column < 0 || column >= columns) column = ((column % columns) + columns) % columns;
  if (row < 0 || row >= rows) row = ((row % rows) + rows) % rows;
  const std::int32_t width = GetCelWidth();
  const std::int32_t height = GetCelHeight();
  return Rect(width * column, height * row, width, height);
}

std::int32_t PlumoImage::GetAnimCel(std::int32_t time) {
  ScopedLock hold(mLock);
  return mAnimation.GetCel(time);
}

// Treats the image as one strip, running down with a single column and across otherwise. A 600 x
// 100 image with 6 columns gives cel 2 the rectangle 200, 0, 100, 100.
Rect PlumoImage::GetAnimCelRect(std::int32_t time) {
  const std::int32_t cel = GetAnimCel(time);
  if (mNumCols < 2) return Rect(0, GetCelHeight() * cel, mWidth, GetCelHeight());
  return Rect(GetCelWidth() * cel, 0, GetCelWidth(), mHeight);
}

// Merges the colour and alpha files into one buffer, using held bytes first and the disk
// otherwise. One of the two files is enough, and mPixels is not touched until every check has
// passed.
bool PlumoImage::BuildPixels() {
  KImage colour;
  KImage alpha;
  const bool haveColour = decodeFile(mFileBytes.get(), mFileByteCount, mFilePath, colour);
  if (haveColour) {
    mFileBytes.reset();
    mFileByteCount = 0;
  }
  const bool haveAlpha = decodeFile(mAlphaBytes.get(), mAlphaByteCount, mAlphaFilePath, alpha);
  if (haveAlpha) {
    mAlphaBytes.reset();
    mAlphaByteCount = 0;
  }
  const KImage* shape = haveColour ? &colour : haveAlpha ? &alpha : nullptr;
  if (!shape) return false;
  // One index walks both pictures in the loop below, so their sizes must match.
  if (haveColour && haveAlpha &&
      (colour.getWidth() != alpha.getWidth() || colour.getHeight() != alpha.getHeight()))
    return false;
  const std::int32_t width = shape->getWidth();
  const std::int32_t height = shape->getHeight();
  if (!validSide(width) || !validSide(height)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
  // Either picture may be undecoded here; the loop reads a pointer only when its flag is set.
  const std::uint32_t* source = colour.getPixels();
  const std::uint32_t* mask = alpha.getPixels();
  // The alpha file is grey: its red byte carries the alpha.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t rgb = haveColour ? source[i] : kWhite;
    // With a mask, the colour's own alpha is replaced: 0xFF336699 with a mask red of 0x80 keeps
    // 0x336699 and takes 0x80 as its alpha. Without one the colour pixel is copied whole, and a
    // mask alone shapes plain white.
    pixels[i] = haveAlpha ? (rgb & kColourMask) | (mask[i] & kRedByte) << kAlphaShift : rgb;
  }
  mPixels = std::move(pixels);
  mWidth = width;
  mHeight = height;
  BitsChanged();
  return true;
}

std::uint32_t* PlumoImage::GetBits() {
  ScopedLock hold(mLock);
  if (!mPixels) BuildPixels();
  // The caller now holds a pointer into the buffer, so the next upload must not purge it.
  if (mPixels) mPurge = false;
  return mPixels.get();
}

void PlumoImage::SetBits(const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
  ScopedLock hold(mLock);
  // Passing null or the image's own buffer copies nothing and only drops the file bytes; memcpy
  // must not be given overlapping ranges.
  if (pixels && pixels != mPixels.get()) {
    if (!validSide(width) || !validSide(height)) {
      engineLog("Plumo::PlumoImage::SetBits :ERROR: bad size %d x %d", width, height);
      return;
    }
    // A buffer of the same size is overwritten in place, so pointers from GetBits stay valid.
    if (width != mWidth || height != mHeight || !mPixels) {
      ReleasePixels();
      mPixels.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]);
      mWidth = width;
      mHeight = height;
    }
    std::memcpy(mPixels.get(), pixels, static_cast<std::size_t>(width) * height * sizeof(*pixels));
    BitsChanged();
  }
  FreeFileBytes();
}

// Works once: the purge after the next upload goes through FreeData, which lowers the flag again.
void PlumoImage::SetPurgeBits(bool purge) {
  ScopedLock hold(mLock);
  mPurge = purge;
}

// Call this after writing through the GetBits pointer, since the writes alone do not cause an
// upload.
void PlumoImage::BitsChanged() {
  ScopedLock hold(mLock);
  mPixelsChanged = true;
  MarkPending();
}

void PlumoImage::SetWrapMode(std::int32_t mode) {
  if (mode < 0 || mode > 2) return;
  ScopedLock hold(mLock);
  // The mode is stored before the thread check, so several calls made off the drawing thread
  // collapse into one update with the last mode.
  mWrapMode = mode;
  if (mGraphic && KMiscTools::isDrawingThread()) {
    mGraphic->setTextureWrap(mode);
    return;
  }
  mWrapPending = true;
  MarkPending();
}

std::int32_t PlumoImage::GetWrapMode() {
  ScopedLock hold(mLock);
  return mWrapMode;
}

bool PlumoImage::GetNoFiltering() { return mNoFiltering; }

void PlumoImage::SetNoFiltering(bool noFiltering) { mNoFiltering = noFiltering; }

// Grid counts are stored unchecked. The readers cope with zero or less: cel sizes become 0 and cel
// lookups count at least one.
void PlumoImage::SetNumRows(std::int32_t count) { mNumRows = count; }

void PlumoImage::SetNumCols(std::int32_t count) { mNumCols = count; }

void PlumoImage::SetNumCels(std::int32_t count) { mNumCels = count; }

void PlumoImage::SetAnimation(const ImageAnimation& animation) {
  ScopedLock hold(mLock);
  mAnimation = animation;
}

ImageAnimation PlumoImage::GetAnimation() {
  ScopedLock hold(mLock);
  return mAnimation;
}

// The pending fields are plain members, so the caller must hold mLock, as LoadFromFile does.
void PlumoImage::ApplyFiltering(bool smooth) {
  if (mGraphic && KMiscTools::isDrawingThread()) {
    mGraphic->setTextureFiltering(smooth);
    return;
  }
  mFilterSmooth = smooth;
  mFilterPending = true;
  MarkPending();
}

// Works from the held bytes alone and does not go to disk, so it fails once they have been freed.
// Colour with mask, colour alone and mask alone are the three cases.
bool PlumoImage::LoadGraphic(std::int32_t step) {
  ScopedLock hold(mLock);
  if (!mGraphic) return false;
  constexpr bool kTrueColour = true;
  constexpr std::int32_t kNoSplice = 0;
  bool ok = false;
  if (mFileBytes && !mFilePath.empty()) {
    const std::string name = WStringToUtf8(mFilePath);
    if (mAlphaBytes && !mAlphaFilePath.empty()) {
      const std::string maskName = WStringToUtf8(mAlphaFilePath);
      ok = mGraphic->loadPictureWithMaskFromMemory(
          name.c_str(), mFileBytes.get(), static_cast<std::int32_t>(mFileByteCount),
          maskName.c_str(), mAlphaBytes.get(), static_cast<std::int32_t>(mAlphaByteCount),
          kTrueColour, kNoSplice, step, nullptr);
    } else {
      ok = mGraphic->loadPictureFromMemory(name.c_str(), mFileBytes.get(),
                                           static_cast<std::int32_t>(mFileByteCount), kTrueColour,
                                           true, kNoSplice, step, nullptr);
    }
  } else if (mAlphaBytes && !mAlphaFilePath.empty()) {
    const std::string maskName = WStringToUtf8(mAlphaFilePath);
    ok = mGraphic->loadPictureFromMemory(maskName.c_str(), mAlphaBytes.get(),
                                         static_cast<std::int32_t>(mAlphaByteCount), kTrueColour,
                                         false, kNoSplice, step, nullptr);
  } else {
    return false;
  }
  // After step 1 the bytes must stay, because step 2 passes them to the engine again.
  if (ok && step != 1 && mPurge) FreeData();
  return ok;
}

bool PlumoImage::UploadBits() {
  ScopedLock hold(mLock);
  if (!mPixels || !mGraphic) return false;
  const bool ok =
      mGraphic->makePictureFromPixels(mPixels.get(), mWidth, mHeight, true, true, 0, nullptr);
  if (ok) {
    mUploaded = true;
    // The picture now reads this copy; an older buffer it kept is no longer read.
    mPictureReads = mPixels.get();
    mPictureKept.reset();
    // The order matters: mPictureReads is already set, so FreeData moves this buffer into
    // mPictureKept instead of freeing it, and the reset above must come first or it would free
    // that buffer.
    if (mPurge) FreeData();
  }
  return ok;
}

void PlumoImage::FindAlphaImage(const std::string& fileName) {
  FindAlphaImage(StringToWString(fileName));
}

// For "art/hero.png" it tries "art/_hero" with each extension, then "art/hero_" with each, and
// keeps the first file that reads.
void PlumoImage::FindAlphaImage(const std::wstring& fileName) {
  ScopedLock hold(mLock);
  mAlphaBytes.reset();
  mAlphaByteCount = 0;
  const std::size_t separator = fileName.find_last_of(L"/\\");
  const std::size_t baseStart = separator == std::wstring::npos ? 0 : separator + 1;
  const std::wstring folder = fileName.substr(0, baseStart);
  std::wstring base = fileName.substr(baseStart);
  // The dot is searched for in the base name only, so a folder such as "v1.2" is not cut.
  const std::size_t dot = base.rfind(L'.');
  if (dot != std::wstring::npos) base.erase(dot);
  const std::wstring stems[] = {folder + L"_" + base, folder + base + L"_"};
  for (const std::wstring& stem : stems)
    for (const wchar_t* extension : kAlphaExtensions) {
      const std::wstring path = stem + extension;
      if (ReadFile(path, mAlphaBytes, mAlphaByteCount)) {
        mAlphaFilePath = path;
        return;
      }
    }
}

// Textures, size and paths survive. Pixels that came from SetBits on an image without files cannot
// be rebuilt afterwards.
void PlumoImage::FreeData() {
  ScopedLock hold(mLock);
  ReleasePixels();
  FreeFileBytes();
  mPurge = false;
}

std::wstring PlumoImage::GetFilePath() {
  ScopedLock hold(mLock);
  return mFilePath;
}

std::wstring PlumoImage::GetAlphaFilePath() {
  ScopedLock hold(mLock);
  return mAlphaFilePath;
}

}  // namespace Plumo
