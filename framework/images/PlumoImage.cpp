#include "framework/images/PlumoImage.h"

#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "framework/graphics/Graphics.h"

namespace Plumo {

namespace {
constexpr std::int32_t kLastWrapMode = 2;
}

PlumoImage::PlumoImage() : mGraphic(createKGraphic()) {}

PlumoImage::~PlumoImage() { Graphics::ImageDestroyed(this); }

void PlumoImage::Create(std::int32_t width, std::int32_t height) {
  mPixels.clear();
  mWidth = width;
  mHeight = height;
  BitsChanged();
}

KGraphic* PlumoImage::GetGraphic() {
  if (mGraphic && mPixelsChanged && !mPixels.empty()) {
    mGraphic->makePictureFromPixels(mPixels.data(), mWidth, mHeight, true, true, 0, nullptr);
  }
  mPixelsChanged = false;
  return mGraphic.get();
}

std::int32_t PlumoImage::GetCelWidth() { return mNumCols > 0 ? mWidth / mNumCols : 0; }

std::int32_t PlumoImage::GetCelHeight() { return mNumRows > 0 ? mHeight / mNumRows : 0; }

Rect PlumoImage::GetCelRect(std::int32_t cel) {
  const std::int32_t cels = mNumCels < 1 ? 1 : mNumCels;
  const std::int32_t columns = mNumCols < 1 ? 1 : mNumCols;
  const std::int32_t c = cel % cels;
  return GetCelRect(c % columns, c / columns);
}

Rect PlumoImage::GetCelRect(std::int32_t column, std::int32_t row) {
  if (mNumCols > 0 && column >= mNumCols) column %= mNumCols;
  if (mNumRows > 0 && row >= mNumRows) row %= mNumRows;
  const std::int32_t w = GetCelWidth();
  const std::int32_t h = GetCelHeight();
  return Rect(w * column, h * row, w, h);
}

std::int32_t PlumoImage::GetAnimCel(std::int32_t) { return 0; }

Rect PlumoImage::GetAnimCelRect(std::int32_t time) {
  const std::int32_t c = GetAnimCel(time);
  if (mNumCols < 2) return Rect(0, GetCelHeight() * c, mWidth, GetCelHeight());
  return Rect(GetCelWidth() * c, 0, GetCelWidth(), mHeight);
}

void PlumoImage::SetBits(const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
  if (!pixels || width < 1 || height < 1) return;
  mPixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
  mWidth = width;
  mHeight = height;
  BitsChanged();
}

void PlumoImage::SetWrapMode(std::int32_t mode) {
  if (mode < 0 || mode > kLastWrapMode) return;
  mWrapMode = mode;
  if (mGraphic) mGraphic->setTextureWrap(mode);
}

}  // namespace Plumo
