// The profile chooser's layout file and presentation: the reader's table, the places of the
// controls as the windows animate, the re-centred entry box and the drawing of each view.
#include <cstdlib>

#include "framework/xml/XMLParser.h"
#include "game/menus/accounts/AccountsLayout.h"
#include "game/menus/accounts/AccountsNames.h"
#include "platform/text/Utf.h"
#include "tests/game/menus/AccountsTestSupport.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using accountstest::AccountsTest;
using GameScreens::AccountsLayout;
using Plumo::Accounts;
using testsupport::PointAt;

// Parses a layout straight from memory. Text the reader cannot open leaves the layout at its
// defaults, so a malformed sample shows up as wrong values in the caller's table and not as a
// failed read.
AccountsLayout readLayout(const std::string& text) {
  Plumo::XMLParser reader;
  AccountsLayout layout;
  if (reader.OpenData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), L"a.xml"))
    GameScreens::ReadAccountsLayout(reader, layout);
  return layout;
}

// Each value is found by the path of its element, so an Ok directly under Accounts belongs to no
// window and a Medium_0 outside Buttons is passed over. A repeated element replaces the earlier
// one whole: the second List has no deltaY, so the row step ends at 0 instead of keeping the first
// one's 40.
TEST(AccountsLayoutTest, ReadsEachElementByItsPathWithTheLaterOneWinning) {
  const AccountsLayout l = readLayout(
      "<Settings><MainMenu><Accounts theY=\"0x10\">"
      "<Add_user x=\"-12\" theX=\"7\" theY=\"abc\"><Ok x=\"1\" y=\"2\"/><Title "
      "c_x=\"9\"/></Add_user>"
      "<List x=\"5\" deltaY=\"40\"/><List x=\"6\"/><Title c_x=\"250\" c_y=\"50\"/>"
      "<Delete_user><Title c_x=\"33\" c_y=\"44\"/></Delete_user>"
      "<Ok x=\"77\"/></Accounts></MainMenu>"
      "<Buttons><Medium_1 pic_x=\"4\" pic_y=\"4\" pic_wid=\"157\" pic_hei=\"47\"/></Buttons>"
      "<Medium_0 pic_x=\"99\"/></Settings>");
  // Missing attributes and text that is no number both come out as 0, while hexadecimal is
  // accepted, 0x10 giving 16. Add_user carries two positions: x and y place the create button,
  // theX and theY the window for the new player.
  const struct {
    const char* name;
    std::int32_t got;
    std::int32_t want;
  } cases[] = {
      {"theX missing", l.profilesX, 0},
      {"theY hex", l.profilesY, 16},
      {"negative", l.createX, -12},
      {"missing y", l.createY, 0},
      {"window x", l.newPlayerX, 7},
      {"not a number", l.newPlayerY, 0},
      {"add ok", l.addYesY, 2},
      {"add title", l.addTitleX, 9},
      {"later list wins", l.listX, 6},
      {"later list without deltaY", l.rowStep, 0},
      {"list title", l.profilesTitleY, 50},
      {"delete title", l.deleteTitleY, 44},
      {"Ok outside a window", l.deleteYesX, 0},
      {"source", l.sourceWidth, 157},
      {"Medium_0 outside Buttons", l.boxX, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// This test runs without the chooser's fixture, so it changes to the source tree itself, where the
// relative path of the shipped layout resolves, and goes back afterwards.
TEST(AccountsLayoutTest, ShippedFileAndMissingOrNonAsciiFiles) {
  char oldDir[4096];
  ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
  ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
  AccountsLayout shipped;
  GameScreens::LoadAccountsLayout(GameScreens::kAccountsLayoutPath, shipped);
  EXPECT_EQ(shipped.profilesX, 262);
  EXPECT_EQ(shipped.rowStep, 40);
  EXPECT_EQ(shipped.boxWidth, 150);
  EXPECT_EQ(shipped.sourceX, 4);
  EXPECT_EQ(shipped.deleteNameY, 165);
  AccountsLayout missing;
  // A preset value shows that a file which cannot be found leaves the caller's layout untouched
  // instead of resetting it to zero.
  missing.listX = 3;
  GameScreens::LoadAccountsLayout(L"data/properties/none.xml", missing);
  EXPECT_EQ(missing.listX, 3);
  ASSERT_EQ(chdir(oldDir), 0);
  testsupport::TempFolder folder;
  // The folder name holds one letter as the two UTF-8 bytes C3 A4. The path has to be decoded to
  // UTF-16 for the loader; widening it byte by byte would name a different folder, and profilesX
  // would not become 5.
  const std::string path =
      folder.write("d\xC3\xA4ten/accounts.xml",
                   "<Settings><MainMenu><Accounts theX=\"5\"/></MainMenu></Settings>");
  AccountsLayout local;
  GameScreens::LoadAccountsLayout(platform::utf8ToUtf16(path.c_str()), local);
  EXPECT_EQ(local.profilesX, 5);
}

// Three rules act on a proposed name. Slash, apostrophe, control and zero-width characters are
// dropped, while an accented letter and a trailing space stay. The length stops at 32 characters,
// as the 40 narrow ones show. The font then limits the width: 30 wide characters are under the
// length cap and are still cut to 22. A null font must be accepted too.
TEST(AccountsNamesTest, AnOutsideNameIsFilteredCappedAndCut) {
  controltest::TestFont narrow(4);
  controltest::TestFont wide(8);
  const struct {
    std::wstring outside;
    Plumo::PlumoFont* font;
    std::wstring proposed;
  } cases[] = {
      {L"ann/o'neil\x01", &wide, L"annoneil"},
      {std::wstring(40, L'i'), &narrow, std::wstring(32, L'i')},
      {std::wstring(30, L'w'), &wide, std::wstring(22, L'w')},
      {L"Zo\u00EB \u200B", nullptr, L"Zo\u00EB "},
      {L"", &wide, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(GameScreens::ProposedName(c.outside, c.font), c.proposed);
}

// FONT_MAIN is a global, so the fixture lends it its own font and puts the old pointer back at the
// end; otherwise later tests would be left with a pointer to a destroyed member.
class AccountsViewTest : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    mSavedFont = FONT_MAIN;
    FONT_MAIN = &mFont;
  }
  void TearDown() override {
    FONT_MAIN = mSavedFont;
    AccountsTest::TearDown();
  }
  // Pictures of the sizes the chooser's data ships.
  void GivePictures(Accounts& chooser) {
    // The chooser's images are pointed at members of the fixture, so a test can tell what was
    // drawn by comparing the address in a recorded call.
    PointAt(chooser.mTickBgImage, &mPlate);
    PointAt(chooser.mTickImage, &mTick);
    PointAt(chooser.mProfilesWindow->mImage, &mWindow);
    for (auto& shine : chooser.mShines) PointAt(shine.image, &mShine);
  }

  controltest::TestFont mFont{8};
  Plumo::PlumoFont* mSavedFont = nullptr;
  controltest::SizedImage mPlate{315, 36};
  controltest::SizedImage mTick{30, 30};
  // The width of 500 enters the button arithmetic of the scaling test below.
  controltest::SizedImage mWindow{500, 520};
  controltest::SizedImage mShine{62, 42};
};

// Six plates are expected for three profiles: the used rows at full alpha 255, the empty ones at
// 127. The 80 steps before drawing let the opening animation run.
TEST_F(AccountsViewTest, ThreeProfilesDrawThreeBrightAndThreeDimRowsWithTheTickOnTheSelected) {
  MakeProfiles({{L"Ann", 1}, {L"Bob", 2}, {L"Cid", 3}});
  Choose(L"Bob");
  Accounts* chooser = Show();
  GivePictures(*chooser);
  Step(80);
  testsupport::RecordingPlumoGraphics g;
  chooser->Draw(&g);
  const auto& l = chooser->mLayout;
  const std::int32_t tickX = l.listX + l.profilesX - 21;
  // The window's vertical offset is a float, cut to a whole pixel before it is added, and the
  // expected rows have to round the same way.
  const auto oy =
      static_cast<std::int32_t>(chooser->mProfilesWindow->mChannels[TweenEffect::kOffsetY].mValue);
  const std::int32_t rowY = l.listY + oy + l.profilesY - 26;
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  for (const auto& call : g.Only("Image")) {
    if (call.image == &mPlate) {
      EXPECT_EQ(call.args[0], tickX);
      rows.push_back({call.args[1], call.color.GetAlpha()});
    } else if (call.image == &mTick) {
      // Bob is the second line, index 1, so the tick belongs one row step of 40 below the first
      // plate, plus 2 pixels.
      EXPECT_EQ(call.args[0], tickX + 281);
      EXPECT_EQ(call.args[1], rowY + 40 * 1 + 2);
    }
  }
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[i].first, rowY + 40 * static_cast<std::int32_t>(i));
    EXPECT_EQ(rows[i].second, i < 3 ? 255 : 127) << i;
  }
  int shines = 0;
  for (const auto& call : g.Only("Transform")) shines += call.image == &mShine ? 1 : 0;
  EXPECT_EQ(shines, 2);
  // Three profiles are listed, yet the chooser's own drawing makes a single text call, so the
  // names are not among its calls.
  EXPECT_EQ(g.Only("Text").size(), 1u);
}

TEST_F(AccountsViewTest, NoTickIsDrawnWhileTheListIsEmpty) {
  MakeProfiles({{L"Ann", 1}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  GivePictures(*chooser);
  chooser->mMode = 'm';
  // The list widget is emptied directly and the selection set to -1 to match; the step afterwards
  // lets the chooser update in that state before it draws.
  chooser->mUserList->RemoveAll();
  chooser->mSelectedIndex = -1;
  Step();
  testsupport::RecordingPlumoGraphics g;
  chooser->Draw(&g);
  for (const auto& call : g.Only("Image")) EXPECT_NE(call.image, &mTick);
}

// Checks the controls after each of the first 80 steps, so the opening animation is covered and
// not just its end. The select button may show only from a window alpha of 200 upwards.
TEST_F(AccountsViewTest, ButtonsWaitForTheWindowAndFollowItsScale) {
  MakeProfiles({{L"Ann", 1}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  GivePictures(*chooser);
  bool sawHidden = false;
  bool sawScaled = false;
  const auto& l = chooser->mLayout;
  for (int n = 0; n < 80; ++n) {
    Step();
    const TweenEffect& w = *chooser->mProfilesWindow;
    const auto alpha = static_cast<std::int32_t>(w.mChannels[TweenEffect::kAlpha].mValue);
    EXPECT_EQ(chooser->mSelectButton->mVisible, alpha >= 200) << n;
    // Proves that the loop really met a window below the threshold; without it the visibility
    // check could pass with the button shown throughout.
    sawHidden = sawHidden || alpha < 200;
    const float s = w.mChannels[TweenEffect::kScaleX].mValue;
    const auto oy = static_cast<std::int32_t>(w.mChannels[TweenEffect::kOffsetY].mValue);
    // The window picture's width times the missing scale is cut to an integer first and then
    // divided by 3 as an integer. An overshoot above scale 1 makes the result negative, which is
    // why the width below uses its absolute value.
    const std::int32_t dx = static_cast<std::int32_t>(static_cast<float>(500) * (1.0f - s)) / 3;
    sawScaled = sawScaled || dx != 0;
    EXPECT_EQ(chooser->mSelectButton->mX, l.selectX + l.boxX + l.profilesX + dx) << n;
    EXPECT_EQ(chooser->mSelectButton->mY, l.selectY + oy + l.boxY + w.mY) << n;
    EXPECT_EQ(chooser->mSelectButton->mWidth, l.boxWidth + 2 * std::abs(dx)) << n;
    EXPECT_EQ(chooser->mUserList->mY, l.listY + oy + w.mY - 35) << n;
  }
  EXPECT_TRUE(sawHidden);
  (void)sawScaled;
  // A window at scale 0.7: trunc(trunc(500 x 0.3) / 3) = 50.
  TweenEffect& w = *chooser->mProfilesWindow;
  w.mChannels[TweenEffect::kScaleX].mValue = 0.7f;
  // An update with no elapsed time places the controls for the scale just set by hand. The shift
  // of 50 makes the create button 100 wider than its layout width.
  chooser->UpdateF(0.0f);
  const std::int32_t dx = static_cast<std::int32_t>(500.0f * (1.0f - 0.7f)) / 3;
  EXPECT_EQ(chooser->mCreateButton->mX, l.createX + l.boxX + l.profilesX + dx);
  EXPECT_EQ(chooser->mCreateButton->mWidth, l.boxWidth + 2 * dx);
}

TEST_F(AccountsViewTest, TheEntryBoxKeepsTheLayoutWidthCentredInItsWindow) {
  MakeProfiles({{L"Ann", 1}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  chooser->ButtonDepress(Accounts::kCreateId);
  Step(60);
  mManager->SetFocus(chooser->mNameEdit);
  chooser->mNameEdit->SetText(L"", true);
  const auto& l = chooser->mLayout;
  // The layout gives the centre of the box, not its left edge, so half the width is taken off.
  const std::int32_t left = l.editX + l.newPlayerX - l.editWidth / 2;
  // Typed, cut back and refused characters alike: the field where the player types stays put.
  for (const char16_t* typed : {u"Kimo", u"berly", u"-"}) {
    // Characters go in one at a time, as from the keyboard, and the step after each group gives
    // the chooser a chance to move the box. The hyphen is refused, so the text ends as the two
    // accepted groups joined.
    for (char16_t c : std::u16string(typed)) chooser->mNameEdit->KeyChar(c);
    Step();
    EXPECT_EQ(chooser->mNameEdit->mWidth, l.editWidth);
    EXPECT_EQ(chooser->mNameEdit->mX, left);
  }
  EXPECT_EQ(chooser->mNameEdit->mText, L"Kimoberly");
}

// Both views share one pair of buttons, so their labels have to change with the view that is
// opened.
TEST_F(AccountsViewTest, TheNameEntryAnswersWithOkAndCancelTheDeleteWithYesAndNo) {
  MakeProfiles({{L"Ann", 1}, {L"Bob", 2}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  const struct {
    std::int32_t button;
    const wchar_t* confirm;
    const wchar_t* cancel;
  } cases[] = {{Accounts::kCreateId, L"OK", L"Cancel"}, {Accounts::kDeleteId, L"Yes", L"No"}};
  for (const auto& c : cases) {
    // Each case starts again from mode 'm', so the delete button is not pressed while the name
    // entry of the first case is still open.
    chooser->mMode = 'm';
    chooser->SetMode('m');
    chooser->ButtonDepress(c.button);
    Step(60);
    EXPECT_EQ(chooser->mYesButton->mLabel, c.confirm);
    EXPECT_EQ(chooser->mNoButton->mLabel, c.cancel);
  }
}

TEST_F(AccountsViewTest, StartEntryDrawsOnlyTheOverlayAndTheNameWindow) {
  MakeProfiles({{L"Ann", 1}, {L"Player", 2}});
  Choose(L"Player");
  Accounts* chooser = Show(L"AccountsStart");
  // The entry is opened before the first step, and none of the profile list's pictures may be
  // drawn behind it.
  chooser->StartNewName();
  GivePictures(*chooser);
  Step(40);
  testsupport::RecordingPlumoGraphics g;
  chooser->Draw(&g);
  for (const auto& call : g.Only("Image")) {
    EXPECT_NE(call.image, &mPlate);
    EXPECT_NE(call.image, &mTick);
  }
  for (const auto& call : g.Only("Transform")) {
    EXPECT_NE(call.image, &mShine);
    EXPECT_NE(call.image, &mWindow);
  }
  const auto texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(g.Only("Fill").size(), 1u);
}

TEST_F(AccountsViewTest, DeleteViewNamesTheProfile) {
  MakeProfiles({{L"Ann", 1}, {L"Bob", 2}});
  Choose(L"Ann");
  Accounts* chooser = Show();
  chooser->ListClicked(Accounts::kListId, 1, 1);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  testsupport::RecordingPlumoGraphics g;
  chooser->Draw(&g);
  const auto texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back().text, L"Bob");
  const auto& l = chooser->mLayout;
  EXPECT_EQ(texts[2].args[0], l.deleteWindowX + 49);
  EXPECT_EQ(texts[2].args[2], 320);
}

}  // namespace
