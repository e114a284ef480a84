// The upgrade button: its faded picture, white label, the shift while held, and its source
// rectangles.
#include "game/shell/TUpgradeBttn.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::Rect;

class ClickCounter : public Plumo::ButtonListener {
 public:
  // Keeps every id in order, so a test sees both how many clicks arrived and which button sent
  // them.
  void ButtonDepress(std::int32_t id) override { mClicks.push_back(id); }
  std::vector<int> mClicks;
};

// A 100 x 40 button at (10, 10) with the label "Go" (16 wide) in a 16-high font.
class UpgradeTest : public ControlFixture {
 protected:
  UpgradeTest() : mPicture(100, 40), mButton(&mPicture, 4, &mListener) {
    mButton.Resize(10, 10, 100, 40);
    mButton.SetFont(&mFont);
    mButton.mLabel = L"Go";
    mManager.AddWidget(&mButton);
    mGraphics.Name(&mPicture, "pic");
  }
  // The move comes first so that the button is under the mouse when the press arrives. There is no
  // release, so it stays held while the test draws.
  void Hold() {
    mManager.MouseMove(20, 20);
    mManager.MouseDown(20, 20, 1);
  }
  TestFont mFont;
  SizedImage mPicture;
  // Declared, like the picture and the font, before mButton: members are destroyed in reverse
  // order, so the button goes before the objects it points to.
  ClickCounter mListener;
  Plumo::TUpgradeBttn mButton;
  LogGraphics mGraphics;
};

TEST_F(UpgradeTest, AtAlphaZeroThePictureIsInvisibleButTheLabelIsWhiteAndItClicks) {
  mButton.Draw(&mGraphics);
  // The label is centred: (100 - 16) / 2 = 42 across and (40 - 16) / 2 = 12 down. Alpha was never
  // set, so the picture gets 0, while the label always has 255 here.
  EXPECT_EQ(mGraphics.mLog, (Log{"Colorize(1)", "Color(255,255,255,0)", "Image(pic,0,0)",
                                 "Colorize(0)", "Color(255,255,255,255)", "Text(Go,42,12)"}));
  Click(20, 20);
  EXPECT_EQ(mListener.mClicks, std::vector<int>{4});
}

TEST_F(UpgradeTest, AlphaIsNotClamped) {
  mButton.SetAlpha(300);
  EXPECT_EQ(mButton.GetAlpha(), 300);
  mButton.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.mLog[1], "Color(255,255,255,300)");
}

TEST_F(UpgradeTest, HeldTheWholePictureAndLabelShift) {
  mButton.SetAlpha(255);
  Hold();
  mButton.Draw(&mGraphics);
  // The shift encloses all other drawing and is undone at the end, so whatever is drawn next is
  // not moved.
  EXPECT_EQ(mGraphics.mLog.front(), "Translate(1,1)");
  EXPECT_EQ(mGraphics.mLog.back(), "Translate(-1,-1)");
}

TEST_F(UpgradeTest, WithSourceRectanglesOnlyTheLabelShifts) {
  mButton.mNormalRect = Rect(0, 0, 50, 20);
  mButton.mDownRect = Rect(0, 20, 50, 20);
  Hold();
  mButton.Draw(&mGraphics);
  // The down cel is stretched over the full 100 x 40 before the shift starts, and without the
  // tint, so the alpha plays no part on this path.
  EXPECT_EQ(mGraphics.mLog, (Log{"Stretch(pic,[0,0,100,40],[0,20,50,20])", "Translate(1,1)",
                                 "Color(255,255,255,255)", "Text(Go,42,12)", "Translate(-1,-1)"}));
}

TEST_F(UpgradeTest, DisabledCountsAsNotPressedAndAZeroSizedCelIsSkipped) {
  mButton.mNormalRect = Rect(0, 0, 50, 20);
  mButton.mOverRect = Rect(50, 0, 50, 20);
  mButton.mDisabledRect = Rect(0, 40, 50, 0);
  Hold();
  // Disabled only after the press, so the button is held and under the mouse at once. The disabled
  // cel has height 0 and is passed over, and the choice falls to the over cel rather than a
  // pressed one.
  mButton.mDisabled = true;
  mButton.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.mLog.front(), "Stretch(pic,[0,0,100,40],[50,0,50,20])");
  EXPECT_EQ(mGraphics.Only("Translate"), Log{});
}

TEST_F(UpgradeTest, ALabelWithoutAFontDrawsNothingAtAll) {
  mButton.mFont = nullptr;
  mButton.Draw(&mGraphics);
  // Not even the picture is drawn: a label that cannot be written stops the whole drawing.
  EXPECT_EQ(mGraphics.mLog, Log{});
}

TEST_F(UpgradeTest, WithoutAPictureItIsAPlainButton) {
  Plumo::TUpgradeBttn plain(nullptr, 5, nullptr);
  plain.Resize(0, 0, 40, 20);
  plain.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.mLog[1], "FillRect(0,0,40,20)");
  EXPECT_TRUE(plain.mHandCursor);
}

}  // namespace
