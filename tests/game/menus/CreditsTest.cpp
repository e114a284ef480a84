// The credits screen: its part of the layout file, the scroll with its rest and restart, the
// picture book the arrow keys turn, the drawing, and Back and Escape closing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/images/SharedImageCache.h"
#include "framework/xml/XMLParser.h"
#include "game/club/ClubPictures.h"
#include "game/menus/credits/HelpWidget.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/SoundIds.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/MenuDialogsSupport.h"

namespace menudialogs {
namespace {

using Plumo::HelpWidget;

// Builds a whole layout around the parts a test varies. The first argument is attribute text
// placed inside the opening Credits tag, the second the elements between its tags, and the third
// the number of pages. The button places are fixed, and the tests below expect exactly these
// numbers.
std::string helpSection(const std::string& credits, const std::string& lines,
                        const std::string& frames = "1") {
  return "<?xml version=\"1.0\"?>\n<Settings><MainMenu><Help x=\"0\">"
         "<Frames num=\"" +
         frames +
         "\"/><Next_btn x=\"820\" y=\"700\"/><Prev_btn x=\"40\" y=\"701\"/>"
         "<Exit_btn x=\"433\" y=\"702\"/><Credits " +
         credits + ">" + lines + "</Credits></Help></MainMenu></Settings>\n";
}

// Replaces the three global fonts and supplies the texts, so the widget can be built without the
// game's resources. A widget made by Build belongs to the test until ShowHelp hands it to the
// Stage; tests that never show it delete it themselves.
class CreditsTest : public MenuDialogsTest {
 protected:
  void SetUp() override {
    MenuDialogsTest::SetUp();
    // Shows depends on this cache: loading the same name twice has to give the same shared item.
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    SoundIds::ResetAll();
    // The order matters, since TearDown puts the pointers back by index.
    mFonts = {FONT_MAIN, FONT_BIG_GOLD, FONT_TITLE};
    FONT_MAIN = &mMain;
    FONT_BIG_GOLD = &mBigGold;
    FONT_TITLE = &mTitle;
    // A line's text_id picks the string with that number. With only 1 to 5 defined, an id such as
    // 99 has no text.
    for (int i = 1; i <= 5; ++i)
      mApp->mDefaultProperties->SetString(L"IDS_GAME_CREDITS_" + std::to_wstring(i),
                                          L"Line " + std::to_wstring(i));
    mApp->mDefaultProperties->SetString(L"IDS_GAME_CREDITS_TITLE", L"Credits");
    mApp->mDefaultProperties->SetString(L"IDS_HELP_BTTN_BACK", L"Back");
  }
  void TearDown() override {
    // The screens are closed while the test fonts are still in place.
    Stage().CloseAllActors();
    FONT_MAIN = mFonts[0];
    FONT_BIG_GOLD = mFonts[1];
    FONT_TITLE = mFonts[2];
    MenuDialogsTest::TearDown();
  }
  // The widget reads this file as the shipped layout.
  HelpWidget* Build(const std::string& xml) {
    // The widget looks for its layout under a relative path, so the file must be written and the
    // directory changed before the constructor runs.
    mFolder.write("data/properties/mainmenu.xml", xml);
    EXPECT_EQ(chdir(mFolder.path().c_str()), 0);
    return new HelpWidget('h');
  }
  HelpWidget* ShowHelp(HelpWidget* help) {
    Stage().ShowActor(L"Help", help, &mListener, false, GameTheater::Stage::kNoTransition);
    return help;
  }
  static GameScreens::HelpLayout Read(const std::string& xml) {
    Plumo::XMLParser reader;
    GameScreens::HelpLayout layout;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
    // A document that does not open leaves the layout at its defaults, just as an unread section
    // does.
    if (reader.OpenData(bytes, xml.size(), L"mainmenu.xml"))
      GameScreens::ReadHelpLayout(reader, layout);
    return layout;
  }
  // Whether the widget shows the picture of that name.
  static bool Shows(const HelpWidget& help, const std::string& name) {
    // The picture is loaded again by name and compared by its shared item, not by its pixels. The
    // null check keeps two failed loads from counting as a match, and the size check demands that
    // the widget holds a single picture.
    const auto expected = Plumo::LoadClubPicture(name);
    return help.mPagePictures.size() == 1 && expected.GetSharedItem() != nullptr &&
           help.mPagePictures.back().GetSharedItem() == expected.GetSharedItem();
  }

  testsupport::RecordingRendererScope mRenderer;
  testsupport::TempFolder mFolder;
  // Three separate objects, so a test can tell by address which font a line was given.
  Plumo::PlumoFont mMain, mBigGold, mTitle;
  std::vector<Plumo::PlumoFont*> mFonts;
};

// Elements become lines by name and in document order: xText_1 counts, Txt_1 does not, and the
// number in the name has no effect, so Text_7 is simply the fourth line. The font carries over
// from line to line: 2 selects the big gold one, a missing number or the unknown 7 keeps it, and 1
// returns to the main one.
TEST_F(CreditsTest, TheLayoutReaderTakesItsElementsAndEveryTextLineInOrder) {
  const GameScreens::HelpLayout l = Read(helpSection(
      "dY=\"-0.5\" freeze_time=\"2\" start_Y=\"720\" last_Text_limit_Y=\"90\" cover_top_x=\"3\" "
      "cover_top_y=\"4\"",
      "<Text_1 text_id=\"1\" dX=\"512\" dY=\"0\" x=\"7\" y=\"8\"/>"
      "<Text_2 text_id=\"2\" font=\"2\" dX=\"500\" dY=\"60\"/>"
      "<xText_1 text_id=\"3\" dY=\"40\"/>"
      "<Txt_1 text_id=\"4\"/>"
      "<Text_7 text_id=\"4\" font=\"7\"/>"
      "<Text_8 text_id=\"99\" font=\"1\" dY=\"abc\"/>"));
  EXPECT_EQ(l.pageCount, 1);
  EXPECT_EQ(l.next.x, 820);
  EXPECT_EQ(l.prev.y, 701);
  EXPECT_EQ(l.back.x, 433);
  EXPECT_EQ(l.back.y, 702);
  EXPECT_DOUBLE_EQ(l.scrollStep, -0.5);
  EXPECT_EQ(l.freezeTime, 2);
  EXPECT_EQ(l.startY, 720);
  EXPECT_EQ(l.lastTextLimitY, 90);
  EXPECT_EQ(l.coverX, 3);
  EXPECT_EQ(l.coverY, 4);
  // font absent, 2, absent, 7, 1: the running font starts as the main one.
  const struct {
    const wchar_t* text;
    Plumo::PlumoFont* font;
    std::int32_t dX, dY;
  } lines[] = {{L"Line 1", &mMain, 512, 0},
               {L"Line 2", &mBigGold, 500, 60},
               {L"Line 3", &mBigGold, 0, 40},
               {L"Line 4", &mBigGold, 0, 0},
               {L"", &mMain, 0, 0}};
  // Six elements give five lines. The one whose id has no string still takes its place, with empty
  // text, and its unreadable dY counts as 0.
  ASSERT_EQ(l.lines.size(), std::size(lines));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.lines[i].text, lines[i].text);
    EXPECT_EQ(l.lines[i].font, lines[i].font);
    EXPECT_EQ(l.lines[i].dX, lines[i].dX);
    EXPECT_EQ(l.lines[i].dY, lines[i].dY);
  }
  EXPECT_EQ(l.lines[0].x, 7.0f);
  EXPECT_EQ(l.lines[0].y, 8.0f);
  // Lines outside the credits, and the section elsewhere, are not read.
  const GameScreens::HelpLayout other = Read(
      "<Settings><MainMenu><Text_1 text_id=\"1\"/><Frames num=\"4\"/></MainMenu>"
      "<Help><Frames num=\"5\"/><Credits><Text_1/></Credits></Help></Settings>");
  // Here the frames and lines sit directly under MainMenu, or in a Help section outside MainMenu.
  // Neither path is the full one, so the page count stays 0 and no line is added.
  EXPECT_EQ(other.pageCount, 0);
  EXPECT_TRUE(other.lines.empty());
}

TEST_F(CreditsTest, AMissingLayoutLeavesAScreenWithItsBackButtonOnly) {
  // The temporary folder is still empty, so the widget finds no layout file.
  EXPECT_EQ(chdir(mFolder.path().c_str()), 0);
  HelpWidget* help = ShowHelp(new HelpWidget('c'));
  EXPECT_EQ(help->mMode, 'c');
  EXPECT_EQ(help->mPageCount, 0);
  EXPECT_TRUE(help->mCreditLines.empty());
  EXPECT_TRUE(Shows(*help, "data/credits/bg"));
  Step();
  EXPECT_TRUE(help->mBackButton->mVisible);
  EXPECT_FALSE(help->mNextButton->mVisible);
  EXPECT_FALSE(help->mPrevButton->mVisible);
  // With no layout the button's place is 0, 0, and what remains is the offset of 4 and 3 that the
  // button picture adds.
  EXPECT_EQ(help->mBackButton->GetRect(), Plumo::Rect(4, 3, 158, 48));
  testsupport::RecordingPlumoGraphics g;
  help->Draw(&g);
  ASSERT_EQ(g.Only("Text").size(), 1u);
  EXPECT_EQ(g.Only("Text")[0].text, L"Credits");
}

// A button's rectangle is its layout place moved by the corner of its cell in the picture: Back at
// 433, 702 with the cell at 4, 3 lies at 437, 705.
TEST_F(CreditsTest, TheButtonsTakeTheirPlacesPicturesAndLabels) {
  HelpWidget* help = Build(helpSection("", ""));
  const struct {
    Plumo::ButtonWidget* button;
    std::int32_t id;
    Plumo::Rect rect;
  } cases[] = {{help->mBackButton, 0, Plumo::Rect(437, 705, 158, 48)},
               {help->mNextButton, 1, Plumo::Rect(824, 703, 158, 48)},
               {help->mPrevButton, 2, Plumo::Rect(44, 704, 158, 48)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.button->mId, c.id);
    EXPECT_EQ(c.button->GetRect(), c.rect);
    EXPECT_EQ(c.button->mNormalRect, Plumo::Rect(4, 3, 158, 48));
    EXPECT_EQ(c.button->mOverRect, Plumo::Rect(4, 3, 158, 48));
    EXPECT_EQ(c.button->mButtonImage, IMAGE_BUTTON_MEDIUM_0);
    EXPECT_EQ(c.button->mOverImage, IMAGE_BUTTON_MEDIUM_1);
    EXPECT_TRUE(c.button->mHandCursor);
    EXPECT_EQ(c.button->ColorAt(1), Plumo::Color(251, 194, 255));
  }
  EXPECT_EQ(help->mBackButton->mLabel, L"Back");
  // This widget never went onto the Stage, so the test still owns it.
  delete help;
}

// An update of 1.0 stands for 10 ms. With a freeze time of 3 the lines first move on update 500,
// which is five seconds or 300 frames at 60 Hz; with 0 they move on the first. The last row starts
// its block above the limit, so drawing it sends it back to the start.
TEST_F(CreditsTest, TheLinesRestThenMoveAndRestartAboveTheLimit) {
  const struct {
    const char* credits;
    int firstMove;  // the UpdateF that first moves the lines; 0: never
    bool restarts;  // every draw jumps back
  } cases[] = {
      {"dY=\"-1\" freeze_time=\"3\" start_Y=\"720\" last_Text_limit_Y=\"90\"", 500, false},
      {"dY=\"-0.5\" freeze_time=\"0\" start_Y=\"720\" last_Text_limit_Y=\"90\"", 1, false},
      {"dY=\"0\" freeze_time=\"0\" start_Y=\"720\" last_Text_limit_Y=\"90\"", 0, false},
      {"dY=\"-5\" freeze_time=\"0\" start_Y=\"50\" last_Text_limit_Y=\"200\"", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.credits);
    std::unique_ptr<HelpWidget> help(
        Build(helpSection(c.credits,
                          "<Text_1 text_id=\"1\" dY=\"0\"/><Text_2 text_id=\"2\" "
                          "dY=\"40\"/>")));
    int moved = 0;
    // Stops at the first movement, so the offset checked below is that of a single move, or still
    // 0 after all 600 updates.
    for (int n = 1; n <= 600 && moved == 0; ++n) {
      help->UpdateF(1.0f);
      if (help->mScrollOffset != 0.0) moved = n;
    }
    EXPECT_EQ(moved, c.firstMove);
    testsupport::RecordingPlumoGraphics g;
    help->Draw(&g);
    const auto texts = g.Only("Text");
    // The two credit lines and the title.
    ASSERT_EQ(texts.size(), 3u);
    const std::int32_t startY = help->mStartY;
    if (c.restarts) {
      // Drawn where the block was, then sent back to rest at its start.
      EXPECT_EQ(help->mScrollOffset, 0.0);
      EXPECT_EQ(help->mScrollTicks, 0);
      help->UpdateF(1.0f);
      testsupport::RecordingPlumoGraphics again;
      help->Draw(&again);
      // A step of -5 per 60 Hz frame is 3 pixels in 10 ms, so the block is drawn at 47 instead of
      // 50. Its last line is then at 87, above the limit of 200, and the same draw resets the
      // offset after using it.
      EXPECT_EQ(again.Only("Text")[0].args[1], startY - 3);
      EXPECT_EQ(help->mScrollOffset, 0.0);
    } else {
      // The offset is cut towards zero for drawing: after the first move of -0.6 the lines still
      // appear at their starting place.
      const std::int32_t offset = static_cast<std::int32_t>(help->mScrollOffset);
      EXPECT_EQ(texts[0].args[1], startY + offset);
      EXPECT_EQ(texts[1].args[1], startY + offset + 40);
      // The counter goes up during the rest as well and when the step is 0, so it equals the
      // number of updates made.
      EXPECT_EQ(help->mScrollTicks, moved == 0 ? 600 : moved);
    }
  }
}

TEST_F(CreditsTest, TheLinesMoveAtOneSpeedOfGameTimeHoweverOftenTheyAreStepped) {
  // The layout's step is per frame of a 60 Hz display: half a pixel makes 30 pixels a second,
  // whether the frame step runs 100 times a second or once per drawn frame at any rate.
  const struct {
    int callsPerSecond;
    float elapsed;  // in 10 ms update steps
  } cases[] = {{100, 1.0f}, {60, 100.0f / 60.0f}, {25, 4.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callsPerSecond);
    std::unique_ptr<HelpWidget> help(Build(
        helpSection("dY=\"-0.5\" freeze_time=\"0\" start_Y=\"720\" last_Text_limit_Y=\"-100000\"",
                    "<Text_1 text_id=\"1\" dY=\"0\"/>")));
    // Ten seconds of game time in each case, since calls times elapsed always gives 100 update
    // steps a second. At 30 pixels a second that makes 300 pixels upwards; the tolerance is for
    // the rounding of the fractional steps.
    for (int n = 0; n < 10 * c.callsPerSecond; ++n) help->UpdateF(c.elapsed);
    EXPECT_NEAR(help->mScrollOffset, -300.0, 0.5);
  }
}

// The order of the calls is what makes the screen work: the cover is drawn after the lines and
// hides those that scroll under it, and the title comes after the cover so that it stays readable.
TEST_F(CreditsTest, DrawingShowsPageLinesCoverAndTitleInOrder) {
  HelpWidget* help = Build(helpSection(
      "dY=\"-5\" freeze_time=\"0\" start_Y=\"700\" cover_top_x=\"5\" cover_top_y=\"6\"",
      "<Text_1 text_id=\"1\" font=\"2\" dX=\"512\" dY=\"0\"/><Text_2 text_id=\"2\" dX=\"500\" "
      "dY=\"60\"/>"));
  Plumo::PlumoImage page, cover;
  page.Create(1024, 768);
  cover.Create(1024, 110);
  testsupport::PointAt(help->mPagePictures.back(), &page);
  testsupport::PointAt(help->mCoverImage, &cover);
  // Three updates of 3 pixels each move the block by 9, so the line starting at 700 is expected at
  // 691 and the one 60 below it at 751.
  for (int n = 0; n < 3; ++n) help->UpdateF(1.0f);
  testsupport::RecordingPlumoGraphics g;
  help->Draw(&g);
  EXPECT_EQ(g.Names(), (std::vector<std::string>{"Push", "Image", "Color", "Text", "Text", "Image",
                                                 "Text", "Pop"}));
  const auto images = g.Only("Image");
  EXPECT_EQ(images[0].image, &page);
  EXPECT_EQ(images[0].args, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(images[1].image, &cover);
  EXPECT_EQ(images[1].args, (std::vector<std::int32_t>{5, 6}));
  const auto texts = g.Only("Text");
  EXPECT_EQ(texts[0].text, L"Line 1");
  EXPECT_EQ(texts[0].args, (std::vector<std::int32_t>{512, 691, -1, Plumo::JUSTIFY_CENTER}));
  EXPECT_EQ(texts[0].color, Plumo::Color(255, 255, 255, 255));
  EXPECT_EQ(texts[1].args, (std::vector<std::int32_t>{500, 751, -1, Plumo::JUSTIFY_CENTER}));
  EXPECT_EQ(texts[2].text, L"Credits");
  EXPECT_EQ(texts[2].args, (std::vector<std::int32_t>{340, 13, 340, Plumo::JUSTIFY_CENTER}));
  // Both pictures are locals of this test, so the widget's references to them are cleared before
  // it is deleted.
  testsupport::PointAt(help->mPagePictures.back(), nullptr);
  testsupport::PointAt(help->mCoverImage, nullptr);
  delete help;
}

// The page stays between 0 and the last one, and a press at either end changes no page. The
// picture also depends on the direction: arriving at or staying on page 0 with Left shows the
// background, while Right on page 0 of a book with one page or none shows help_1.
TEST_F(CreditsTest, TheArrowKeysTurnPagesWithinTheBookAndKeepOnePicture) {
  const struct {
    const char* frames;
    std::vector<int> pages;  // after Right x 4, then Left x 4
    std::vector<const char*> pictures;
  } cases[] = {
      {"0",
       {0, 0, 0, 0, 0, 0, 0, 0},
       {"help_1", "help_1", "help_1", "help_1", "bg", "bg", "bg", "bg"}},
      {"1",
       {0, 0, 0, 0, 0, 0, 0, 0},
       {"help_1", "help_1", "help_1", "help_1", "bg", "bg", "bg", "bg"}},
      {"3",
       {1, 2, 2, 2, 1, 0, 0, 0},
       {"help_2", "help_3", "help_3", "help_3", "help_2", "bg", "bg", "bg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    mCalls.clear();
    HelpWidget* help = ShowHelp(Build(helpSection("", "", c.frames)));
    for (std::size_t n = 0; n < 8; ++n) {
      SCOPED_TRACE(n);
      // The key goes through the widget manager, so this also needs the shown screen to have the
      // focus.
      mManager->KeyDown(n < 4 ? HelpWidget::kRightKey : HelpWidget::kLeftKey);
      EXPECT_EQ(help->mPage, c.pages[n]);
      const std::string picture = c.pictures[n];
      EXPECT_TRUE(Shows(*help, picture == "bg" ? "data/credits/bg" : "data/help/" + picture));
    }
    // A press that turns no page still makes its sound, so eight presses give eight.
    EXPECT_EQ(mCalls.count("PlaySampleGap"), 8);
    // Removes this case's screen, so that the next one starts with a new widget on page 0.
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

// Closing is asked for twice in each way, yet the listener may hear it once, and only after the
// fade. A second screen lies below with its own listener, to show that the second Escape does not
// reach it.
TEST_F(CreditsTest, EscapeAndBackCloseTheScreenOnceBehindTheFade) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    // The listener and the recorded calls live as long as the test, so the first way's entries
    // would otherwise be counted in the second.
    mListener.closed.clear();
    mCalls.clear();
    ClosingListener below;
    Stage().ShowActor(L"Options", new Plumo::Widget(), &below, false,
                      GameTheater::Stage::kNoTransition);
    HelpWidget* help = ShowHelp(Build(helpSection("", "")));
    EXPECT_EQ(mManager->mFocusWidget, help);
    if (escape) {
      mManager->KeyDown(HelpWidget::kEscapeKey);
      mManager->KeyDown(HelpWidget::kEscapeKey);
    } else {
      help->ButtonDepress(HelpWidget::kBackId);
      help->ButtonDepress(HelpWidget::kBackId);
    }
    // The focus is cleared at once, so a second Escape reaches nothing; a second Back only sounds.
    EXPECT_EQ(mCalls.count("PlaySampleGap"), escape ? 1 : 2);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    EXPECT_TRUE(mListener.closed.empty());
    ASSERT_TRUE(StepUntilClosed());
    EXPECT_EQ(mListener.closed, Log{"Help,0"});
    // Runs on well past the closing, so that a second notice arriving late would be caught.
    for (int n = 0; n < 60; ++n) Step();
    EXPECT_EQ(mListener.closed, Log{"Help,0"});
    EXPECT_TRUE(below.closed.empty());
    ASSERT_EQ(Stage().GetActors().size(), 1u);
    // The pointer has to be taken before the Stage drops its actors; the test then deletes this
    // widget itself.
    Plumo::Widget* options = Stage().GetActors().back().GetWidget();
    Stage().CloseAllActors();
    delete options;
    mApp->DeleteQueuedObjects();
  }
}

}  // namespace
}  // namespace menudialogs
