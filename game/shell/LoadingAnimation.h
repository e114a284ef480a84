// What the two loading screens share: the loading background, the five-cell animation at the
// bottom right and the localised "loading" text.
#pragma once

#include <cstdint>

#include "framework/util/SharedItem.h"

namespace Plumo {

class Graphics;
class PlumoImage;

class LoadingAnimation {
 public:
  static constexpr std::int32_t kCells = 5;
  static constexpr std::int32_t kFramePeriod = 10;
  static constexpr std::int32_t kX = 918;
  static constexpr std::int32_t kY = 561;
  static constexpr std::int32_t kTextX = 914;
  static constexpr std::int32_t kTextY = 651;

  LoadingAnimation();
  ~LoadingAnimation();
  LoadingAnimation(const LoadingAnimation&) = delete;
  LoadingAnimation& operator=(const LoadingAnimation&) = delete;

  // Takes data/loading/bg1 and data/loading/loading from the shared-image cache.
  void Load();
  // One update: every tenth moves to the next cell, back to 0 after the last one (at once
  // without the picture).
  void Step();
  void DrawBackground(Graphics* g);
  // The current cell, then the text of "IDS_Loading_thread" in FONT_MAIN.
  void DrawCellAndText(Graphics* g);
  void Release();

  std::int32_t GetFrame() const { return mFrame; }
  PlumoImage* GetBackground() const { return mBackground.Get(); }

 private:
  SharedItemRef<PlumoImage> mBackground;
  SharedItemRef<PlumoImage> mLoading;
  std::int32_t mFrame = 0;
  std::int32_t mFrameCounter = 0;
};

}  // namespace Plumo
