// The information window: the point hover and its placement, the restart rule, the star, relax
// and bonus windows, the texts and the direction marker, and the window's opening and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/map/MapBuildSupport.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

// Keeps only what is drawn: measuring a wrapped text writes nothing.
class RecordingGraphics : public testsupport::RecordingPlumoGraphics {
 public:
  std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t spacing, std::int32_t justify,
                                bool draw) override {
    // Returning 0 means that a caller placing text by its measured height works with a height of
    // zero, and the expected positions in these tests depend on that.
    if (!draw) return 0;
    return RecordingPlumoGraphics::WriteWordWrapped(text, x, y, width, spacing, justify, draw);
  }
};

class MapInfoTest : public MapBuildTest {
 protected:
  void SetUp() override {
    MapBuildTest::SetUp();
    picture("data/map/gui/map/point_incompl", 44, 46);
    // The size matters to the placement tests: the window is set off by its full 300 by 165 when
    // it stands left of or above a point.
    picture("data/map/gui/map/info_lvl", 300, 165);
    picture("data/map/gui/map/stat_infowindow", 300, 110);
    picture("data/map/gui/map/direction", 66, 130);
    picture("data/map/coins_bg_top", 172, 56);
    // The game's flight settings.
    mParams.flightN = static_cast<double>(0.8f);
    mParams.flightF = 10.0;
    mParams.flightR = 50.0;
    // The properties must exist before the loop below stores into them.
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    // Each string is its own key in angle brackets, so an expected text tells exactly which key
    // was looked up.
    for (const wchar_t* key :
         {L"IDS_MAP_Info_window_Title_Level", L"IDS_MAP_STAR_INFO",
          L"IDS_RELAX_BUY_UNLOCK_PREVIOUS_FIRST", L"IDS_RELAX_BUY_YOU_CAN_UNLOCK",
          L"IDS_RELAX_BUY_YOU_CAN_UNLOCK_2", L"IDS_MAP_Info_window_Point_Text_Survival",
          L"IDS_MAP_Info_window_Point_Time", L"IDS_MAP_BONUS_INACTIVE_7",
          L"IDS_MAP_Info_window_Point_BestTime_Survival"})
      mApp->mDefaultProperties->SetString(key, std::wstring(L"<") + key + L">");
  }

  // The level point's window, standing still at (x, y).
  static void placePointWindow(ProbeMap& map, int x, int y) {
    map.mInfoKind = 'P';
    map.mInfoTween->mX = x;
    map.mInfoTween->mY = y;
    // Without its channels the tween has no movement left to play, so the text positions can be
    // checked against x and y.
    map.mInfoTween->mChannels.clear();
  }

  // The texts the window writes, with their positions.
  static std::vector<std::pair<std::wstring, std::vector<int>>> texts(ProbeMap& map) {
    RecordingGraphics g;
    // The texts are drawn directly, without the window picture, and returned in writing order,
    // which the tests index into.
    map.DrawInfoTexts(&g);
    std::vector<std::pair<std::wstring, std::vector<int>>> found;
    for (const auto& call : g.Only("Text")) found.emplace_back(call.text, call.args);
    return found;
  }
};

// The window goes to the side away from the mouse. The sign of the corner tells left from right,
// and 1 or 2 tells below from above.
TEST_F(MapInfoTest, APointHoverSelectsItAndPlacesTheWindowByTheMousesQuadrant) {
  writeMap(mapWithPoints({{700, 300}, {800, 300}}));
  levels().SetLevel(1);
  profile().SetInteger(L"Level", 1);
  ProbeMap map;
  // The offset brings the points from 700 and 800 to 500 and 600 on the screen, so the mouse at
  // 520 is over the first one.
  map.mMapOffsetX = -200.0f;
  map.ShowPointInfo(520, 310);
  EXPECT_EQ(map.mHoverPoint, 0);
  // Levels count from 1 and points from 0, so point 0 selects level 1.
  EXPECT_EQ(map.mSelectedLevel, 1);
  EXPECT_TRUE(map.mSelectedPointValid);
  EXPECT_EQ(map.mInfoKind, 'P');
  EXPECT_TRUE(map.mPopupVisible);
  EXPECT_EQ(map.mInfoX, 456 - 300);
  EXPECT_EQ(map.mInfoY, 380);
  EXPECT_EQ(map.mInfoCorner, -1);
  EXPECT_EQ(map.mInfoAnchorX, 518);
  EXPECT_EQ(map.mInfoAnchorY, 321);
  EXPECT_EQ(map.mInfoPointLevel, 1);

  struct Case {
    int mouseX, mouseY, corner, x, y;
  };
  // Right of the point x is 500 + 80 = 580, left of it 500 - 44 - 300 = 156; below it y is 300 +
  // 80 = 380, above it 300 - 165 - 80 = 55. The last case is the border: x 512 counts as the right
  // half and y 383 still as the upper one.
  for (const Case& c : {Case{100, 100, 1, 580, 380}, Case{100, 500, 2, 580, 55},
                        Case{600, 500, -2, 156, 55}, Case{512, 383, -1, 156, 380}}) {
    map.PlaceByPointRule(700, 300, c.mouseX, c.mouseY);
    EXPECT_EQ(map.mInfoCorner, c.corner) << c.mouseX << "," << c.mouseY;
    EXPECT_EQ(map.mInfoX, c.x);
    EXPECT_EQ(map.mInfoY, c.y);
  }

  // Point 1 is not open: no window, and the selection is cleared.
  map.ShowPointInfo(620, 310);
  EXPECT_EQ(map.mHoverPoint, -1);
  EXPECT_EQ(map.mSelectedLevel, -1);
  EXPECT_FALSE(map.mSelectedPointValid);
  EXPECT_FALSE(map.mPopupVisible);
  // The hide timer is started as well, in addition to the window no longer being wanted.
  EXPECT_TRUE(map.mInfoTimerOn);
}

// A window of the same kind less than 60 pixels away glides to its target; at 60 or more, or after
// another kind, it starts again there.
TEST_F(MapInfoTest, NearTargetsGlideAndFarOnesRestartTheWindow) {
  ProbeMap map;
  struct Case {
    char lastKind;
    int x, y;
    bool restarts;
  };
  // The distance is measured in a straight line: (36, 47) has the square 3505, below 3600, and
  // glides, while (36, 48) gives exactly 3600 and restarts.
  for (const Case& c :
       {Case{'P', 159, 100, false}, Case{'P', 160, 100, true}, Case{'P', 136, 147, false},
        Case{'P', 136, 148, true}, Case{'Z', 100, 100, true}}) {
    map.mInfoKind = 'P';
    map.mInfoLastKind = c.lastKind;
    map.mInfoTween->mX = map.mInfoTween->mY = 100;
    map.mInfoShown = true;
    map.mInfoX = c.x;
    map.mInfoY = c.y;
    map.ApplyRestartRule();
    EXPECT_EQ(map.mInfoShown, !c.restarts) << c.x << "," << c.y;
    // A restart moves the tween to the target at once. A glide leaves it at 100, since the
    // movement comes later, in UpdateF.
    EXPECT_EQ(map.mInfoTween->mX, c.restarts ? c.x : 100);
    EXPECT_EQ(map.mInfoLastKind, 'P');
  }
  // A near target is reached by gliding, frame by frame, to the pixel.
  map.mPopupVisible = false;
  map.mInfoX = 130;
  map.mInfoY = 100;
  map.mInfoTween->mX = map.mInfoTween->mY = 100;
  // The 200 frames leave ample time for 30 pixels, so the check is about coming to rest on the
  // exact pixel.
  for (int i = 0; i < 200; ++i) map.UpdateF(1.0f);
  EXPECT_EQ(map.mInfoTween->mX, 130);
  EXPECT_EQ(map.mInfoTween->mY, 100);
}

TEST_F(MapInfoTest, TheStarCounterOpensItsWindowAtOnce) {
  ProbeMap map;
  // No Update or UpdateF runs between this move and the checks, so the mouse move alone has to
  // choose and place the window.
  map.MouseMove(900, 30);
  EXPECT_EQ(map.mInfoKind, 'Z');
  EXPECT_EQ(map.mInfoTween->mX, 520);
  EXPECT_EQ(map.mInfoTween->mY, 60);
  EXPECT_EQ(map.mInfoAnchorX, 900);
  EXPECT_EQ(map.mInfoAnchorY, 21);
  EXPECT_EQ(map.mInfoCorner, -1);
  EXPECT_TRUE(map.mPopupVisible);
  const auto written = texts(map);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].first, L"<IDS_MAP_STAR_INFO>");
  EXPECT_EQ(written[0].second[0], 520 + 27);
  // The third recorded number is the width in which the text is wrapped.
  EXPECT_EQ(written[0].second[2], 229);
}

TEST_F(MapInfoTest, PointTextsOfClassicLevels) {
  ProbeMap map;
  placePointWindow(map, 10, 20);
  map.mCurrentLevel = 30;
  // The stage is (level - 1) / 8 + 1 and the place in it (level - 1) % 8 + 1, so level 8 still
  // closes stage 1 and level 9 opens stage 2.
  const std::pair<int, std::wstring> titles[] = {
      {8, L"1 - 8"}, {9, L"2 - 1"}, {16, L"2 - 8"}, {17, L"3 - 1"}};
  for (const auto& [level, title] : titles) {
    map.mInfoPointLevel = level;
    EXPECT_EQ(texts(map)[0].first, L"<IDS_MAP_Info_window_Title_Level> " + title);
  }
  map.mInfoPointLevel = 5;
  // Times are in hundredths of a second: 6543 is 65 whole seconds, written as 01:05.
  map.mInfoPointTime = 6543;
  map.mInfoPointServed = 410;
  map.mInfoPointSmiles = 7;
  map.mInfoPointSmilesTotal = 12;
  map.mLevelRecord = 900;
  map.mLevelRecordHolder = L"Ann";
  auto written = texts(map);
  // One title and five pairs of label and value: time, served, smiles, record and holder. Labels
  // have odd indices and values even ones.
  ASSERT_EQ(written.size(), 11u);
  EXPECT_EQ(written[0].second, (std::vector<int>{10 + 140, 20 + 12, -1, 0}));
  EXPECT_EQ(written[1].first, L"<IDS_MAP_Info_window_Point_Time>:");
  EXPECT_EQ(written[2].first, L"01:05");
  EXPECT_EQ(written[2].second, (std::vector<int>{10 + 185, 20 + 40, -1, -1}));
  EXPECT_EQ(written[4].first, L"410");
  EXPECT_EQ(written[6].first, L"7 / 12");
  EXPECT_EQ(written[8].first, L"900");
  EXPECT_EQ(written[10].first, L"Ann");
  EXPECT_EQ(written[10].second[0], 10 + 176);

  // The current level shows dashes; without a holder the two holder lines go.
  map.mInfoPointLevel = 30;
  map.mLevelRecordHolder.clear();
  written = texts(map);
  // The missing holder takes away its label and its name, so 11 becomes 9.
  ASSERT_EQ(written.size(), 9u);
  EXPECT_EQ(written[2].first, L"    -");
  EXPECT_EQ(written[4].first, L"-");
  // The dash replaces the number reached, while the total of 12 is still shown.
  EXPECT_EQ(written[6].first, L"- / 12");
  // The game's last level, reached, shows its values.
  mParams.gameCompleteLevel = 30;
  EXPECT_EQ(texts(map)[2].first, L"01:05");
}

TEST_F(MapInfoTest, TheRecordHolderStandsASpaceAfterItsLabel) {
  // Every glyph 8 pixels wide.
  controltest::TestFont font;
  Plumo::PlumoFont* const saved = FONT_TUTORIAL;
  // The font is a global pointer to a local object here, so the old one is put back at the end of
  // the test.
  FONT_TUTORIAL = &font;
  // With its colon the label has three glyphs, 24 pixels, which the positions below are worked out
  // from.
  mApp->mDefaultProperties->SetString(L"IDS_MAP_Info_window_Point_BestTime_Name", L"By");
  ProbeMap map;
  placePointWindow(map, 0, 0);
  map.mInfoPointLevel = 5;
  map.mCurrentLevel = 30;
  // "By:" is centred on 103: its right edge at 103 + (-1 - 24) / 2 + 24 = 115.
  const struct {
    std::wstring holder;
    int left;
  } cases[] = {
      {L"Ann", 176 + (-1 - 24) / 2},                   // centred on 176, well clear
      {std::wstring(13, L'n'), 176 + (-1 - 104) / 2},  // centred, one pixel past the space
      {L"Brenna Vossley", 115 + 8},                    // centred it would touch the label
      {L"Bartholomew Quincey", 115 + 8},               // centred it would cover the label
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder.size());
    map.mLevelRecordHolder = c.holder;
    const auto written = texts(map);
    ASSERT_EQ(written.size(), 11u);
    EXPECT_EQ(written[9].first, L"By:");
    ASSERT_EQ(written[10].first, c.holder);
    const std::vector<int>& at = written[10].second;
    const int width = 8 * static_cast<int>(c.holder.size());
    // A centred text is recorded by its centre and another by its left edge, so both are turned
    // into a left edge before comparing.
    const int left = at[3] == 0 ? at[0] + (-1 - width) / 2 : at[0];
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(at[1], 133);
  }
  FONT_TUTORIAL = saved;
}

// The same window is written twice, first without and then with a stored time, to show how the
// lines make room for each other.
TEST_F(MapInfoTest, SurvivalShowsTheBestTimeAboveTheModeText) {
  levels().SetMode(Plumo::GameMode::Survival);
  ProbeMap map;
  placePointWindow(map, 0, 0);
  map.mInfoPointLevel = 2;
  auto written = texts(map);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].first, L"<IDS_MAP_Info_window_Point_Text_Survival>");
  EXPECT_EQ(written[1].second[1], 55);
  // The key ends in the level number, 2 here. The value is again in hundredths: 3661 seconds are
  // one hour, one minute and one second.
  profile().SetInteger(L"survivalLevelTime_2", 366100);
  written = texts(map);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1].first, L"<IDS_MAP_Info_window_Point_BestTime_Survival> 01:01:01");
  EXPECT_EQ(written[1].second[1], 65);
  // The mode text moves from 55 to 45 once there is a best time, which is written before it at 65.
  EXPECT_EQ(written[2].second[1], 45);
}

TEST_F(MapInfoTest, RelaxTextsAskForThePreviousStageOrNameThePrice) {
  levels().SetMode(Plumo::GameMode::Relax);
  ProbeMap map;
  map.mInfoKind = 'R';
  map.mInfoTween->mChannels.clear();
  // With no stage hovered the relax window has nothing to tell and writes no text.
  map.mHoverRelaxStage = -1;
  EXPECT_TRUE(texts(map).empty());
  map.mHoverRelaxStage = 2;
  EXPECT_EQ(texts(map)[0].first, L"<IDS_RELAX_BUY_UNLOCK_PREVIOUS_FIRST>");
  // Opening stage 1 is what makes stage 2 available, so the same hover now names the price of 80.
  map.GetStagePoint(1)->mState = 1;
  EXPECT_EQ(texts(map)[0].first,
            L"<IDS_RELAX_BUY_YOU_CAN_UNLOCK> 80 <IDS_RELAX_BUY_YOU_CAN_UNLOCK_2>");
}

TEST_F(MapInfoTest, BonusWindowsSitByTheIconAndHideAfterTheRoomDelay) {
  picture("data/bonuses/icons/awardRoom/7", 96, 96);
  gameSystem::bonusSystem::Instance().AddRecordForTests(bonus(7, 30));
  ProbeMap map;
  map.mInAwardRoom = true;
  map.mAwardHover = true;
  // Hover and rectangle are set by hand, so that the count of ticks starts exactly with the first
  // Update below.
  map.mAwardHoverRect = map.BonusIconRect(*map.mBonusIcons[0]);
  // The window must stay away for 50 ticks and appear on the 51st.
  for (int i = 0; i < 50; ++i) map.Update();
  EXPECT_FALSE(map.mPopupVisible);
  map.Update();
  EXPECT_TRUE(map.mPopupVisible);
  EXPECT_TRUE(map.mInfoBonusInactive);
  EXPECT_EQ(map.mInfoItem, 0);
  EXPECT_EQ(map.mInfoCorner, 1);
  // The anchor is the middle of the icon: it starts at x 70 and is 96 wide, so 70 + 48. The window
  // then stands 80 further on in both directions.
  EXPECT_EQ(map.mInfoAnchorX, 70 + 48);
  EXPECT_EQ(map.mInfoAnchorY, 48);
  EXPECT_EQ(map.mInfoTween->mX, 118 + 80);
  EXPECT_EQ(map.mInfoTween->mY, 48 + 80);
  map.mInfoKind = 'B';
  map.mInfoTween->mChannels.clear();
  EXPECT_EQ(texts(map)[0].first, L"<IDS_MAP_BONUS_INACTIVE_7>");
  // In the room, a window of another kind writes nothing.
  map.mInfoKind = 'P';
  EXPECT_TRUE(texts(map).empty());

  // Once the pointer has left, the window hides after 67 ticks.
  map.mAwardHover = false;
  map.mInfoTimerOn = true;
  int ticks = 0;
  // The limit of 500 keeps the loop from hanging if the window never hides; the count check then
  // fails.
  while (map.mPopupVisible && ticks < 500) {
    map.Update();
    ++ticks;
  }
  EXPECT_EQ(ticks, 67);
}

TEST_F(MapInfoTest, TheMarkerPointsAtItsAnchorAndNeverDividesByZero) {
  ProbeMap map;
  // With the window at (100, 100) and corner 1, the marker is attached 25 pixels inside, at (125,
  // 125).
  map.mInfoTween->mX = 100;
  map.mInfoTween->mY = 100;
  map.mInfoTween->mChannels.clear();
  map.mInfoCorner = 1;
  const auto draw = [&] {
    RecordingGraphics g;
    map.DrawInfoMarker(&g);
    return g.Only("Transform");
  };
  map.mInfoAnchorX = 125;
  map.mInfoAnchorY = 400;
  auto calls = draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(map.mInfoAttachX, 125);
  EXPECT_EQ(map.mInfoAttachY, 125);
  // The picture is 66 wide, so taking off 33 centres it on the attach point.
  EXPECT_EQ(calls[0].x, 125.0f - 33.0f);
  EXPECT_EQ(calls[0].y, 125.0f - 125.0f);
  // Straight down: the picture's up turns to point down, a half turn.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(std::isfinite(calls[0].matrix.m[i / 3][i % 3]));
  // A half turn has a cosine of -1, which stands in both diagonal places of the matrix.
  EXPECT_NEAR(calls[0].matrix.m[0][0], -1.0f, 1e-5f);
  EXPECT_NEAR(calls[0].matrix.m[1][1], -1.0f, 1e-5f);
  // On its own anchor there is nothing to point at.
  map.mInfoAnchorY = 125;
  EXPECT_TRUE(draw().empty());
  // Left and above in classic: the attach point is at (260, 160) of the window.
  map.mInfoCorner = -2;
  // The result is not needed: the call is made because drawing the marker also sets the attach
  // point read below.
  draw();
  EXPECT_EQ(map.mInfoAttachX, 360);
  EXPECT_EQ(map.mInfoAttachY, 260);
}

TEST_F(MapInfoTest, TheWindowOpensInTheFrameAndNotAgainDuringTheFirstTutorial) {
  ProbeMap map;
  map.mPopupVisible = true;
  // The window starts out wanted but closed, so the next frame has to decide whether to open it.
  map.mInfoTween->mClosed = true;
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  testsupport::SetTutorialSteps({"MAP_FIRST_HELLO"});
  map.mInfoKind = 'P';
  map.UpdateF(1.0f);
  EXPECT_FALSE(map.mInfoShown);
  EXPECT_EQ(map.mInfoKind, 'N');
  tutorial.isSkipped = true;
  // The refused opening has reset the kind to N, so it is set again before the second try.
  map.mInfoKind = 'P';
  map.UpdateF(1.0f);
  EXPECT_TRUE(map.mInfoShown);
  EXPECT_EQ(map.mInfoKind, 'P');
  // Not wanted: the tween closes, and the window with it.
  map.mPopupVisible = false;
  // Closing takes a number of frames; the limit ends the loop even if the window stays open, and
  // the checks below then fail.
  for (int i = 0; i < 400 && map.mInfoShown; ++i) map.UpdateF(1.0f);
  EXPECT_FALSE(map.mInfoShown);
  EXPECT_EQ(map.mInfoKind, 'N');
}

// A level window still open, or still closing, when the Awards button is pressed.
TEST_F(MapInfoTest, TheHallOpensWithoutTheMapsWindowAndEachTrophyTellsItsBonus) {
  writeMap(mapWithPoints({{100, 500}}));
  levels().SetLevel(1);
  profile().SetInteger(L"Level", 1);
  picture("data/map/gui/map/info_bonus", 300, 120);
  // Uid 1 is owned and the other two are not, so the text must switch between the two kinds of key
  // from trophy to trophy.
  profile().SetInteger(L"Bonus_01", 1);
  for (const int uid : {0, 1, 2}) {
    gameSystem::bonusSystem::BonusRecord record = bonus(uid, 5 + uid);
    // The trophies stand 150 pixels apart and are 96 wide, so the mouse is over one at a time.
    record.mapX = record.shadowX = 100 + 150 * uid;
    record.mapY = record.shadowY = 150;
    gameSystem::bonusSystem::Instance().AddRecordForTests(record);
    const std::string name = "data/bonuses/icons/awardRoom/" + std::to_string(uid);
    for (const char* kind : {"", "_inactive", "_shadow"}) picture(name + kind, 96, 96);
    for (const wchar_t* key : {L"IDS_MAP_BONUS_", L"IDS_MAP_BONUS_INACTIVE_"}) {
      const std::wstring id = key + std::to_wstring(uid);
      mApp->mDefaultProperties->SetString(id, L"<" + id + L">");
    }
  }
  // Both clocks run here: the hover and hide delays are counted in Update, while the window opens,
  // moves and closes in UpdateF.
  const auto frames = [](ProbeMap& map, int count) {
    for (int i = 0; i < count; ++i) {
      map.Update();
      map.UpdateF(1.0f);
    }
  };
  for (const bool leftThePoint : {false, true}) {
    SCOPED_TRACE(leftThePoint ? "closing" : "open");
    ProbeMap map;
    map.mMapOffsetX = 0.0f;
    // The mouse is put 10 pixels into the point at (100, 500), and the frames that follow let its
    // window open.
    map.MouseMove(110, 510);
    frames(map, 30);
    ASSERT_TRUE(map.mInfoShown);
    if (leftThePoint) {
      map.MouseMove(600, 700);
      // A single frame is far less than the hide delay, so the level window is still there when
      // the button is pressed.
      frames(map, 1);
    }
    map.ButtonDepress(3);
    // The slide into the room takes an unknown number of frames, so the loop waits for the flag
    // and the check after it catches a slide that never ends.
    for (int i = 0; i < 400 && !map.mInAwardRoom; ++i) frames(map, 1);
    ASSERT_TRUE(map.mInAwardRoom);
    frames(map, 200);
    EXPECT_FALSE(map.mInfoShown);

    for (int k = 0; k < 3; ++k) {
      const Plumo::Rect trophy = map.BonusIconRect(*map.mBonusIcons[static_cast<std::size_t>(k)]);
      map.MouseMove(trophy.x + 10, trophy.y + 10);
      // One frame more than the 51 ticks after which the window of a hovered trophy appears.
      frames(map, 52);
      EXPECT_TRUE(map.mInfoShown) << k;
      // The window of the trophy before may still be up, so being shown is not enough; the item
      // must have changed as well.
      EXPECT_EQ(map.mInfoItem, k);
      const auto written = texts(map);
      const std::wstring key =
          k == 1 ? L"IDS_MAP_BONUS_1" : L"IDS_MAP_BONUS_INACTIVE_" + std::to_wstring(k);
      EXPECT_EQ(written.size(), 1u) << k;
      // The count above does not stop the test, so an empty list must be kept from the index here,
      // and the remaining trophies are still checked.
      if (!written.empty()) {
        EXPECT_EQ(written[0].first, L"<" + key + L">");
      }
    }
  }
}

}  // namespace
}  // namespace maptest
