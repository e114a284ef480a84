/*
 * Maps a value from 0 to 1 to a thumb's place on a track and back. A press on the thumb starts a
 * drag, which MouseDrag turns into values until MouseUp; a press elsewhere sets the value at once.
 * The listener hears of changes during a drag and again at each release, so a click on the track
 * is reported only when the button comes up. Hit test, drag and drawing share one idea of free
 * room: the track's length less the thumb's.
 */
#include "framework/controls/Slider.h"

#include <algorithm>

#include "framework/controls/ControlSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

namespace {

constexpr int kThumbCursor = 2;

}  // namespace

Slider::Slider(PlumoImage* trackImage, PlumoImage* thumbImage, std::int32_t id,
               SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage) {}

std::int32_t Slider::ThumbLength() {
  if (mThumbImage == nullptr) return 0;
  return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

std::int32_t Slider::ThumbPos() {
  // Value 0.5 on a track of 200 with a thumb of 20 gives 180 * 0.5 = 90.
  return static_cast<std::int32_t>((TrackLength() - ThumbLength()) * mValue);
}

bool Slider::OnThumb(std::int32_t x, std::int32_t y) {
  if (mThumbImage == nullptr) return false;
  const std::int32_t along = mHorizontal ? x : y;
  const std::int32_t pos = ThumbPos();
  // The far edge is excluded: a thumb of 20 at 90 covers 90 to 109.
  return pos <= along && along < pos + ThumbLength();
}

void Slider::SetValue(double value) {
  mValue = std::clamp(value, 0.0, 1.0);
  MarkDirtyFull();
}

void Slider::MouseLeave() {
  // While dragging, the thumb cursor stays even when the pointer slips off the slider.
  if (!mDragging) controls::SetCursor(controls::kArrowCursor);
}

void Slider::MouseMove(std::int32_t x, std::int32_t y) {
  controls::SetCursor(OnThumb(x, y) ? kThumbCursor : controls::kArrowCursor);
}

void Slider::MouseDown(std::int32_t x, std::int32_t y, std::int32_t) {
  if (OnThumb(x, y)) {
    controls::SetCursor(kThumbCursor);
    if (mHorizontal) {
      // Remembers where the thumb was gripped so that it does not jump to the pointer on the first
      // drag.
      mDragOffsetX = x - ThumbPos();
    } else {
      mDragOffsetY = y - ThumbPos();
    }
    mDragging = true;
    return;
  }
  // A click is measured against the whole length, not the free room: 50 on a track of 200 gives
  // 0.25.
  const std::int32_t length = TrackLength();
  // A slider of no length has only the value 0.
  SetValue(length > 0 ? static_cast<double>(mHorizontal ? x : y) / length : 0.0);
}

void Slider::MouseUp(std::int32_t, std::int32_t) {
  mDragging = false;
  controls::SetCursor(controls::kArrowCursor);
  if (mListener != nullptr) mListener->SliderValueChanged(mId, mValue);
}

void Slider::MouseDrag(std::int32_t x, std::int32_t y) {
  if (!mDragging) return;
  const std::int32_t room = TrackLength() - ThumbLength();
  // Without a thumb, or with a track no longer than it, there is nowhere to drag to.
  if (mThumbImage == nullptr || room <= 0) return;
  const double old = mValue;
  const double along = mHorizontal ? x - mDragOffsetX : y - mDragOffsetY;
  // With a free room of 180, a pointer at 100 and a grip offset of 10 give 90 / 180 = 0.5.
  // Clamping lets the pointer run past either end.
  mValue = std::clamp(along / room, 0.0, 1.0);
  if (mValue != old) {
    if (mListener != nullptr) mListener->SliderValueChanged(mId, mValue);
    MarkDirtyFull();
  }
}

void Slider::Draw(Graphics* g) {
  if (mTrackImage != nullptr) DrawTrack(g);
  if (mThumbImage == nullptr) return;
  const float freeX = static_cast<float>(mWidth - mThumbImage->GetWidth());
  const float freeY = static_cast<float>(mHeight - mThumbImage->GetHeight());
  const float value = static_cast<float>(mValue);
  if (mHorizontal) {
    g->DrawImageF(mThumbImage, freeX * value, freeY * 0.5f);
  } else {
    g->DrawImageF(mThumbImage, freeX * 0.5f, freeY * value);
  }
}

void Slider::DrawTrack(Graphics* g) {
  const std::int32_t w = mTrackImage->GetWidth();
  const std::int32_t h = mTrackImage->GetHeight();
  const std::int32_t yOff = (mHeight - h) / 2;
  if (mHorizontal) {
    g->DrawImageStretched(mTrackImage, Rect(0, yOff, mWidth, h), Rect(0, 0, w - 1, h - 1));
    if (mFillImage != nullptr) {
      const std::int32_t fh = mFillImage->GetHeight();
      // The same width is used for source and target, so the fill is cut off at the value and not
      // squeezed.
      const auto fillW = static_cast<std::int32_t>(mFillImage->GetWidth() * mValue);
      g->DrawImageBox(Rect(0, 0, fillW, fh), Rect(0, yOff + 2, fillW, fh), mFillImage);
    }
    return;
  }
  g->DrawImage(mTrackImage, 2, 0, Rect(0, 0, w, h));
  // The height divides below, so an image of height 0 skips the middle part.
  if (h > 0) {
    g->PushState();
    g->ClipRect(2, h, w, mHeight - 2 * h);
    // Enough tiles to cover the middle, the last cut by the clip: height 100 and tiles of 30 give
    // 2, at 30 and 60, clipped at 70.
    const std::int32_t repeats = (mHeight - h - 1) / h;
    for (std::int32_t i = 1; i <= repeats; ++i)
      g->DrawImage(mTrackImage, 2, i * h, Rect(2, h, w, h));
    g->PopState();
  }
  g->DrawImage(mTrackImage, 2, mHeight - h, Rect(2, 2 * h, w, h));
}

}  // namespace Plumo
