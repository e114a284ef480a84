// A test application that records its per-step calls, and a widget that records its input.
#pragma once

#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "platform/seams/Seams.h"
#include "tests/support/app/AppHarness.h"

namespace apptest {

// Keeps the base behaviour for updates, drawing and focus loss, and adds an entry to mCalls after
// each base call returns. Waits set by a test make updates or draws appear slow to the loop.
class RecordingApp : public Plumo::PlumoAppBase {
 public:
  void UpdateFrames() override {
    PlumoAppBase::UpdateFrames();
    mCalls.push_back("U");
    platform::waitNanoseconds(mUpdateNanoseconds);
  }
  void UpdateFramesF(float steps) override {
    PlumoAppBase::UpdateFramesF(steps);
    mStepsF.push_back(steps);
  }
  void Draw(Plumo::Graphics& g) override {
    PlumoAppBase::Draw(g);
    mCalls.push_back("D");
    platform::waitNanoseconds(mDrawNanoseconds);
  }
  // Only counts. The base is not called, so a request to change the screen mode leaves the real
  // window alone.
  void ToggleScreenMode() override { ++mToggles; }
  void LostFocus() override {
    PlumoAppBase::LostFocus();
    mCalls.push_back("LostFocus");
  }
  // Replaces the base's loading work. The thread stays here while mHoldLoading is set, so a test
  // that sets it must clear it again or loading never ends.
  void LoadingThreadProc() override {
    while (mHoldLoading.load()) std::this_thread::yield();
  }

  int Count(const std::string& call) const {
    return static_cast<int>(std::count(mCalls.begin(), mCalls.end(), call));
  }
  // "U" and "D" since the last Clear, as one string.
  std::string Pattern() const {
    std::string s;
    // Other entries add nothing: "U", "LostFocus", "D" gives "UD".
    for (const auto& c : mCalls) s += c == "U" ? "U" : c == "D" ? "D" : "";
    return s;
  }

  std::vector<std::string> mCalls;
  std::vector<float> mStepsF;
  std::int64_t mDrawNanoseconds = 0;
  std::int64_t mUpdateNanoseconds = 0;
  int mToggles = 0;
  // Atomic because the test writes it while the loading thread reads it.
  std::atomic<bool> mHoldLoading{false};
};

// Records the widget manager's calls as text.
class InputWidget : public Plumo::Widget {
 public:
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t code) override {
    mLog.push_back("Down " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(code));
  }
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t code) override {
    mLog.push_back("Up " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(code));
  }
  void MouseMove(std::int32_t x, std::int32_t y) override {
    mLog.push_back("Move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseWheel(std::int32_t n) override { mLog.push_back("Wheel " + std::to_string(n)); }
  void KeyDown(std::int32_t k) override { mLog.push_back("KeyDown " + std::to_string(k)); }
  void KeyUp(std::int32_t k) override { mLog.push_back("KeyUp " + std::to_string(k)); }
  // The character is logged as its code, so 'A' becomes "Char 65".
  void KeyChar(char16_t c) override { mLog.push_back("Char " + std::to_string(c)); }
  // Entries stay in order of arrival until a test clears them.
  std::vector<std::string> mLog;
};

// Fills its rectangle with red every frame.
class Swatch : public Plumo::Widget {
 public:
  // Marks the widget dirty on each update, so that it is drawn again even though nothing about it
  // changed.
  void Update() override { MarkDirty(); }
  void Draw(Plumo::Graphics* g) override {
    g->SetColor(Plumo::Color(255, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
  }
};

}  // namespace apptest
