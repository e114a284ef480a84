/*
 * Draws the loading background, the moving cell and the text for a loading screen that owns it.
 * Load fetches the pictures and resets the counters, Step is called once per update, and the two
 * draw calls let the owner do work between them. Missing pictures, texts or fonts are skipped
 * instead of failing.
 */
#include "game/shell/LoadingAnimation.h"

#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

SharedItemRef<PlumoImage> CachedImage(const wchar_t* name) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  // An empty reference makes the later Get calls return null, which the drawing code checks.
  if (!cache) return {};
  return cache->GetSharedImage(std::wstring(name), std::wstring(), true);
}

}  // namespace

LoadingAnimation::LoadingAnimation() = default;

LoadingAnimation::~LoadingAnimation() = default;

void LoadingAnimation::Load() {
  mBackground = CachedImage(L"data/loading/bg1");
  mLoading = CachedImage(L"data/loading/loading");
  // The columns are set here because Step wraps at the picture's own column count.
  if (PlumoImage* loading = mLoading.Get()) loading->SetNumCols(kCells);
  mFrame = 0;
  mFrameCounter = 0;
}

void LoadingAnimation::Step() {
  // With a period of 10 and five cells, a full round takes 50 updates.
  if (++mFrameCounter < kFramePeriod) return;
  mFrameCounter = 0;
  PlumoImage* loading = mLoading.Get();
  if (++mFrame >= (loading ? loading->GetNumCols() : 0)) mFrame = 0;
}

void LoadingAnimation::DrawBackground(Graphics* g) {
  if (PlumoImage* background = mBackground.Get()) g->DrawImage(background, 0, 0);
}

void LoadingAnimation::DrawCellAndText(Graphics* g) {
  if (PlumoImage* loading = mLoading.Get()) g->DrawImageCel(loading, kX, kY, mFrame);
  PlumoProperties* texts = gApp ? gApp->GetDefaultProperties() : nullptr;
  const std::wstring text = texts ? texts->GetString(L"IDS_Loading_thread") : std::wstring();
  if (text.empty() || !FONT_MAIN) return;
  g->SetFont(FONT_MAIN);
  g->DrawStringPlain(text, kTextX, kTextY);
}

void LoadingAnimation::Release() {
  mBackground.Release();
  mLoading.Release();
}

}  // namespace Plumo
