// A fixture that draws into one real OpenGL window shared by its suite, through an application
// object of its own sized to that window. Tests skip when there is no window.
//
// Usage:
//   class MyPixelTest : public testsupport::WindowAppTest<320, 240> {
//    protected:
//     static void SetUpTestSuite() { OpenWindow("my pixels"); }
//   };
// A derived SetUp or TearDown calls the base's first; after SetUp, return when IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "platform/seams/Seams.h"
#include "tests/support/TestWindow.h"

namespace testsupport {

template <int Width, int Height, class Base = ::testing::Test>
class WindowAppTest : public Base {
 protected:
  static constexpr int kWidth = Width;
  static constexpr int kHeight = Height;

  // For the derived suite's SetUpTestSuite: the window, titled for the suite.
  static void OpenWindow(const char* title) {
    sWindow = testsupport::openTestWindow(kWidth, kHeight, title);
  }
  static void TearDownTestSuite() {
    sWindow.reset();
    platform::clearDesktop();
  }
  void SetUp() override {
    if (!sWindow) GTEST_SKIP() << "no OpenGL window";
    mApp.mWidth = kWidth;
    mApp.mHeight = kHeight;
    mApp.mWindow = sWindow.get();
  }
  void TearDown() override { mApp.mWindow = nullptr; }  // the suite's window

  static inline std::unique_ptr<KWindow> sWindow;
  Plumo::PlumoAppBase mApp;
};

}  // namespace testsupport
