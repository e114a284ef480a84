// The award room: which bonus a visit awards and when, the award itself, the sequence of lights
// and flights that follows, the lock it holds, the hover over trophies and the reveal overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/club/FlyingItem.h"
#include "game/data/DataLog.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "tests/game/map/MapDrawSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

using gameSystem::bonusSystem;

// Builds on the map fixture with the game's own flight settings, so the award's hops and flights
// take their real course, and with a talking system whose played lines can be counted.
class MapAwardsTest : public MapBuildTest {
 protected:
  void SetUp() override {
    MapBuildTest::SetUp();
    useGameFlights(mParams);
    Plumo::TInstances::Instance().Daisy = &mDaisy;
  }
  void TearDown() override {
    // The singleton only points at the fixture's member, so the pointer is cleared before that
    // member is destroyed.
    Plumo::TInstances::Instance().Daisy = nullptr;
    MapBuildTest::TearDown();
  }

  // Level 3 reached with `stars` stars, all of them won by the last level: the counter runs
  // from 0.
  void counting(int stars) {
    profile().SetInteger(L"Level", 3);
    levels().SetLevel(3);
    levels().KeepMapSelection = true;
    // The keys carry the number of the level just won, 2, while the profile already stands at
    // level 3.
    profile().SetPendingValue(L"Stars_2", stars);
    profile().SetPendingValue(L"ServedStars_2", stars);
  }
  static std::vector<Plumo::ButtonWidget*> buttons(ProbeMap& map) {
    return {map.mMainMenuButton, map.mAwardsButton, map.mBackButton, map.mPlayButton};
  }
  // The lock shows as disabled buttons; one disabled button out of the four is enough to count as
  // locked.
  static bool anyDisabled(ProbeMap& map) {
    for (Plumo::ButtonWidget* button : buttons(map))
      if (button->mDisabled) return true;
    return false;
  }
  // One tick and one frame, as the run loop gives them.
  static void frame(ProbeMap& map) {
    // The order matters: Update moves the star counter and UpdateF looks for a bonus to award, so
    // a cost reached in the tick is awarded in the same frame.
    map.Update();
    map.UpdateF(1.0f);
  }
  // Reads the saved profile rather than the live one, so a 1 shows that the award was stored. A
  // key that was never saved gives -1.
  int savedInteger(const wchar_t* key) {
    const auto saved = profile().ReadSavedIntegers(L"Tester");
    const auto found = saved.find(key);
    return found == saved.end() ? -1 : found->second;
  }

  Plumo::DaisyTalkingSystem mDaisy;
};

TEST_F(MapAwardsTest, ClassicAwardsWhenTheCountReachesTheCostNotWhenTheMapOpens) {
  bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
  bonusSystem::Instance().AddRecordForTests(bonus(1, 15));
  // Seven stars lie between the two costs, so the count passes 5 and awards the fan but never
  // reaches 15.
  counting(7);
  ProbeMap map;
  ASSERT_TRUE(map.mNewBonusExpected);
  Plumo::MapBonusIcon& fan = *map.mBonusIcons[0];
  // The map knows from the start that a bonus is coming and locks its buttons, but the fan becomes
  // affordable only when the shown count gets to 5.
  EXPECT_TRUE(fan.mExpected);
  EXPECT_FALSE(fan.mAffordable);
  EXPECT_TRUE(anyDisabled(map));
  int reached = -1;
  int awarded = -1;
  for (int f = 0; f < 400 && awarded == -1; ++f) {
    map.Update();
    if (reached == -1 && map.mStarsShown >= 5) reached = f;
    // Checked between the tick and the frame: the tick that brings the count to 5 does not award
    // by itself.
    EXPECT_FALSE(fan.mOwned) << f;
    map.UpdateF(1.0f);
    if (fan.mOwned) awarded = f;
  }
  ASSERT_NE(reached, -1);
  EXPECT_EQ(awarded, reached);
  // Rules out an award on opening, which would happen if the counter started at 5 or more.
  EXPECT_GT(reached, 0);
  EXPECT_EQ(map.mAwardState, 1);
  EXPECT_EQ(map.mHighlightBonusIcon, 0);
  EXPECT_TRUE(map.mWreathFading);
  EXPECT_EQ(savedInteger(L"Bonus_00"), 1);
  // The catalogue knows the fan is owned and marks the next bonus.
  EXPECT_TRUE(bonusSystem::Instance().FindByUid(0)->owned);
  // With the fan owned, 7 stars point to the bonus costing 15 as the next one.
  EXPECT_EQ(bonusSystem::Instance().GetNextUid(7), 1);
  // The hop from the screen centre to the star target, with its effect.
  ASSERT_EQ(map.mFlyers.size(), 1u);
  EXPECT_EQ(map.mFlyers[0].tag, 0);
  EXPECT_EQ(map.mFlyers[0].item->endX, 500.0f);
  EXPECT_EQ(map.mFlyers[0].item->endY, 384.0f);
  // The award does not repeat.
  for (int f = 0; f < 50; ++f) frame(map);
  EXPECT_EQ(map.mFlyers.size(), 1u);
}

TEST_F(MapAwardsTest, OnlyAnExpectedAffordableBonusNotOwnedNorAdditionalIsAwarded) {
  // (additional, owned, expected, affordable) -> awarded
  struct Case {
    bool additional, owned, expected, affordable, awarded;
  };
  // The first row meets all the conditions and each later row breaks exactly one, so a failure
  // names the condition that was ignored.
  const Case cases[] = {{false, false, true, true, true},
                        {true, false, true, true, false},
                        {false, true, true, true, false},
                        {false, false, false, true, false},
                        {false, false, true, false, false}};
  bonusSystem::Instance().AddRecordForTests(bonus(2, 30));
  for (const Case& c : cases) {
    ProbeMap map;
    Plumo::MapBonusIcon& icon = *map.mBonusIcons[0];
    // All four flags are overwritten because an award is stored in the profile; the first row's
    // award could otherwise show up in the maps built after it.
    icon.mAdditional = c.additional;
    icon.mOwned = c.owned;
    icon.mExpected = c.expected;
    icon.mAffordable = c.affordable;
    map.mStarCounterRunning = false;
    map.UpdateF(1.0f);
    EXPECT_EQ(map.mAwardState == 1, c.awarded) << c.additional << c.owned << c.expected;
    EXPECT_EQ(map.mFlyers.size(), c.awarded ? 1u : 0u);
  }
}

TEST_F(MapAwardsTest, ALockNoAwardWillEndIsReleased) {
  bonusSystem::Instance().AddRecordForTests(bonus(2, 30, true));
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it is removed below before the test ends.
  Plumo::SetGameLogSink([&lines](const std::string& line) {
    if (line.find("unlocked") != std::string::npos) lines.push_back(line);
  });
  // The counter still runs in classic mode: it may yet make the bonus affordable.
  ProbeMap map;
  map.mNewBonusExpected = true;
  map.mBonusIcons[0]->mExpected = true;
  map.mBonusIcons[0]->mAffordable = true;
  // The lock is set by hand, as the map would hold it while waiting for an award.
  for (Plumo::ButtonWidget* button : buttons(map)) button->SetDisabled(true);
  map.mStarCounterRunning = true;
  map.UpdateF(1.0f);
  EXPECT_TRUE(map.mNewBonusExpected);
  // Stopped, with only an additional bonus expected: nothing will award it.
  map.mStarCounterRunning = false;
  // With the counter stopped nothing can change any more, so this frame drops the expectation and
  // enables the buttons without starting an award.
  map.UpdateF(1.0f);
  Plumo::SetGameLogSink(nullptr);
  EXPECT_FALSE(map.mNewBonusExpected);
  EXPECT_FALSE(anyDisabled(map));
  EXPECT_EQ(map.mAwardState, 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(MapAwardsTest, SurvivalAndRelaxAwardTheirBonusesOnTheFirstFrame) {
  bonusSystem::Instance().AddRecordForTests(bonus(11, -1));
  bonusSystem::Instance().AddRecordForTests(bonus(13, -1));
  writeMap(drawMapJson());
  levels().SetMode(Plumo::GameMode::Survival);
  // The two times stand on either side of the limit: 185900 awards nothing and 186000 awards bonus
  // 11.
  for (const int time : {185900, 186000}) {
    profile().SetInteger(L"survivalLevelTime_1", time);
    // Makes the bonus unowned again, so that each time is judged from the same start.
    profile().SetInteger(L"Bonus_11", -1);
    ProbeMap map;
    map.UpdateF(1.0f);
    EXPECT_EQ(map.mAwardState, time == 186000 ? 1 : 0) << time;
    EXPECT_EQ(profile().GetInteger(L"Bonus_11", -1), time == 186000 ? 1 : -1);
  }
  levels().SetMode(Plumo::GameMode::Relax);
  profile().SetInteger(L"relaxTotalMoney", 1000);
  // Two stages and the money are not enough for bonus 13; unlocking the third stage below
  // completes the condition, and the next frame awards it.
  for (int k = 1; k <= 2; ++k) profile().SetBool(L"relax_" + std::to_wstring(k), true);
  ProbeMap relax;
  relax.UpdateF(1.0f);
  EXPECT_EQ(relax.mAwardState, 0);
  relax.UnlockRelaxStage(3);
  relax.UpdateF(1.0f);
  EXPECT_EQ(relax.mAwardState, 1);
  // The highlight is an index into the icons and not a uid, so the uid is read through the icon.
  EXPECT_EQ(relax.mBonusIcons[static_cast<size_t>(relax.mHighlightBonusIcon)]->mUid, 13);
  EXPECT_EQ(savedInteger(L"Bonus_13"), 1);
}

TEST_F(MapAwardsTest, TheSequenceRunsItsStatesInOrderAndFreesTheMap) {
  bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
  picture("data/bonuses/icons/awardRoom/0_shadow", 96, 96);
  ProbeMap map;
  // Calling AcquireBonus directly skips the wait for the counter, so the expectation and the lock
  // it would have left are set here. The sequence has to release both at its end.
  map.mNewBonusExpected = true;
  for (Plumo::ButtonWidget* button : buttons(map)) button->SetDisabled(true);
  map.AcquireBonus(0);
  // Milestones: the call at which each was first seen.
  std::map<std::string, int> first;
  // emplace leaves an existing key alone, so calling note on every frame still keeps the first
  // call.
  const auto note = [&first](const std::string& name, int call) { first.emplace(name, call); };
  std::vector<float> scales;
  for (int call = 1; call <= 3000 && map.mAwardState != 10; ++call) {
    map.UpdateF(1.0f);
    if (!map.mFlyersActive) note("hop arrived", call);
    // The big light starts only after the hop has arrived; earlier values would put extra zeros at
    // the front of the list.
    if (map.mAwardState == 1 && first.count("hop arrived")) scales.push_back(map.mLightBigScale);
    if (map.mLightBigScale == 1.0f) note("scale 1", call);
    if (map.mLightBigAngle == -100.0f) note("turned", call);
    if (map.mLightBigScale == 6.0f) note("scale 6", call);
    note("state " + std::to_string(map.mAwardState), call);
    if (map.mInAwardRoom) note("in room", call);
    if (map.mAwardState == 5 && !map.mFlyersActive) note("arrived", call);
    if (map.mLightSmallScale >= 2.0f) note("small light 2", call);
    // The lock has to hold through every state before the last, or a button could leave the map in
    // the middle of the sequence.
    if (map.mAwardState < 10) {
      EXPECT_TRUE(anyDisabled(map)) << call;
    }
  }
  const std::vector<std::string> order = {"hop arrived", "scale 1", "turned",  "scale 6",
                                          "state 2",     "state 3", "in room", "state 4",
                                          "state 5",     "arrived", "state 6", "small light 2",
                                          "state 7",     "state 8", "state 9", "state 10"};
  for (std::size_t i = 1; i < order.size(); ++i) {
    ASSERT_TRUE(first.count(order[i])) << order[i];
    // Equal call numbers are allowed, since one call can reach two milestones.
    EXPECT_LE(first[order[i - 1]], first[order[i]]) << order[i - 1] << " / " << order[i];
  }
  // The light steps on every second call: 15 steps to 1, 158 turns, 72 steps to 6.
  ASSERT_GE(scales.size(), 4u);
  EXPECT_EQ(scales[0], 0.0f);
  // One step adds 0.07. From 0 to 1 that takes 1 / 0.07 = 14.3, so 15 steps with the last one cut
  // to 1; from 1 to 6, 5 / 0.07 = 71.4 gives 72.
  EXPECT_NEAR(scales[1], 0.07f, 1e-5);
  EXPECT_EQ(scales[2], scales[1]);
  // Each step takes two calls, hence the doubling. The tolerance of 4 calls absorbs where in a
  // pair a milestone falls.
  EXPECT_NEAR(first["turned"] - first["scale 1"], 2 * 158, 4);
  EXPECT_NEAR(first["scale 6"] - first["turned"], 2 * 72, 4);
  EXPECT_EQ(map.mLightSmallScale, 0.0f);
  EXPECT_FALSE(map.mNewBonusExpected);
  EXPECT_FALSE(anyDisabled(map));
  // One of the three lines is spoken, whichever it is, and only once.
  EXPECT_EQ(mDaisy.Played(19) + mDaisy.Played(20) + mDaisy.Played(21), 1);
  // The highlight sits on the trophy.
  EXPECT_EQ(map.mBonusIcons[0]->mEffectIds, std::vector<int>{map.mHighlightEffectId});
  // Outside the tutorial the trophy's window opens.
  EXPECT_EQ(map.mInfoKind, 'B');
  EXPECT_TRUE(map.mPopupVisible);
  EXPECT_FALSE(map.mInfoBonusInactive);
}

TEST_F(MapAwardsTest, NoBonusWindowOpensDuringTheSecondTutorial) {
  bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
  testsupport::SetTutorialSteps({"MAP_SECOND_TUTORIAL_INTRO", "NEXT"},
                                {"MAP_SECOND_TUTORIAL", "OTHER"});
  ProbeMap map;
  map.mInAwardRoom = true;
  // Both ways of opening the window are tried, and the tutorial step has to stop each of them.
  map.ShowOwnedBonusInfo(0);
  map.ShowBonusInfo(0);
  EXPECT_FALSE(map.mPopupVisible);
  gameSystem::tutorial::Instance().NextStep();
  map.ShowBonusInfo(0);
  EXPECT_TRUE(map.mPopupVisible);
  // The bonus was never awarded, so its window opens in the inactive form.
  EXPECT_TRUE(map.mInfoBonusInactive);
}

TEST_F(MapAwardsTest, ResttingOnATrophyOpensItsWindowAndAMoveRestartsTheCount) {
  for (const int uid : {0, 1}) {
    bonusSystem::Instance().AddRecordForTests(bonus(uid, 5 + uid));
    picture("data/bonuses/icons/awardRoom/" + std::to_string(uid) + "_inactive", 8, 8);
  }
  ProbeMap map;
  map.mInAwardRoom = true;
  // The second trophy is used so that item 1 cannot be confused with a default of 0.
  const Plumo::Rect second = map.BonusIconRect(*map.mBonusIcons[1]);
  map.HoverAwardRoom(second.x + 2, second.y + 2);
  EXPECT_TRUE(map.mAwardHover);
  EXPECT_EQ(map.mInfoKind, 'B');
  EXPECT_EQ(map.mAwardHoverRect, second);
  for (int tick = 1; tick <= 30; ++tick) map.StepAwardHover();
  // A move within the trophy starts the count again.
  map.HoverAwardRoom(second.x + 3, second.y + 3);
  // The window opens on the 51st tick after the last move. Had the first 30 ticks still counted,
  // it would have opened on the 21st of these.
  for (int tick = 1; tick <= 50; ++tick) map.StepAwardHover();
  EXPECT_FALSE(map.mPopupVisible);
  map.StepAwardHover();
  EXPECT_TRUE(map.mPopupVisible);
  EXPECT_EQ(map.mInfoItem, 1);
  EXPECT_TRUE(map.mInfoBonusInactive);
  // Off every trophy the window's hide timer starts.
  map.HoverAwardRoom(-50, -50);
  EXPECT_FALSE(map.mAwardHover);
  EXPECT_TRUE(map.mInfoTimerOn);
  // Outside the room nothing is hovered.
  map.mInAwardRoom = false;
  // Cleared by hand, so that the final check sees what HoverAwardRoom does and not a value left
  // from before.
  map.mAwardHover = false;
  map.HoverAwardRoom(second.x + 2, second.y + 2);
  EXPECT_FALSE(map.mAwardHover);
}

class MapRevealDrawTest : public MapDrawTest {
 protected:
  void SetUp() override {
    MapDrawTest::SetUp();
    useGameFlights(mParams);
    bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
    picture("data/bonuses/icons/awardRoom/0_big", 16, 16);
    picture("data/bonuses/icons/awardRoom/0_shadow", 96, 96);
    for (const char* name : {"light_big", "light_small", "wreath"})
      picture(std::string("data/map/gui/map/") + name);
  }
  // The uniform scale of a transform draw, read from its matrix.
  static float scaleOf(const testsupport::RecordingPlumoGraphics::Call& call) {
    // A turn by angle a with scale s puts s cos a and s sin a in this row, so its length is s at
    // any angle: 0.5 turned by 90 degrees gives (0, 0.5) and still reads 0.5.
    return std::hypot(call.matrix.m[0][0], call.matrix.m[0][1]);
  }
  std::vector<testsupport::RecordingPlumoGraphics::Call> drawsOf(ProbeMap& map,
                                                                 const Plumo::MapImage& image) {
    // A fresh recorder for each call, so the result holds one drawing pass and counts can be
    // compared between frames.
    testsupport::RecordingPlumoGraphics g;
    map.DrawBonusReveal(&g);
    std::vector<testsupport::RecordingPlumoGraphics::Call> found;
    for (const auto& call : g.mCalls)
      if (call.image == image.Get()) found.push_back(call);
    return found;
  }
};

TEST_F(MapRevealDrawTest, TheBigLightGrowsTurnsInThreeAndShrinks) {
  ProbeMap map;
  // No bonus is acquired here, so the highlighted icon, and then the state, angle and scale, are
  // set directly.
  map.mHighlightBonusIcon = 0;
  struct Case {
    int state;
    float angle;
    size_t draws;
  };
  // Scaled alone before and after the turn; while turning two turned copies; back to one.
  for (const Case& c : {Case{1, 0.0f, 1}, Case{1, -1.0f, 2}, Case{2, -100.0f, 3},
                        Case{3, -100.0f, 1}, Case{4, -100.0f, 0}}) {
    map.mAwardState = c.state;
    map.mLightBigAngle = c.angle;
    map.mLightBigScale = 0.5f;
    const auto draws = drawsOf(map, map.mLightBigImage);
    ASSERT_EQ(draws.size(), c.draws) << c.state << " " << c.angle;
    for (const auto& call : draws) {
      EXPECT_EQ(call.x, 512.0f);
      EXPECT_EQ(call.y, 384.0f);
    }
    if (c.draws != 2 && c.draws > 0) {
      EXPECT_NEAR(scaleOf(draws[0]), 0.5f, 1e-5);
    }
  }
}

TEST_F(MapRevealDrawTest, TheBigPictureGrowsOnItsHopAndShrinksOntoItsTrophy) {
  ProbeMap map;
  map.AcquireBonus(0);
  const Plumo::MapImage& big = map.mBonusIcons[0]->mBigImage;
  // At the start of the hop it has no size; it grows to 1 on arrival.
  auto draws = drawsOf(map, big);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NEAR(scaleOf(draws[0]), 0.0f, 1e-5);
  float last = 0.0f;
  // The hop ends only when both the list's flag and the flyer's own flag are off. The picture is
  // drawn once in every frame on the way, and it may not shrink.
  while (map.mFlyersActive || map.mFlyers[0].flying) {
    map.UpdateF(1.0f);
    draws = drawsOf(map, big);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_GE(scaleOf(draws[0]), last - 1e-5f);
    last = scaleOf(draws[0]);
  }
  draws = drawsOf(map, big);
  EXPECT_NEAR(scaleOf(draws[0]), 1.0f, 1e-5);
  EXPECT_EQ(draws[0].x, 500.0f);
  EXPECT_EQ(map.mFlyers[0].effectId, -1);
  // The flight to the trophy: from 1 down to 0.36 in classic mode.
  map.mAwardState = 4;
  map.StepBonusReveal(1.0f);
  ASSERT_EQ(map.mAwardState, 5);
  draws = drawsOf(map, big);
  EXPECT_NEAR(scaleOf(draws[0]), 1.0f, 1e-5);
  last = 1.0f;
  for (int call = 0; call < 2000 && map.mAwardState == 5; ++call) {
    map.UpdateF(1.0f);
    draws = drawsOf(map, big);
    // On arrival the picture may no longer be drawn, so last keeps the scale of the final frame
    // that had it.
    if (draws.empty()) break;
    EXPECT_LE(scaleOf(draws[0]), last + 1e-5f);
    last = scaleOf(draws[0]);
  }
  EXPECT_NEAR(last, 0.36f, 1e-4);
  const auto centre = ProbeMap::IconCentre(*map.mBonusIcons[0]);
  // Half the 96 px side of the shadow picture made in SetUp.
  EXPECT_EQ(centre.x, 48.0f);
  EXPECT_EQ(centre.y, 48.0f);
  // The small light stands on the trophy.
  const auto small = drawsOf(map, map.mLightSmallImage);
  ASSERT_EQ(small.size(), 1u);
  EXPECT_EQ(small[0].x, 48.0f);
  EXPECT_EQ(small[0].y, 48.0f);
}

TEST_F(MapRevealDrawTest, TheWreathIsTintedWithItsAlpha) {
  ProbeMap map;
  // A new map has no wreath to show, so nothing is drawn until the alpha is raised.
  EXPECT_TRUE(drawsOf(map, map.mWreathImage).empty());
  map.mWreathAlpha = 120;
  testsupport::RecordingPlumoGraphics g;
  map.DrawBonusReveal(&g);
  // Without this flag the test would pass even if the wreath were never drawn, as the checks in
  // the loop would be skipped.
  bool seen = false;
  for (const auto& call : g.mCalls) {
    if (call.image != map.mWreathImage.Get()) continue;
    seen = true;
    EXPECT_EQ(call.args, (std::vector<int>{255, 398}));
    EXPECT_EQ(call.color.GetAlpha(), 120);
    EXPECT_EQ(call.color.GetRed(), 255);
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace maptest
