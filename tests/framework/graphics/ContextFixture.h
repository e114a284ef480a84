// A drawing context on recording engine objects: pictures and batches from the recording
// renderer, a recording window, and an application of 640 x 480 that owns the window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "tests/framework/graphics/RecordingWindow.h"
#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/RecordingRenderer.h"

constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

// Lets tests reach the context's own batch.
class TestGraphics : public Plumo::Graphics {
 public:
  using Graphics::Graphics;
  testsupport::RecordingBatch* batch() {
    return static_cast<testsupport::RecordingBatch*>(mBatch.get());
  }
};

inline testsupport::RecordingGraphic* pictureOf(Plumo::PlumoImage* image) {
  return static_cast<testsupport::RecordingGraphic*>(image->GetGraphic());
}

class ContextTest : public testing::Test {
 protected:
  ContextTest() : window(kGameWidth, kGameHeight) {
    app.mWidth = kGameWidth;
    app.mHeight = kGameHeight;
    app.mWindow = &window;
  }
  ~ContextTest() override {
    Plumo::Graphics::EndRenderTarget();
    app.mWindow = nullptr;  // the fixture's window, not the application's own
  }

  // An image of that size with a picture.
  std::unique_ptr<Plumo::PlumoImage> image(int width, int height) {
    auto result = std::make_unique<Plumo::PlumoImage>();
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFFFF);
    result->SetBits(pixels.data(), width, height);
    pictureOf(result.get())->calls.clear();
    return result;
  }
  // An image of that size whose picture is a render target.
  std::unique_ptr<Plumo::PlumoImage> targetImage(int width, int height) {
    auto result = std::make_unique<Plumo::PlumoImage>();
    result->Create(width, height);
    result->GetGraphic()->makeRenderTarget(width, height, true, false, false);
    pictureOf(result.get())->calls.clear();
    return result;
  }

  testsupport::RecordingRendererScope recording;
  RecordingWindow window;
  Plumo::PlumoAppBase app;
};
