// Start-up: the window, the services, the desktop checks and deferred deletion.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

// The window and the services Init makes, and the loop running.
void ExpectEveryService(AppHarness<RecordingApp>& h, RecordingApp& app) {
  // A fatal check here leaves only this helper, not the test that called it. It still keeps the
  // lines below from using a null window.
  ASSERT_NE(app.GetWindow(), nullptr);
  EXPECT_EQ(app.GetWindow()->getGameWidth(), 1024);
  EXPECT_EQ(app.GetDisplayWidth(), 1920);
  ASSERT_NE(app.GetWidgetManager(), nullptr);
  EXPECT_EQ(app.GetWidgetManager()->mWidth, 1024);
  EXPECT_EQ(app.GetWidgetManager()->mHeight, 768);
  EXPECT_NE(app.GetResourceManager(), nullptr);
  EXPECT_NE(app.GetSoundManager(), nullptr);
  EXPECT_NE(app.GetMusicManager(), nullptr);
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_FALSE(app.mWaitForVSync);
  EXPECT_NE(app.mOwnCursor, nullptr);
  EXPECT_EQ(app.GetCursor(), Plumo::PlumoAppBase::kNoCursor);
  // Three steps must give exactly three updates. Drawing follows the display's pace rather than
  // the steps, so only a lower bound of one frame is asked for.
  h.step(3);
  EXPECT_EQ(app.Count("U"), 3);
  EXPECT_GE(app.Count("D"), 1);
}

TEST(AppInit, OpensTheGameWindowOfTheFirstRendererOfferedWithEveryService) {
  const struct {
    testsupport::TestRenderer offered;
    KRendererKind kind;
  } cases[] = {{testsupport::TestRenderer::Direct3D9, KRendererKind::Direct3D9},
               {testsupport::TestRenderer::Direct3D8, KRendererKind::Direct3D8},
               {testsupport::TestRenderer::OpenGL, KRendererKind::OpenGL}};
  // Each case builds its own harness inside the loop, so the application and window of one
  // renderer are destroyed before the next renderer is offered.
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::rendererName(c.offered));
    AppHarnessOptions options;
    options.renderer = c.offered;
    AppHarness<RecordingApp> h(options);
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    RecordingApp& app = h.app();
    EXPECT_EQ(getRendererKind(), c.kind);
    // The flag holds for OpenGL alone; both Direct3D kinds must answer false.
    EXPECT_EQ(app.IsRendererKind1(), c.kind == KRendererKind::OpenGL);
    ExpectEveryService(h, app);
  }
}

}  // namespace

namespace {

TEST(AppInit, AspectCorrectionFollowsTheSettingOnlyOnFitDesktops) {
  struct Case {
    int width, height;
    bool fit;
  };
  // Width over height decides the expectation: 1.25, 1.26, 2.12 and 2.37 do not fit, while 1.33,
  // 1.6 and 1.78 do. The cases at 1.26 and 2.12 sit closest outside the accepted shapes, so a
  // widened limit would show there first.
  const Case cases[] = {{1280, 1024, false}, {2560, 1080, false}, {1260, 1000, false},
                        {2120, 1000, false}, {1024, 768, true},   {1920, 1080, true},
                        {1680, 1050, true}};
  for (const Case& c : cases) {
    // Both values of the setting are tried on each desktop. On 1280x1024 even a true
    // "isWideScreen" must leave the correction off, while on 1920x1080 the correction must equal
    // the setting.
    for (bool wide : {false, true}) {
      AppHarnessOptions options;
      options.startLoop = false;
      options.desktopWidth = c.width;
      options.desktopHeight = c.height;
      // The first piece is made a std::string so that the literals after it can be joined with +.
      options.settingsXml = std::string("<?xml version=\"1.0\"?><Properties>") +
                            "<Boolean id=\"IsWindowed\">true</Boolean>" +
                            "<Boolean id=\"isWideScreen\">" + (wide ? "true" : "false") +
                            "</Boolean></Properties>";
      AppHarness<RecordingApp> h(options);
      APP_HARNESS_REQUIRE_DISPLAY(h);
      ASSERT_TRUE(h.initResult()) << c.width << "x" << c.height;
      EXPECT_EQ(h.app().mAspectCorrectionUnfit, !c.fit) << c.width << "x" << c.height;
      EXPECT_EQ(h.app().GetWindow()->getAspectCorrection(), c.fit && wide)
          << c.width << "x" << c.height << " wide " << wide;
    }
  }
}

// A desktop taller than it is wide makes Init fail: it asks for shutdown, opens no window and
// tells the player through a single message box.
TEST(AppInit, PortraitDesktopIsRefused) {
  AppHarnessOptions options;
  options.desktopWidth = 1080;
  options.desktopHeight = 1920;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  EXPECT_FALSE(h.initResult());
  EXPECT_TRUE(h.app().IsShuttingDown());
  EXPECT_EQ(h.app().GetWindow(), nullptr);
  // Fatal, because the next check reads element 0.
  ASSERT_EQ(h.messageBoxes().size(), 1u);
  EXPECT_EQ(
      h.messageBoxes()[0],
      std::make_pair(std::string("Error"), std::string("Display orientation is not supported!")));
}

TEST(AppInit, QueuedObjectsAreDeletedOnceAtTheEndOfAPass) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // The destructor counts into an int outside the object, since the count is read after the object
  // is gone. That int must outlive the object.
  struct Counted : Plumo::Widget {
    explicit Counted(int* deleted) : mDeleted(deleted) {}
    ~Counted() override { ++*mDeleted; }
    int* mDeleted;
  };
  int deleted = 0;
  // Allocated with new and not deleted here, because the queue takes over ownership.
  auto* w = new Counted(&deleted);
  h.app().QueueForDeletion(w);
  // Queued twice on purpose: the duplicate must not lead to a second delete, so the final count is
  // 1 and not 2.
  h.app().QueueForDeletion(w);
  ++h.app().mPassDepth;  // inside a pass
  // While the pass depth is above zero the call must leave the queue alone, as code further up the
  // stack may still be using the object.
  h.app().DeleteQueuedObjects();
  EXPECT_EQ(deleted, 0);
  // The depth goes back to its earlier value first; left raised, it would hold back the deletion
  // that the real pass is expected to do.
  --h.app().mPassDepth;
  h.pass();
  EXPECT_EQ(deleted, 1);
}

}  // namespace

namespace {

// A red swatch at the top left reaches the frame the harness reads back.
template <class App>
void ExpectSwatchInTheFrame(AppHarness<App>& h) {
  // The swatch lives on the stack and the widget manager is handed its address, so it has to be
  // removed again before this function returns.
  apptest::Swatch swatch;
  swatch.Resize(0, 0, 20, 10);
  h.app().GetWidgetManager()->AddWidget(&swatch);
  h.step(2);
  // The mask drops the top byte. Red is the lowest byte of a pixel, so pure red reads 0x0000FF,
  // and (5, 5) lies inside the 20x10 swatch.
  EXPECT_EQ(h.pixel(5, 5) & 0xFFFFFFu, 0x0000FFu);  // red
  // A point far below the swatch must not be red, which rules out a frame that is red all over.
  EXPECT_NE(h.pixel(5, 500) & 0xFFFFFFu, 0x0000FFu);
  h.app().GetWidgetManager()->RemoveWidget(&swatch);
}

TEST(AppInit, FramesAreDrawnIntoTheRenderTargetAndReadBack) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // Makes sure the render target is really in use; otherwise this test would take the same path as
  // the one without a target.
  ASSERT_TRUE(h.app().mRenderTargetEnabled);
  ExpectSwatchInTheFrame(h);
}

}  // namespace

namespace {

// A renderer without render targets.
class NoTargetApp : public RecordingApp {
 public:
  // Cleared in the constructor, so the flag is already off when Init runs and no target image is
  // made.
  NoTargetApp() { mRenderTargetEnabled = false; }
};

TEST(AppInit, WithoutARenderTargetFramesGoStraightToTheScreen) {
  AppHarness<NoTargetApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  EXPECT_EQ(h.app().mRenderTargetImage, nullptr);
  ExpectSwatchInTheFrame(h);
}

}  // namespace

namespace {

// Every file below a folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  // The map is ordered by path, so two snapshots compare equal whatever order the folder is walked
  // in.
  std::map<std::string, std::string> files;
  std::error_code ignored;
  // With the error code passed in, a folder that cannot be opened yields an empty map instead of
  // an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The harness's application is the first instance; a second one, started in a child process
// while it runs, fails before it opens a window or touches the log and settings files.
TEST(AppInit, ASecondInstanceFailsAndLeavesTheFilesAlone) {
  AppHarnessOptions options;
  options.userSettingsXml =
      "<?xml version=\"1.0\"?><Properties><Integer id=\"MusicVolume\">80</Integer></Properties>";
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.step();
  const auto before = FilesBelow(h.userFolder());
  const auto programBefore = FilesBelow(h.programFolder());
  // Two empty snapshots would compare equal and prove nothing, so there must be at least one file
  // to protect.
  ASSERT_FALSE(before.empty());

  // The child reports through its exit status: 0 when Init failed and left no window, 1 otherwise.
  // The parent checks separately that the child exited at all.
  const testsupport::ChildResult second = testsupport::runInChild([] {
    RecordingApp app;
    const bool started = app.Init();
    return !started && app.GetWindow() == nullptr ? 0 : 1;
  });
  EXPECT_TRUE(second.exited);
  EXPECT_EQ(second.exitStatus, 0) << second.output;
  EXPECT_EQ(FilesBelow(h.userFolder()), before);
  EXPECT_EQ(FilesBelow(h.programFolder()), programBefore);
}

}  // namespace
