// The slider's value, reports and cursors through the widget manager, and its drawing.
#include "framework/controls/Slider.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;

// Collects the reported values in order, so an empty list shows that a change was silent.
class LogSliderListener : public Plumo::SliderListener {
 public:
  void SliderValueChanged(std::int32_t, double value) override { mValues.push_back(value); }
  std::vector<double> mValues;
};

// A 200 x 20 slider at (100, 100) with a 20-pixel thumb.
class SliderTest : public ControlFixture {
 protected:
  // A 20-pixel thumb on 200 pixels has 180 to travel, so its left edge is at value * 180. The
  // images are declared before the slider, which is given their addresses.
  SliderTest() : mTrack(50, 10), mThumb(20, 20), mSlider(&mTrack, &mThumb, 5, &mListener) {
    mSlider.Resize(100, 100, 200, 20);
    mManager.AddWidget(&mSlider);
  }
  SizedImage mTrack;
  SizedImage mThumb;
  LogSliderListener mListener;
  Plumo::Slider mSlider;
};

TEST_F(SliderTest, SetValueClampsSilently) {
  mSlider.SetValue(-0.5);
  EXPECT_EQ(mSlider.mValue, 0.0);
  mSlider.SetValue(2);
  EXPECT_EQ(mSlider.mValue, 1.0);
  EXPECT_TRUE(mListener.mValues.empty());
}

TEST_F(SliderTest, TrackClickJumpsAtOnceAndReportsOnTheRelease) {
  mManager.MouseMove(150, 110);
  mManager.MouseDown(150, 110, 1);
  // A click on the track measures against the full width: (150 - 100) / 200 = 0.25. A drag
  // measures against the 180 pixels of travel instead.
  EXPECT_EQ(mSlider.mValue, 0.25);
  EXPECT_TRUE(mListener.mValues.empty());
  mManager.MouseUp(150, 110, 1);
  EXPECT_EQ(mListener.mValues, std::vector<double>{0.25});
}

TEST_F(SliderTest, DragKeepsTheGrabOffsetAndStopsReportingAtTheEnds) {
  mManager.MouseMove(105, 110);  // 5 pixels into the thumb at 0
  mManager.MouseDown(105, 110, 1);
  EXPECT_TRUE(mSlider.mDragging);
  // The pointer is 50 pixels in and was 5 into the thumb when it was pressed, so the thumb goes to
  // 45, and 45 / 180 = 0.25.
  mManager.MouseMove(150, 110);  // thumb at 45 of 180
  EXPECT_EQ(mSlider.mValue, 0.25);
  mManager.MouseMove(400, 110);
  mManager.MouseMove(500, 110);
  mManager.MouseMove(600, 110);
  EXPECT_EQ(mSlider.mValue, 1.0);
  mManager.MouseUp(600, 110, 1);
  // The move to 400 reaches 1.0 and is reported; the next two change nothing and are not. The
  // release reports the final value once more, hence the second 1.0.
  EXPECT_EQ(mListener.mValues, (std::vector<double>{0.25, 1.0, 1.0}));
  EXPECT_FALSE(mSlider.mDragging);
}

TEST_F(SliderTest, CursorOverTheThumbAndBackToTheArrowUnlessDragging) {
  mManager.MouseMove(150, 110);
  mManager.MouseMove(105, 110);
  // Cursor 0 is set over the bare track and 2 over the thumb.
  EXPECT_EQ(mApp.mCursors, (std::vector<int>{0, 2}));
  mManager.MouseDown(105, 110, 1);
  mManager.MouseMove(50, 50);  // a drag: the slider keeps the press
  mApp.mCursors.clear();
  mManager.MouseUp(50, 50, 1);
  // The log was cleared after the drag left the slider, so the first entry is what the release
  // itself set.
  EXPECT_EQ(mApp.mCursors.front(), 0);
}

TEST_F(SliderTest, NoThumbOrNoRoomKeepsTheValue) {
  Plumo::Slider bare(&mTrack, nullptr, 1, &mListener);
  bare.Resize(0, 0, 200, 20);
  bare.SetValue(0.5);
  // Dragging is switched on by hand, to reach the drag code without a thumb to press.
  bare.mDragging = true;
  bare.MouseDrag(10, 10);
  EXPECT_EQ(bare.mValue, 0.5);
  // A 300-pixel thumb on 200 pixels leaves -100 to travel. Dividing by that would give a
  // meaningless value, so the drag keeps 0.
  SizedImage wide(300, 20);
  Plumo::Slider cramped(&mTrack, &wide, 1, &mListener);
  cramped.Resize(0, 0, 200, 20);
  cramped.MouseDown(10, 10, 1);
  EXPECT_TRUE(cramped.mDragging);
  cramped.MouseDrag(100, 10);
  EXPECT_EQ(cramped.mValue, 0.0);
  // This slider is never resized, so its width is 0; a click on it gives 0 instead of a division
  // by the width.
  Plumo::Slider empty(&mTrack, &mThumb, 1, nullptr);
  empty.SetValue(0.5);
  empty.MouseDown(30, 0, 1);  // beside the thumb on a 0-wide slider
  EXPECT_EQ(empty.mValue, 0.0);
}

TEST_F(SliderTest, DrawsTrackFillAndThumb) {
  SizedImage fill(100, 6);
  mSlider.SetExtraImage(&fill);
  mSlider.SetValue(0.5);
  LogGraphics g;
  g.Name(&mTrack, "track");
  g.Name(&mThumb, "thumb");
  g.Name(&fill, "fill");
  mSlider.Draw(&g);
  // The track is centred, (20 - 10) / 2 = 5, and stretched to the full width. The fill shows value
  // * its own width, 50 of 100 pixels, and is not stretched. The thumb is at 0.5 * 180 = 90.
  EXPECT_EQ(g.mLog, (Log{"Stretched(track,[0,5,200,10],[0,0,49,9])",
                         "Box(fill,[0,0,50,6],[0,7,50,6])", "ImageF(thumb,90,0)"}));
}

TEST_F(SliderTest, VerticalTrackInThreeParts) {
  SizedImage track(10, 20);
  Plumo::Slider vertical(&track, &mThumb, 1, nullptr);
  vertical.mHorizontal = false;
  vertical.Resize(0, 0, 30, 100);
  vertical.SetValue(1);
  LogGraphics g;
  g.Name(&track, "track");
  g.Name(&mThumb, "thumb");
  vertical.Draw(&g);
  // The two end pieces take 20 pixels each, and the 60 between them are filled by repeating the
  // middle piece under a clip. At value 1 the thumb is at 100 - 20 = 80 down, centred across at
  // (30 - 20) / 2 = 5.
  EXPECT_EQ(g.mLog, (Log{"Image(track,2,0,[0,0,10,20])", "Push", "Clip(2,20,10,60)",
                         "Image(track,2,20,[2,20,10,20])", "Image(track,2,40,[2,20,10,20])",
                         "Image(track,2,60,[2,20,10,20])", "Pop", "Image(track,2,80,[2,40,10,20])",
                         "ImageF(thumb,5,80)"}));
}

}  // namespace
