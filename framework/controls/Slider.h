// A value between 0 and 1 shown as a thumb on a track, horizontal or vertical; dragged or set by
// a click on the track, and reported to a listener.
#pragma once

#include <cstdint>

#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoImage;

class Slider : public Widget {
 public:
  Slider(PlumoImage* trackImage, PlumoImage* thumbImage, std::int32_t id, SliderListener* listener);

  // The fill bar shown under a horizontal thumb.
  void SetExtraImage(PlumoImage* image) { mFillImage = image; }

  void Draw(Graphics* g) override;
  void MouseLeave() override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCode) override;
  void MouseUp(std::int32_t x, std::int32_t y) override;
  void MouseDrag(std::int32_t x, std::int32_t y) override;
  // Clamped to [0, 1]; the listener is not told.
  virtual void SetValue(double value);
  virtual bool SliderQuery() { return true; }

  SliderListener* mListener = nullptr;  // not owned
  double mValue = 0.0;
  std::int32_t mId = 0;
  PlumoImage* mTrackImage = nullptr;  // not owned; none draws no track
  PlumoImage* mThumbImage = nullptr;  // not owned; none draws no thumb and cannot be dragged
  PlumoImage* mFillImage = nullptr;   // not owned
  bool mDragging = false;
  std::int32_t mDragOffsetX = 0;
  std::int32_t mDragOffsetY = 0;
  bool mHorizontal = true;

 private:
  // The thumb's extent along the track (0 without a thumb) and the slider's length.
  std::int32_t ThumbLength();
  std::int32_t TrackLength() const { return mHorizontal ? mWidth : mHeight; }
  // The thumb's offset along the track.
  std::int32_t ThumbPos();
  bool OnThumb(std::int32_t x, std::int32_t y);
  void DrawTrack(Graphics* g);
};

}  // namespace Plumo
