// The new-name error dialog and the damaged-profile notice: their texts and fallbacks, the one
// reachable button, their places from the shipped layout file, the overlay and their closing.
#include "game/club/FadeAnim.h"
#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "game/menus/notices/corruptedProfile.h"
#include "tests/game/menus/AccountsTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using accountstest::Log;
using Plumo::corruptedProfile;
using Plumo::TAccount_NewName_Error;

class NoticeDialogs : public accountstest::AccountsTest {
 protected:
  // The base set-up has to run first, since the next line uses mApp. The properties start empty,
  // so a test sees the dialogs' fallback texts until it adds strings.
  void SetUp() override {
    AccountsTest::SetUp();
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  }
  // Adds to the properties already there and removes nothing. A test that needs the fallbacks
  // again has to put in a new PlumoProperties.
  void Strings(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> strings) {
    for (const auto& [key, value] : strings) mApp->mDefaultProperties->SetString(key, value);
  }
  // Hands back the dialog in its own type, so a test can reach its members. The name given here is
  // the one the listener's log shows on closing, as in "corruptedProfile,15".
  template <typename Dialog>
  Dialog* Show(Dialog* dialog, const wchar_t* name) {
    stage().ShowActor(name, dialog, &mListener, false, GameTheater::Stage::kNoTransition);
    return dialog;
  }
  // The title and the text drawn, in order.
  static std::vector<testsupport::RecordingPlumoGraphics::Call> Texts(Plumo::Widget& dialog) {
    testsupport::RecordingPlumoGraphics g;
    dialog.Draw(&g);
    return g.Only("Text");
  }
};

TEST_F(NoticeDialogs, ErrorTextFollowsTheKindWithTheFallbacks) {
  // Kind 0 shows TEXT_1 and kind 1 shows TEXT_2, so the key's number is one above the kind. Kind 5
  // has no text of its own and leaves the body empty under the usual title. With no strings at
  // all, both kinds fall back to the quit question.
  const struct {
    bool keys;
    std::int32_t kind;
    const wchar_t* title;
    const wchar_t* text;
  } cases[] = {
      {true, 0, L"Name error", L"That name is taken."},
      {true, 1, L"Name error", L"A name cannot be blank."},
      {true, 5, L"Name error", L""},
      {false, 0, L"Quit", L"Are you sure?"},
      {false, 1, L"Quit", L"Are you sure?"},
  };
  for (const auto& c : cases) {
    // Without new properties the strings of the earlier rows would still be found, and the
    // fallback rows would never see a missing key.
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    if (c.keys)
      Strings({{L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TITLE", L"Name error"},
               {L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_1", L"That name is taken."},
               {L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_2", L"A name cannot be blank."}});
    auto* dialog = Show(new TAccount_NewName_Error(c.kind), L"Account_NewName_Error");
    Step();
    const auto texts = Texts(*dialog);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, c.title) << c.kind;
    EXPECT_EQ(texts[1].text, c.text) << c.kind;
    // Clears the stage and deletes the dialog before the next row shows its own; the pointer is
    // not to be used after this.
    stage().CloseTopActor(-1, 0);
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(NoticeDialogs, ErrorDialogIsPlacedByTheInfoSectionWithOnlyItsSecondButtonInReach) {
  Strings({{L"IDS_NO", L"No"}, {L"IDS_OK", L"OK"}});
  auto* dialog = Show(new TAccount_NewName_Error(0), L"Account_NewName_Error");
  // The shipped Info section: (305, 220), title (207, 50), Cancel (130, 250).
  EXPECT_EQ(dialog->mFrameX, 305);
  EXPECT_EQ(dialog->mFrameY, 220);
  // The button in reach is the one called mNoButton, yet it carries the OK text, even though
  // IDS_NO is set too.
  EXPECT_EQ(dialog->mNoButton->mLabel, L"OK");
  // Gives the dialog time to arrive, so the button positions below are the final ones.
  Step(60);
  ASSERT_TRUE(dialog->mNoButton->mVisible);
  EXPECT_EQ(dialog->mNoButton->mX, 305 + 130);
  // 305 - 1564 is -1259, and the next line checks that even the button's right edge stays left of
  // the screen.
  EXPECT_EQ(dialog->mYesButton->mX, 305 - 1564);
  EXPECT_LT(dialog->mYesButton->mX + dialog->mYesButton->mWidth, 0);
  const auto texts = Texts(*dialog);
  ASSERT_EQ(texts.size(), 2u);
  // No step lies between the drawing and this call, so it is the same offset the recorded texts
  // were drawn with.
  const std::int32_t oy = dialog->GetSlideOffset();
  EXPECT_EQ(texts[0].args, (std::vector<std::int32_t>{305 + 207, 220 + 24 + oy, -1, 0}));
  EXPECT_EQ(texts[1].args, (std::vector<std::int32_t>{305 + 43, 220 + oy + 113, 329, 0}));
  // The text position of the layout is not used.
  dialog->mTextX = 90;
  dialog->mTextY = 70;
  EXPECT_EQ(Texts(*dialog)[1].args, texts[1].args);
}

TEST_F(NoticeDialogs, ErrorDialogClosesWithMinusOneByItsButtonOrEscapeAndFadesTheOverlay) {
  for (const bool escape : {false, true}) {
    // The second round must not find the first round's closing in the log, or its waiting loop
    // would end at once.
    mListener.mLog.clear();
    auto* dialog = Show(new TAccount_NewName_Error(1), L"Account_NewName_Error");
    Step(60);
    EXPECT_EQ(dialog->GetFade().alpha, 100);
    if (escape)
      mManager->KeyUp(Plumo::TMyDialog::kEscapeKey);
    else
      dialog->ButtonDepress(Plumo::TMyDialog::kNoId);
    // The press only starts the closing: the overlay begins to fade, and the listener hears of it
    // some steps later.
    EXPECT_FALSE(dialog->GetFade().IsIdle());
    // The limit of 300 steps turns a dialog that never closes into a failed check instead of an
    // endless loop.
    for (int n = 0; n < 300 && mListener.mLog.empty(); ++n) Step();
    EXPECT_EQ(mListener.mLog, Log{"Account_NewName_Error,-1"}) << escape;
    EXPECT_TRUE(stage().GetActors().empty());
  }
}

TEST_F(NoticeDialogs, NoticeClearsTheFlagAndShowsItsFallbackTexts) {
  // The flag sits in the shared Profile. It is already clear once the notice has been shown,
  // before any step or drawing.
  GamePlay::Profile::Instance().SetCorrupted(true);
  auto* notice = Show(new corruptedProfile(), L"corruptedProfile");
  EXPECT_FALSE(GamePlay::Profile::Instance().IsCorrupted());
  Step();
  const auto texts = Texts(*notice);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, L"Error!");
  EXPECT_EQ(texts[1].text, L"Profile restored. The previous profile was corrupt.");
  const std::int32_t oy = notice->GetSlideOffset();
  EXPECT_EQ(texts[1].args, (std::vector<std::int32_t>{305 + 43, 220 + oy + 83, 329, 0}));
  // The strings arrive while the notice is open and the next drawing uses them, so the texts are
  // looked up at each drawing and not kept from the showing.
  Strings({{L"IDS_CORRUPTED_PROFILE_TITLE", L"Damaged"}, {L"IDS_CORRUPTED_PROFILE_BODY", L"Body"}});
  EXPECT_EQ(Texts(*notice)[0].text, L"Damaged");
  EXPECT_EQ(Texts(*notice)[1].text, L"Body");
}

TEST_F(NoticeDialogs, NoticeKeepsOnlyItsFirstButtonInReach) {
  Strings({{L"IDS_OK", L"OK"}});
  auto* notice = Show(new corruptedProfile(), L"corruptedProfile");
  EXPECT_EQ(notice->mYesButton->mLabel, L"OK");
  EXPECT_FALSE(notice->mNoButton->mVisible);
  ASSERT_EQ(notice->mButtonImages.size(), 2u);
  // The first loaded image is the button's normal look, the second the one under the mouse.
  EXPECT_EQ(notice->mYesButton->mButtonImage, notice->mButtonImages[0].Get());
  EXPECT_EQ(notice->mYesButton->mOverImage, notice->mButtonImages[1].Get());
  EXPECT_EQ(notice->mYesButton->mDownRect, Plumo::Rect(4, 4, 157, 47));
  Step(60);
  // The shipped section: Ok at (130, 250); the second button 500 px left of the dialog.
  EXPECT_EQ(notice->mYesButton->mX, 305 + 130);
  // 305 - 500 is -195.
  EXPECT_EQ(notice->mNoButton->mX, 305 - 500);
  EXPECT_LT(notice->mNoButton->mX + notice->mNoButton->mWidth, 0);
  notice->ButtonDepress(Plumo::TMyDialog::kYesId);
  for (int n = 0; n < 300 && mListener.mLog.empty(); ++n) Step();
  // The notice reports 15 for its button, where the name error dialog reports -1.
  EXPECT_EQ(mListener.mLog, Log{"corruptedProfile,15"});
}

TEST_F(NoticeDialogs, DialogsNeverShownAreDeletedCleanly) {
  // These two never reach the stage, so the test owns them and the unique_ptrs delete them at its
  // end.
  auto error = std::make_unique<TAccount_NewName_Error>(0);
  auto notice = std::make_unique<corruptedProfile>();
  for (Plumo::DialogMakeUp* d : {static_cast<Plumo::DialogMakeUp*>(error.get()),
                                 static_cast<Plumo::DialogMakeUp*>(notice.get())}) {
    // A press, an update and a drawing have to do no harm without a stage, and no text may come
    // out.
    d->ButtonDepress(0);
    d->Update();
    EXPECT_EQ(Texts(*d).size(), 0u);
  }
}

}  // namespace
