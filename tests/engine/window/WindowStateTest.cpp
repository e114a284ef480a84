// The window operations with one body for every implementation, and the shared helpers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/ddraw/DDraw.h"
#include "platform/seams/Seams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/window/WindowTestSupport.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/TempDataHome.h"

namespace windowtest {
namespace {

// Either dimension alone is enough to rule a window out, because the frame adds to both: 1024x768
// fails on 1366x768 for its height, and 1280x768 fails on 1280x1024 for its width.
TEST(WindowState, DesktopAndFittingComeFromTheDesktop) {
  struct Case {
    int desktopWidth;
    int desktopHeight;
    int width;
    int height;
    bool fits;
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, false},  // the frame makes the window larger
      {1024, 768, 800, 600, true},   {1366, 768, 1024, 768, false},
      {1280, 1024, 1024, 768, true}, {1280, 1024, 1280, 768, false},
  };
  for (const Case& c : cases) {
    TestDesktop desktop(c.desktopWidth, c.desktopHeight);
    TestWindow window;
    EXPECT_EQ(window.getDesktopWidth(), c.desktopWidth);
    EXPECT_EQ(window.getDesktopHeight(), c.desktopHeight);
    EXPECT_EQ(window.canFitWindow(c.width, c.height), c.fits)
        << c.width << "x" << c.height << " on " << c.desktopWidth << "x" << c.desktopHeight;
  }
}

TEST(WindowState, DisplayFrequencyIsTheDesktopsUnlessFullScreen) {
  // The seam is filled by hand because TestDesktop takes no frequency. 75 differs from the 60
  // expected in full screen, so the two sources can't be mistaken for each other.
  platform::DesktopSeam seam;
  seam.width = 1920;
  seam.height = 1080;
  seam.frequency = 75;
  platform::setDesktop(seam);
  TestWindow window;
  EXPECT_EQ(window.getDisplayFrequency(), 75);
  // Setting the field directly switches the getter's source without a real mode change, so the
  // window still holds the frequency it was built with.
  window.mFullScreen = true;
  EXPECT_EQ(window.getDisplayFrequency(), 60) << "the frequency kept at the mode change";
  // No fixture owns this desktop, so it has to be cleared here or later tests would still see
  // 1920x1080 at 75 Hz.
  platform::clearDesktop();
}

TEST(WindowState, CursorPicturesOutsideTheTableAreIgnored) {
  TestWindow window;
  testsupport::RecordingGraphic picture;
  // The accepted indices run from 0 to 12, so -1 and 13 are the nearest ones outside. An ignored
  // index must leave both the table and the current cursor as they were.
  for (std::int32_t index : {-1, 13, 100, 0x7FFFFFFF}) {
    window.setCursorPicture(index, &picture);
    EXPECT_EQ(window.getCursorPicture(index), nullptr) << index;
    window.setCursorIndex(index);
    EXPECT_EQ(window.mCursorIndex, K_CURSOR_NONE) << index;
  }
  window.setCursorPicture(12, &picture);
  EXPECT_EQ(window.getCursorPicture(12), &picture);
  EXPECT_EQ(window.getCursorPicture(11), nullptr);
  // Slot 0 was never given a picture, yet it can be selected: only the range of the index counts.
  window.setCursorIndex(0);
  EXPECT_EQ(window.mCursorIndex, 0);
}

TEST(WindowState, AdapterNameIsCutToTheBuffer) {
  TestWindow window;
  std::strcpy(window.mAdapterName, "Mesa llvmpipe");
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  // The size includes the terminating zero. With 5, four letters and the zero fill buffer[0] to
  // buffer[4], and the 'x' at buffer[5] shows that nothing was written past the limit.
  window.getAdapterName(buffer, 5);
  EXPECT_STREQ(buffer, "Mesa");
  EXPECT_EQ(buffer[5], 'x');
  window.getAdapterName(buffer, 1);
  EXPECT_STREQ(buffer, "");
  // The call before left a zero here, so the marker is put back to show that a size of 0 writes
  // nothing, not even a terminator.
  buffer[0] = 'x';
  window.getAdapterName(buffer, 0);
  EXPECT_EQ(buffer[0], 'x');
  char whole[64];
  window.getAdapterName(whole, sizeof(whole));
  EXPECT_STREQ(whole, "Mesa llvmpipe");
}

TEST(WindowState, LeavingFullScreenReturnsAtTheNextPresent) {
  TestWindow window;
  window.leaveFullScreen();
  EXPECT_TRUE(window.toggles.empty()) << "nothing to leave in a window";
  window.mFullScreen = true;
  // The window leaves full screen within this call, through a single toggleFullScreen(false) that
  // TestWindow records. The way back is only noted in mReturnToFullScreen, as nothing is presented
  // here.
  window.leaveFullScreen();
  EXPECT_EQ(window.toggles, std::vector<bool>{false});
  EXPECT_TRUE(window.mReturnToFullScreen);
}

TEST(WindowState, QuitRequestStaysAndPostsAQuit) {
  TestWindow window;
  int code = -1;
  // Posted quits live in the platform layer, not in the window, so any left over are drained
  // first. Otherwise the checks below could take an old quit for the new one.
  while (platform::takePostedQuit(&code)) {
  }
  window.requestQuit();
  EXPECT_TRUE(window.isQuitRequested());
  ASSERT_TRUE(platform::takePostedQuit(&code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(platform::takePostedQuit(&code));
}

TEST(WindowState, ForegroundAndMouseInWindowFollowTheLayer) {
  TestWindow window;
  EXPECT_FALSE(window.isForegroundWindow());
  EXPECT_FALSE(window.isMouseInWindow());
  // The window already carries testHandle() as its handle. What changes here is that the hooks now
  // report that handle as the foreground window.
  TestWindowHandle handle;
  EXPECT_TRUE(window.isForegroundWindow());
  EXPECT_TRUE(window.isMouseInWindow());
  window.mPointerOutside = true;
  EXPECT_FALSE(window.isMouseInWindow());
  window.mHandle = nullptr;
  EXPECT_FALSE(window.isForegroundWindow()) << "no window is never the foreground";
}

// The answer comes from the attached game window and not from the object asked: other reports full
// screen although its own flag is unset, and window stops reporting it once detached although its
// flag is still set.
TEST(WindowState, FullScreenIsAskedOfTheAttachedGameWindow) {
  TestWindow window;
  TestWindow other;
  window.mFullScreen = true;
  EXPECT_FALSE(other.isFullScreen()) << "no game window yet";
  KWindow::attachGameWindow(testHandle(), &window);
  EXPECT_TRUE(other.isFullScreen());
  EXPECT_EQ(KWindow::windowOfHandle(testHandle()), &window);
  EXPECT_EQ(KWindow::windowOfHandle(nullptr), nullptr);
  KWindow::attachGameWindow(nullptr, nullptr);
  EXPECT_FALSE(window.isFullScreen());
}

TEST(WindowState, DestroyingTheCurrentWindowForgetsIt) {
  // Allocated on the heap so that the destructor runs before the checks. It has to clear two
  // separate registrations, the current window and the handle's entry, or both would point at
  // freed memory.
  auto* window = new TestWindow;
  KMiscTools::currentWindow = window;
  KWindow::attachGameWindow(testHandle(), window);
  delete window;
  EXPECT_EQ(KMiscTools::currentWindow, nullptr);
  EXPECT_EQ(KWindow::windowOfHandle(testHandle()), nullptr);
}

// Static storage lets the callbacks below reach the list without capturing anything. It outlives
// each test, so it is cleared before every walk.
std::vector<KDisplayMode>& modesSeen() {
  static std::vector<KDisplayMode> modes;
  return modes;
}

TEST(DisplayModes, WalkSkipsFewerThanFifteenBitsAndStopsOnFalse) {
  // The 8-bit mode is dropped and the 15-bit one kept, which puts the limit at exactly 15. The
  // four others keep their order, so index 1 is the 70 Hz mode and index 3 is 1280x1024.
  TestDesktop desktop(1920, 1080,
                      {{640, 480, 8, 60},
                       {800, 600, 16, 60},
                       {1024, 768, 15, 70},
                       {1920, 1080, 32, 60},
                       {1280, 1024, 32, 75}});
  modesSeen().clear();
  TestWindow window;
  window.enumerateDisplayModes([](KDisplayMode& mode) {
    modesSeen().push_back(mode);
    return true;
  });
  ASSERT_EQ(modesSeen().size(), 4u);
  EXPECT_EQ(modesSeen()[0].width, 800);
  EXPECT_EQ(modesSeen()[0].bitsPerPixel, 16);
  EXPECT_EQ(modesSeen()[1].frequency, 70);
  EXPECT_EQ(modesSeen()[3].height, 1024);

  modesSeen().clear();
  enumerateDisplayModes([](KDisplayMode& mode) {
    modesSeen().push_back(mode);
    // Returns true after the first mode and false after the second, so the walk ends with two of
    // the four usable modes seen.
    return modesSeen().size() < 2;
  });
  EXPECT_EQ(modesSeen().size(), 2u);
  // A null callback must be accepted and do nothing.
  enumerateDisplayModes(nullptr);
}

TEST(VideoMemory, FixedFigureWithoutARendererThatTellsIt) {
  EXPECT_EQ(getVideoMemorySize(), platform::kFallbackVideoMemory);
}

// A side-frame picture of 300 x 768.
class FramePicture : public testsupport::RecordingGraphic {
 public:
  FramePicture() {
    width = 300;
    height = 768;
  }

  // Gives the flags in call order, so comparing with a list of one value also proves that
  // filtering was set just once.
  std::vector<bool> filtering() const {
    std::vector<bool> result;
    for (const auto& call : calls.named("setTextureFiltering")) result.push_back(call.flag(0));
    return result;
  }
};

TEST(SideFrames, DrawnWholeAndUnscaledAtTheirPosition) {
  FramePicture picture;
  // The right edge lands at -171 + 300 = 129, so source and target are both 300 x 768 and nothing
  // is scaled. Each group of eight numbers lists the corners from the top left, clockwise.
  drawSideFrames(&picture, -171.0f);
  EXPECT_EQ(picture.color, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(picture.alphaMode, 1);
  EXPECT_EQ(picture.filtering(), std::vector<bool>{false});
  ASSERT_EQ(picture.calls.count("blitQuad"), 1);
  EXPECT_EQ(picture.calls.last("blitQuad").numbers,
            (std::vector<double>{0, 0, 300, 0, 300, 768, 0, 768,  // source
                                 -171, 0, 129, 0, 129, 768, -171, 768}));
  drawSideFrames(nullptr, 0.0f);
}

TEST(SideFrames, LoadedFromTheirFileWithSmoothFiltering) {
  testsupport::TempFolder folder;
  // The second name holds UTF-8 bytes outside ASCII, so opening the file must not depend on plain
  // ASCII paths.
  for (const std::string name : {"frame/left.png", "frame/\xC3\xA9t\xC3\xA9.png"}) {
    const std::string path = folder.write(name, "picture bytes");
    FramePicture picture;
    EXPECT_EQ(loadFramePicture(&picture, path.c_str()), &picture);
    EXPECT_EQ(picture.loadedName, path) << "the name selects the reader";
    EXPECT_EQ(picture.loadedBytes, "picture bytes");
    EXPECT_EQ(picture.filtering(), std::vector<bool>{true});
  }
  FramePicture missing;
  // A file that can't be read still returns the picture that was passed in, but nothing is loaded
  // into it. Callers can't tell failure from the return value.
  EXPECT_EQ(loadFramePicture(&missing, (folder.path() + "/frame/none.png").c_str()), &missing);
  EXPECT_TRUE(missing.loadedName.empty());
  EXPECT_EQ(loadFramePicture(nullptr, "x.png"), nullptr);
}

}  // namespace
}  // namespace windowtest
