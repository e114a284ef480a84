// The small dialogs' tests (the menus' and the relax dialogs'): the audio test application with
// default texts, a widget manager holding the Stage, a listener that notes closed actors, and a
// drawing context that records texts and boxes and answers every wrapped height with a set value.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TMyDialog.h"
#include "game/shell/TransitionFade.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/AudioTestSupport.h"

namespace menudialogs {

using Log = std::vector<std::string>;

class ClosingListener : public GameTheater::StageListener {
 public:
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    closed.push_back(audiotest::narrow(name) + "," + std::to_string(result));
  }
  Log closed;
};

// Wrapped blocks are h pixels high; each fitted box is recorded as "Box".
class TextGraphics : public testsupport::RecordingPlumoGraphics {
 public:
  using Graphics::GetWordWrappedHeight;
  std::int32_t GetWordWrappedHeight(const std::wstring&, std::int32_t, std::int32_t,
                                    std::int32_t) override {
    return mWrappedHeight;
  }
  std::int32_t WriteWordWrappedFit(const Plumo::Rect& r, const std::wstring& text, std::int32_t,
                                   std::int32_t justification, bool) override {
    Call c;
    c.name = "Box";
    c.args = {r.x, r.y, r.width, r.height, justification};
    c.text = text;
    c.color = mColor;
    mCalls.push_back(c);
    return mWrappedHeight;
  }
  std::int32_t mWrappedHeight = 20;
};

class MenuDialogsTest : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ASSERT_NE(getcwd(mOldDir, sizeof mOldDir), nullptr);
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
    Plumo::Levels_Manager::ResetForTests();
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    for (const auto& [key, text] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"IDS_MAIN_MENU_INFO_RELAX_TITLE", L"Relax title"},
             {L"IDS_MAIN_MENU_INFO_RELAX_TEXT", L"Relax text"},
             {L"IDS_MAIN_MENU_INFO_SURVIVAL_TITLE", L"Survival title"},
             {L"IDS_MAIN_MENU_INFO_SURVIVAL_TEXT", L"Survival text"},
             {L"IDS_PAUSE_MENU_SURE_TEXT", L"Sure text"},
             {L"IDS_PAUSE_MENU_RELAX_TEXT", L"Relax sure text"},
             {L"IDS_OK", L"OK"},
             {L"IDS_MAIN_MENU_WELCOME", L"Welcome, %s"}})
      mApp->mDefaultProperties->SetString(key, text);
    mManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
    mManager->AddWidget(&Stage());
    mAudio = std::make_unique<TAudio>(mApp.get());
    Plumo::TakeDataProblems();
  }
  void TearDown() override {
    // A stage fade still running is removed, which queues it for deletion.
    for (bool found = true; found;) {
      found = false;
      for (Plumo::Widget* w : mManager->mChildren) {
        if (dynamic_cast<Transitions::TransitionFade*>(w) == nullptr) continue;
        mManager->RemoveWidget(w);
        found = true;
        break;
      }
    }
    mManager->RemoveWidget(&Stage());
    mApp->DeleteQueuedObjects();
    mManager.reset();
    mAudio.reset();
    Plumo::Levels_Manager::ResetForTests();
    ASSERT_EQ(chdir(mOldDir), 0);
    AudioTest::TearDown();
  }
  static GameTheater::Stage& Stage() { return GameTheater::Stage::Instance(); }

  template <class T>
  T* Show(T* dialog) {
    Stage().ShowActor(L"Dialog", dialog, &mListener, false, GameTheater::Stage::kNoTransition);
    return dialog;
  }
  // One frame, then one update pass with the queued deletions, as the run loop does.
  void Step() {
    mManager->UpdateFrameF(1.0f);
    mManager->UpdateFrame();
    mApp->DeleteQueuedObjects();
  }
  // Steps until the opening has ended.
  void Open(Plumo::TMyDialog* dialog) {
    for (int n = 0; n < 100 && !dialog->GetTween()->IsFinished(); ++n) Step();
  }
  // Steps until the listener hears of the dialog; false when it never does.
  bool StepUntilClosed() {
    for (int n = 0; n < 300 && mListener.closed.empty(); ++n) Step();
    return !mListener.closed.empty();
  }
  int FadeOuts() const { return mCalls.count("FadeOutAllStreams"); }
  static int Truncated(const Plumo::TMyDialog& dialog, std::size_t channel) {
    return static_cast<int>(dialog.GetTween()->mChannels[channel].mValue);
  }

  std::unique_ptr<Plumo::WidgetManager> mManager;
  std::unique_ptr<TAudio> mAudio;
  ClosingListener mListener;
  char mOldDir[4096] = {};
};

}  // namespace menudialogs
