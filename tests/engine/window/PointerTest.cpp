// The pointer mapping between the window's client area and game pixels, the system cursor and the
// built-in cursor picture.
#include <gtest/gtest.h>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KBuiltInCursor.h"
#include "engine/window/KInput.h"
#include "engine/window/KRendererFactory.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/window/WindowTestSupport.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/RecordingRenderer.h"

namespace windowtest {
namespace {

// Desktop, handle and window are members, so they exist before SetUp gives the window to the input
// code and outlive the release in TearDown. Touch mode is shared state and is switched off on both
// sides.
class Pointer : public testing::Test {
 protected:
  void SetUp() override {
    setTouchMode(false);
    initInput(&window);
  }
  void TearDown() override {
    setTouchMode(false);
    releaseInput();
  }
  // SetCursorPos takes screen coordinates, so the client area's origin is added.
  void putPointerInClient(LONG x, LONG y) { SetCursorPos(kClientLeft + x, kClientTop + y); }

  TestDesktop desktop{1366, 768};
  TestWindowHandle handle;
  TestWindow window;
};

TEST_F(Pointer, ClientPointsBecomeGamePixels) {
  // The offset is taken off before scaling: (128 - 128) x 0.75 = 0 and (100 - 0) x 0.75 = 75.
  EXPECT_TRUE(setWindowScale(0.75f, 128, 0));
  putPointerInClient(128, 100);
  EXPECT_EQ(getMouseGameX(), 0);
  EXPECT_EQ(getMouseGameY(), 75);
  EXPECT_EQ(getMouseWindowX(), 0);
  EXPECT_EQ(getMouseWindowY(), 75);
  // Left of the game picture the pointer is at negative game pixels, truncated toward zero.
  putPointerInClient(126, 1);
  // (126 - 128) x 0.75 = -1.5 becomes -1; rounding down would give -2.
  EXPECT_EQ(getMouseGameX(), -1);
  EXPECT_EQ(getMouseGameY(), 0);
}

TEST_F(Pointer, WindowPositionIsRoundedGamePositionTruncated) {
  // At this scale both ways agree: 3 x 0.5 = 1.5 and 3.5 x 0.5 = 1.75 both become 1. Only the
  // larger scale below tells them apart, with 4.5 against 5.25.
  setWindowScale(0.5f, 0, 0);
  putPointerInClient(3, 5);
  EXPECT_EQ(getMouseGameX(), 1);
  EXPECT_EQ(getMouseWindowX(), 1);
  EXPECT_EQ(getMouseGameY(), 2);
  EXPECT_EQ(getMouseWindowY(), 2);
  setWindowScale(1.5f, 0, 0);
  putPointerInClient(3, 5);
  EXPECT_EQ(getMouseGameX(), 4);
  EXPECT_EQ(getMouseWindowX(), 5) << "(3 + 0.5) x 1.5";
}

TEST_F(Pointer, SetWindowScaleReportsChanges) {
  EXPECT_FALSE(setWindowScale(1.0f, 0, 0)) << "initInput set this mapping";
  // A change of scale or of either offset alone is enough for true; repeating the same values
  // gives false.
  EXPECT_TRUE(setWindowScale(1.0f, 0, 1));
  EXPECT_FALSE(setWindowScale(1.0f, 0, 1));
  EXPECT_TRUE(setWindowScale(2.0f, 0, 1));
  EXPECT_TRUE(setWindowScale(2.0f, 3, 1));
}

TEST_F(Pointer, MovingTheCursorToAGamePixelComesBackToIt) {
  setWindowScale(0.75f, 128, 0);
  // This is the mapping run backward: 0 / 0.75 + 128 = 128 and 75 / 0.75 = 100, then moved to the
  // screen by the client origin.
  setMouseGamePosition(0, 75);
  POINT point{};
  GetCursorPos(&point);
  EXPECT_EQ(point.x, kClientLeft + 128);
  EXPECT_EQ(point.y, kClientTop + 100);
  EXPECT_EQ(getMouseGameX(), 0);
  EXPECT_EQ(getMouseGameY(), 75);
}

TEST_F(Pointer, UnknownWindowLeavesTheCursorWhereItIs) {
  putPointerInClient(10, 10);
  // No window has this handle, so the game position can't be turned into a screen position.
  window.mHandle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x77));
  setMouseGamePosition(500, 500);
  // The real handle returns before the position is read, since reading goes through the window
  // too. At scale 1 without offset the game position equals the client one.
  window.mHandle = testHandle();
  EXPECT_EQ(getMouseGameX(), 10);
}

TEST_F(Pointer, WithoutAnInputWindowEverythingIsZero) {
  putPointerInClient(40, 30);
  // Clearing the input window turns every read into 0 although the cursor stays at (40, 30), and
  // the move to (5, 5) is ignored.
  releaseInput();
  EXPECT_EQ(getMouseGameX(), 0);
  EXPECT_EQ(getMouseGameY(), 0);
  EXPECT_EQ(getMouseWindowX(), 0);
  EXPECT_EQ(getMouseWindowY(), 0);
  setMouseGamePosition(5, 5);
  POINT point{};
  GetCursorPos(&point);
  EXPECT_EQ(point.x, kClientLeft + 40);
}

TEST_F(Pointer, TouchModeReadsTheStoredTouchPosition) {
  // The window's setting switches the touch mode shared by the input code.
  window.setStoredMouseMode(true);
  EXPECT_TRUE(window.isStoredMouseMode());
  EXPECT_TRUE(getTouchMode());
  KInputEvent press{};
  press.type = K_EVENT_MOUSE_DOWN;
  press.button = K_BUTTON_LEFT;
  press.x = 33;
  press.y = 44;
  // The press stores (33, 44) as the touch position. The cursor is then moved elsewhere, so the
  // game position can only come from the store.
  sendMouseEvent(press, nullptr);
  putPointerInClient(1, 2);
  EXPECT_EQ(getMouseGameX(), 33);
  EXPECT_EQ(getMouseGameY(), 44);
  EXPECT_EQ(getMouseWindowX(), 1) << "always live";
  KInputEvent release = press;
  release.type = K_EVENT_MOUSE_UP;
  // Ends the gesture begun above so that it doesn't reach later tests.
  sendMouseEvent(release, nullptr);
  window.setStoredMouseMode(false);
  EXPECT_EQ(getMouseGameX(), 1);
}

TEST(SystemCursor, OneCallHidesOrShowsWhateverTheCount) {
  // Windows keeps a display count and shows the cursor while it is 0 or more. After these two
  // calls a single ShowCursor(FALSE) would not hide it, so hideSystemCursor has to go on down to
  // -1.
  ShowCursor(TRUE);
  ShowCursor(TRUE);
  hideSystemCursor();
  EXPECT_TRUE(KMiscTools::cursorHidden);
  EXPECT_FALSE(platform::systemCursorShown());
  EXPECT_EQ(ShowCursor(TRUE), 0) << "the count went just below 0";
  // From 0 this takes the count to -3, and showSystemCursor must raise it to exactly 0. The last
  // ShowCursor(TRUE) of the test makes up for the probe before it.
  ShowCursor(FALSE);
  ShowCursor(FALSE);
  ShowCursor(FALSE);
  showSystemCursor();
  EXPECT_FALSE(KMiscTools::cursorHidden);
  EXPECT_TRUE(platform::systemCursorShown());
  EXPECT_EQ(ShowCursor(FALSE), -1) << "the count went just to 0";
  ShowCursor(TRUE);
}

TEST(BuiltInCursor, IsASixteenByTwentyThreeRgbaPng) {
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 33 bytes are the 8 of the signature and the 25 of the header chunk, so the reads up to offset
  // 25 stay inside the data.
  ASSERT_GT(kBuiltInCursorPngSize, 33);
  EXPECT_TRUE(std::equal(signature, signature + 8, kBuiltInCursorPng));
  // PNG stores numbers with the high byte first: bytes 00 00 00 17 in hex give 23.
  auto bigEndian = [](const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  };
  // The chunk type follows the 8-byte signature and a 4-byte length; width and height come right
  // after it. At the end, IEND is followed only by its 4-byte checksum, hence 8 bytes from the
  // end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kBuiltInCursorPng + 12), 4), "IHDR");
  EXPECT_EQ(bigEndian(kBuiltInCursorPng + 16), 16u);
  EXPECT_EQ(bigEndian(kBuiltInCursorPng + 20), 23u);
  EXPECT_EQ(kBuiltInCursorPng[24], 8) << "bits per channel";
  EXPECT_EQ(kBuiltInCursorPng[25], 6) << "RGBA";
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(kBuiltInCursorPng + kBuiltInCursorPngSize - 8), 4),
      "IEND");
}

TEST(BuiltInCursor, DecodesToAnArrowWithItsTipAtTheCorner) {
  KImage image;
  ASSERT_TRUE(image.decode(K_IMAGE_PNG, kBuiltInCursorPng,
                           static_cast<std::uint32_t>(kBuiltInCursorPngSize)));
  ASSERT_EQ(image.getWidth(), kBuiltInCursorWidth);
  ASSERT_EQ(image.getHeight(), kBuiltInCursorHeight);
  EXPECT_TRUE(image.hasAlpha());
  // Pixels run row by row from the top, with alpha in the highest byte.
  auto pixel = [&](int x, int y) { return image.getPixels()[y * kBuiltInCursorWidth + x]; };
  constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
  constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
  EXPECT_EQ(pixel(0, 0), kOpaqueBlack) << "the tip";
  EXPECT_EQ(pixel(1, 5), kOpaqueWhite);
  // Only alpha is compared, since the colour of a fully transparent pixel doesn't matter.
  EXPECT_EQ(pixel(15, 0) >> 24, 0u) << "transparent beside the arrow";
  EXPECT_EQ(pixel(15, 22) >> 24, 0u);
}

TEST(BuiltInCursor, EachInitInputMakesAFreshPictureOfTheRendererKind) {
  TestWindow window;
  // Only the renderer kind is wanted, and it outlives the deleted window.
  delete createKWindow(3, false);
  testsupport::RecordingRendererScope renderer;
  using testsupport::RecordingGraphic;
  // Drops any cursor picture an earlier test left, so that the count starts without one.
  releaseInput();
  const std::size_t before = RecordingGraphic::live().size();
  initInput(&window);
  ASSERT_EQ(RecordingGraphic::live().size(), before + 1);
  EXPECT_EQ(RecordingGraphic::live().back()->loadedBytes.size(),
            static_cast<std::size_t>(kBuiltInCursorPngSize))
      << "loaded from the built-in picture";
  // made counts every picture ever created and live only those that still exist: one more made
  // with the same number living means that the old one was replaced.
  const int made = RecordingGraphic::made();
  initInput(&window);
  EXPECT_EQ(RecordingGraphic::made(), made + 1);
  EXPECT_EQ(RecordingGraphic::live().size(), before + 1) << "the old picture is destroyed";
  EXPECT_EQ(getInputWindow(), &window);
  releaseInput();
  EXPECT_EQ(RecordingGraphic::live().size(), before);
  EXPECT_EQ(getInputWindow(), nullptr);
}

}  // namespace
}  // namespace windowtest
