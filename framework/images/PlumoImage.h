// The framework's image: an engine picture with its cel grid, wrap mode and an optional copy of
// its pixels that is uploaded at the next GetGraphic.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widgets/Rect.h"

class KGraphic;

namespace Plumo {

class PlumoImage {
 public:
  PlumoImage();
  virtual ~PlumoImage();
  PlumoImage(const PlumoImage&) = delete;
  PlumoImage& operator=(const PlumoImage&) = delete;

  virtual void Create(std::int32_t width, std::int32_t height);
  virtual std::int32_t GetWidth() { return mWidth; }
  virtual std::int32_t GetHeight() { return mHeight; }
  virtual std::int32_t GetNumRows() { return mNumRows; }
  virtual std::int32_t GetNumCols() { return mNumCols; }
  virtual std::int32_t GetNumCels() { return mNumCels; }
  // The engine picture, with changed pixels uploaded first; none without a renderer.
  virtual KGraphic* GetGraphic();
  virtual std::int32_t GetCelWidth();
  virtual std::int32_t GetCelHeight();
  virtual Rect GetCelRect(std::int32_t cel);
  virtual Rect GetCelRect(std::int32_t column, std::int32_t row);
  virtual std::int32_t GetAnimCel(std::int32_t time);
  virtual Rect GetAnimCelRect(std::int32_t time);
  virtual void SetBits(const std::uint32_t* pixels, std::int32_t width, std::int32_t height);
  virtual void BitsChanged() { mPixelsChanged = true; }
  virtual void SetWrapMode(std::int32_t mode);
  virtual std::int32_t GetWrapMode() { return mWrapMode; }
  virtual bool GetNoFiltering() { return mNoFiltering; }
  virtual void SetNoFiltering(bool noFiltering) { mNoFiltering = noFiltering; }
  virtual void SetNumRows(std::int32_t count) { mNumRows = count; }
  virtual void SetNumCols(std::int32_t count) { mNumCols = count; }
  virtual void SetNumCels(std::int32_t count) { mNumCels = count; }

 private:
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mNumRows = 1;
  std::int32_t mNumCols = 1;
  std::int32_t mNumCels = 1;
  bool mNoFiltering = false;
  bool mPixelsChanged = false;
  // The picture keeps a pointer to these for reloading.
  std::vector<std::uint32_t> mPixels;
  std::unique_ptr<KGraphic> mGraphic;
  std::int32_t mWrapMode = 0;
};

}  // namespace Plumo
