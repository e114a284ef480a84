/*
 * Drives TMyDialog through its whole life on the shared Stage: built, faded in, answered, animated
 * shut and deleted. A small subclass supplies the layout and counts its own deletions and frame
 * time, while a listener turns the Stage's open and close notices into text. The fixture runs the
 * frame, the update and the queued deletions by hand, so a test can stop at any point of the
 * animation. Tests normally show a dialog, step it until it is at rest, press something and then
 * read the log, the tween and the recorded audio calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TMyDialog.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/game/AudioTestSupport.h"

namespace {

using Plumo::TMyDialog;
using Log = std::vector<std::string>;

// Logs "Opened(<name>)" and "Closed(<name>,<result>)".
class RecordingListener : public GameTheater::StageListener {
 public:
  explicit RecordingListener(Log* log) : mLog(log) {}
  void OnActorOpened(std::wstring name) override {
    mLog->push_back("Opened(" + narrow(name) + ")");
  }
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    mLog->push_back("Closed(" + narrow(name) + "," + std::to_string(result) + ")");
  }

 private:
  static std::string narrow(const std::wstring& text) { return audiotest::narrow(text); }
  Log* mLog;
};

// The context's batch is the recording fake, set up before the context is built.
struct RecordingRendererFirst {
  testsupport::RecordingRendererScope mScope;
};

// Lists the state pushes and pops and the pictures drawn.
class RecordingContext : private RecordingRendererFirst, public Plumo::Graphics {
 public:
  // Push and pop are only logged and never reach the base class, so tests can check the order of
  // calls but not the resulting state.
  void PushState() override { mCalls.push_back("Push"); }
  void PopState() override { mCalls.push_back("Pop"); }
  using Graphics::DrawImageTransform;
  // An override hides the base's other overloads of the same name; the using line above keeps them
  // callable.
  void DrawImageTransform(Plumo::PlumoImage*, Plumo::Transform&, float, float) override {
    mCalls.push_back("Image");
  }
  Log mCalls;
};

// A dialog laid out as a subclass would: frame at (300, 200), yes and no side by side.
class SampleDialog : public TMyDialog {
 public:
  // Resize runs after the offsets are set, and the buttons are expected at frame plus offset with
  // no further call: yes at 300 + 20 = 320, no at 300 + 220 = 520, both at 200 + 150 = 350.
  explicit SampleDialog(int* deletions) : mDeletions(deletions) {
    mFrameX = 300;
    mFrameY = 200;
    mYesOffsetX = 20;
    mYesOffsetY = 150;
    mNoOffsetX = 220;
    mNoOffsetY = 150;
    Resize(0, 0, 1024, 768);
  }
  // The counter belongs to the test, so it can still be read once the dialog is gone.
  ~SampleDialog() override { ++*mDeletions; }
  void OnFrame(float dt) override { mFrames += dt; }

  float mFrames = 0;

 private:
  int* mDeletions;
};

class Dialogs : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    // The labels the buttons are expected to carry, in place before a dialog is built.
    mApp->mDefaultProperties->SetString(L"IDS_YES", L"Yes");
    mApp->mDefaultProperties->SetString(L"IDS_NO", L"No");
    mManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
    mManager->AddWidget(&stage());
    mAudio = std::make_unique<TAudio>(mApp.get());
  }
  void TearDown() override {
    // The Stage is a singleton that outlives the fixture, so it has to leave this manager before
    // the manager is destroyed. The base's TearDown comes last because the lines above still use
    // its mApp.
    mManager->RemoveWidget(&stage());
    mApp->DeleteQueuedObjects();
    mManager.reset();
    mAudio.reset();
    AudioTest::TearDown();
  }
  static GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

  // The Stage takes over the raw pointer and the dialog is deleted through the application's
  // queue, so tests must not delete it. The opened notice is expected at once, before any step;
  // clearing it means that the next log entry is the close.
  SampleDialog* show() {
    auto* dialog = new SampleDialog(&mDeletions);
    stage().ShowActor(L"Dialog", dialog, &mListener, false, GameTheater::Stage::kNoTransition);
    EXPECT_EQ(mLog, Log{"Opened(Dialog)"});
    mLog.clear();
    return dialog;
  }
  // One frame, then one update pass with the queued deletions, as the run loop does.
  void step() {
    mManager->UpdateFrameF(1.0f);
    mManager->UpdateFrame();
    mApp->DeleteQueuedObjects();
  }
  // Steps until the listener hears of the dialog; the number of steps, or -1.
  int stepUntilClosed(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      step();
      if (!mLog.empty()) return n;
    }
    return -1;
  }
  int clicks() const {
    int count = 0;
    // The filter looks at this one argument and not at what triggered the sample, so hover sounds
    // are counted along with presses.
    for (const auto& call : mCalls.named("PlaySampleGap")) count += call.number(1) == 0 ? 1 : 0;
    return count;
  }

  std::unique_ptr<Plumo::WidgetManager> mManager;
  std::unique_ptr<TAudio> mAudio;
  Log mLog;
  // The listener keeps a pointer to mLog, which is declared first and so is destroyed after it.
  RecordingListener mListener{&mLog};
  int mDeletions = 0;
};

TEST_F(Dialogs, BuildsItsTwoButtonsOverTheWholeScreen) {
  int deletions = 0;
  SampleDialog dialog(&deletions);
  EXPECT_EQ(dialog.mWidth, 1024);
  EXPECT_EQ(dialog.mHeight, 768);
  // A dialog has no tween until the Stage shows it.
  EXPECT_EQ(dialog.GetTween(), nullptr);
  EXPECT_EQ(dialog.mResult, -1);
  const struct {
    Plumo::DialogButton* button;
    int id;
    const wchar_t* label;
    int x;
  } buttons[] = {{dialog.mYesButton, 0, L"Yes", 320}, {dialog.mNoButton, 1, L"No", 520}};
  for (const auto& b : buttons) {
    ASSERT_NE(b.button, nullptr);
    EXPECT_EQ(b.button->mParent, &dialog);
    EXPECT_EQ(b.button->mId, b.id);
    EXPECT_EQ(b.button->mListener, &dialog);
    EXPECT_EQ(b.button->mLabel, b.label);
    for (const Plumo::Rect& r : {b.button->mNormalRect, b.button->mOverRect, b.button->mDownRect})
      EXPECT_EQ(r, Plumo::Rect(4, 4, 157, 47));
    EXPECT_EQ(b.button->mX, b.x);
    EXPECT_EQ(b.button->mY, 350);
    EXPECT_EQ(b.button->mWidth, 157);
    EXPECT_EQ(b.button->mHeight, 47);
  }
}

TEST_F(Dialogs, ButtonsShowOnceTheAlphaReaches200AndSlideWithTheFrame) {
  SampleDialog* dialog = show();
  ASSERT_NE(dialog->GetTween(), nullptr);
  EXPECT_EQ(mManager->mFocusWidget, dialog);
  bool sawHidden = false;
  bool sawShown = false;
  for (int n = 0; n < 40; ++n) {
    step();
    // The cast drops the fraction, so an alpha of 199.9 still counts as hidden.
    const int alpha = static_cast<int>(dialog->GetTween()->mChannels[TweenEffect::kAlpha].mValue);
    const bool shown = alpha >= 200;
    // The two flags prove that the 40 frames covered both sides of the threshold; the checks in
    // the loop would also pass if the alpha never crossed it.
    sawHidden = sawHidden || !shown;
    sawShown = sawShown || shown;
    EXPECT_EQ(dialog->mYesButton->mVisible, shown) << n;
    EXPECT_EQ(dialog->mNoButton->mVisible, shown) << n;
    EXPECT_EQ(dialog->mYesButton->mY, 350 + dialog->GetSlideOffset()) << n;
  }
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(sawShown);
  // At rest the frame has slid 34 px, which leaves the buttons at 350 + 34 = 384.
  EXPECT_EQ(dialog->GetSlideOffset(), 34);
  // The opening has ended: the buttons draw as plain buttons.
  EXPECT_EQ(dialog->mYesButton->mComponentImage, nullptr);
  EXPECT_FLOAT_EQ(dialog->mFrames, 40.0f);
}

TEST_F(Dialogs, ASingleButtonDialogNeverShowsYes) {
  SampleDialog* dialog = show();
  dialog->mSingleButton = true;
  for (int n = 0; n < 40; ++n) {
    step();
    // Checked on every frame, because the fade-in would otherwise show the button when the alpha
    // reaches 200.
    EXPECT_FALSE(dialog->mYesButton->mVisible);
  }
  EXPECT_TRUE(dialog->mNoButton->mVisible);
}

TEST_F(Dialogs, YesNoAndEscapeCloseWithTheirResults) {
  const struct {
    const char* name;
    void (*act)(TMyDialog*, Plumo::WidgetManager*);
    const char* heard;
  } cases[] = {
      {"yes", [](TMyDialog* d, Plumo::WidgetManager*) { d->ButtonDepress(TMyDialog::kYesId); },
       "Closed(Dialog,15)"},
      {"no", [](TMyDialog* d, Plumo::WidgetManager*) { d->ButtonDepress(TMyDialog::kNoId); },
       "Closed(Dialog,-1)"},
      {"escape", [](TMyDialog*, Plumo::WidgetManager* m) { m->KeyUp(TMyDialog::kEscapeKey); },
       "Closed(Dialog,-1)"},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, and show() expects the log to hold nothing but the opened
    // notice.
    mLog.clear();
    mCalls.clear();
    mDeletions = 0;
    SampleDialog* dialog = show();
    for (int n = 0; n < 40; ++n) step();
    c.act(dialog, mManager.get());
    EXPECT_EQ(clicks(), 1) << c.name;
    EXPECT_TRUE(dialog->GetTween()->mClosing) << c.name;
    EXPECT_EQ(dialog->mNoButton->mComponentImage, dialog->mNoButton->mButtonImage);
    // Closed in the update after the closing animation has drained.
    bool closedSeen = false;
    // This is step() taken apart, so that the tween can be read between the frame and the update
    // that should report the close.
    while (mLog.empty()) {
      mManager->UpdateFrameF(1.0f);
      if (dialog->GetTween()->mClosed) {
        ASSERT_FALSE(closedSeen);
        closedSeen = true;
      }
      mManager->UpdateFrame();
      mApp->DeleteQueuedObjects();
      // The dialog has been deleted by now, so the loop must not come round and read its tween
      // again.
      if (closedSeen) break;
    }
    ASSERT_EQ(mLog, Log{c.heard}) << c.name;
    EXPECT_EQ(mDeletions, 1) << c.name;
    for (int n = 0; n < 5; ++n) step();
    EXPECT_EQ(mDeletions, 1) << c.name;
    EXPECT_TRUE(stage().GetActors().empty());
  }
}

TEST_F(Dialogs, AnotherButtonDuringTheClosingChangesOnlyTheResult) {
  SampleDialog* dialog = show();
  for (int n = 0; n < 40; ++n) step();
  dialog->ButtonDepress(TMyDialog::kYesId);
  for (int n = 0; n < 5; ++n) step();
  const float offset = dialog->GetTween()->mChannels[TweenEffect::kOffsetY].mValue;
  // The second press replaces the result, so the listener hears -1 instead of 15, but the slide
  // goes on from where it was. The heard value differs from mResult, which is 2 after no.
  dialog->ButtonDepress(TMyDialog::kNoId);
  EXPECT_EQ(dialog->mResult, 2);
  EXPECT_FLOAT_EQ(dialog->GetTween()->mChannels[TweenEffect::kOffsetY].mValue, offset);
  EXPECT_GT(stepUntilClosed(), 0);
  EXPECT_EQ(mLog, Log{"Closed(Dialog,-1)"});
  EXPECT_EQ(clicks(), 2);
}

TEST_F(Dialogs, OtherButtonIdsOnlyClick) {
  SampleDialog* dialog = show();
  for (int n = 0; n < 40; ++n) step();
  dialog->ButtonDepress(7);
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(dialog->mResult, -1);
  EXPECT_FALSE(dialog->GetTween()->mClosing);
  // Here -1 means that 60 steps passed without a close.
  EXPECT_EQ(stepUntilClosed(60), -1);
  mManager->KeyUp(TMyDialog::kEscapeKey + 1);
  EXPECT_EQ(dialog->mResult, -1);
}

TEST_F(Dialogs, HoverPlaysTheOverSound) {
  SoundIds::Button_Over = 3;
  SampleDialog* dialog = show();
  dialog->ButtonMouseEnter(TMyDialog::kYesId);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(Dialogs, ADialogNeverShownIgnoresItsButtonsAndDeletesCleanly) {
  // The Stage never receives this dialog, so the test owns it. Each call below has to cope with a
  // missing tween.
  auto dialog = std::make_unique<SampleDialog>(&mDeletions);
  dialog->ButtonDepress(TMyDialog::kYesId);
  dialog->ButtonMouseEnter(TMyDialog::kYesId);
  dialog->KeyUp(TMyDialog::kEscapeKey);
  dialog->UpdateF(1.0f);
  dialog->Update();
  RecordingContext g;
  dialog->Draw(&g);
  EXPECT_EQ(dialog->mResult, -1);
  EXPECT_EQ(clicks(), 0);
  dialog.reset();
  EXPECT_EQ(mDeletions, 1);
}

TEST_F(Dialogs, DrawsTheFramePictureThroughTheTween) {
  SampleDialog* dialog = show();
  step();
  RecordingContext g;
  dialog->Draw(&g);
  // Guards front() and back(), which are undefined on an empty vector.
  ASSERT_GE(g.mCalls.size(), 2u);
  EXPECT_EQ(g.mCalls.front(), "Push");
  EXPECT_EQ(g.mCalls.back(), "Pop");
}

TEST_F(Dialogs, PressOnTheDialogShowsThePressCursorAndReleaseTheNormalOne) {
  SampleDialog* dialog = show();
  dialog->MouseDown(10, 10, 1);
  EXPECT_EQ(mApp->GetCursor(), 4);
  dialog->MouseUp(10, 10, 1);
  // The release puts the cursor back to 0, so the last check can tell that a press with custom
  // cursors off leaves it alone.
  EXPECT_EQ(mApp->GetCursor(), 0);
  mApp->mCustomCursorsEnabled = false;
  dialog->MouseDown(10, 10, 1);
  EXPECT_EQ(mApp->GetCursor(), 0);
}

}  // namespace
