// Recording doubles for the widget tests: a drawing context and widgets that log the calls they
// receive, and an application that records cursors and queued deletions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/Dialog.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/RecordingRenderer.h"

namespace widgettest {

using Log = std::vector<std::string>;

inline std::string Call(const std::string& name, std::initializer_list<int> args = {}) {
  std::string s = name + "(";
  bool first = true;
  for (int a : args) {
    if (!first) s += ",";
    s += std::to_string(a);
    first = false;
  }
  return s + ")";
}

// Makes the context's own batch a recording fake: set up before the context's constructor runs.
struct RecordingRendererFirst {
  testsupport::RecordingRendererScope mScope;
};

// Base classes are constructed in the order listed, so the renderer scope is in place before
// Graphics starts and goes away after it. Swapping the two bases would break that.
class RecordingGraphics : private RecordingRendererFirst, public Plumo::Graphics {
 public:
  // The overrides below only log and don't call the base, so no state, offset or clip is really
  // applied.
  void PushState() override { mLog.push_back("Push"); }
  void PopState() override { mLog.push_back("Pop"); }
  bool SetLinearFilter(bool on) override {
    mLog.push_back(Call("Linear", {on}));
    // Returns the value just passed in, not the previous setting.
    return on;
  }
  void Translate(std::int32_t dx, std::int32_t dy) override {
    mLog.push_back(Call("Translate", {dx, dy}));
  }
  using Graphics::ClipRect;
  void ClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    mLog.push_back(Call("Clip", {x, y, w, h}));
  }
  Log mLog;
};

// Logs "<name>.<hook>(args)" into a shared log.
class RecordingWidget : public Plumo::Widget {
 public:
  RecordingWidget(std::string name, Log* log, int x = 0, int y = 0, int w = 0, int h = 0)
      : mName(std::move(name)), mLog(log) {
    mX = x;
    mY = y;
    mWidth = w;
    mHeight = h;
  }

  void Record(const std::string& hook, std::initializer_list<int> args = {}) {
    // A null log is allowed: nothing is written, but OnCall still runs, so a subclass can count or
    // check without storing text.
    if (mLog != nullptr) mLog->push_back(mName + "." + Call(hook, args));
    OnCall(hook);
  }
  // Extra checks or actions of a test on every recorded call.
  virtual void OnCall(const std::string&) {}

  void Update() override {
    // The base runs first, here and in the focus and key-down hooks. Its own work is kept, and
    // whatever it causes to be logged comes before this entry.
    Widget::Update();
    Record("Update");
  }
  void UpdateF(float) override { Record("UpdateF"); }
  void Draw(Plumo::Graphics*) override { Record("Draw"); }
  void DrawOverlay(Plumo::Graphics*, std::int32_t p) override { Record("Overlay", {p}); }
  void GotFocus() override {
    Widget::GotFocus();
    Record("GotFocus");
  }
  void LostFocus() override {
    Widget::LostFocus();
    Record("LostFocus");
  }
  void KeyChar(char16_t c) override { Record("KeyChar", {c}); }
  void KeyDown(std::int32_t k) override {
    Widget::KeyDown(k);
    Record("KeyDown", {k});
  }
  void KeyUp(std::int32_t k) override { Record("KeyUp", {k}); }
  void MouseEnter() override { Record("Enter"); }
  void MouseLeave() override { Record("Leave"); }
  void MouseMove(std::int32_t x, std::int32_t y) override { Record("Move", {x, y}); }
  using Widget::MouseDown;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t code) override {
    Record("Down", {x, y, code});
    // The base splits the code into button and count and calls the four-argument form. Here the
    // entry is written first, so anything that call logs comes after it.
    Widget::MouseDown(x, y, code);
  }
  using Widget::MouseUp;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t code) override {
    Record("Up", {x, y, code});
    Widget::MouseUp(x, y, code);
  }
  void MouseDrag(std::int32_t x, std::int32_t y) override { Record("Drag", {x, y}); }
  void MouseWheel(std::int32_t n) override { Record("Wheel", {n}); }
  bool AcceptsPoint(std::int32_t x, std::int32_t y) override {
    // Clearing mAccepts makes the widget refuse points even inside its rectangle.
    return mAccepts && Widget::AcceptsPoint(x, y);
  }

  std::string mName;
  Log* mLog;
  bool mAccepts = true;
};

class RecordingDialog : public Plumo::Dialog {
 public:
  RecordingDialog(std::int32_t id, bool modal, std::int32_t preferredHeight = 100)
      : Dialog(nullptr, nullptr, id, modal, L"", L"", L"", 0), mPreferredHeight(preferredHeight) {}
  std::int32_t GetPreferredHeight(std::int32_t width) override {
    // Keeps the width the caller asked about; -1 means it never asked.
    mAskedWidth = width;
    return mPreferredHeight;
  }
  void DrawOverlay(Plumo::Graphics*, std::int32_t) override {}
  void Draw(Plumo::Graphics*) override {
    if (mLog != nullptr) mLog->push_back("Dialog.Draw()");
  }
  std::int32_t mPreferredHeight;
  std::int32_t mAskedWidth = -1;
  Log* mLog = nullptr;
};

// Deletes queued objects when told, as the run loop does at the end of a pass.
class RecordingApp : public Plumo::PlumoAppBase {
 public:
  bool IsForeground() override { return mForeground; }
  void QueueForDeletion(Plumo::WidgetContainer* object) override {
    // The queue owns its objects, so an object queued twice must be held once. Two owners would
    // delete it twice.
    for (auto& o : mQueued)
      if (o.get() == object) return;
    mQueued.emplace_back(object);
  }
  void SetCursor(int cursor) override { mCursors.push_back(cursor); }

  bool mForeground = true;
  std::vector<int> mCursors;
  std::vector<std::unique_ptr<Plumo::WidgetContainer>> mQueued;
};

// A 1024 x 768 manager on a recording application.
class ManagerFixture : public ::testing::Test {
 protected:
  ManagerFixture() : mManager(&mApp) {
    // Both rectangles are equal, so mouse positions map one to one and tests can use screen
    // coordinates directly.
    mManager.SetMouseRects(Plumo::Rect(0, 0, 1024, 768), Plumo::Rect(0, 0, 1024, 768));
  }

  RecordingWidget* Make(const std::string& name, int x, int y, int w, int h,
                        Plumo::WidgetContainer* parent = nullptr) {
    // The fixture keeps ownership and the tree gets a plain pointer. Don't delete the result in a
    // test; a test that needs to delete a widget creates its own with new.
    mWidgets.push_back(std::make_unique<RecordingWidget>(name, &mLog, x, y, w, h));
    RecordingWidget* widget = mWidgets.back().get();
    (parent != nullptr ? parent : &mManager)->AddWidget(widget);
    return widget;
  }

  // The log from now on.
  void ClearLog() { mLog.clear(); }

  // Members are destroyed in reverse order: the widgets go first, while the manager they detach
  // from, the application and the log still exist. Keep this order when adding members.
  Log mLog;
  RecordingApp mApp;
  Plumo::WidgetManager mManager;
  std::vector<std::unique_ptr<RecordingWidget>> mWidgets;
};

}  // namespace widgettest
