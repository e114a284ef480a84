// On a real OpenGL window under Xvfb + Mesa: a picture decoded on another thread and uploaded at
// the first GetGraphic on the drawing thread reaches the frame as the engine's one-step load does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/images/PlumoImage.h"
#include "platform/seams/Seams.h"
#include "tests/framework/images/ImageTestSupport.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/TestWindow.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kSide = 16;

class ThreadedUploadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sWindow = testsupport::openTestWindow(kWidth, kHeight, "threaded upload");
  }
  static void TearDownTestSuite() {
    sWindow.reset();
    platform::clearDesktop();
  }
  void SetUp() override {
    if (!sWindow) GTEST_SKIP() << "no OpenGL window";
    sWindow->setClearColor(0, 0, 0, 1);
    sWindow->setWorldView(0, 0, 0, 1, true);
  }

  // The frame's pixels of a kSide square drawn at (x, 0), top row first.
  static std::vector<std::uint32_t> square(int x) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kSide; ++y)
      for (int column = 0; column < kSide; ++column)
        out.push_back(testsupport::readPixel(x + column, kHeight - 1 - y));
    return out;
  }

  static inline std::unique_ptr<KWindow> sWindow;
  testsupport::TempFolder mFolder;
};

TEST_F(ThreadedUploadTest, ThreadDecodeThenUploadMatchesTheOneStepLoad) {
  // Every pixel differs, with alpha steps the blend shows.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels.push_back(imagetest::rgba(x * 16, y * 16, 255 - x * 8, 255 - (x + y) * 4));
  KImage source;
  auto* copy = static_cast<std::uint32_t*>(std::malloc(pixels.size() * 4));
  std::memcpy(copy, pixels.data(), pixels.size() * 4);
  source.setPixels(kSide, kSide, true, copy);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  ASSERT_TRUE(source.encode(K_IMAGE_PNG, &bytes, &size));
  const std::string path =
      mFolder.write("steps.png", std::string(reinterpret_cast<char*>(bytes), size));
  std::free(bytes);

  std::unique_ptr<KGraphic> oneStep(createKGraphic());
  ASSERT_TRUE(oneStep->loadPicture(path.c_str(), true, true, 0, 0, nullptr));

  Plumo::PlumoImage threaded;
  bool decoded = false;
  bool drawingThread = true;
  std::thread loader([&] {
    drawingThread = KMiscTools::isDrawingThread();
    decoded = threaded.LoadFromFile(path, false);
  });
  loader.join();
  ASSERT_FALSE(drawingThread);
  ASSERT_TRUE(decoded);
  KGraphic* uploaded = threaded.GetGraphic();
  ASSERT_NE(uploaded, nullptr);

  oneStep->blitAlphaRect(0, 0, kSide, kSide, 0, 0, false, false);
  uploaded->blitAlphaRect(0, 0, kSide, kSide, 40, 0, false, false);
  sWindow->setWorldView(0, 0, 0, 1, false);  // sends the queued blits
  const std::vector<std::uint32_t> expected = square(0);
  EXPECT_EQ(square(40), expected);
  // Not a blank frame: the corners show the picture's own colours.
  EXPECT_NE(expected.front(), expected.back());
}

}  // namespace
