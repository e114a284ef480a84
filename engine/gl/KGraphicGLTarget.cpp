// Pictures that take their pixels from the device: render targets, the grabbed back buffer, and
// saving a picture's textures to a file.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWindowLink.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/window/KWindow.h"
#include "platform/crt/Crt.h"

bool KGraphicGL::makeRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) { return false; }

void KGraphicGL::setRenderTargetFlag() { mClearOnBegin = true; }

void KGraphicGL::beginRenderToTarget() {}

void KGraphicGL::endRenderToTarget() {}

bool KGraphicGL::isRenderTargetLost() { return false; }

void KGraphicGL::checkRenderTargetsClosed() {
  GLStateCache& cache = GLStateCache::instance();
  while (KGraphicGL* open = cache.topRenderTarget()) {
    engineLog("OpenGL: missing endRenderToTarget");
    open->endRenderToTarget();
    // A target that cannot end itself must not keep the loop going.
    if (cache.topRenderTarget() == open) cache.popRenderTarget();
  }
  cache.mBoundTexture = -1;
  cache.mBoundTarget = -1;
  cache.mBlendSource = -1;
  cache.mBlendDestination = -1;
  cache.mDivisorU = 1.0f;
  cache.mDivisorV = 1.0f;
  cache.mColorNotWhite = false;
  cache.clearRenderTargets();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

bool KGraphicGL::grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                                const spliceRecord* layout) {
  GLWindowLink* window = GLStateCache::instance().mWindow;
  if (!window) return false;
  const GLWindowLink::PicturePlace place = window->glPicturePlace();
  const std::int32_t width = place.width;
  const std::int32_t height = place.height;
  freePicture();
  if (width <= 0 || height <= 0) return false;

  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(place.x, place.y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

  const std::size_t count = static_cast<std::size_t>(width) * height;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  if (!pixels) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    // The read rows run bottom-up.
    const unsigned char* row = rgb.data() + static_cast<std::size_t>(height - 1 - y) * width * 3;
    for (std::int32_t x = 0; x < width; ++x) {
      std::int32_t r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      if (filter) filter(x, y, r, g, b);
      pixels[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | (static_cast<std::uint32_t>(b & 0xFF) << 16) |
          (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(r & 0xFF);
    }
  }
  KImage image;
  image.setPixels(width, height, false, pixels);
  KWindow* game = window->glWindow();
  if (place.letterboxed && game) image.resample(game->getGameWidth(), game->getGameHeight());

  mWidth = static_cast<float>(image.getWidth());
  mHeight = static_cast<float>(image.getHeight());
  mTrueColor = true;
  mAlpha = false;
  uploadPicture(image.getPixels(), nullptr, image.getWidth(), image.getHeight(), spliceAllowed,
                layout);
  return true;
}

namespace {

// Level 0 of a texture as RGBA bytes.
std::vector<std::uint32_t> readTexture(const KGraphicGL::Texture& t) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(t.width) *
                                    static_cast<std::size_t>(t.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

}  // namespace

bool KGraphicGL::savePicture(const char* fileName, KImageKind imageKind) {
  const std::int32_t width = static_cast<std::int32_t>(mWidth);
  const std::int32_t height = static_cast<std::int32_t>(mHeight);
  if (!fileName || width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  if (!pixels) return false;
  KImage image;
  image.setPixels(width, height, true, pixels);

  const auto copyRect = [&](const std::vector<std::uint32_t>& texels, std::int32_t textureWidth,
                            std::int32_t textureHeight, std::int32_t sx, std::int32_t sy,
                            std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h) {
    w = std::min({w, width - dx, textureWidth - sx});
    h = std::min({h, height - dy, textureHeight - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
    for (std::int32_t y = 0; y < h; ++y)
      std::memcpy(pixels + static_cast<std::size_t>(dy + y) * width + dx,
                  texels.data() + static_cast<std::size_t>(sy + y) * textureWidth + sx,
                  sizeof(std::uint32_t) * static_cast<std::size_t>(w));
  };
  const auto usable = [](const Texture& t) { return t.name != -1 && t.width > 0 && t.height > 0; };

  if (!isSpliced()) {
    if (mTextureCount > 0 && usable(mTextures[0])) {
      bindTextureOpaque(0);
      const Texture& t = mTextures[0];
      const auto texels = readTexture(t);
      copyRect(texels, static_cast<std::int32_t>(t.width), static_cast<std::int32_t>(t.height), 0,
               0, 0, 0, width, height);
    }
  } else {
    for (std::int32_t index = 0; index < mTextureCount; ++index) {
      const Texture& t = mTextures[index];
      if (!usable(t)) continue;
      bindTextureOpaque(index);
      const auto texels = readTexture(t);
      for (std::int32_t i = 0; i < mSpliceCount; ++i) {
        const spliceRecord& r = mSplices[i];
        if (r.texture != index) continue;
        copyRect(texels, static_cast<std::int32_t>(t.width), static_cast<std::int32_t>(t.height),
                 static_cast<std::int32_t>(r.tx), static_cast<std::int32_t>(r.ty),
                 static_cast<std::int32_t>(r.x1), static_cast<std::int32_t>(r.y1),
                 static_cast<std::int32_t>(r.x2 - r.x1), static_cast<std::int32_t>(r.y2 - r.y1));
      }
    }
  }

  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(imageKind, &encoded, &size) || !encoded) {
    engineLog("OpenGL: failed to encode image in format %d for savePicture",
              static_cast<int>(imageKind));
    std::free(encoded);
    return false;
  }
  // A file that cannot be written is a failure, not a success.
  const bool written =
      platform::writeFileAtomically(platform::resolvePath(fileName), encoded, size);
  std::free(encoded);
  return written;
}
