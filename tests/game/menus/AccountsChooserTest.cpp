// The profile chooser's states and the profile store behind it: the first start, choosing,
// making and deleting profiles, the start entry, and the files the store keeps meanwhile.
#include <cerrno>

#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "tests/game/menus/AccountsTestSupport.h"

namespace {

using accountstest::AccountsTest;
using accountstest::Files;
using accountstest::Log;
using Plumo::Accounts;

using Names = std::vector<std::wstring>;

// With no profile on disk the chooser opens in mode 'A' and asks nothing. The listener hears
// nothing during Show, and the close comes from the next tick. The log entry is the actor's name
// and the close result: 2 here, where a profile picked by the player closes with 0.
TEST_F(AccountsTest, FirstStartMakesPlayerAndClosesWithTwoOnTheNextTick) {
  Accounts* chooser = Show();
  EXPECT_EQ(chooser->mMode, 'A');
  EXPECT_TRUE(mListener.mLog.empty());
  Step();
  EXPECT_EQ(mListener.mLog, Log{"Accounts,2"});
  EXPECT_EQ(SavedNames(), Names{L"Player"});
  // The volumes must be in Player's own file, not just applied to the running game. Profiles made
  // under other names get the same defaults applied but not saved.
  for (const auto& [key, value] : {std::pair{L"MUSIC_VOLUME", 25},
                                   {L"SOUND_VOLUME", 100},
                                   {L"LOCAL_SOUND_VOLUME", 50},
                                   {L"VOICE_VOLUME", 50}})
    EXPECT_EQ(SavedInteger(L"Player", key), value) << audiotest::narrow(key);
  EXPECT_TRUE(SavedBool(L"Player", L"PlayerAccoundUsed"));
  EXPECT_EQ(mStore->GetUserName(), L"Player");
  EXPECT_EQ(mApp->GetMusicVolume(), 25);
  // Closed once, and deleted by the queue.
  Step(3);
  EXPECT_EQ(mListener.mLog, Log{"Accounts,2"});
  EXPECT_TRUE(stage().GetActors().empty());
}

TEST_F(AccountsTest, ListsTheProfilesAndHighlightsTheCurrentOne) {
  MakeProfiles({{L"Cleo", 20}, {L"Ann", 30}, {L"bob", 40}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  EXPECT_EQ(chooser->mMode, 'm');
  // The order is by character code, not by alphabet or time of making: 'C' (0x43) comes before 'b'
  // (0x62), so Cleo stands before bob. Tests that click a line by number rely on this order.
  EXPECT_EQ(chooser->mUserList->mLines, (Names{L"Ann", L"Cleo", L"bob"}));
  EXPECT_EQ(chooser->mUserName, L"Ann");
  Step();
  EXPECT_EQ(chooser->mUserList->mSelectIdx, 0);
  // The store still holds Ann's own values, not the list.
  EXPECT_EQ(mStore->GetUserName(), L"Ann");
  EXPECT_EQ(mStore->GetInteger(L"MUSIC_VOLUME", 0), 30);
  // After a single tick the button may still be hidden, so the permission to create is enough
  // here.
  EXPECT_TRUE(chooser->mCreateButton->mVisible || chooser->mCanCreate);
}

TEST_F(AccountsTest, SelectLoadsTheProfileAppliesItsVolumesAndCloses) {
  // Two stored volumes are out of range on purpose: 150 must come out as 100 and -5 as 0, in the
  // application and in the audio layer alike. 29 passes through unchanged.
  MakeProfiles({{L"Ann", 29}, {L"Bob", 150}, {L"Player", -5}});
  Choose(L"Ann");
  // The line is the name's place in the sorted list. PlayerAccoundUsed turns true just for the
  // profile called Player, so choosing Ann or Bob must leave it false.
  const struct {
    const wchar_t* name;
    int line;
    int music;
    bool playerUsed;
  } cases[] = {{L"Ann", 0, 29, false}, {L"Bob", 1, 100, false}, {L"Player", 2, 0, true}};
  for (const auto& c : cases) {
    // The listener outlives the chooser of one round, so its log is emptied before the next or the
    // single expected entry would not match.
    mListener.mLog.clear();
    Accounts* chooser = Show();
    Step(60);
    chooser->ListClicked(Accounts::kListId, c.line, 1);
    chooser->ButtonDepress(Accounts::kSelectId);
    EXPECT_GT(StepUntilClosed(), 0) << c.line;
    EXPECT_EQ(mListener.mLog, Log{"Accounts,0"});
    EXPECT_EQ(mStore->GetUserName(), c.name);
    EXPECT_EQ(mApp->GetMusicVolume(), c.music);
    EXPECT_EQ(mAudio->GetMusicVolume(), c.music);
    EXPECT_EQ(SavedBool(c.name, L"PlayerAccoundUsed"), c.playerUsed);
  }
}

TEST_F(AccountsTest, ADoubleClickChoosesTheLine) {
  MakeProfiles({{L"Ann", 10}, {L"Bob", 20}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  Step(60);
  // The last argument is the click count. One click moves the highlight and needs the Select
  // button after it; two clicks choose and close without it.
  chooser->ListClicked(Accounts::kListId, 1, 2);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mStore->GetUserName(), L"Bob");
  EXPECT_EQ(mApp->GetMusicVolume(), 20);
  // Lines out of range change nothing.
  chooser = Show();
  chooser->ListClicked(Accounts::kListId, 9, 2);
  chooser->ListClicked(Accounts::kListId, -1, 1);
  EXPECT_EQ(chooser->mUserName, L"Bob");
}

TEST_F(AccountsTest, NameRulesAgainstAnExistingProfile) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  // Names are compared after trimming, without regard to case, and with full-width letters folded
  // to plain ones, so the first three all collide with Ann. Blank text gives 's', a taken or
  // reserved name 'd', and 'n' means no error. What is stored is the trimmed and folded form: a
  // full-width z followed by "ed" becomes "zed".
  const struct {
    std::wstring typed;
    bool accepted;
    char error;
    const wchar_t* stored;
  } cases[] = {
      {L"ann", false, 'd', nullptr},
      {L"  Ann  ", false, 'd', nullptr},
      {L"\uFF41\uFF4E\uFF4E", false, 'd', nullptr},
      {L"   ", false, 's', nullptr},
      {L"", false, 's', nullptr},
      {L"USERS", false, 'd', nullptr},
      {L"File no exist", false, 'd', nullptr},
      {L"  Zo\u00EB ", true, 'n', L"Zo\u00EB"},
      {L"\uFF5Aed", true, 'n', L"zed"},
  };
  for (const auto& c : cases) {
    Accounts* chooser = Show();
    // The mode is set by hand because TryCreateUser is called directly, without the Create button
    // that normally leads to the name entry.
    chooser->mMode = 'a';
    EXPECT_EQ(chooser->TryCreateUser(c.typed), c.accepted) << audiotest::narrow(c.typed);
    EXPECT_EQ(chooser->mNameError, c.error) << audiotest::narrow(c.typed);
    if (c.stored != nullptr) {
      EXPECT_EQ(chooser->mUserName, c.stored);
      // The new name belongs at the end in both accepted cases: Zoë sorts after Ann, and zed after
      // Zoë because 'Z' (0x5A) is below 'z' (0x7A).
      EXPECT_EQ(chooser->mUserList->mLines.back(), c.stored);
    }
    stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
  // The rounds share one folder, so this also shows that the seven refused names left nothing in
  // the list.
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Zo\u00EB", L"zed"}));
}

TEST_F(AccountsTest, TheReservedNameIsIgnoredAndARejectionOpensTheErrorAndBlocksEnter) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  chooser->ButtonDepress(Accounts::kCreateId);
  Step(60);
  ASSERT_EQ(chooser->mMode, 'a');
  // The reserved word is dropped without a message, with or without spaces around it. Both ways of
  // submitting are tried, and neither may open a window or set an error: one actor remains and the
  // error stays 'n'.
  for (const wchar_t* reserved : {L"Users", L" Users "}) {
    chooser->mNameEdit->SetText(reserved, true);
    chooser->ButtonDepress(Accounts::kYesId);
    chooser->TextEntered(Accounts::kEditId, reserved);
    EXPECT_EQ(stage().GetActors().size(), 1u);
    EXPECT_EQ(chooser->mNameError, 'n');
  }
  // Enter on the empty text does nothing either.
  chooser->TextEntered(Accounts::kEditId, L"");
  EXPECT_EQ(stage().GetActors().size(), 1u);

  chooser->mNameEdit->SetText(L"ANN", true);
  chooser->ButtonDepress(Accounts::kYesId);
  ASSERT_EQ(stage().GetActors().size(), 2u);
  EXPECT_EQ(stage().GetActors().back().GetName(), L"Account_NewName_Error");
  // The block on Enter is raised together with the error window and outlasts it; closing the
  // window below does not lower it.
  EXPECT_TRUE(chooser->mNameEdit->mIgnoreReturn);
  stage().CloseTopActor(-1, 0);
  mApp->DeleteQueuedObjects();

  // Enter is blocked now; Yes still submits.
  chooser->mNameEdit->SetText(L"Kim", true);
  mManager->SetFocus(chooser->mNameEdit);
  // The key is sent to the edit field itself, since that is where the block sits. Calling
  // TextEntered directly, as above, would go past it and prove nothing.
  chooser->mNameEdit->ProcessKey(Plumo::EditWidget::KEY_RETURN, 0);
  EXPECT_EQ(SavedNames(), Names{L"Ann"});
  chooser->ButtonDepress(Accounts::kYesId);
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Kim"}));
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mStore->GetUserName(), L"Kim");
}

// A folder that takes no file: the name is refused with the folder and the true reason, and
// nothing on disk changes. A first start has no list at all.
TEST_F(AccountsTest, ANameThatCannotBeSavedSaysWhereAndWhyNotThatItIsTaken) {
  for (const bool firstStart : {false, true}) {
    for (const auto& [error, reason] : {std::pair{ENOSPC, "No space left on device"},
                                        std::pair{EROFS, "Read-only file system"}}) {
      SCOPED_TRACE(std::string(firstStart ? "first start, " : "") + reason);
      // Folder and store are both made anew, so neither files nor loaded values from the previous
      // of the four rounds can reach this one.
      std::filesystem::remove_all(mFolder.path());
      std::filesystem::create_directories(mFolder.path());
      mStore = std::make_unique<GamePlay::Profile>(Folder());
      if (!firstStart) {
        MakeProfiles({{L"Ann", 10}});
        Choose(L"Ann");
      }
      const Files before = ReadFiles();
      // The fault is set before the chooser opens, so writes made on opening are refused too, not
      // just the save of the new name. The snapshot above is older still and covers both.
      platform::setWriteFault({.refusal = error});
      Accounts* chooser = nullptr;
      if (firstStart) {
        chooser = Show(L"AccountsStart");
        chooser->StartNewName();
      } else {
        chooser = Show();
        chooser->ButtonDepress(Accounts::kCreateId);
      }
      Step(60);
      ASSERT_EQ(chooser->mMode, 'a');
      chooser->mNameEdit->SetText(L"Kim", true);
      chooser->ButtonDepress(Accounts::kYesId);
      platform::clearWriteFault();
      // 'w' marks a failed write, apart from 'd' for a taken name and 's' for a blank one, so the
      // window can give the true reason.
      EXPECT_EQ(chooser->mNameError, 'w');
      ASSERT_EQ(stage().GetActors().back().GetName(), L"Account_NewName_Error");
      const auto* shown =
          dynamic_cast<Plumo::TAccount_NewName_Error*>(stage().GetActors().back().GetWidget());
      ASSERT_NE(shown, nullptr);
      const std::wstring text = shown->GetText();
      EXPECT_NE(text.find(platform::utf8ToUtf16(reason)), std::wstring::npos);
      EXPECT_NE(text.find(platform::utf8ToUtf16(mFolder.path())), std::wstring::npos);
      EXPECT_EQ(ReadFiles(), before);
      // Told here, so not once more by the menu.
      EXPECT_FALSE(mStore->TakeSaveFailureNotice());
      // Both the error window and the chooser under it are still open, so closing just the top one
      // would carry the chooser into the next round.
      stage().CloseAllActors();
      mApp->DeleteQueuedObjects();
      mListener.mLog.clear();
    }
  }
}

TEST_F(AccountsTest, AnAcceptedEnterMakesTheProfileChoosesItAndLowersTheBlock) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  chooser->ButtonDepress(Accounts::kCreateId);
  Step(60);
  chooser->mNameEdit->SetText(L"Kim", true);
  chooser->TextEntered(Accounts::kEditId, L"Kim");
  // An accepted name lowers the block, empties the field and returns to the list mode at once; the
  // close itself follows over later ticks.
  EXPECT_FALSE(chooser->mNameEdit->mIgnoreReturn);
  EXPECT_EQ(chooser->mMode, 'm');
  EXPECT_EQ(chooser->mNameEdit->mText, L"");
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mListener.mLog, Log{"Accounts,0"});
  EXPECT_EQ(mStore->GetUserName(), L"Kim");
  // The default volumes are applied, and saved only for "Player".
  EXPECT_EQ(mApp->GetMusicVolume(), 25);
  // -999 is what the helper gives for a key that is not in the file. The volume of 25 is in use,
  // yet Kim's file has no record of it.
  EXPECT_EQ(SavedInteger(L"Kim", L"MUSIC_VOLUME"), -999);
  EXPECT_FALSE(SavedBool(L"Kim", L"PlayerAccoundUsed"));
}

TEST_F(AccountsTest, TypedCharactersFollowTheNameRule) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  // Letters, digits and the space pass, including letters outside ASCII; punctuation, control
  // characters and invisible or direction-changing marks do not. Characters arrive as single
  // UTF-16 units, and both surrogate halves are refused, so a character that needs a pair cannot
  // be typed.
  const struct {
    char16_t c;
    bool allowed;
  } cases[] = {{u'-', false},   {u'_', false},   {u'.', false},   {u'\'', false},  {u'/', false},
               {u'a', true},    {u'Z', true},    {u'7', true},    {u' ', true},    {0x00EB, true},
               {u'\t', false},  {0x0085, false}, {0x00AD, false}, {0x200B, false}, {0x202E, false},
               {0xFEFF, false}, {0xD800, false}, {0xDC00, false}, {0xFFFE, false}, {0x4E2D, true}};
  for (const auto& c : cases) {
    // An accepted character asks for a new layout of the field and a refused one must not. The
    // flag is cleared first so that an earlier accepted character cannot hide a wrong answer.
    chooser->mRelayoutEdit = false;
    EXPECT_EQ(chooser->AllowChar(Accounts::kEditId, c.c), c.allowed) << int(c.c);
    EXPECT_EQ(chooser->mRelayoutEdit, c.allowed) << int(c.c);
  }
  EXPECT_EQ(chooser->mNameEdit->mMaxChars, 32);
  EXPECT_EQ(chooser->mNameEdit->mMaxPixels, 180);
}

TEST_F(AccountsTest, SixProfilesHideCreateUntilOneIsDeleted) {
  MakeProfiles({{L"A1", 1}, {L"A2", 2}, {L"A3", 3}, {L"A4", 4}, {L"A5", 5}, {L"A6", 6}});
  Choose(L"A1");
  Accounts* chooser = Show();
  Step(60);
  EXPECT_FALSE(chooser->mCanCreate);
  EXPECT_FALSE(chooser->mCreateButton->mVisible);
  EXPECT_TRUE(chooser->mSelectButton->mVisible);
  chooser->ListClicked(Accounts::kListId, 3, 1);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  chooser->ButtonDepress(Accounts::kYesId);
  // The wait is bounded at 200 ticks, so a chooser that never returns to its list fails the checks
  // below instead of hanging the test.
  for (int n = 0; n < 200 && chooser->mMode != 'm'; ++n) Step();
  Step(60);
  EXPECT_TRUE(chooser->mCreateButton->mVisible);
  EXPECT_EQ(SavedNames(), (Names{L"A1", L"A2", L"A3", L"A5", L"A6"}));
  EXPECT_FALSE(std::filesystem::exists(FilePath("4.xml")));
}

TEST_F(AccountsTest, DeletingTheLastProfileOpensTheEntryWhoseNoDoesNothing) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  Step(60);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  chooser->ButtonDepress(Accounts::kYesId);
  // The highlight is dropped as soon as the deletion is confirmed, before any tick, so no index is
  // left pointing into an empty list.
  EXPECT_EQ(chooser->mSelectedIndex, -1);
  for (int n = 0; n < 200 && chooser->mMode != 'a'; ++n) Step();
  ASSERT_EQ(chooser->mMode, 'a');
  EXPECT_TRUE(SavedNames().empty());
  EXPECT_EQ(mStore->GetUserName(), L"");
  // In the name entry No normally falls back on the highlighted profile. Here there is none, so
  // the entry has to stay open and nothing may be reported to the listener.
  chooser->ButtonDepress(Accounts::kNoId);
  Step(100);
  EXPECT_TRUE(mListener.mLog.empty());
  EXPECT_EQ(chooser->mMode, 'a');
  EXPECT_EQ(chooser->mUserList->mSelectIdx, -1);
}

TEST_F(AccountsTest, WithTheChooserOpenASaveOfTheStoreChangesNoProfileFile) {
  MakeProfiles({{L"Ann", 10}, {L"Bob", 20}, {L"Cid", 30}});
  Choose(L"Bob");
  const Files before = ReadFiles();
  Accounts* chooser = Show();
  Step(60);
  // The chooser reads the user list through the same store. If the list's values were left loaded,
  // this save would write them into Bob's file.
  mStore->SaveUser();
  EXPECT_EQ(ReadFiles(), before);
  // After a delete the others stay as they were.
  chooser->ListClicked(Accounts::kListId, 0, 1);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  chooser->ButtonDepress(Accounts::kYesId);
  Step(100);
  mStore->SaveUser();
  Files after = ReadFiles();
  // Files 2 and 3 belong to Bob and Cid and must match byte for byte, checksums included. The user
  // list is left out because the deletion rightly changes it.
  for (const char* name : {"2.xml", "2.xml.crc", "3.xml", "3.xml.crc"})
    EXPECT_EQ(after[name], before.at(name)) << name;
  EXPECT_EQ(after.count("1.xml"), 0u);
  EXPECT_EQ(mStore->GetUserName(), L"Bob");
}

TEST_F(AccountsTest, AProfileWhoseFileIsGoneIsMadeAnewWithTheDefaultVolumes) {
  MakeProfiles({{L"Ann", 10}, {L"Bob", 70}});
  Choose(L"Ann");
  // The list still names Bob with file number 2, but both the file and its checksum are gone.
  // Choosing him must write 2.xml again and use the default 25, not the earlier 70.
  std::filesystem::remove(FilePath("2.xml"));
  std::filesystem::remove(FilePath("2.xml.crc"));
  Accounts* chooser = Show();
  Step(60);
  chooser->ListClicked(Accounts::kListId, 1, 1);
  chooser->ButtonDepress(Accounts::kSelectId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mStore->GetUserName(), L"Bob");
  EXPECT_EQ(mApp->GetMusicVolume(), 25);
  EXPECT_TRUE(std::filesystem::exists(FilePath("2.xml")));
}

TEST_F(AccountsTest, ListValuesThatAreNoFileNumbersAreNeverReadWrittenOrDeleted) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  // This file lies beside the profile folder, not in it. The stream's own braces close it, so its
  // content is on disk before the store runs.
  const std::string outside = mFolder.path() + "-x.xml";
  { std::ofstream(outside) << "keep"; }
  // Edit the list as a player could.
  GamePlay::Profile editor(Folder());
  // The user list is stored like a profile under the reserved name Users, so an ordinary store can
  // load and edit it. Its keys are profile names and its values are file numbers.
  ASSERT_TRUE(editor.LoadUser(L"Users"));
  // The extension is left off because the store adds it to a list value, as 2 becomes 2.xml. Used
  // unchecked, this value would lead exactly to the outside file.
  const std::string absolute = mFolder.path() + "-x";
  editor.SetString(L"Eve", std::wstring(absolute.begin(), absolute.end()));
  editor.SetString(L"Rel", L"../x");
  ASSERT_TRUE(editor.SaveUser());
  mStore = std::make_unique<GamePlay::Profile>(Folder());
  Choose(L"Ann");
  for (int line : {1, 2}) {
    Accounts* chooser = Show();
    Step(60);
    chooser->ListClicked(Accounts::kListId, line, 1);
    chooser->ButtonDepress(Accounts::kDeleteId);
    Step(60);
    chooser->ButtonDepress(Accounts::kYesId);
    Step(100);
    // Deleting is followed by choosing, so both the removal and the load and save paths meet the
    // bad values.
    chooser->ButtonDepress(Accounts::kSelectId);
    StepUntilClosed();
  }
  std::ifstream in(outside);
  std::string kept;
  in >> kept;
  // Reading the content back covers overwriting as well as deletion, which a check for existence
  // would miss.
  EXPECT_EQ(kept, "keep");
  std::filesystem::remove(outside);
}

TEST_F(AccountsTest, StartEntryProposesPlayerAndKeepsThePlaceholderUntilANameIsGiven) {
  MakeProfiles({{L"Ann", 10}, {L"Player", 20}});
  Choose(L"Player");
  const Files before = ReadFiles();
  Accounts* chooser = Show(L"AccountsStart");
  chooser->StartNewName();
  EXPECT_EQ(chooser->mMode, 'a');
  EXPECT_TRUE(chooser->mStartMode);
  EXPECT_EQ(chooser->mNameEdit->mText, L"Player");
  // Cursor 0 and anchor 6 mean that all six letters of the proposed name are selected.
  EXPECT_EQ(chooser->mNameEdit->mCursor, 0);
  EXPECT_EQ(chooser->mNameEdit->mAnchor, 6);
  // Nothing goes while the name is asked for: the placeholder stays the current profile.
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Player"}));
  EXPECT_EQ(mStore->GetUserName(), L"Player");
  EXPECT_EQ(ReadFiles(), before);
  Step(60);
  // In the ordinary entry this name would be refused as taken. The start entry is naming the
  // placeholder itself, so the placeholder's own name has to be accepted.
  chooser->mNameEdit->SetText(L"Player", true);
  chooser->ButtonDepress(Accounts::kYesId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mListener.mLog, Log{"AccountsStart,0"});
  EXPECT_EQ(mStore->GetUserName(), L"Player");
  EXPECT_TRUE(SavedBool(L"Player", L"PlayerAccoundUsed"));
  // The placeholder took its own name again, keeping its file and values.
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Player"}));
  EXPECT_EQ(SavedInteger(L"Player", L"Progress"), 7);
}

TEST_F(AccountsTest, StartEntryOnAnEmptyListNamesTheOnlyProfile) {
  Accounts* chooser = Show(L"AccountsStart");
  // StartNewName comes before the first tick. Without it the chooser would close by itself with 2,
  // as on a plain first start; with it, the entry is still open after 60 ticks.
  chooser->StartNewName();
  Step(60);
  EXPECT_TRUE(mListener.mLog.empty());
  EXPECT_EQ(chooser->mMode, 'a');
  // The first profile made on opening is the placeholder that takes the name.
  EXPECT_EQ(SavedNames(), Names{L"Player"});
  chooser->mNameEdit->SetText(L"Mia", true);
  chooser->ButtonDepress(Accounts::kYesId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mListener.mLog, Log{"AccountsStart,0"});
  // Player is replaced, not joined, by the new name, so the list still holds one profile.
  EXPECT_EQ(SavedNames(), Names{L"Mia"});
  EXPECT_EQ(mStore->GetUserName(), L"Mia");
}

TEST_F(AccountsTest, NoInTheEntryChoosesTheHighlightedProfile) {
  MakeProfiles({{L"Ann", 10}, {L"Bob", 20}});
  Choose(L"Bob");
  Accounts* chooser = Show();
  chooser->ButtonDepress(Accounts::kCreateId);
  Step(60);
  // Create leaves the highlight on Bob, and No chooses him as Select would: the chooser closes
  // with 0 and no profile is made.
  chooser->ButtonDepress(Accounts::kNoId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mListener.mLog, Log{"Accounts,0"});
  EXPECT_EQ(mStore->GetUserName(), L"Bob");
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Bob"}));
}

TEST_F(AccountsTest, TheChooserQueuesItselfWhenTakenOffAndIsDeletedOnce) {
  MakeProfiles({{L"Ann", 10}});
  Choose(L"Ann");
  Show();
  stage().CloseTopActor(0, 0);
  // The second close finds the stage already empty, and the second run below finds the queue
  // already emptied. Queuing the chooser twice would delete the same object twice.
  stage().CloseTopActor(0, 0);
  mApp->DeleteQueuedObjects();
  mApp->DeleteQueuedObjects();
  EXPECT_TRUE(stage().GetActors().empty());
}

}  // namespace
