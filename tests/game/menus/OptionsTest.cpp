// The options dialog: mute all, rounding of the stored volumes, the full-screen box and the
// closings with their locks, and the shines.
#include "framework/controls/Checkbox.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/Slider.h"
#include "game/club/FadeAnim.h"
#include "game/data/Profile.h"
#include "game/menus/Options.h"
#include "tests/support/game/MenuDialogsSupport.h"

namespace menudialogs {
namespace {

using Plumo::Options;

class OptionsTest : public MenuDialogsTest {
 protected:
  void SetUp() override {
    MenuDialogsTest::SetUp();
    static testsupport::TempDataHome home;  // the profile store keeps its first folder
    GamePlay::Profile::Instance().CreateUser(L"Tester");
    // Tests start in a window, so the full-screen box opens clear unless a test changes this
    // first.
    mApp->mWindowed = true;
  }
  // Sets the application's volumes directly, in whole numbers up to 100. The sliders use 0 to 1
  // for the same range: a volume of 40 is a slider value of 0.4.
  void Volumes(int music, int local, int voice) {
    mApp->SetMusicVolume(music);
    mApp->SetLocalSoundVolume(local);
    mApp->SetVoiceVolume(voice);
  }
  std::vector<int> AppVolumes() const {
    return {mApp->GetMusicVolume(), mApp->GetLocalSoundVolume(), mApp->GetVoiceVolume()};
  }
  // -7 can be no stored volume, so a key that was never written cannot pass for one.
  static int Prev(const wchar_t* key) { return GamePlay::Profile::Instance().GetInteger(key, -7); }
  // Steps until the slide-in is over, at most 100 times, so the tests begin with the dialog at
  // rest.
  Options* Open() {
    Options* options = Show(new Options());
    for (int n = 0; n < 100 && !options->GetTween()->IsFinished(); ++n) Step();
    return options;
  }
  // Takes the dialog off the stage from outside, without its own closing, and deletes it; pointers
  // from Open() end here.
  void Close() {
    Stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
};

TEST_F(OptionsTest, MuteAllRemembersAndRestoresTheVolumes) {
  Volumes(30, 40, 50);
  Options* options = Open();
  EXPECT_FALSE(options->mMuteAllBox->mChecked);
  // The volumes are already remembered when the dialog opens, before anything is muted.
  EXPECT_EQ(Prev(L"PREV_MUSIC_VOLUME"), 30);
  EXPECT_EQ(Prev(L"PREV_LOCAL_SOUND_VOLUME"), 40);
  // The second argument makes the box tell the dialog, as a click by the player would; the dialog
  // then mutes the volumes and moves the sliders.
  options->mMuteAllBox->SetChecked(true, true);
  EXPECT_EQ(AppVolumes(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Prev(L"PREV_VOICE_VOLUME"), 50);
  EXPECT_TRUE(options->mMuteAllBox->mChecked);
  EXPECT_EQ(options->mVoiceSlider->mValue, 0.0);
  options->mMuteAllBox->SetChecked(false, true);
  EXPECT_EQ(AppVolumes(), (std::vector<int>{30, 40, 50}));
  EXPECT_FALSE(options->mMuteAllBox->mChecked);
  EXPECT_DOUBLE_EQ(options->mSoundSlider->mValue, 0.4);
  // Any slider off 0 clears the box; all at 0 checks it.
  options->SliderValueChanged(Options::kMusicId, 0.0);
  options->SliderValueChanged(Options::kSoundId, 0.0);
  // Music and sound are at 0, but the voice is still at 50, so the box stays clear until the third
  // slider follows.
  EXPECT_FALSE(options->mMuteAllBox->mChecked);
  options->SliderValueChanged(Options::kVoiceId, 0.0);
  EXPECT_TRUE(options->mMuteAllBox->mChecked);
  options->SliderValueChanged(Options::kSoundId, 0.2);
  EXPECT_FALSE(options->mMuteAllBox->mChecked);
  Close();
}

TEST_F(OptionsTest, MuteAllFromQuietMusicAndSoundAndUnmuteWithoutRememberedVolumes) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Volumes(0, 0, 50);
  Options* options = Open();
  EXPECT_TRUE(options->mMuteAllBox->mChecked);  // the voice is not looked at
  // The voice's 50 is remembered, yet with music and sound remembered as 0 the unmuting ends with
  // all three at 0 and the box checked again.
  options->mMuteAllBox->SetChecked(false, true);
  EXPECT_EQ(Prev(L"PREV_VOICE_VOLUME"), 50);
  EXPECT_EQ(AppVolumes(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(options->mMuteAllBox->mChecked);
  // No remembered volumes: 25, 50, 50.
  for (const wchar_t* key :
       {L"PREV_MUSIC_VOLUME", L"PREV_LOCAL_SOUND_VOLUME", L"PREV_VOICE_VOLUME"})
    profile.RemoveInteger(key);
  options->mMuteAllBox->SetChecked(false, true);
  EXPECT_EQ(AppVolumes(), (std::vector<int>{25, 50, 50}));
  EXPECT_FALSE(options->mMuteAllBox->mChecked);
  // Remembered all 0: stays muted.
  Volumes(0, 0, 0);
  for (const wchar_t* key :
       {L"PREV_MUSIC_VOLUME", L"PREV_LOCAL_SOUND_VOLUME", L"PREV_VOICE_VOLUME"})
    profile.SetInteger(key, 0);
  options->mMuteAllBox->SetChecked(false, true);
  EXPECT_EQ(AppVolumes(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(options->mMuteAllBox->mChecked);
  Close();
}

TEST_F(OptionsTest, StoredVolumesComeBackUnchangedAndSoundIsAlways100) {
  // As fractions these volumes are awkward: 0.29 * 100 gives 28.999999999999996 in a double, and
  // 0.57 and 0.58 also land just below their whole numbers. Cutting off instead of rounding would
  // lose 1 on each visit, so 29 would be 26 after three.
  Volumes(29, 57, 58);
  GamePlay::Profile::Instance().SetInteger(L"SOUND_VOLUME", 20);
  for (int visit = 0; visit < 3; ++visit) {
    Open();
    Close();
    // Feeds the stored values back in as the next visit's start, so an error would add up over the
    // visits. The -1 would show a key that was not stored.
    Volumes(GamePlay::Profile::Instance().GetInteger(L"MUSIC_VOLUME", -1),
            GamePlay::Profile::Instance().GetInteger(L"LOCAL_SOUND_VOLUME", -1),
            GamePlay::Profile::Instance().GetInteger(L"VOICE_VOLUME", -1));
  }
  EXPECT_EQ(AppVolumes(), (std::vector<int>{29, 57, 58}));
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(L"SOUND_VOLUME", -1), 100);
}

TEST_F(OptionsTest, EachControlClicksByItsOwnRule) {
  Volumes(30, 40, 50);
  Options* options = Open();
  // Counts the clicks of both channels since the last call and then clears the record, so each
  // check sees only its own clicks.
  const auto clicks = [this] {
    const int n = mCalls.count("PlaySampleGap") + mCalls.count("PlayVoiceSample");
    mCalls.clear();
    return n;
  };
  // A drag as the slider reports it: changes while dragging, then the release's value.
  const auto drag = [&](Plumo::Slider* slider, std::int32_t id) {
    slider->mDragging = true;
    for (double v : {0.1, 0.2, 0.3}) options->SliderValueChanged(id, v);
    const int whileDragging = clicks();
    slider->MouseUp(0, 0);
    return std::pair{whileDragging, clicks()};
  };
  // Throws away the clicks that came from opening the dialog.
  clicks();
  EXPECT_EQ(drag(options->mSoundSlider, Options::kSoundId), (std::pair{0, 1}));
  EXPECT_EQ(drag(options->mMusicSlider, Options::kMusicId), (std::pair{0, 0}));
  // The voice slider's click goes through the voice channel.
  options->mVoiceSlider->mDragging = true;
  options->SliderValueChanged(Options::kVoiceId, 0.4);
  EXPECT_EQ(clicks(), 0);
  options->mVoiceSlider->MouseUp(0, 0);
  // Looked at before clicks(), which clears the record.
  EXPECT_EQ(mCalls.count("PlayVoiceSample"), 1);
  EXPECT_EQ(clicks(), 1);
  // Muting stacks the sound and voice sliders' clicks, the box's own two and the press.
  Volumes(30, 40, 50);
  options->mMuteAllBox->SetChecked(true, true);
  // One for the sound slider, one for the voice slider, two for the box and one for the press make
  // 5. Unmuting below leaves just 1.
  EXPECT_EQ(clicks(), 5);
  options->mMuteAllBox->SetChecked(false, true);
  EXPECT_EQ(clicks(), 1);
  Close();
}

TEST_F(OptionsTest, WindowedShowsTheBoxClearAndAScreenModeChangeRebuilds) {
  Options* options = Open();
  EXPECT_FALSE(options->mFullScreenBox->mChecked);
  EXPECT_TRUE(options->mWideScreenBox->mDisabled);
  // With the mode unchanged the dialog has to stay open. Without this check a dialog that closed
  // by itself would also pass the last one.
  for (int n = 0; n < 20; ++n) Step();
  EXPECT_TRUE(mListener.closed.empty());
  // The mode changes outside the dialog (Alt+Enter): it closes with 9.
  mApp->mWindowed = false;
  // One step is enough: this closing does not wait for the slide or the fade, as the one by Escape
  // does.
  Step();
  EXPECT_EQ(mListener.closed, Log{"Dialog,9"});
}

TEST_F(OptionsTest, WidescreenTakesClicksOnlyInFullScreenOnADesktopItFits) {
  struct Case {
    const char* name;
    bool windowed;
    bool unfit;  // a 1280 x 1024 desktop is too narrow, 1920 x 1080 fits
    bool usable;
  };
  const Case cases[] = {
      {"windowed, 1920 x 1080", true, false, false},
      {"full screen, 1280 x 1024", false, true, false},
      {"full screen, 1920 x 1080", false, false, true},
  };
  for (const Case& c : cases) {
    // Both flags have to be set before Open(), because the boxes are checked as they stand on
    // opening.
    mApp->mWindowed = c.windowed;
    mApp->mAspectCorrectionUnfit = c.unfit;
    Options* options = Open();
    EXPECT_EQ(options->mFullScreenBox->mChecked, !c.windowed) << c.name;
    EXPECT_EQ(options->mWideScreenBox->mDisabled, !c.usable) << c.name;
    EXPECT_EQ(options->mWideScreenBox->GetShowDisabled(), !c.usable) << c.name;
    // Switching it rebuilds the display: the dialog closes with 9.
    if (c.usable) {
      // Drops whatever the earlier rows may have logged, so the comparison sees this row's closing
      // alone.
      mListener.closed.clear();
      options->mWideScreenBox->SetChecked(true, true);
      Step();
      EXPECT_EQ(mListener.closed, Log{"Dialog,9"}) << c.name;
      // The dialog has closed itself here, so Close() must not be called for it as well.
      continue;
    }
    Close();
  }
  mApp->mAspectCorrectionUnfit = false;
}

TEST_F(OptionsTest, EscapeClosesWithZeroOnlyAfterBothClosingsAndLaterPressesAreIgnored) {
  Options* options = Open();
  mManager->KeyDown(Options::kEscapeKey);
  EXPECT_FALSE(options->GetFade().IsIdle());
  options->ButtonDepress(Options::kCreditsId);  // after OK: ignored
  // Still just the options dialog: the credits press did not bring up Help.
  EXPECT_EQ(Stage().GetActors().size(), 1u);
  int steps = 0;
  while (mListener.closed.empty() && steps < 400) {
    // While no closing is reported, the slide-out and the fade may not both be finished. So the
    // dialog reports in the very step in which the later of the two ends, not before and not
    // after.
    EXPECT_FALSE(options->GetTween()->mClosed && options->GetFade().IsIdle());
    Step();
    ++steps;
  }
  EXPECT_EQ(mListener.closed, Log{"Dialog,0"});
}

TEST_F(OptionsTest, CreditsHoldsBackOkUntilHelpCloses) {
  Options* options = Open();
  options->ButtonDepress(Options::kCreditsId);
  // If this press counted, the dialog would close while the credits are on their way. It is
  // dropped and not kept for later, since OK has to be pressed again below.
  options->ButtonDepress(Options::kOkId);  // held back
  for (int n = 0; n < 80; ++n) Step();
  ASSERT_EQ(Stage().GetActors().back().GetName(), L"Help");
  EXPECT_TRUE(options->GetFade().IsIdle());
  Stage().CloseTopActor(0, 0);
  // Closing Help has to give the focus back, or keys such as Escape would no longer reach the
  // dialog.
  EXPECT_EQ(mManager->mFocusWidget, options);
  options->ButtonDepress(Options::kOkId);
  ASSERT_TRUE(StepUntilClosed());
  EXPECT_EQ(mListener.closed, Log{"Dialog,0"});
}

TEST_F(OptionsTest, ShinesPulseAfterTheirWaitsAndNeverDrawAbove255) {
  // Open() would use up an unknown number of steps. The waits are counted in frames from the
  // showing, so the dialog is shown directly.
  Options* options = Show(new Options());
  for (int n = 0; n < 399; ++n) mManager->UpdateFrame();
  EXPECT_EQ(options->GetShines()[0].alpha, 0.0f);
  // Frame 400 is the first to light shine 0, while shine 1 is still waiting.
  mManager->UpdateFrame();
  EXPECT_GT(options->GetShines()[0].alpha, 0.0f);
  EXPECT_EQ(options->GetShines()[1].alpha, 0.0f);
  // Starts at 1 for the frame just made, which already raised the alpha.
  int up = 1;
  while (options->GetShines()[0].step > 0) {
    mManager->UpdateFrame();
    ++up;
  }
  EXPECT_EQ(up, 284);
  // The alpha is a float and may end between 255 and 256; it still gives at most 255 once cut to a
  // whole number.
  EXPECT_LT(options->GetShines()[0].alpha, 256.0f);
  int down = 0;
  while (options->GetShines()[0].alpha > 0.0f) {
    mManager->UpdateFrame();
    ++down;
  }
  // The way down takes as many frames as the way up.
  EXPECT_EQ(down, 284);
  Close();
}

}  // namespace
}  // namespace menudialogs
