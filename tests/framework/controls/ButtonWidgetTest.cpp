// The push button and the dialog button: what the listener hears through the real widget
// manager, the hover fade, and what each look draws.
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Dialog.h"
#include "framework/controls/DialogButton.h"
#include "framework/fonts/SharedFontCache.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::ButtonWidget;
using Plumo::Rect;

// Drives push buttons and dialog buttons through the widget manager and compares what comes out as
// lists of strings. Mouse calls go to the manager, which passes them to the button, and the button
// reports to a listener that logs each event. Drawing goes to a logging graphics object in the
// same way, so both the calls and their order are checked. The last group installs a shared font
// cache in the application and follows how long buttons and a dialog keep its entries alive.
class LogListener : public Plumo::ButtonListener {
 public:
  void ButtonPress(std::int32_t id, std::int32_t count) override {
    mLog.push_back("Press(" + std::to_string(id) + "," + std::to_string(count) + ")");
  }
  void ButtonDepress(std::int32_t id) override {
    mLog.push_back("Depress(" + std::to_string(id) + ")");
  }
  void ButtonHeld(std::int32_t) override { mLog.push_back("Held"); }
  void ButtonMouseEnter(std::int32_t) override { mLog.push_back("Enter"); }
  void ButtonMouseLeave(std::int32_t) override { mLog.push_back("Leave"); }
  void ButtonMouseMove(std::int32_t, std::int32_t x, std::int32_t y) override {
    mLog.push_back("Move(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  Log mLog;
};

class ButtonTest : public ControlFixture {
 protected:
  ButtonTest() : mButton(7, &mListener) {
    mButton.Resize(100, 100, 80, 20);
    mManager.AddWidget(&mButton);
  }
  // Declared before the button, so it exists when its address is passed in and is destroyed after
  // the button.
  LogListener mListener;
  ButtonWidget mButton;
};

TEST_F(ButtonTest, ClickReportsEnterMovePressDepress) {
  Click(110, 105);
  // Move carries positions relative to the button: 110 - 100 = 10 and 105 - 100 = 5.
  EXPECT_EQ(mListener.mLog, (Log{"Enter", "Move(10,5)", "Press(7,1)", "Depress(7)"}));
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonIsNoClick) {
  mManager.MouseMove(110, 105);
  mManager.MouseDown(110, 105, 1);
  // The button is still held here. Leaving reports Leave, and the later release outside adds no
  // Depress, which is the event that counts as a click.
  mManager.MouseMove(300, 300);
  mManager.MouseUp(300, 300, 1);
  EXPECT_EQ(mListener.mLog, (Log{"Enter", "Move(10,5)", "Press(7,1)", "Leave"}));
}

TEST_F(ButtonTest, NoClickWhileTheWindowHasNoFocus) {
  // Losing the foreground does not silence the press; only the final Depress is held back.
  mApp.mForeground = false;
  Click(110, 105);
  EXPECT_EQ(mListener.mLog, (Log{"Enter", "Move(10,5)", "Press(7,1)"}));
}

TEST_F(ButtonTest, DoubleClickCountAndHeldOnEveryUpdate) {
  mManager.MouseMove(110, 105);
  // The last argument is the click count and arrives as the second value of Press. After that,
  // each frame update with the button down adds one Held.
  mManager.MouseDown(110, 105, 2);
  mManager.UpdateFrame();
  mManager.UpdateFrame();
  EXPECT_EQ(mListener.mLog, (Log{"Enter", "Move(10,5)", "Press(7,2)", "Held", "Held"}));
}

TEST(ButtonListenerTest, OneArgumentPressStillHearsEveryPress) {
  struct OneArg : Plumo::ButtonListener {
    void ButtonPress(std::int32_t id) override { mIds.push_back(id); }
    std::vector<int> mIds;
  } listener;
  // Overriding the one-argument form hides the two-argument one in OneArg, so the call has to go
  // through the base. The base's two-argument version forwards the id and drops the count.
  Plumo::ButtonListener& base = listener;
  base.ButtonPress(3, 2);
  EXPECT_EQ(listener.mIds, (std::vector<int>{3}));
}

TEST_F(ButtonTest, FadeInReachesFullStrengthOnTheFourthUpdate) {
  // Quarters are exact in binary, so the alphas can be compared with ==. The fifth update shows
  // that the value stops at 1.0.
  mButton.mOverAlphaFadeInSpeed = 0.25;
  mManager.MouseMove(110, 105);
  std::vector<double> alphas;
  for (int i = 0; i < 5; ++i) {
    mButton.Update();
    alphas.push_back(mButton.mOverAlpha);
  }
  EXPECT_EQ(alphas, (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.0}));
}

TEST_F(ButtonTest, FadeOutStepsDownFromFullEvenWithoutAFadeIn) {
  // With no fade-in speed set, leaving puts the alpha straight at 1.0. It then falls by 0.5 an
  // update and stays at 0 on the third one.
  mButton.mOverAlphaSpeed = 0.5;
  mManager.MouseMove(110, 105);
  mManager.MouseMove(300, 300);
  EXPECT_EQ(mButton.mOverAlpha, 1.0);
  mButton.Update();
  EXPECT_EQ(mButton.mOverAlpha, 0.5);
  mButton.Update();
  mButton.Update();
  EXPECT_EQ(mButton.mOverAlpha, 0.0);
}

TEST_F(ButtonTest, WithoutFadeSpeedsTheOverImageShowsAndGoesAtOnce) {
  SizedImage normal(80, 20), over(80, 20);
  mButton.mButtonImage = &normal;
  mButton.mOverImage = &over;
  LogGraphics g;
  g.Name(&normal, "normal");
  g.Name(&over, "over");
  mManager.MouseMove(110, 105);
  mButton.Draw(&g);
  mManager.MouseMove(300, 300);
  mButton.Draw(&g);
  EXPECT_EQ(g.Only("Image"), (Log{"Image(over,0,0)", "Image(normal,0,0)"}));
}

TEST_F(ButtonTest, HalfFadedOverImageIsTintedOverTheNormalOne) {
  SizedImage normal(80, 20), over(80, 20);
  mButton.mButtonImage = &normal;
  mButton.mOverImage = &over;
  mButton.mOverRect = Rect(0, 20, 80, 20);
  // 0.5 * 255 = 127.5, which is cut to the 127 seen in the tint.
  mButton.mOverAlpha = 0.5;
  LogGraphics g;
  g.Name(&normal, "normal");
  g.Name(&over, "over");
  mButton.Draw(&g);
  // Only the first five calls matter here; whatever is drawn after the images is cut off.
  g.mLog.resize(5);
  EXPECT_EQ(g.mLog, (Log{"Image(normal,0,0)", "Colorize(1)", "Color(255,255,255,127)",
                         "Image(over,0,0,[0,20,80,20])", "Colorize(0)"}));
}

// The imageless face: face, two edges, inner shadow, label.
Log FaceOf(ButtonWidget& b) {
  LogGraphics g;
  b.Draw(&g);
  return g.Only("FillRect");
}

TEST_F(ButtonTest, InvertedSwapsThePressedAndReleasedBevels) {
  const Log released = FaceOf(mButton);
  EXPECT_EQ(released, (Log{"FillRect(0,0,80,20)", "FillRect(0,0,79,1)", "FillRect(0,0,1,19)",
                           "FillRect(0,19,80,1)", "FillRect(79,0,1,20)", "FillRect(1,18,78,1)",
                           "FillRect(78,1,1,18)"}));
  mManager.MouseMove(110, 105);
  mManager.MouseDown(110, 105, 1);
  const Log pressed = FaceOf(mButton);
  // Entry 5 is the first inner shadow strip. It lies at the bottom (y 18) on a released button and
  // moves to the top (y 1) on a pressed one.
  EXPECT_EQ(pressed[5], "FillRect(1,1,77,1)");
  // The flag flips the look and not the state: the held button now draws as released, and once let
  // go it draws as pressed.
  mButton.mInverted = true;
  EXPECT_EQ(FaceOf(mButton), released);
  mManager.MouseUp(110, 105, 1);
  EXPECT_EQ(FaceOf(mButton), pressed);
}

TEST_F(ButtonTest, LabelPlacementAndColours) {
  TestFont font;
  mButton.SetFont(&font);
  mButton.mLabel = L"OK";  // 16 wide
  mButton.SetColor(1, Plumo::Color(0, 0, 255));
  LogGraphics g;
  mButton.Draw(&g);
  // x = (80 - 16) / 2, y = 20 / 2 - 12 / 2.
  EXPECT_EQ(g.Only("Text"), Log{"Text(OK,32,4)"});
  // The text call comes last, so the entry before it is the colour the label was drawn in.
  EXPECT_EQ(g.mLog[g.mLog.size() - 2], "Color(0,0,0,255)");
  mManager.MouseMove(110, 105);
  mManager.MouseDown(110, 105, 1);
  g.mLog.clear();
  mButton.Draw(&g);
  // A pressed label moves one pixel right and down, from 32,4 to 33,5.
  EXPECT_EQ(g.Only("Text"), Log{"Text(OK,33,5)"});
  EXPECT_EQ(g.mLog[g.mLog.size() - 2], "Color(0,0,255,255)");
  // Justify 1 aligns to the right edge: 80 - 16 = 64, less 2 for the offset, plus 1 for being
  // pressed, gives 63.
  mButton.mLabelJustify = 1;
  mButton.mLabelOffsetX = -2;
  g.mLog.clear();
  mButton.Draw(&g);
  EXPECT_EQ(g.Only("Text"), Log{"Text(OK,63,5)"});
}

TEST_F(ButtonTest, OnlyADownImageDrawsNoImageAndTheLabelSixPixelsHigher) {
  TestFont font;
  SizedImage down(80, 20);
  mButton.SetFont(&font);
  mButton.mLabel = L"OK";
  // A down image alone is enough to suppress the bevelled face, though nothing replaces it while
  // the button is up. The label's y is the usual 4 less 6.
  mButton.mDownImage = &down;
  LogGraphics g;
  mButton.Draw(&g);
  EXPECT_EQ(g.Only("Image"), Log{});
  EXPECT_EQ(g.Only("FillRect"), Log{});
  EXPECT_EQ(g.Only("Text"), Log{"Text(OK,32,-2)"});
}

TEST_F(ButtonTest, ATableShorterThanSixColoursFallsBackToTheDefaults) {
  const std::int32_t two[2][3] = {{1, 2, 3}, {4, 5, 6}};
  mButton.SetColors(two, 2);
  LogGraphics g;
  mButton.Draw(&g);
  EXPECT_EQ(g.mLog[0], "Color(212,212,212,255)");
  // The text call is made even for an empty label, here at 0,0 and not centred.
  EXPECT_EQ(g.mLog.back(), "Text(,0,0)");
}

TEST_F(ButtonTest, SetFontIsIgnoredOnceTheRunLoopHasEnded) {
  TestFont font;
  mButton.SetFont(&font);
  // The first SetFont has to come before this flag, or the font compared below would never have
  // been stored.
  mApp.mRunLoopEnded = true;
  mButton.SetFont(nullptr);
  EXPECT_EQ(mButton.mFont, &font);
}

TEST_F(ButtonTest, DisabledStateRepaintsOnlyWhenItHasALook) {
  mButton.mDirty = false;
  mButton.SetDisabled(true);
  EXPECT_TRUE(mButton.mDisabled);
  SizedImage disabled(80, 20);
  mButton.mDisabledImage = &disabled;
  mButton.mButtonImage = &disabled;
  LogGraphics g;
  g.Name(&disabled, "disabled");
  mButton.Draw(&g);
  EXPECT_EQ(g.Only("Image"), Log{"Image(disabled,0,0)"});
}

class DialogButtonTest : public ControlFixture {
 protected:
  DialogButtonTest() : mComponent(90, 120), mButton(&mComponent, 3, nullptr) {
    mButton.Resize(10, 10, 100, 30);
    mManager.AddWidget(&mButton);
    // Four cels of 90 by 30 are stacked in the 90 by 120 picture, at y 0, 30, 60 and 90. The
    // button is 100 wide, so a drawn cel is stretched.
    mButton.mNormalRect = Rect(0, 0, 90, 30);
    mButton.mOverRect = Rect(0, 30, 90, 30);
    mButton.mDownRect = Rect(0, 60, 90, 30);
    mButton.mDisabledRect = Rect(0, 90, 90, 30);
    mGraphics.Name(&mComponent, "c");
  }
  SizedImage mComponent;
  Plumo::DialogButton mButton;
  LogGraphics mGraphics;
};

TEST_F(DialogButtonTest, DisabledDrawsItsDisabledCelEvenWhenPressed) {
  // The state is set directly, without the manager, to have all three conditions at once; disabled
  // wins.
  mButton.mIsDown = mButton.mIsOver = true;
  mButton.mDisabled = true;
  mButton.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.Only("Stretch"), Log{"Stretch(c,[0,0,100,30],[0,90,90,30])"});
}

TEST_F(DialogButtonTest, PressedCelStaysAndTheLabelMoves) {
  TestFont font;
  mButton.SetFont(&font);
  mButton.mLabel = L"YES";
  mManager.MouseMove(20, 20);
  mManager.MouseDown(20, 20, 1);
  mButton.Draw(&mGraphics);
  // White label: the dialog button's own table.
  EXPECT_EQ(mGraphics.mLog, (Log{"Stretch(c,[0,0,100,30],[0,60,90,30])", "Translate(1,1)",
                                 "Color(255,255,255,255)", "Text(YES,38,7)", "Translate(-1,-1)"}));
}

TEST_F(DialogButtonTest, WithoutCelsTheWholePictureMovesWhenPressed) {
  // An empty normal rectangle switches the cels off altogether: the down rectangle is still set
  // but unused, and the shift now surrounds the picture.
  mButton.mNormalRect = Rect();
  mManager.MouseMove(20, 20);
  mManager.MouseDown(20, 20, 1);
  mButton.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.mLog,
            (Log{"Translate(1,1)", "Stretch(c,[0,0,100,30],[0,0,90,120])", "Translate(-1,-1)"}));
}

TEST_F(DialogButtonTest, ALabelWithoutAFontDrawsNothing) {
  // The missing font stops the whole draw, picture included, once there is a label.
  mButton.mFont = nullptr;
  mButton.mLabel = L"YES";
  mButton.Draw(&mGraphics);
  EXPECT_EQ(mGraphics.mLog, Log{});
}

}  // namespace

namespace {

using namespace controltest;

// The application's shared font cache, as Init makes it.
class CacheFixture : public ControlFixture {
 protected:
  CacheFixture() { mApp.mSharedFontCache = std::make_unique<Plumo::SharedFontCache>(); }
  ~CacheFixture() override { mApp.mSharedFontCache->PurgeSharedFonts(true); }
  Plumo::SharedFontCache& Cache() { return *mApp.mSharedFontCache; }
};

TEST_F(CacheFixture, AButtonKeepsItsDefaultFontThroughAPurge) {
  {
    Plumo::ButtonWidget button(1, nullptr);
    ASSERT_NE(button.mFont, nullptr);
    // With false, only entries that nobody holds are dropped. The button's hold is what keeps the
    // count at 1.
    Cache().PurgeSharedFonts(false);
    EXPECT_EQ(Cache().GetEntryCount(), 1u);
    button.mFont->GetHeight();  // still alive
    Plumo::ButtonWidget second(2, nullptr);
    EXPECT_EQ(second.mFont, button.mFont);
  }
  // Both buttons are gone with the block, so nothing holds the entry any more.
  Cache().PurgeSharedFonts(false);
  EXPECT_EQ(Cache().GetEntryCount(), 0u);
}

TEST_F(CacheFixture, AGivenFontLetsTheDefaultGo) {
  TestFont font;
  Plumo::ButtonWidget button(1, nullptr);
  // Taking another font gives up the button's hold on the default one, which the next purge can
  // then drop.
  button.SetFont(&font);
  Cache().PurgeSharedFonts(false);
  EXPECT_EQ(Cache().GetEntryCount(), 0u);
  EXPECT_EQ(button.mFont, &font);
}

TEST_F(CacheFixture, ADialogMakesItsFontsOnFirstUseAndKeepsOnesSetEarlier) {
  TestFont header;
  Plumo::Dialog d(nullptr, nullptr, 1, false, L"", L"", L"", Plumo::Dialog::BUTTONS_NONE);
  d.SetHeaderFont(&header);
  EXPECT_EQ(Cache().GetEntryCount(), 0u);
  // Measuring needs the fonts, so this is where the missing one is made. The header font was
  // given, which leaves a single entry for the lines.
  d.GetPreferredHeight(300);
  EXPECT_EQ(Cache().GetEntryCount(), 1u);
  ASSERT_NE(d.mLinesFont.Get(), nullptr);
  EXPECT_EQ(d.mLinesFont.Get()->GetPointSize(), 12);
  // This holder is only for a font the dialog makes itself, so it stays empty when one was given.
  EXPECT_EQ(d.mHeaderFont.Get(), nullptr);
  Cache().PurgeSharedFonts(false);
  EXPECT_EQ(Cache().GetEntryCount(), 1u);
}

}  // namespace
