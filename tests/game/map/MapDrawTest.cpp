// The map scene's layers on the recording context: their order, what each mode shows, the
// points' looks and cups, the people's fade, the counters and the bonus icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/map/MapDrawSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

using gameSystem::bonusSystem;
using testsupport::RecordingPlumoGraphics;

// The layers of the pictures drawn by one of the map's layer steps, one entry a call.
template <class Step>
std::vector<std::string> drawnBy(ProbeMap& map, Step step) {
  // The recorder is new for each call, so the result holds what this one step drew and nothing
  // from an earlier step.
  RecordingPlumoGraphics g;
  step(g);
  const auto names = MapDrawTest::layersOf(map);
  std::vector<std::string> drawn;
  for (const auto& call : g.mCalls) {
    // Fills and texts carry no picture and are dropped here. Repeats are kept, unlike in
    // layerRuns, so a test can count the pieces of a layer.
    if (call.image == nullptr) continue;
    const auto found = names.find(call.image);
    drawn.push_back(found != names.end() ? found->second : "other");
  }
  return drawn;
}

// Draws the whole scene once and compares its runs of layers from back to front, with the texts as
// the last run.
TEST_F(MapDrawTest, TheLayersComeInTheirOrder) {
  // Level 9 is the first of the second stage, as (9 - 1) / 8 = 1, so the scene has a finished
  // stage, a current one and closed ones.
  levels().SetLevel(9);
  profile().SetInteger(L"Level", 9);
  ProbeMap map;
  // Point 0 gets state 3, which shows cup1; points 1 to 8 are open and the rest closed. Point 8
  // belongs to level 9 and so appears as next, followed by the incomplete ones.
  for (int i = 0; i < 16; ++i) map.GetStagePoint(i)->mState = i == 0 ? 3 : i <= 8 ? 1 : 0;
  RecordingPlumoGraphics g;
  map.Draw(&g);
  EXPECT_EQ(layerRuns(map, g),
            (std::vector<std::string>{"Fill", "map", "fog", "happy", "sad", "room", "cover",
                                      "title", "point", "cup1", "point", "next", "incomplete",
                                      "sprite", "cover2", "cover1", "counter", "Text"}));
  // The first point carries its cup; the cover of stage 0 is never drawn.
  EXPECT_EQ(g.Only("Fill")[0].args, (std::vector<std::int32_t>{0, 0, 1024, 768}));
  // No bonus is for sale here, so the goal falls back to 320, as in the first case of the star
  // counter test.
  EXPECT_EQ(g.Only("Text").back().text, L"0/320");
}

// Calls the four stage layers one by one with the same stage count and compares what each draws,
// so that a wrong choice of stages is pinned to its layer.
TEST_F(MapDrawTest, EachModeChoosesItsStages) {
  struct Case {
    Plumo::GameMode mode;
    int reached;
    std::vector<int> open;  // points above state 0
    std::vector<std::string> fog, people, covers, titles;
  };
  // An empty open list means that the point states stay as the map set them when it was built.
  const std::vector<Case> cases = {
      // Classic, stage 2: fog and people of stages 0-1, covers from stage 2.
      {Plumo::GameMode::Classic,
       9,
       {},
       {"fog", "fog", "fog"},
       {"happy", "sad"},
       {"cover", "cover"},
       {"title", "title"}},
      {Plumo::GameMode::Classic,
       1,
       {},
       {"fog", "fog", "fog"},
       {"sad"},
       {"cover", "cover", "cover"},
       {"title"}},
      // Survival: fog of every stage, people and titles of open stages, covers over closed ones.
      {Plumo::GameMode::Survival,
       1,
       {0, 1},
       {"fog", "fog", "fog", "fog", "fog", "fog", "fog", "fog", "fog", "fog", "fog", "fog"},
       {"happy", "happy"},
       {"cover", "cover"},
       {"title", "title"}},
      // Relax: fog only of open stages.
      {Plumo::GameMode::Relax,
       1,
       {0, 1},
       {},
       {"happy", "happy"},
       {"cover", "blocker", "cover", "chained"},
       {"title", "title"}},
  };
  // Mode, level and profile are set before the map is built in each round, so that the new map
  // starts from them.
  for (const Case& c : cases) {
    // The trace packs both values into one number: the mode times 100 plus the level reached.
    SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.reached);
    levels().SetMode(c.mode);
    levels().SetLevel(c.reached);
    profile().SetBool(L"relax_1", true);
    ProbeMap map;
    // When a case lists its open points, the others are closed first, so that no state from the
    // building of the map adds an open stage.
    for (int i = 0; i < map.GetStagePointCount(); ++i)
      map.GetStagePoint(i)->mState = c.open.empty() ? map.GetStagePoint(i)->mState : 0;
    // In survival and relax each stage has a single point, so opening points 0 and 1 opens stages
    // 0 and 1.
    for (const int i : c.open) map.GetStagePoint(i)->mState = 1;
    // Survival has lifted its fog; show it again to see which stages are considered.
    if (c.mode == Plumo::GameMode::Survival) {
      for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 3; ++k) map.GetWarFogPiece(s, k)->mVisible = true;
    }
    // Classic counts stages up to the current one: level 9 gives 8 / 8 + 1 = 2 and level 1 gives
    // 1. The other modes pass 8, more than the four stages of the file, so the steps must stop at
    // the map's own count.
    const int n = c.mode == Plumo::GameMode::Classic ? (c.reached - 1) / 8 + 1 : 8;
    EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawFog(&g, n); }), c.fog);
    EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawPeople(&g, n); }), c.people);
    // In the relax case stages 2 and 3 are covered. Stage 2 gets the plain blocker because stage 1
    // is open, and stage 3 the chained one because stage 2 is not.
    EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawStageCovers(&g, n); }), c.covers);
    EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawStageTitles(&g, n); }), c.titles);
  }
}

// Covers and blockers are drawn in pairs, so the three closed stages 1 to 3 give six pictures:
// even indices are covers and odd ones blockers.
TEST_F(MapDrawTest, ARelaxCoverFadesWhileHovered) {
  levels().SetMode(Plumo::GameMode::Relax);
  ProbeMap map;
  // The hover is set directly, without a mouse move, so the test depends on the drawing alone.
  map.mHoverRelaxStage = 2;
  RecordingPlumoGraphics g;
  map.DrawStageCovers(&g, 8);
  const auto images = g.Only("Image");
  ASSERT_EQ(images.size(), 6u);
  // Stage 1 opaque and untinted; stage 2 at alpha 150.
  EXPECT_FALSE(images[0].tint);
  EXPECT_TRUE(images[2].tint);
  EXPECT_EQ(images[2].color.GetAlpha(), 150);
  // The map file puts the cover of stage s at (100 s, 5) and its blocker at (100 s + 50, 60),
  // hence (200, 5) here and (250, 60) below.
  EXPECT_EQ(images[2].args, (std::vector<std::int32_t>{200, 5}));
  EXPECT_FALSE(images[3].tint);
  EXPECT_EQ(images[3].args, (std::vector<std::int32_t>{250, 60}));
  // Only stage 0 is open: stage 1's blocker can be unlocked, stage 2's cannot.
  EXPECT_EQ(images[1].image, map.mRelaxBlockerImage.Get());
  EXPECT_EQ(images[3].image, map.mRelaxBlockerUnavailableImage.Get());
}

// Checks the look of each point in the first stage, then the rounding of positions, then the cut
// at gameCompleteLevel.
TEST_F(MapDrawTest, PointsShowTheirLookAndCupAndStopAtTheLastLevel) {
  levels().SetLevel(5);
  profile().SetInteger(L"Level", 5);
  ProbeMap map;
  // States 2, 3 and 4 bring cups 0, 1 and 2; state 1 is open without a cup and 0 is closed. The
  // fifth point is open and belongs to level 5, the current one, so it is next.
  const std::vector<int> states = {2, 3, 4, 1, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) map.GetStagePoint(i)->mState = states[static_cast<std::size_t>(i)];
  map.mHoverPoint = 2;
  EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawStagePoints(&g); }),
            (std::vector<std::string>{"point", "cup0", "point", "cup1", "point_over", "cup2",
                                      "point", "next", "incomplete", "incomplete", "incomplete"}));
  RecordingPlumoGraphics g;
  // The negative fraction tells truncation from flooring: point 1 lands at 10 - 3 = 7, where
  // flooring would give 6.
  map.mMapOffsetX = -3.7f;
  map.DrawStagePoints(&g);
  // A point at (10 i + trunc(offset), 20), its cup at (26, -14) from it.
  EXPECT_EQ(g.Only("Image")[2].args, (std::vector<std::int32_t>{7, 20}));
  // Images 0 and 1 are the first point and its cup, so 2 and 3 are the second pair: 7 + 26 = 33
  // and 20 - 14 = 6.
  EXPECT_EQ(g.Only("Image")[3].args, (std::vector<std::int32_t>{33, 6}));

  // The hovered next point; no point from the game's last level on.
  mParams.gameCompleteLevel = 3;
  // Point 4 is now hovered but lies past the limit of 3, so neither it nor point 3 may appear.
  map.mHoverPoint = 4;
  EXPECT_EQ(drawnBy(map, [&](auto& g2) { map.DrawStagePoints(&g2); }),
            (std::vector<std::string>{"point", "cup0", "point", "cup1", "point", "cup2"}));
  mParams.gameCompleteLevel = 64;
  // Three points with cups take entries 0 to 5 and the plain fourth point entry 6, which leaves 7
  // for the next point.
  EXPECT_EQ(drawnBy(map, [&](auto& g2) { map.DrawStagePoints(&g2); })[7], "next_over");
}

TEST_F(MapDrawTest, OutsideClassicEveryOpenPointIsNext) {
  for (const Plumo::GameMode mode : {Plumo::GameMode::Survival, Plumo::GameMode::Relax}) {
    levels().SetMode(mode);
    ProbeMap map;
    // Three of the four are open, so survival draws the first three places, the closed one
    // included. Relax passes over place 2 and reaches place 3.
    const std::vector<int> states = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) map.GetStagePoint(i)->mState = states[static_cast<std::size_t>(i)];
    map.mHoverPoint = 1;
    // Survival draws as many points as are open; relax skips closed points.
    const std::vector<std::string> expected =
        mode == Plumo::GameMode::Survival
            ? std::vector<std::string>{"next", "next_over", "cup0", "incomplete"}
            : std::vector<std::string>{"next", "next_over", "cup0", "next"};
    EXPECT_EQ(drawnBy(map, [&](auto& g) { map.DrawStagePoints(&g); }), expected);
  }
}

TEST_F(MapDrawTest, APersonTurningHappyCrossFades) {
  ProbeMap map;
  Plumo::MapStageHuman& human = *map.GetStageHuman(0, 0);
  // (happy, settled) -> (layer, alpha) per picture
  struct Case {
    bool happy, settled;
    std::vector<std::pair<std::string, int>> drawn;
  };
  // The last pair, settled but not happy, draws nothing at all.
  const std::vector<Case> cases = {{false, false, {{"sad", 100}}},
                                   {true, false, {{"sad", 100}, {"happy", 155}}},
                                   {true, true, {{"happy", 255}}},
                                   {false, true, {}}};
  // The same person is used again in each round, so all three fields are set anew and nothing
  // carries over.
  for (const Case& c : cases) {
    human.mHappy = c.happy;
    human.mSettled = c.settled;
    // The alpha is cut to 100, not rounded to 101, and the happy picture takes the rest, 255 - 100
    // = 155. The settled case ignores it and draws at 255.
    human.mAlpha = 100.9f;
    RecordingPlumoGraphics g;
    map.DrawPeople(&g, 1);
    const auto names = layersOf(map);
    std::vector<std::pair<std::string, int>> drawn;
    for (const auto& call : g.Only("Image")) {
      EXPECT_TRUE(call.tint);
      drawn.push_back({names.at(call.image), call.color.GetAlpha()});
    }
    EXPECT_EQ(drawn, c.drawn) << c.happy << c.settled;
  }
}

TEST_F(MapDrawTest, TheStarCounterShowsTheNextGoal) {
  ProbeMap map;
  struct Case {
    std::vector<std::pair<int, int>> bonuses;  // uid, cost
    int shown;
    int highlight;
    std::wstring text;
  };
  // Without a highlight the goal is the cost of the next bonus to buy. A highlighted icon replaces
  // it with its own cost, even when the stars shown already exceed that cost, as in 12/10.
  const std::vector<Case> cases = {{{}, 12, -1, L"12/320"},
                                   {{{4, 30}, {5, 60}}, 12, -1, L"12/30"},
                                   {{{4, 30}, {5, 60}}, 12, 1, L"12/60"},
                                   {{{4, 10}}, 12, 0, L"12/10"}};
  for (const Case& c : cases) {
    // The bonus records are a shared instance, so they are emptied along with the icons; otherwise
    // the records of one case would take part in the next.
    bonusSystem::UseForTests("{}");
    map.mBonusIcons.clear();
    for (const auto& [uid, cost] : c.bonuses) {
      bonusSystem::BonusRecord record;
      record.uid = uid;
      record.starsCost = cost;
      bonusSystem::Instance().AddRecordForTests(record);
      // The map was built before these records existed, so its icons are added by hand, in the
      // order of the records. The highlight is an index into this list, not a uid.
      map.mBonusIcons.push_back(std::make_unique<Plumo::MapBonusIcon>());
      map.mBonusIcons.back()->mStarsCost = cost;
    }
    // The mark has to come after the last record is added and before the counter is drawn, because
    // the goal is taken from it.
    bonusSystem::Instance().MarkNextToBuy();
    map.mStarsShown = c.shown;
    map.mHighlightBonusIcon = c.highlight;
    RecordingPlumoGraphics g;
    map.DrawStarCounter(&g);
    ASSERT_EQ(g.Only("Text").size(), 1u);
    EXPECT_EQ(g.Only("Text")[0].text, c.text);
    EXPECT_EQ(g.Only("Text")[0].args, (std::vector<std::int32_t>{892, 15, 114, 0}));
    EXPECT_EQ(g.Only("Image")[0].args, (std::vector<std::int32_t>{844, 8}));
  }
}

TEST_F(MapDrawTest, BonusIconsShowOwnedNextAndInactiveLooks) {
  const std::string icons = "data/bonuses/icons/awardRoom/";
  for (const int uid : {1, 2, 3}) {
    // Uid 3 gets no _next picture; it is expected to show its inactive look, so the test does not
    // need one.
    for (const char* look : {"_shadow", "_next", "_inactive"})
      if (!(uid == 3 && std::string(look) == "_next")) picture(icons + std::to_string(uid) + look);
    bonusSystem::BonusRecord record;
    record.uid = uid;
    record.starsCost = 10 * uid;
    // The three x values differ for each uid, so that a position taken from the wrong field cannot
    // pass.
    record.mapX = 100 * uid;
    record.shadowX = 200 * uid;
    record.costX = 300 * uid;
    record.costY = 7;
    bonusSystem::Instance().AddRecordForTests(record);
  }
  // The profile entry makes uid 1 owned once RefreshOwned has read it, and both steps come before
  // the map is built.
  profile().SetInteger(L"Bonus_01", 1);
  bonusSystem::Instance().RefreshOwned();
  ProbeMap map;
  map.mMapOffsetY = 768.0f;
  // Uid 1 owned, 2 next to buy, 3 inactive.
  RecordingPlumoGraphics g;
  map.DrawBonusIcons(&g);
  const float left = map.AwardRoomLeft();
  const auto images = g.Only("ImageF");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].image, map.mBonusIcons[0]->mShadowImage.Get());
  // The owned icon stands at its mapX, 100, although the picture is the shadow one. The next icon
  // below uses its shadowX, 200 * 2 = 400.
  EXPECT_EQ(images[0].x, left + 100.0f);
  EXPECT_EQ(images[1].image, map.mBonusIcons[1]->mNextImage.Get());
  EXPECT_EQ(images[1].x, left + 400.0f);
  EXPECT_EQ(images[2].image, map.mBonusIcons[2]->mInactiveImage.Get());
  // Badges: plain and blue for the next one, plain for the inactive one, with their costs.
  const auto badges = g.Only("Image");
  // The next icon gives two badges, plain and then blue, and the inactive one gives one.
  ASSERT_EQ(badges.size(), 3u);
  EXPECT_EQ(badges[0].image, map.mCoinsBgImage.Get());
  EXPECT_EQ(badges[1].image, map.mCoinsBlueImage.Get());
  // The badge takes costX, 300 * 2 = 600 from the left edge of the room, and costY as it is, since
  // the map offset was set to 768.
  EXPECT_EQ(badges[0].args, (std::vector<std::int32_t>{static_cast<int>(left + 600.0f), 7}));
  const auto texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, L"20");
  EXPECT_EQ(texts[0].args[0], badges[0].args[0] + 30);
  EXPECT_EQ(texts[1].text, L"30");

  // The next icon without its picture is skipped with its badge.
  map.mBonusIcons[1]->mNextImage = Plumo::MapImage();
  RecordingPlumoGraphics g2;
  map.DrawBonusIcons(&g2);
  EXPECT_EQ(g2.Only("ImageF").size(), 2u);
  EXPECT_EQ(g2.Only("Text").size(), 1u);
  // An expected icon waits for the award's reveal; survival shows no costs.
  map.mBonusIcons[2]->mExpected = true;
  levels().SetMode(Plumo::GameMode::Survival);
  RecordingPlumoGraphics g3;
  map.DrawBonusIcons(&g3);
  // One icon is left: uid 2 still has no picture, uid 3 is now expected, and the owned uid 1
  // remains.
  EXPECT_EQ(g3.Only("ImageF").size(), 1u);
  EXPECT_TRUE(g3.Only("Text").empty());
}

// Follows one star tick by tick: 40 ticks of flight, with growth from the 40th on, and removal at
// the 49th.
TEST_F(MapDrawTest, StarsFlyToTheCounterGrowAndLeaveOneATick) {
  levels().SetLevel(3);
  ProbeMap map;
  map.mMapOffsetX = -5.0f;
  // From the point before the current one: point 2 at (10, 20).
  EXPECT_EQ(map.GetFlyingStarStart(), Plumo::Point(5, 20));
  // The start is fixed when the star is added, so it already includes the map offset of -5.
  map.AddFlyingStar();
  ASSERT_EQ(map.mFlyingStars.size(), 1u);
  // This reference stays good while the list grows, as the list holds its stars by pointer, but it
  // must not be read once the star has left.
  const Plumo::MapFlyingStar& star = *map.mFlyingStars[0];
  EXPECT_EQ(star.startX, 5);
  EXPECT_NE(star.effectId, -1);
  for (int i = 0; i < 20; ++i) map.StepFlyingStars();
  // Half the flight brings the star halfway: 857 * 0.5 + 5 = 433.5.
  EXPECT_FLOAT_EQ(star.x, (862.0f - 5.0f) * 0.5f + 5.0f);
  for (int i = 0; i < 20; ++i) map.StepFlyingStars();
  // It arrives and grows in the same tick.
  EXPECT_EQ(star.x, 862.0f);
  EXPECT_EQ(star.y, 20.0f);
  EXPECT_FLOAT_EQ(star.scale, 1.03f);
  map.AddFlyingStar();
  for (int i = 0; i < 5; ++i) map.StepFlyingStars();
  // Each tick adds 0.03: one at arrival and five more give 1 + 6 * 0.03 = 1.18.
  EXPECT_FLOAT_EQ(star.scale, 1.18f);
  // Drawn scaled about its centre.
  RecordingPlumoGraphics g;
  map.DrawOverlay(&g);
  const auto drawn = g.Only("Transform");
  ASSERT_EQ(drawn.size(), 2u);
  // The transform is placed 12 and 14 pixels on from the star's own (862, 20).
  EXPECT_EQ(drawn[0].x, 874.0f);
  EXPECT_EQ(drawn[0].y, 34.0f);
  EXPECT_FLOAT_EQ(drawn[0].matrix.m[0][0], 1.18f);
  for (int i = 0; i < 3; ++i) map.StepFlyingStars();
  EXPECT_EQ(map.mFlyingStars.size(), 2u);
  // This is tick 49 for the first star. The second has flown nine of its 40 ticks, so the check
  // below finds it still short of the counter.
  map.StepFlyingStars();
  ASSERT_EQ(map.mFlyingStars.size(), 1u);
  EXPECT_LT(map.mFlyingStars[0]->x, 862.0f);

  // Two stars done in one tick leave in two ticks; the one waiting stays at the counter.
  map.mFlyingStars.clear();
  map.AddFlyingStar();
  map.AddFlyingStar();
  // Both stars were added in the same tick and finish together at the 49th, but one step removes
  // one star. The 50th takes the other.
  for (int i = 0; i < 49; ++i) map.StepFlyingStars();
  ASSERT_EQ(map.mFlyingStars.size(), 1u);
  EXPECT_TRUE(map.mFlyingStars[0]->done);
  map.StepFlyingStars();
  EXPECT_TRUE(map.mFlyingStars.empty());
}

TEST_F(MapDrawTest, WithoutItsPictureAStarStillCounts) {
  // The fixture has already written the picture, so it is removed before the map is built and
  // would load it.
  std::filesystem::remove("data/map/gui/map/star_map.png");
  ProbeMap map;
  map.AddFlyingStar();
  RecordingPlumoGraphics g;
  map.DrawOverlay(&g);
  EXPECT_TRUE(g.Only("Transform").empty());
  // Two ticks more than the 49 a star needs, so the flight must run its course without a picture.
  for (int i = 0; i < 51; ++i) map.StepFlyingStars();
  EXPECT_TRUE(map.mFlyingStars.empty());
}

TEST_F(MapDrawTest, TheStarsStartAtTheRequestedOrPreviousPoint) {
  struct Case {
    Plumo::GameMode mode;
    int requested, level;
    Plumo::Point start;
  };
  // With -10 requested, the level before the current one counts: level 5 gives level 4, which is
  // point 3 at (30, 20). A request of 7 gives point 6 at (60, 20). Level 0 and level 40, beyond
  // the 32 points, give (0, 0).
  const std::vector<Case> cases = {
      {Plumo::GameMode::Classic, -10, 5, {30, 20}}, {Plumo::GameMode::Classic, -1, 1, {0, 0}},
      {Plumo::GameMode::Classic, -10, 0, {0, 0}},   {Plumo::GameMode::Classic, 7, 5, {60, 20}},
      {Plumo::GameMode::Classic, 40, 5, {0, 0}},    {Plumo::GameMode::Classic, 0, 5, {0, 0}},
      {Plumo::GameMode::Survival, -10, 5, {10, 10}}};
  for (const Case& c : cases) {
    levels().SetMode(c.mode);
    levels().SetLevel(c.level);
    writeMap(drawMapJson());
    ProbeMap probe;
    // The request is set after building, so that it is the value GetFlyingStarStart reads.
    probe.mRequestedLevel = c.requested;
    EXPECT_EQ(probe.GetFlyingStarStart(), c.start) << c.requested << " " << c.level;
  }
}

TEST_F(MapDrawTest, EnteringTheAwardRoomStartsTheSlideAndHidesTheMapsButtons) {
  ProbeMap map;
  // The fraction shows that the stored view position is truncated: -300.6 becomes -300.
  map.mMapOffsetX = -300.6f;
  map.mInfoShown = true;
  map.mInfoItem = 3;
  // A real effect is spawned, so the id is valid beforehand and the later -1 proves that entering
  // the room let go of it.
  map.mPointEffectId = map.mParticles->SpawnAt(0, 1.0f, 1.0f, 10);
  map.EnterAwardRoom();
  EXPECT_TRUE(map.mRoomMoving);
  EXPECT_FALSE(map.mInfoShown);
  EXPECT_EQ(map.mInfoItem, -1);
  // This is (1024 - 2048) / 2, from the widths of the screen and of the map picture.
  EXPECT_EQ(map.mRoomTargetX, -512);
  EXPECT_EQ(map.mRoomTargetY, 1);
  EXPECT_EQ(map.mMapViewX, -300);
  EXPECT_EQ(map.mPointEffectId, -1);
  EXPECT_FALSE(map.mPlayButton->mVisible);
  EXPECT_FALSE(map.mMainMenuButton->mVisible);
  EXPECT_FALSE(map.mAwardsButton->mVisible);
  EXPECT_FALSE(map.mBackButton->mVisible);
  // Arrows are hidden while the room is entered.
  RecordingPlumoGraphics g;
  map.DrawOverlay(&g);
  EXPECT_TRUE(g.Only("ImageF").empty());
  // Clearing the flag by hand brings back both arrows, which shows that the slide alone was hiding
  // them.
  map.mRoomMoving = false;
  RecordingPlumoGraphics g2;
  map.DrawOverlay(&g2);
  EXPECT_EQ(g2.Only("ImageF").size(), 2u);
}

TEST_F(MapDrawTest, TheWindowIsNotDrawnWhileTheMapsTutorialHoldsTheMap) {
  // The window picture has to exist before the map is built, or there would be nothing to look for
  // below.
  picture("data/map/gui/map/info_window", 30, 20);
  ProbeMap map;
  map.mInfoShown = true;
  testsupport::SetTutorialSteps({"MAP_STARS"});
  for (const bool holds : {false, true}) {
    // The step is the same in both rounds; what differs is whether the tutorial has this map as
    // its listener.
    gameSystem::tutorial::Instance().listener = holds ? &map : nullptr;
    RecordingPlumoGraphics g;
    map.DrawOverlay(&g);
    bool window = false;
    for (const auto& call : g.mCalls) window = window || call.image == map.mInfoTween->mImage.Get();
    EXPECT_EQ(window, !holds);
  }
  // The tutorial is a shared instance that outlives this test, so it is reset while the map still
  // exists.
  testsupport::ResetTutorial();
}

}  // namespace
}  // namespace maptest
