// The application's frames read through the engine on every renderer, and the renderer a test
// asks for or runs on.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "tests/support/app/AppHarness.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TestRenderer rendererFromEnvironment() {
  const char* value = std::getenv("VANTOREL_TEST_RENDERER");
  if (!value) return TestRenderer::Platform;
  if (strcasecmp(value, "d3d9") == 0) return TestRenderer::Direct3D9;
  if (strcasecmp(value, "d3d8") == 0) return TestRenderer::Direct3D8;
  if (strcasecmp(value, "opengl") == 0) return TestRenderer::OpenGL;
  return TestRenderer::Platform;
}

const char* rendererName(TestRenderer renderer) {
  switch (renderer) {
    case TestRenderer::Direct3D9:
      return "Direct3D9";
    case TestRenderer::Direct3D8:
      return "Direct3D8";
    case TestRenderer::OpenGL:
      return "OpenGL";
    case TestRenderer::Platform:
      break;
  }
  return "Platform";
}

namespace {

// A picture the engine saves to a file, read back into image; left empty when saving or decoding
// fails.
template <class Save>
void ReadSavedPicture(Save save, KImage& image) {
  std::string pattern = (fs::temp_directory_path() / "vantorel-frame-XXXXXX.png").string();
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return;
  ::close(fd);
  const std::string bytes = save(pattern.c_str()) ? ReadBytes(pattern) : std::string();
  std::error_code ignored;
  fs::remove(pattern, ignored);
  if (!bytes.empty()) {
    image.decode(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<std::uint32_t>(bytes.size()));
  }
}

// The image's top left width x height pixels; all 0, with a failure, when it is smaller.
std::vector<std::uint32_t> FramePixels(const KImage& image, int width, int height,
                                       const char* source) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (!image.getPixels() || image.getWidth() < width || image.getHeight() < height) {
    ADD_FAILURE() << "cannot read the " << width << "x" << height << " frame from " << source;
    return pixels;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = image.getPixels() + static_cast<std::size_t>(y) * image.getWidth();
    std::copy_n(row, width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return pixels;
}

std::vector<std::uint32_t> BackBufferPixels(Plumo::PlumoAppBase& app) {
  const int width = app.GetWidth();
  const int height = app.GetHeight();
  KWindow* window = app.GetWindow();
  KImage image;
  ReadSavedPicture(
      [&](const char* file) {
        return window && window->saveBackBuffer(file, K_IMAGE_PNG, width, height);
      },
      image);
  return FramePixels(image, width, height, "the back buffer");
}

}  // namespace

std::vector<std::uint32_t> readAppFrame(Plumo::PlumoAppBase& app) {
  // The frame is where drawing goes now: the loop leaves its render target current again after
  // the present; a Graphics without a picture to draw into ends it and draws into the back
  // buffer. Each renderer reads either back top row first.
  Plumo::PlumoImage* current = Plumo::Graphics::GetCurrentTargetImage();
  if (!current) return BackBufferPixels(app);
  KGraphic* target = current->GetGraphic();
  KImage image;
  ReadSavedPicture(
      [&](const char* file) { return target && target->savePicture(file, K_IMAGE_PNG); }, image);
  return FramePixels(image, app.GetWidth(), app.GetHeight(), "the render target");
}

TestRenderer rendererInUse() {
  switch (getRendererKind()) {
    case KRendererKind::Direct3D9:
      return TestRenderer::Direct3D9;
    case KRendererKind::Direct3D8:
      return TestRenderer::Direct3D8;
    case KRendererKind::OpenGL:
      return TestRenderer::OpenGL;
    case KRendererKind::None:
      break;
  }
  return TestRenderer::Platform;
}

std::string reviewFolder(const std::string& folder) {
  const fs::path path = fs::path(folder) / rendererName(rendererInUse());
  std::error_code ignored;
  fs::create_directories(path, ignored);
  return path.string();
}

std::uint32_t AppHarnessBase::pixel(int x, int y) {
  const int width = mBaseApp->GetWidth();
  const int height = mBaseApp->GetHeight();
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "pixel " << x << "," << y << " is outside the " << width << "x" << height
                  << " frame";
    return 0;
  }
  return frame()[static_cast<std::size_t>(y) * width + x];
}

std::vector<std::uint32_t> AppHarnessBase::frame() { return readAppFrame(*mBaseApp); }

std::vector<std::uint32_t> AppHarnessBase::shownFrame() {
  // The loop draws into its render target again right after the present: the back buffer is
  // bound for the read, and the target again after it, as the loop binds it.
  const bool target = Plumo::Graphics::GetCurrentTargetImage() != nullptr;
  Plumo::Graphics::EndRenderTarget();
  std::vector<std::uint32_t> pixels = BackBufferPixels(*mBaseApp);
  if (target && mBaseApp->mGraphics) mBaseApp->mGraphics->PrepareDraw();
  return pixels;
}

}  // namespace testsupport
