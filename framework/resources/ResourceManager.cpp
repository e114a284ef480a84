// Loading and freeing groups, lookups by id and the error box.
#include "framework/resources/ResourceManager.h"

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/images/ImageManager.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/PlumoMovie.h"
#include "framework/images/SharedImageCache.h"
#include "framework/resources/ResourceValues.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"

namespace Plumo {

namespace {

// Both helpers give null when there is no application, so records can still be freed and loads can
// fail in the normal way.
SoundManager* soundManager() { return gApp ? gApp->GetSoundManager() : nullptr; }
MusicManager* musicManager() { return gApp ? gApp->GetMusicManager() : nullptr; }

}  // namespace

// Records.

bool ResourceManager::ImageRes::IsLoaded() const { return mImage.Get() != nullptr; }

void ResourceManager::ImageRes::DeleteResource() { mImage.Release(); }

void ResourceManager::SoundRes::DeleteResource() {
  // A negative id means that no sample is held. The id is reset even when there is no sound
  // manager, so a second call releases nothing.
  if (mSoundId >= 0)
    if (SoundManager* sounds = soundManager()) sounds->ReleaseSample(mSoundId);
  mSoundId = -1;
}

void ResourceManager::MusicRes::DeleteResource() {
  // Same rule as for sounds: a stream is released once, and -1 marks the record as empty.
  if (mStreamId >= 0)
    if (MusicManager* music = musicManager()) music->ReleaseStream(mStreamId);
  mStreamId = -1;
}

bool ResourceManager::FontRes::IsLoaded() const { return mFont.Get() != nullptr; }

void ResourceManager::FontRes::DeleteResource() { mFont.Release(); }

// The record owns its movie, unlike images and fonts, which are held through shared references.
ResourceManager::MovieRes::~MovieRes() { delete mMovie; }

void ResourceManager::MovieRes::DeleteResource() {
  delete mMovie;
  // Without this the destructor would delete the same movie again.
  mMovie = nullptr;
}

// The manager.

ResourceManager::UseGuard::UseGuard(ResourceManager& manager, const char* method)
    : mManager(manager) {
  // Claims the manager for the calling thread without waiting. An empty thread id in mUser means
  // that it is free. If the exchange fails, user receives the id of the present holder: the
  // thread's own id means a nested call, which is let through, and any other id means that the
  // call is refused.
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id user;
  // Acquire pairs with the release store in the destructor, so this thread sees what the previous
  // user wrote to the manager.
  if (mManager.mUser.compare_exchange_strong(user, self, std::memory_order_acquire)) {
    mOuter = true;
  } else if (user != self) {
    mRefused = true;
    engineLog(
        "Plumo::ResourceManager::%s : ERROR : another thread is using the manager; call "
        "refused",
        method);
    return;
  }
  // Only the thread that holds the manager gets here, so a plain counter will do. While
  // LoadResources runs LoadNextResource the depth is 2.
  ++mManager.mUseDepth;
}

ResourceManager::UseGuard::~UseGuard() {
  // A refused guard never took part; touching the depth or the owner would disturb the thread that
  // is using the manager.
  if (mRefused) return;
  --mManager.mUseDepth;
  // Only the outermost guard gives the manager up; a nested one doing so would let another thread
  // in halfway through a call. The depth is lowered first because another thread may enter right
  // after this store.
  if (mOuter) mManager.mUser.store(std::thread::id(), std::memory_order_release);
}

ResourceManager::ResourceManager() = default;

// Takes no UseGuard, so other threads must have finished with the manager by now. The data of each
// record is freed before the record itself goes.
ResourceManager::~ResourceManager() {
  for (ResMap* map : {&mImageMap, &mSoundMap, &mMusicMap, &mFontMap, &mMovieMap}) {
    for (auto& [id, res] : *map) res->DeleteResource();
    map->clear();
  }
}

bool ResourceManager::LoadResources(const std::wstring& group) {
  // Holding the guard for the whole run keeps another thread from getting in between two steps;
  // the guards inside the called methods nest in this one.
  UseGuard use(*this, "LoadResources");
  if (use.Refused()) return false;
  mError.clear();
  mHasFailed = false;
  StartLoadResources(group);
  // LoadNextResource gives false both at the end of the group and on a failure, so mHasFailed is
  // what tells them apart. A group with nothing to load succeeds.
  while (LoadNextResource()) {
  }
  return !mHasFailed;
}

// Begins a load in steps: call this once, then LoadNextResource until it returns false. It also
// clears the last error.
void ResourceManager::StartLoadResources(const std::wstring& group) {
  UseGuard use(*this, "StartLoadResources");
  if (use.Refused()) return;
  mError.clear();
  mHasFailed = false;
  mCurResGroup = group;
  // An unknown group name creates an empty list here, so it loads nothing and is not an error.
  mCurResGroupList = &mResGroupMap[group];
  mLoadList = mCurResGroupList;
  // Starting again goes back to the head of the list; records that are loaded by then are skipped.
  mLoadPosition = 0;
}

// Loads at most one resource per call, so that a caller can do other work in between. True means
// that one was loaded and there may be more.
bool ResourceManager::LoadNextResource() {
  UseGuard use(*this, "LoadNextResource");
  if (use.Refused() || mHasFailed || !mLoadList) return false;
  while (mLoadPosition < mLoadList->size()) {
    BaseRes* res = (*mLoadList)[mLoadPosition++];
    // Skipped records do not use up a call. With a loaded image, a sound and a font in the list,
    // the first call loads the sound and leaves the position at 2, the second loads the font, and
    // the third returns false.
    if (res->mFromProgram || res->IsLoaded()) continue;
    switch (res->mType) {
      case ResType_Image:
        return DoLoadImage(static_cast<ImageRes*>(res));
      case ResType_Sound:
        return DoLoadSound(static_cast<SoundRes*>(res));
      case ResType_Music:
        return DoLoadMusic(static_cast<MusicRes*>(res));
      case ResType_Font:
        return DoLoadFont(static_cast<FontRes*>(res));
      case ResType_Movie:
        return DoLoadMovie(static_cast<MovieRes*>(res));
    }
  }
  return false;
}

namespace {

// The file the picture was to come from and why it did not.
std::wstring ImageFailure(const std::wstring& path) {
  const std::wstring file = PlumoImage::FindImageFile(path);
  return file.empty() ? path + L": not found (also tried " + PlumoImage::ImageExtensionList() + L")"
                      : file + L": damaged or not a picture";
}

}  // namespace

// Takes the picture from the shared cache, merges in any separate alpha, then applies the record's
// settings and pixel changes. The record gets its reference only after the alpha steps, so a
// failure there leaves the record without a picture.
bool ResourceManager::DoLoadImage(ImageRes* res) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  const std::wstring failed =
      L"Plumo::ResourceManager::DoLoadImage : ERROR : Failed to load image: ";
  if (!cache) return Fail(failed + res->mPath);
  bool isNew = false;
  SharedItemRef<PlumoImage> ref =
      cache->GetSharedImage(res->mPath, res->mVariant, res->mAutoFindAlpha, &isNew);
  // The cache may hold an empty entry for this path and variant. It is removed and the picture is
  // asked for once more, with our own reference let go first.
  if (!ref.Get()) {
    ref.Release();
    cache->RemoveSharedImage(res->mPath, res->mVariant);
    ref = cache->GetSharedImage(res->mPath, res->mVariant, res->mAutoFindAlpha, &isNew);
  }
  PlumoImage* image = ref.Get();
  if (!image) {
    // Leave no empty entry behind: the next request reads the file again.
    ref.Release();
    cache->RemoveSharedImage(res->mPath, res->mVariant);
    return Fail(failed + ImageFailure(res->mPath));
  }
  // Merging alpha rewrites the pixels that all holders share, so it is done just when the cache
  // reports the picture as new.
  if (isNew) {
    if (!res->mAlphaImage.empty() && !LoadAlphaImage(res, image)) return false;
    if (!res->mAlphaGridImage.empty() && !LoadAlphaGridImage(res, image)) return false;
  }
  image->BitsChanged();
  res->mImage = ref;
  image->SetPurgeBits(res->mPurgeBits);
  // No animation, and a wrap mode of 0 further down, leave the picture's own setting alone.
  if (res->mAnimInfo.mKind != ImageAnimation::kNone) image->SetAnimation(res->mAnimInfo);
  image->SetNumRows(res->mRows);
  image->SetNumCols(res->mCols);
  image->SetNumCels(res->mNumCels);
  if (res->mWrapMode != 0) image->SetWrapMode(res->mWrapMode);

  {
    // The drawing thread may be drawing this picture: the pixel steps run as one.
    ScopedLock hold(image->GetLock());
    // A red value of -1 marks that no colorizing was asked for.
    if (res->mColorize.mRed != -1) ImageManager::Colorize(image, res->mColorize);
    if (res->mRotation != 0) ImageManager::CreateRotatedImage(image, res->mRotation);
    if (res->mMirrorX) ImageManager::MirrorHorizontal(image);
    if (res->mMirrorY) ImageManager::MirrorVertical(image);
    if (res->mHue != 0) ImageManager::ShiftHue(image, res->mHue);
    double scaleX = 1.0;
    double scaleY = 1.0;
    // Scale factors are worked out from the current width and height, so they are read after the
    // rotation; any change of size it made is then counted. The lock is let go on the early
    // returns as well.
    if (!ReadScaleFactor(res->mScaleX, image->GetWidth(), scaleX))
      return Fail(L"Plumo::ResourceManager::DoLoadImage : ERROR : Scale X out of range: " +
                  res->mId);
    if (!ReadScaleFactor(res->mScaleY, image->GetHeight(), scaleY))
      return Fail(L"Plumo::ResourceManager::DoLoadImage : ERROR : Scale Y out of range: " +
                  res->mId);
    // A factor of 1.0 on both axes changes nothing, so the scaling is left out.
    if (scaleX != 1.0 || scaleY != 1.0)
      ImageManager::ScaleImage(image, static_cast<float>(scaleX), static_cast<float>(scaleY));
  }
  ResourceLoadedHook(res);
  return true;
}

// Takes the opacity of each pixel from the lowest byte of the matching pixel in a second picture.
// The color bytes stay: 0xFF102030 with an alpha pixel of 0x00000080 becomes 0x80102030. The
// second picture is freed on every way out.
bool ResourceManager::LoadAlphaImage(ImageRes* res, PlumoImage* image) {
  std::unique_ptr<PlumoImage> alpha(ImageManager::LoadImageFile(res->mAlphaImage, true));
  const std::uint32_t* alphaBits = alpha ? alpha->GetBits() : nullptr;
  if (!alphaBits) return Fail(L"Failed to load alpha image: " + res->mAlphaImage);
  // Locked after the alpha file is loaded, so the drawing thread does not wait for the disk.
  ScopedLock hold(image->GetLock());
  std::uint32_t* bits = image->GetBits();
  const std::int32_t width = image->GetWidth();
  const std::int32_t height = image->GetHeight();
  // One index runs through both pixel arrays, so the sizes must be equal; a smaller alpha picture
  // would be read past its end.
  if (!bits || alpha->GetWidth() != width || alpha->GetHeight() != height)
    return Fail(
        L"Plumo::ResourceManager::LoadAlphaImage : ERROR : AlphaImage size mismatch between " +
        res->mPath + L" and " + res->mAlphaImage);
  // Widened before the multiplication so that the product is not computed in 32 bits.
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < count; ++i)
    bits[i] = (bits[i] & 0x00FFFFFFu) | (alphaBits[i] & 0xFFu) << 24;
  image->BitsChanged();
  return true;
}

// Like LoadAlphaImage, but the second picture covers one cell and its opacity is repeated over all
// cells of the grid.
bool ResourceManager::LoadAlphaGridImage(ImageRes* res, PlumoImage* image) {
  std::unique_ptr<PlumoImage> grid(ImageManager::LoadImageFile(res->mAlphaGridImage, true));
  const std::uint32_t* gridBits = grid ? grid->GetBits() : nullptr;
  if (!gridBits) return Fail(L"Failed to load AlphaGridImage: " + res->mAlphaGridImage);
  ScopedLock hold(image->GetLock());
  std::uint32_t* bits = image->GetBits();
  const std::int32_t width = image->GetWidth();
  // Rows and columns must not be zero. The division drops the remainder: a width of 130 with 4
  // columns gives cells of 32, and the last 2 pixel columns keep their alpha.
  const std::int32_t cellWidth = width / res->mCols;
  const std::int32_t cellHeight = image->GetHeight() / res->mRows;
  if (!bits || grid->GetWidth() != cellWidth || grid->GetHeight() != cellHeight)
    return Fail(
        L"Plumo::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch "
        L"between " +
        res->mPath + L" and " + res->mAlphaGridImage);
  for (std::int32_t row = 0; row < res->mRows; ++row)
    for (std::int32_t col = 0; col < res->mCols; ++col)
      for (std::int32_t y = 0; y < cellHeight; ++y) {
        // The start of line y within the cell. With a width of 128 and cells of 32 by 16, row 1,
        // column 2 and y 3 give (16 + 3) * 128 + 64 = 2496, and the grid line starts at 3 * 32 =
        // 96.
        std::uint32_t* out =
            bits + static_cast<std::size_t>(row * cellHeight + y) * width + col * cellWidth;
        const std::uint32_t* in = gridBits + static_cast<std::size_t>(y) * cellWidth;
        for (std::int32_t x = 0; x < cellWidth; ++x)
          out[x] = (out[x] & 0x00FFFFFFu) | (in[x] & 0xFFu) << 24;
      }
  image->BitsChanged();
  return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res) {
  SoundManager* sounds = soundManager();
  // Having no sound manager is treated like a sample that failed to load: both give -1.
  const std::int32_t id = sounds ? sounds->LoadSample(res->mPath, res->mVolume) : -1;
  if (id == -1) return Fail(L"Failed to load sound: " + res->mPath);
  res->mSoundId = id;
  ResourceLoadedHook(res);
  return true;
}

bool ResourceManager::DoLoadMusic(MusicRes* res) {
  MusicManager* music = musicManager();
  const std::int32_t id = music ? music->AutoLoadStream(res->mPath, res->mForceLoad) : -1;
  if (id == -1) return Fail(L"Failed to load stream: " + res->mPath);
  // music cannot be null here, since a missing manager gave -1 and returned above.
  music->SetStreamVolume(id, res->mVolume);
  res->mStreamId = id;
  ResourceLoadedHook(res);
  return true;
}

bool ResourceManager::DoLoadFont(FontRes* res) {
  SharedFontCache* cache = gApp ? gApp->GetSharedFontCache() : nullptr;
  SharedItemRef<PlumoFont> ref;
  // Without a cache the reference stays empty and ends in the same failure as a font that could
  // not be loaded.
  if (cache) ref = cache->GetSharedFont(res->mPath, res->mVariant, nullptr);
  PlumoFont* font = ref.Get();
  if (!font) return Fail(L"Failed to load font: " + res->mPath);
  res->mFont = ref;
  // The point size is used for TrueType fonts alone; for others the record's size has no effect.
  if (res->mTrueType) font->SetPointSize(res->mSize);
  ResourceLoadedHook(res);
  return true;
}

bool ResourceManager::DoLoadMovie(MovieRes* res) {
  // Held by a unique_ptr so that a failed open frees the movie. On success release hands it to the
  // record, which deletes it later.
  auto movie = std::make_unique<PlumoMovie>();
  if (!movie->OpenFile(res->mPath, res->mPreload))
    return Fail(L"Plumo::ResourceManager::DoLoadMovie : ERROR : Failed to load Movie: " +
                res->mPath);
  res->mMovie = movie.release();
  ResourceLoadedHook(res);
  return true;
}

// Frees the loaded data but keeps the records, so the same group can be loaded again. An empty
// group name means all groups.
void ResourceManager::DeleteResources(const std::wstring& group) {
  UseGuard use(*this, "DeleteResources");
  if (use.Refused()) return;
  for (ResMap* map : {&mImageMap, &mSoundMap, &mMusicMap, &mFontMap, &mMovieMap})
    DeleteResourceMap(*map, group);
}

void ResourceManager::DeleteResourceMap(ResMap& map, const std::wstring& group) {
  for (auto& [id, res] : map)
    if (group.empty() || res->mResGroup == group) res->DeleteResource();
}

// An empty group name counts all records, including those the program added; a named group leaves
// those out. A refused call gives 0, the same as a group with no records.
std::int32_t ResourceManager::GetNumResources(const std::wstring& group) {
  UseGuard use(*this, "GetNumResources");
  if (use.Refused()) return 0;
  std::int32_t count = 0;
  for (const ResMap* map : {&mImageMap, &mSoundMap, &mMusicMap, &mFontMap, &mMovieMap}) {
    if (group.empty()) {
      count += static_cast<std::int32_t>(map->size());
      continue;
    }
    for (const auto& [id, res] : *map)
      if (res->mResGroup == group && !res->mFromProgram) ++count;
  }
  return count;
}

// A record that is known but not loaded is treated as missing. The result still belongs to the
// map, and the callers cast it to the record type that their map holds.
ResourceManager::BaseRes* ResourceManager::FindLoaded(ResMap& map, const std::wstring& id) {
  const auto found = map.find(id);
  if (found == map.end() || !found->second->IsLoaded()) return nullptr;
  return found->second.get();
}

// Never returns, which is why the getters below need no return statement after calling it. The
// error goes through Fail first, and the exception carries the text in mError.
void ResourceManager::ThrowNotFound(const wchar_t* method, const wchar_t* kind,
                                    const std::wstring& id) {
  Fail(std::wstring(L"Plumo::ResourceManager::") + method + L" : ERROR : " + kind +
       L" resource not found: " + id);
  throw ResourceManagerException(mError);
}

// Does not go through Fail: another thread is using the manager, and writing the shared error
// state now would clash with it.
void ResourceManager::ThrowRefused(const wchar_t* method) {
  throw ResourceManagerException(std::wstring(L"Plumo::ResourceManager::") + method +
                                 L" : ERROR : another thread is using the manager; call refused");
}

SharedItemRef<PlumoImage> ResourceManager::GetImageThrow(const std::wstring& id) {
  UseGuard use(*this, "GetImageThrow");
  if (use.Refused()) ThrowRefused(L"GetImageThrow");
  // The reference is copied out while the guard is still held, so the caller has its own hold on
  // the picture after the manager is free again.
  if (BaseRes* res = FindLoaded(mImageMap, id)) return static_cast<ImageRes*>(res)->mImage;
  ThrowNotFound(L"GetImageThrow", L"Image", id);
}

std::int32_t ResourceManager::GetSoundThrow(const std::wstring& id) {
  UseGuard use(*this, "GetSoundThrow");
  if (use.Refused()) ThrowRefused(L"GetSoundThrow");
  // The id is a plain number that keeps nothing alive: DeleteResources releases the sample even if
  // a caller still has its id. The same goes for streams below.
  if (BaseRes* res = FindLoaded(mSoundMap, id)) return static_cast<SoundRes*>(res)->mSoundId;
  ThrowNotFound(L"GetSoundThrow", L"Sound", id);
}

std::int32_t ResourceManager::GetMusicThrow(const std::wstring& id) {
  UseGuard use(*this, "GetMusicThrow");
  if (use.Refused()) ThrowRefused(L"GetMusicThrow");
  if (BaseRes* res = FindLoaded(mMusicMap, id)) return static_cast<MusicRes*>(res)->mStreamId;
  ThrowNotFound(L"GetMusicThrow", L"Music", id);
}

SharedItemRef<PlumoFont> ResourceManager::GetFontThrow(const std::wstring& id) {
  UseGuard use(*this, "GetFontThrow");
  if (use.Refused()) ThrowRefused(L"GetFontThrow");
  if (BaseRes* res = FindLoaded(mFontMap, id)) return static_cast<FontRes*>(res)->mFont;
  ThrowNotFound(L"GetFontThrow", L"Font", id);
}

PlumoMovie* ResourceManager::GetMovieThrow(const std::wstring& id) {
  UseGuard use(*this, "GetMovieThrow");
  if (use.Refused()) ThrowRefused(L"GetMovieThrow");
  // The movie stays the record's property. The pointer is good until the record is freed, for
  // example by DeleteResources, and the caller must not delete it.
  if (BaseRes* res = FindLoaded(mMovieMap, id)) return static_cast<MovieRes*>(res)->mMovie;
  ThrowNotFound(L"GetMovieThrow", L"Movie", id);
}

void ResourceManager::ShowResourceError(bool exit) {
  // The box is window work: it belongs on the drawing thread.
  if (!KMiscTools::isDrawingThread()) {
    engineLog(
        "Plumo::ResourceManager::ShowResourceError : ERROR : not on the drawing thread; refused");
    return;
  }
  // Wide all the way: the platform shows every character of the text.
  KMiscTools::messageBox(L"ResourceManager Error", mError.c_str());
  // Shutdown comes after the box call, so the error is put up before the application is told to
  // end.
  if (exit && gApp) gApp->Shutdown();
}

}  // namespace Plumo
