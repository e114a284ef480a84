// The Direct3D window's game view read off the back buffer into a KImage, and saved as a picture
// file; written once for both runtimes over a traits type, whose capture section says how the
// back buffer's texels are reached. The pictures made from the back buffer use the same capture.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DTexels.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "engine/images/KImage.h"
#include "platform/crt/Crt.h"

namespace d3dcapture {

// Whether a back buffer in this format can be read.
inline bool readableBackBufferFormat(D3DFORMAT format) {
  return format != D3DFMT_A4R4G4B4 && d3dtexels::texelBytes(format) != 0;
}

// Encodes the picture and writes it through a temporary file renamed over the target; false when
// either fails (the encoding failure logged with the caller's name).
inline bool writePictureFile(const KImage& image, KImageKind kind, const char* fileName,
                             const char* prefix, const char* caller) {
  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(kind, &encoded, &size) || !encoded || size == 0) {
    std::free(encoded);
    engineLog("%sfailed to encode image in format %d for %s", prefix, static_cast<int>(kind),
              caller);
    return false;
  }
  const bool written =
      platform::writeFileAtomically(platform::resolvePath(fileName), encoded, size);
  std::free(encoded);
  return written;
}

}  // namespace d3dcapture

template <class Traits>
struct D3DBackBufferCapture {
  using Window = KWindowD3DBase<Traits>;
  using Surface = typename Traits::Surface;

  // The game view of the back buffer (without bars and side frames), opaque, scaled to
  // width x height (a size of 0 keeps the view's); false, with out untouched, when a call fails.
  static bool getBackBufferAsImage(Window& window, std::int32_t width, std::int32_t height,
                                   KImage& out) {
    typename Window::Device* device = window.mDevice;
    const std::int32_t viewWidth = window.mWindowWidth;
    const std::int32_t viewHeight = window.mWindowHeight;
    if (!device || viewWidth <= 0 || viewHeight <= 0) return false;

    Surface* backBuffer = nullptr;
    HRESULT result = Traits::getBackBuffer(device, &backBuffer);
    if (result != D3D_OK || !backBuffer) {
      if (backBuffer) backBuffer->Release();
      Traits::logCaptureFailure("GetBackBuffer", result);
      return false;
    }
    typename Traits::SurfaceDescription description{};
    result = backBuffer->GetDesc(&description);
    if (result != D3D_OK) {
      Traits::logCaptureFailure("GetDesc", result);
      backBuffer->Release();
      return false;
    }
    if (!d3dcapture::readableBackBufferFormat(description.Format)) {
      engineLog("%sunsupported backbuffer format 0x%X in getBackBufferAsImage, ERROR",
                Traits::kPrefix, static_cast<unsigned>(description.Format));
      backBuffer->Release();
      return false;
    }
    D3DLOCKED_RECT locked{};
    typename Traits::CaptureHold held{};
    if (!Traits::lockBackBufferTexels(device, backBuffer, description, locked, held)) return false;

    auto* pixels = static_cast<std::uint32_t*>(
        std::malloc(static_cast<std::size_t>(viewWidth) * viewHeight * sizeof(std::uint32_t)));
    if (pixels)
      copyView(locked, description, window.mOffsetX, window.mOffsetY, viewWidth, viewHeight,
               pixels);
    Traits::unlockBackBufferTexels(held);
    if (!pixels) return false;
    out.freePixels();
    out.setPixels(viewWidth, viewHeight, false, pixels);
    out.resample(width, height);
    return true;
  }

  // Saves the game view at width x height (0: the game's) as a picture file of the kind; false
  // when the capture, the encoding or the writing fails.
  static bool saveBackBuffer(Window& window, const char* fileName, KImageKind kind,
                             std::int32_t width, std::int32_t height) {
    if (!fileName) return false;
    if (width == 0) width = window.mGameWidth;
    if (height == 0) height = window.mGameHeight;
    KImage image;
    if (!getBackBufferAsImage(window, width, height, image)) return false;
    return d3dcapture::writePictureFile(image, kind, fileName, Traits::kPrefix, "saveBackBuffer");
  }

 private:
  // The view rectangle of the locked texels as opaque engine pixels, rows top first; what lies
  // outside the surface stays opaque black.
  static void copyView(const D3DLOCKED_RECT& locked,
                       const typename Traits::SurfaceDescription& description, std::int32_t viewX,
                       std::int32_t viewY, std::int32_t viewWidth, std::int32_t viewHeight,
                       std::uint32_t* out) {
    constexpr std::uint32_t kOpaque = 0xFF000000u;
    const std::int32_t bytes = d3dtexels::texelBytes(description.Format);
    const auto surfaceWidth = static_cast<std::int64_t>(description.Width);
    const auto surfaceHeight = static_cast<std::int64_t>(description.Height);
    for (std::int32_t row = 0; row < viewHeight; ++row) {
      const std::int64_t y = std::int64_t{viewY} + row;
      std::uint32_t* outRow = out + static_cast<std::size_t>(row) * viewWidth;
      for (std::int32_t column = 0; column < viewWidth; ++column) {
        const std::int64_t x = std::int64_t{viewX} + column;
        std::uint32_t pixel = kOpaque;
        if (y >= 0 && y < surfaceHeight && x >= 0 && x < surfaceWidth) {
          const std::uint8_t* at =
              static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes;
          pixel =
              d3dtexels::unpackTexel(description.Format, d3dtexels::loadTexel(at, bytes)) | kOpaque;
        }
        outRow[column] = pixel;
      }
    }
  }
};
