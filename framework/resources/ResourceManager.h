// The resource manager: reads the resource manifest into one record per picture, sound, music
// stream, font and movie, loads and frees them a named group at a time, and hands them out by
// id. It takes no lock: one thread at a time uses it, the loading thread handing it back to the
// main thread through its completion flag.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/images/ImageAnimation.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class PlumoMovie;
class XMLParser;
struct XMLElement;

class ResourceManager {
 public:
  enum ResType : std::int32_t {
    ResType_Image = 0,
    ResType_Sound = 1,
    ResType_Music = 2,
    ResType_Font = 3,
    ResType_Movie = 4,
  };

  // Volumes of sounds and music are 0..100.
  static constexpr std::int32_t kMinVolume = 0;
  static constexpr std::int32_t kMaxVolume = 100;
  // Cell grids beyond this many cells are refused.
  static constexpr std::int64_t kMaxCells = 65536;

  struct BaseRes {
    BaseRes(ResType type) : mType(type) {}
    virtual ~BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    // Frees what a load made; the record can be loaded again afterwards.
    virtual void DeleteResource() {}
    virtual bool IsLoaded() const { return false; }

    ResType mType;
    std::wstring mId;
    std::wstring mResGroup;
    std::wstring mPath;
    std::map<std::wstring, std::wstring> mXMLAttributes;
    bool mFromProgram = false;
  };

  struct ImageRes : BaseRes {
    ImageRes() : BaseRes(ResType_Image) {}
    void DeleteResource() override;
    bool IsLoaded() const override;

    SharedItemRef<PlumoImage> mImage;
    std::wstring mAlphaImage;
    std::wstring mAlphaGridImage;
    std::wstring mVariant;
    bool mAutoFindAlpha = true;
    bool mPurgeBits = true;
    std::int32_t mWrapMode = 0;
    std::int32_t mRows = 1;
    std::int32_t mCols = 1;
    std::int32_t mNumCels = 1;
    ImageAnimation mAnimInfo;
    Color mColorize = Color(-1, -1, -1, -1);
    std::int32_t mRotation = 0;
    bool mMirrorX = false;
    bool mMirrorY = false;
    std::int32_t mHue = 0;
    std::wstring mScaleX;
    std::wstring mScaleY;
  };

  struct SoundRes : BaseRes {
    SoundRes() : BaseRes(ResType_Sound) {}
    void DeleteResource() override;
    bool IsLoaded() const override { return mSoundId != -1; }

    std::int32_t mSoundId = -1;
    std::int32_t mVolume = kMaxVolume;
  };

  struct MusicRes : BaseRes {
    MusicRes() : BaseRes(ResType_Music) {}
    void DeleteResource() override;
    bool IsLoaded() const override { return mStreamId != -1; }

    std::int32_t mStreamId = -1;
    std::int32_t mVolume = kMaxVolume;
    bool mForceLoad = false;
  };

  struct FontRes : BaseRes {
    FontRes() : BaseRes(ResType_Font) {}
    void DeleteResource() override;
    bool IsLoaded() const override;

    SharedItemRef<PlumoFont> mFont;
    std::wstring mVariant;
    bool mTrueType = false;
    std::int32_t mSize = 0;
  };

  struct MovieRes : BaseRes {
    MovieRes() : BaseRes(ResType_Movie) {}
    ~MovieRes() override;
    void DeleteResource() override;
    bool IsLoaded() const override { return mMovie != nullptr; }

    PlumoMovie* mMovie = nullptr;  // owned
    bool mPreload = false;
  };

  using ResMap = std::map<std::wstring, std::unique_ptr<BaseRes>>;
  using ResList = std::vector<BaseRes*>;
  using ResGroupMap = std::map<std::wstring, ResList>;

  ResourceManager();
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Reading the manifest.
  bool ParseResourcesFile(const std::wstring& path);
  // The same over bytes in memory, named as a file would be.
  bool ParseResourcesData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name);
  bool DoParseResources();
  virtual void ReadIntVector(const std::wstring& text, std::vector<std::int32_t>& list);
  virtual bool ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map);
  virtual bool ParseImageResource(XMLElement* element);
  virtual bool ParseSoundResource(XMLElement* element);
  virtual bool ParseMusicResource(XMLElement* element);
  virtual bool ParseFontResource(XMLElement* element);
  virtual bool ParseMovieResource(XMLElement* element);
  virtual void ParseSetDefaults(XMLElement* element);
  virtual bool CheckResourceAttributes(XMLElement* element);
  virtual bool ParseResources();

  // Loading, freeing and lookups.
  virtual bool DoLoadImage(ImageRes* res);
  virtual bool DoLoadSound(SoundRes* res);
  virtual bool DoLoadMusic(MusicRes* res);
  virtual bool DoLoadFont(FontRes* res);
  virtual bool DoLoadMovie(MovieRes* res);
  virtual void DeleteResources(const std::wstring& group);
  virtual void DeleteResourceMap(ResMap& map, const std::wstring& group);
  virtual bool LoadResources(const std::wstring& group);
  virtual void StartLoadResources(const std::wstring& group);
  // One resource per call; false when the group is done, none is selected or an error stopped it.
  virtual bool LoadNextResource();
  virtual void ResourceLoadedHook(BaseRes* res) { (void)res; }
  virtual SharedItemRef<PlumoImage> GetImageThrow(const std::wstring& id);
  virtual std::int32_t GetSoundThrow(const std::wstring& id);
  virtual std::int32_t GetMusicThrow(const std::wstring& id);
  virtual SharedItemRef<PlumoFont> GetFontThrow(const std::wstring& id);
  virtual PlumoMovie* GetMovieThrow(const std::wstring& id);

  // Resources of the group without program resources; with an empty name every record.
  std::int32_t GetNumResources(const std::wstring& group);
  // The error text in the "ResourceManager Error" box; with exit the application shuts down.
  void ShowResourceError(bool exit);
  // Records the first error only; always false.
  bool Fail(const std::wstring& text);
  std::wstring GetErrorText() const { return mError; }
  bool HadError() const { return mHasFailed; }

  // Records by kind, for reading back what the manifest held.
  const ResMap& GetImageMap() const { return mImageMap; }
  const ResMap& GetSoundMap() const { return mSoundMap; }
  const ResMap& GetMusicMap() const { return mMusicMap; }
  const ResMap& GetFontMap() const { return mFontMap; }
  const ResMap& GetMovieMap() const { return mMovieMap; }
  const ResGroupMap& GetGroupMap() const { return mResGroupMap; }

 protected:
  // Marks the manager in use by the calling thread for the guard's life. A second thread inside
  // at the same time is refused, in every build: the guard logs the method and the caller
  // returns at once without touching the manager.
  class UseGuard {
   public:
    UseGuard(ResourceManager& manager, const char* method);
    ~UseGuard();
    UseGuard(const UseGuard&) = delete;
    UseGuard& operator=(const UseGuard&) = delete;

    bool Refused() const { return mRefused; }

   private:
    ResourceManager& mManager;
    bool mOuter = false;
    bool mRefused = false;
  };

 private:
  bool ParseOpenedManifest();
  // A record of the kind, read by ParseCommonResource and put into the map; none after an error.
  template <class Res>
  Res* NewRecord(XMLElement* element, ResMap& map);
  bool LoadAlphaImage(ImageRes* res, PlumoImage* image);
  bool LoadAlphaGridImage(ImageRes* res, PlumoImage* image);
  BaseRes* FindLoaded(ResMap& map, const std::wstring& id);
  [[noreturn]] void ThrowNotFound(const wchar_t* method, const wchar_t* kind,
                                  const std::wstring& id);
  // A lookup refused by its guard; the manager's error stays as it was.
  [[noreturn]] static void ThrowRefused(const wchar_t* method);

  ResMap mImageMap;
  ResMap mSoundMap;
  ResMap mMusicMap;
  ResMap mFontMap;
  ResMap mMovieMap;
  ResGroupMap mResGroupMap;
  std::wstring mCurResGroup;
  ResList* mCurResGroupList = nullptr;
  // The group LoadNextResource walks and its position; none until StartLoadResources.
  ResList* mLoadList = nullptr;
  std::size_t mLoadPosition = 0;
  std::wstring mDefaultPath;
  std::wstring mDefaultIdPrefix;
  std::unique_ptr<XMLParser> mXMLParser;
  // The name of the open manifest, for error texts.
  std::wstring mManifestName;
  std::wstring mError;
  bool mHasFailed = false;

  std::atomic<std::thread::id> mUser{};
  std::int32_t mUseDepth = 0;
};

// Thrown by the lookups; carries the manager's first error text.
class ResourceManagerException : public std::exception {
 public:
  explicit ResourceManagerException(const std::wstring& errorText) : mErrorText(errorText) {}

  std::wstring mErrorText;
};

}  // namespace Plumo
