// A stand-in for the OpenGL window in the picture tests: an SDL window with a compatibility
// context, the 2-D view of the window, and capability flags a test can set.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gl/GLWindowLink.h"
#include "tests/support/InertWindow.h"

class GLTestWindow : public InertWindow, public GLWindowLink {
 public:
  // The process's one test window (made on first use); none without a display.
  static GLTestWindow* get();

  Capabilities glCapabilities() override { return mCaps; }
  KWindow* glWindow() override { return this; }
  PicturePlace glPicturePlace() override { return {0, 0, mGameWidth, mGameHeight, false}; }
  void glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) override;
  void setWorldView(float x, float y, float angle, float scale, bool clear) override;

  // Resets the draw state for a fresh test: capabilities, view, clear to opaque black.
  void begin(const Capabilities& caps);
  // The back buffer's pixels (RGBA) at a game position.
  std::uint32_t pixelAt(std::int32_t x, std::int32_t y);
  std::vector<std::uint32_t> readGame();

  Capabilities mCaps;
  std::int32_t mSurfaceWidth = 0;
  std::int32_t mSurfaceHeight = 0;
  bool mToTarget = false;

 private:
  GLTestWindow();
  void* mHandle = nullptr;
  void* mDC = nullptr;
  void* mContext = nullptr;
};

// Full capabilities, as Mesa offers them.
GLWindowLink::Capabilities allCapabilities();

// A pixel as its RGBA bytes in memory order.
constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | b << 16 | g << 8 | r;
}

#define REQUIRE_GL_WINDOW()                   \
  GLTestWindow* window = GLTestWindow::get(); \
  if (!window) GTEST_SKIP() << "no display for an OpenGL context"
