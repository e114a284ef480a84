// Doubles for the game shell tests: a drawing context that lists what it is asked to do, a
// listener and widgets that log what the Stage tells them, and a Stage in a widget manager on a
// headless application that deletes queued widgets when a pass ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"
#include "game/shell/TransitionFade.h"
#include "tests/support/RecordingRenderer.h"

namespace shelltest {

using Log = std::vector<std::string>;

inline std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

// The context's own batch is a recording fake: set up before the context's constructor runs.
struct RecordingRendererFirst {
  testsupport::RecordingRendererScope mScope;
};

// What a draw asked for; image draws keep the transform's matrix and the position.
class RecordingContext : private RecordingRendererFirst, public Plumo::Graphics {
 public:
  struct ImageDraw {
    Plumo::PlumoImage* image;
    Plumo::Matrix3 matrix;
    float x;
    float y;
    bool rotated;
  };

  void PushState() override { mCalls.push_back("Push"); }
  void PopState() override { mCalls.push_back("Pop"); }
  bool SetColorizeImages(bool on) override {
    mCalls.push_back(on ? "Tint on" : "Tint off");
    return on;
  }
  void SetColor(const Plumo::Color& c) override {
    mColors.push_back(c);
    mCalls.push_back("Color");
  }
  using Graphics::FillRect;
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    mFills.push_back(Plumo::Rect(x, y, w, h));
    mCalls.push_back("Fill");
  }
  using Graphics::DrawImageTransform;
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& t, float x,
                          float y) override {
    mImages.push_back({image, t.GetMatrix(), x, y, t.IsComplex()});
    mCalls.push_back("Image");
  }

  Log mCalls;
  std::vector<Plumo::Color> mColors;
  std::vector<Plumo::Rect> mFills;
  std::vector<ImageDraw> mImages;
};

// Logs "<event>(<name>[,<result>])" as told.
class RecordingListener : public GameTheater::StageListener {
 public:
  explicit RecordingListener(Log* log) : mLog(log) {}
  void OnActorOpened(std::wstring name) override { Add("Opened(" + Narrow(name) + ")"); }
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    Add("Closed(" + Narrow(name) + "," + std::to_string(result) + ")");
  }
  void OnActorResumed(std::wstring name, std::int32_t result) override {
    Add("Resumed(" + Narrow(name) + "," + std::to_string(result) + ")");
  }
  void OnActorCovered(std::wstring name) override { Add("Covered(" + Narrow(name) + ")"); }

 private:
  void Add(const std::string& entry) { mLog->push_back(entry); }
  Log* mLog;
};

// A widget that hears about its own actor.
class ListeningWidget : public Plumo::Widget, public RecordingListener {
 public:
  explicit ListeningWidget(Log* log) : RecordingListener(log) {}
};

// A Stage added to a 1024 x 768 manager. Widgets and listeners are declared before the Stage, so
// they outlive it when its destructor closes what is left.
class StageFixture : public ::testing::Test {
 protected:
  StageFixture() : mManager(&mApp) {}
  void SetUp() override { mManager.AddWidget(&mStage); }
  void TearDown() override {
    // A fade the test left running is removed and deleted as at the end of a pass.
    while (Transitions::TransitionFade* fade = Fade()) mManager.RemoveWidget(fade);
    mApp.DeleteQueuedObjects();
  }

  // One update pass of the manager, then the queued deletions, as the run loop does.
  void UpdatePass() {
    mManager.UpdateFrame();
    mApp.DeleteQueuedObjects();
  }

  // The running fade in the manager, if any.
  Transitions::TransitionFade* Fade() {
    for (Plumo::Widget* w : mManager.mChildren) {
      if (auto* fade = dynamic_cast<Transitions::TransitionFade*>(w)) return fade;
    }
    return nullptr;
  }

  Plumo::Widget* MakeWidget() {
    mWidgets.push_back(std::make_unique<Plumo::Widget>());
    return mWidgets.back().get();
  }

  // The Stage's actor names, bottom first.
  std::vector<std::string> ActorNames() {
    std::vector<std::string> names;
    for (const GameTheater::StageActor& a : mStage.GetActors())
      names.push_back(Narrow(a.GetName()));
    return names;
  }

  Plumo::PlumoAppBase mApp;
  Plumo::WidgetManager mManager;
  Log mLog;
  RecordingListener mListener{&mLog};
  std::vector<std::unique_ptr<Plumo::Widget>> mWidgets;
  GameTheater::Stage mStage;
};

}  // namespace shelltest
