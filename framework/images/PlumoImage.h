// The framework's image: an engine picture plus its files, cel grid, animation and an optional
// main-memory copy of its pixels. Loading decodes on any thread; the first GetGraphic on the
// drawing thread makes the textures.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/KSysLock.h"
#include "framework/images/ImageAnimation.h"
#include "framework/widgets/Rect.h"

class KGraphic;

namespace Plumo {

class PlumoImage {
 public:
  // Sides outside 1..kMaxSide are refused.
  static constexpr std::int32_t kMaxSide = 16384;

  PlumoImage();
  virtual ~PlumoImage();
  PlumoImage(const PlumoImage&) = delete;
  PlumoImage& operator=(const PlumoImage&) = delete;

  virtual void Create(std::int32_t width, std::int32_t height);
  virtual void Clear();
  virtual std::int32_t GetWidth();
  virtual std::int32_t GetHeight();
  virtual std::int32_t GetNumRows();
  virtual std::int32_t GetNumCols();
  virtual std::int32_t GetNumCels();
  // The engine picture, with pending pixels, textures and settings applied first on the drawing
  // thread; none without a renderer.
  virtual KGraphic* GetGraphic();
  virtual bool LoadFromFile(const std::string& fileName, bool lookForAlpha);
  virtual bool LoadFromFile(const std::wstring& fileName, bool lookForAlpha);
  virtual std::int32_t GetCelWidth();
  virtual std::int32_t GetCelHeight();
  virtual Rect GetCelRect(std::int32_t cel);
  virtual Rect GetCelRect(std::int32_t column, std::int32_t row);
  virtual std::int32_t GetAnimCel(std::int32_t time);
  virtual Rect GetAnimCelRect(std::int32_t time);
  // The pixel copy (bytes R, G, B, A), built from the files on first use; none when it cannot
  // be built. Hold GetLock() while using it from a thread that shares the image.
  virtual std::uint32_t* GetBits();
  virtual void SetBits(const std::uint32_t* pixels, std::int32_t width, std::int32_t height);
  virtual void SetPurgeBits(bool purge);
  virtual void BitsChanged();
  virtual void SetWrapMode(std::int32_t mode);
  virtual std::int32_t GetWrapMode();
  virtual bool GetNoFiltering();
  virtual void SetNoFiltering(bool noFiltering);
  virtual void SetNumRows(std::int32_t count);
  virtual void SetNumCols(std::int32_t count);
  virtual void SetNumCels(std::int32_t count);
  virtual void SetAnimation(const ImageAnimation& animation);
  virtual ImageAnimation GetAnimation();
  // 0 decodes and makes textures, 1 only decodes, 2 only makes textures from step 1.
  virtual bool LoadGraphic(std::int32_t step);
  virtual bool UploadBits();
  virtual void FindAlphaImage(const std::string& fileName);
  virtual void FindAlphaImage(const std::wstring& fileName);
  virtual void FreeData();

  // The file LoadFromFile reads for the name: the name itself, or the name with the first
  // picture extension that reads; empty when none does.
  static std::wstring FindImageFile(const std::wstring& fileName);
  // The extensions tried, as ".png, .jpg, ...".
  static std::wstring ImageExtensionList();

  std::wstring GetFilePath();
  std::wstring GetAlphaFilePath();
  // Held by loading, the pixel operations and the upload; re-entrant.
  KSysLock& GetLock() { return mLock; }

 protected:
  std::wstring mFilePath;

 private:
  struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };
  using Bytes = std::unique_ptr<unsigned char, FreeBytes>;

  static bool ReadFile(const std::wstring& path, Bytes& bytes, std::uint32_t& count);
  // Frees the pixel copy, unless the picture still reads it for reloading: it then lives on
  // until the next upload or the image's end.
  void ReleasePixels();
  void FreeFileBytes();
  bool BuildPixels();
  void ApplyFiltering(bool smooth);
  void MarkPending() { mPending.store(true, std::memory_order_release); }

  std::wstring mAlphaFilePath;
  std::atomic<std::int32_t> mWidth{0};
  std::atomic<std::int32_t> mHeight{0};
  std::atomic<std::int32_t> mNumRows{1};
  std::atomic<std::int32_t> mNumCols{1};
  std::atomic<std::int32_t> mNumCels{1};
  ImageAnimation mAnimation;
  bool mLoaded = false;
  bool mUploaded = false;
  Bytes mFileBytes;
  std::uint32_t mFileByteCount = 0;
  Bytes mAlphaBytes;
  std::uint32_t mAlphaByteCount = 0;
  std::atomic<bool> mNoFiltering{false};
  std::unique_ptr<std::uint32_t[]> mPixels;
  bool mPixelsChanged = false;
  bool mPurge = true;
  std::unique_ptr<KGraphic> mGraphic;
  std::int32_t mWrapMode = 0;

  // The buffer the picture was last made from, and its owner once the copy has moved on.
  const std::uint32_t* mPictureReads = nullptr;
  std::unique_ptr<std::uint32_t[]> mPictureKept;
  // Settings made off the drawing thread, applied by GetGraphic.
  bool mWrapPending = false;
  bool mFilterPending = false;
  bool mFilterSmooth = true;
  // Something for GetGraphic to do; a steady draw reads only this.
  std::atomic<bool> mPending{false};
  KSysLock mLock;
};

}  // namespace Plumo
