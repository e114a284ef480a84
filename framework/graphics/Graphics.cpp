/*
 * Keeps the drawing state of a context and puts it into force on the engine when PrepareDraw runs.
 * Colour, clip and translation calls change only fields; PrepareDraw then selects the render
 * target, world matrix and clip rectangle. The current target is one global shared by all
 * contexts, so a switch between images can end the old target before beginning the new one.
 * PushState and PopState save and restore the GraphicsState part.
 */
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

namespace {

constexpr std::int32_t kBatchVertices = 500;
constexpr std::int32_t kQuadBuffer = 0;

// The image that is the engine's render target; none means the screen.
PlumoImage* gCurrentTargetImage = nullptr;

// A static, so the address given to the window and the reference used in PushTransform stay valid
// after the call.
const KMatrix& identity() {
  static const KMatrix matrix;
  return matrix;
}

KWindow* appWindow() { return gApp ? gApp->GetWindow() : nullptr; }

}  // namespace

// A destination counts only if it has a picture; otherwise DrawPicture works from a private image
// owned by the context.
Graphics::Graphics(PlumoImage* destination) {
  KGraphic* picture = destination ? destination->GetGraphic() : nullptr;
  if (picture) {
    mDestImage = mDrawImage = destination;
    if (picture->isRenderTargetLost()) {
      picture->makeRenderTarget(destination->GetWidth(), destination->GetHeight(), true, false,
                                false);
      picture->setRenderTargetFlag();
    }
  } else {
    mPrivateImage = std::make_shared<PlumoImage>();
    mDrawImage = mPrivateImage.get();
  }
  mBatch.reset(createKBatch());
  if (mBatch) mBatch->allocateBuffer(kBatchVertices, kQuadBuffer);
  mClipRect = gApp ? Rect(0, 0, gApp->GetWidth(), gApp->GetHeight()) : Rect();
}

// The copied state holds mDrawImage as a bare pointer, so the private image it may point to is
// shared to keep it alive. The batch is separate, as each context frees its own.
Graphics::Graphics(const Graphics& source)
    : GraphicsState(source), mPrivateImage(source.mPrivateImage) {
  mBatch.reset(createKBatch());
  if (mBatch) mBatch->allocateBuffer(kBatchVertices, kQuadBuffer);
}

// Does not end the render target: that is left to EndRenderTarget, ImageDestroyed or a PrepareDraw
// for another destination.
Graphics::~Graphics() {
  if (mBatch) mBatch->freeBuffer();
  mBatch.reset();
  mDestImage = nullptr;
  mDrawImage = nullptr;
}

void Graphics::PushState() { mStateStack.push_back(*this); }

void Graphics::PopState() {
  if (mStateStack.empty()) return;
  static_cast<GraphicsState&>(*this) = std::move(mStateStack.back());
  mStateStack.pop_back();
}

void Graphics::SetFont(PlumoFont* font) { mFont = font; }

PlumoFont* Graphics::GetFont() { return mFont; }

void Graphics::SetColor(const Color& color) { mColor = color; }

Color& Graphics::GetColor() { return mColor; }

std::int32_t Graphics::SetDrawMode(std::int32_t mode) { return mDrawMode = mode; }

std::int32_t Graphics::GetDrawMode() { return mDrawMode; }

bool Graphics::SetColorizeImages(bool colorize) { return mColorizeImages = colorize; }

bool Graphics::GetColorizeImages() { return mColorizeImages; }

bool Graphics::SetColorCodes(bool colorCodes) { return mColorCodes = colorCodes; }

bool Graphics::GetColorCodes() { return mColorCodes; }

bool Graphics::SetLinearFilter(bool linear) { return mLinearFilter = linear; }

bool Graphics::GetLinearFilter() { return mLinearFilter; }

void Graphics::SetTransform(PlumoTeskuTransform& transform) {
  ClearTransforms();
  mTransformStack.push_back(transform.GetMatrix());
}

void Graphics::ClearTransforms() {
  mTransformStack.clear();
  if (KWindow* window = appWindow()) window->setWorldMatrix(&identity());
}

// Each entry already includes the transforms below it, so popping one brings back the previous
// result. The product is built in a local because top may refer into the vector that push_back can
// reallocate.
void Graphics::PushTransform(PlumoTeskuTransform& transform) {
  const KMatrix& top = mTransformStack.empty() ? identity() : mTransformStack.back();
  KMatrix product;
  transform.GetMatrix().multiply(&product, &top);
  mTransformStack.push_back(product);
}

void Graphics::PopTransform() {
  if (!mTransformStack.empty()) mTransformStack.pop_back();
}

void Graphics::Translate(std::int32_t dx, std::int32_t dy) {
  mTransX += static_cast<float>(dx);
  mTransY += static_cast<float>(dy);
}

void Graphics::TranslateF(float dx, float dy) {
  mTransX += dx;
  mTransY += dy;
}

Rect Graphics::DestinationBounds() {
  KGraphic* picture = mDestImage ? mDestImage->GetGraphic() : nullptr;
  if (picture) {
    return Rect(0, 0, TruncToInt(picture->getWidth()), TruncToInt(picture->getHeight()));
  }
  return gApp ? Rect(0, 0, gApp->GetWidth(), gApp->GetHeight()) : Rect();
}

// The offset is truncated before it is added: mTransX 10.75 and x 5 give 15. Summing as doubles
// lets a result beyond the int range saturate instead of overflowing.
Rect Graphics::TranslatedRect(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) const {
  return Rect(TruncToInt(static_cast<double>(x) + TruncToInt(mTransX)),
              TruncToInt(static_cast<double>(y) + TruncToInt(mTransY)), width, height);
}

void Graphics::ClearClipRect() { mClipRect = DestinationBounds(); }

void Graphics::SetClipRect(const Rect& rect) {
  SetClipRect(rect.x, rect.y, rect.width, rect.height);
}

// Starts afresh from the destination bounds, whereas ClipRect only narrows the current rectangle.
// The translation is applied now, so later Translate calls do not move the clip.
void Graphics::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
  mClipRect = Rect::Intersection(TranslatedRect(x, y, width, height), DestinationBounds());
}

void Graphics::ClipRect(const Rect& rect) { ClipRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::ClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  mClipRect = Rect::Intersection(mClipRect, TranslatedRect(x, y, width, height));
}

void Graphics::PrepareDraw() {
  if (!mDestImage) {
    EndRenderTarget();
  } else {
    KGraphic* picture = mDestImage->GetGraphic();
    if (gCurrentTargetImage == mDestImage) {
      // The image is already the target, so rendering is begun again only if the engine lost it.
      if (picture && picture->isRenderTargetLost()) picture->beginRenderToTarget();
    } else {
      EndRenderTarget();
      gCurrentTargetImage = mDestImage;
      if (picture) picture->beginRenderToTarget();
    }
  }

  if (KWindow* window = appWindow()) {
    window->setWorldMatrix(mTransformStack.empty() ? &identity() : &mTransformStack.back());
    const Rect& c = mClipRect;
    // The window takes edges, not a size: a clip at 10, 20 sized 100 by 50 is passed as 10, 20,
    // 110, 70. Adding as floats avoids integer overflow.
    window->setClipRect(true, static_cast<float>(c.x), static_cast<float>(c.y),
                        static_cast<float>(c.x) + static_cast<float>(c.width),
                        static_cast<float>(c.y) + static_cast<float>(c.height));
  }
}

void Graphics::EndRenderTarget() {
  PlumoImage* target = gCurrentTargetImage;
  if (!target) return;
  gCurrentTargetImage = nullptr;
  if (KGraphic* picture = target->GetGraphic()) picture->endRenderToTarget();
}

PlumoImage* Graphics::GetCurrentTargetImage() { return gCurrentTargetImage; }

// Has to be called while the image can still give its picture, since EndRenderTarget asks for it;
// afterwards the global no longer points to the image.
void Graphics::ImageDestroyed(PlumoImage* image) {
  if (image && image == gCurrentTargetImage) EndRenderTarget();
}

// Clamps before the cast, because converting an out-of-range double to int is undefined: 3e9 gives
// 2147483647, -3.7 gives -3 and NaN gives 0.
std::int32_t Graphics::TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(
      std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

KGraphic* Graphics::DrawPicture() { return mDrawImage ? mDrawImage->GetGraphic() : nullptr; }

// The picture must not be null, so a caller has to check the result of DrawPicture first.
void Graphics::SetPictureState(KGraphic* picture, bool noFiltering) {
  if (mColorizeImages) {
    picture->setBlitColor(mColor.mRed / 255.0f, mColor.mGreen / 255.0f, mColor.mBlue / 255.0f,
                          mColor.mAlpha / 255.0f);
  } else {
    // White is set explicitly so that a tint from an earlier draw does not carry over.
    picture->setBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  picture->setAlphaMode(mDrawMode == DRAWMODE_ADDITIVE ? 0 : 1);
  picture->setTextureFiltering(mLinearFilter && !noFiltering);
}

}  // namespace Plumo
