// The comics timeline: the clocks and the scene end, the fade between scenes, the end of the
// comic, blocking captions, the layer gate and repeat, and onEnd.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/comics/ComicsPlayerSupport.h"

using namespace Plumo;
using comicstest::ComicsPlayerTest;

namespace {

using ComicsTimeline = ComicsPlayerTest;

// Builds a list with a single action. A play action, type 1, names a sound by its id, not by its
// slot, and an onEnd of 1 refers to the first list of the scene.
Plumo::ComicsActionList actionList(std::int32_t type, std::int32_t value) {
  Plumo::ComicsActionList list;
  list.mActions.push_back({type, value});
  return list;
}

// An update lasts a hundredth of a second, so an end of 6 seconds takes 600 updates whether a
// frame holds one, three or seven of them. The fade begins in the frame after the clock reaches
// the end.
TEST_F(ComicsTimeline, ASceneWithoutCaptionsEndsWhenItsClockReachesItsEnd) {
  struct Case {
    int updatesPerFrame;
  };
  for (const Case c : {Case{1}, Case{3}, Case{7}}) {
    SCOPED_TRACE(c.updatesPerFrame);
    // The new comic is built before the old one is destroyed, so two exist for a moment.
    comics = std::make_unique<Comics>(9, assets);
    addScene(6.0f);
    addScene(10.0f);
    int updates = 0;
    // The update limit ends the loop if the clock ever stands still.
    while (comics->mSceneTime < 6.0f && updates < 2000) {
      frame(c.updatesPerFrame);
      updates += c.updatesPerFrame;
      EXPECT_FALSE(comics->mFading);
    }
    // Every tenth update is a tenth of a second, however many updates a frame holds.
    EXPECT_EQ(updates / 10, 60);
    // With no caption to hold the scene clock, both clocks show the same time.
    EXPECT_FLOAT_EQ(comics->mRunTime, comics->mSceneTime);
    frame(c.updatesPerFrame);
    EXPECT_TRUE(comics->mFading);
  }
}

TEST_F(ComicsTimeline, TheFadeClimbsToBlackAndEntersTheNextSceneInTheSameFrame) {
  addScene(0.5f);
  Plumo::ComicsScene& next = addScene(10.0f);
  next.mTexts.push_back(caption(5, 1.0f, 5.0f));
  // Zoom, view and waiting flag are set to values a fresh scene would not have, so the checks
  // after the fade show that entering a scene resets them.
  comics->mZoom = 2.0f;
  comics->mViewX = 100.0;
  comics->mWaitingForClick = true;
  ASSERT_GT(framesUntil([&] { return comics->mFading; }), 0);
  std::vector<std::int32_t> alphas{comics->mFadeAlpha};
  std::vector<std::int32_t> scenes{comics->mCurrentScene};
  while (comics->mFading) {
    frame();
    alphas.push_back(comics->mFadeAlpha);
    scenes.push_back(comics->mCurrentScene);
  }
  // Steps of 30 give eight values up to 240. The entry into the next scene repeats 240, and eight
  // more steps lead down to 0, seventeen values in all.
  const std::vector<std::int32_t> expected{30,  60,  90,  120, 150, 180, 210, 240, 240,
                                           210, 180, 150, 120, 90,  60,  30,  0};
  EXPECT_EQ(alphas, expected);
  // The ninth step reaches 270 and the first fade-in step enters the scene at 240.
  EXPECT_EQ(scenes[7], 0);
  EXPECT_EQ(scenes[8], 1);
  EXPECT_EQ(comics->mZoom, 1.0f);
  EXPECT_EQ(comics->mViewX, 0.0);
  EXPECT_FALSE(comics->mWaitingForClick);
  EXPECT_FALSE(comics->mFadedOut || comics->mFadedIn || comics->mSceneSwitched);
  // The new scene's clock started at its entry.
  EXPECT_NEAR(comics->mSceneTime, 0.1f, 0.001f);
}

// The second argument is the fade speed, here one step every fourth update instead of every
// update.
TEST_F(ComicsTimeline, ASlowerFadeStepsOnMultiplesOfItsSpeed) {
  addScene(0.1f, 4);
  addScene(10.0f, 4);
  ASSERT_GT(framesUntil([&] { return comics->mFading; }), 0);
  const int frames = framesUntil([&] { return !comics->mFading; });
  // 17 steps, every fourth update.
  EXPECT_GE(frames, 15 * 4);
  // The range from 60 to 72 frames leaves room for where the start of the fade falls within a
  // group of four updates.
  EXPECT_LE(frames, 18 * 4);
  EXPECT_EQ(comics->mCurrentScene, 1);
}

// Reaching the end of the last scene only sets the finished flag. The closing itself, with the
// streams faded out and the samples stopped, comes one frame later and must not be repeated in the
// fifty frames that follow.
TEST_F(ComicsTimeline, TheLastSceneClosesTheComicOnceInTheNextFrame) {
  addScene(0.5f);
  ASSERT_GT(framesUntil([&] { return comics->mFinished; }), 0);
  EXPECT_EQ(closes(), 0u);
  frame();
  EXPECT_EQ(closes(), 1u);
  EXPECT_TRUE(comics->mClosing);
  EXPECT_EQ(calls("FadeOutAllStreams").size(), 1u);
  EXPECT_EQ(calls("StopAllSamples").size(), 1u);
  frames(50);
  EXPECT_EQ(closes(), 1u);
  EXPECT_EQ(mStageLog.closed.front(), L"Comics");
  EXPECT_EQ(mStageLog.results.front(), 0);
}

// With no scene to show, the single drawn frame consists of one filled colour between a push and a
// pop. Neither later frames nor a click or Escape may close the comic a second time.
TEST_F(ComicsTimeline, AComicWithoutScenesClosesOnItsFirstUpdateAndDrawsBlack) {
  ASSERT_EQ(comics->mSceneCount, 0);
  frame();
  EXPECT_EQ(closes(), 1u);
  EXPECT_EQ(g.Names(), (std::vector<std::string>{"Push", "Color", "Fill", "Pop"}));
  frames(20);
  comics->MouseDown(0, 0, 1);
  comics->KeyDown(Comics::kEscapeKey);
  EXPECT_EQ(closes(), 1u);
}

// Forty letters at two per frame need twenty frames, so after nineteen the caption is still typing
// at 38.
TEST_F(ComicsTimeline, ACaptionTypesItsSpeedPerFrameAndEndsWhereItIsDrawnInFull) {
  addScene(10.0f).mTexts.push_back(caption(40, 2.0f));
  frames(19);
  EXPECT_FALSE(scene().mTexts[0].mEnded);
  EXPECT_FALSE(comics->mWaitingForClick);
  frame();
  EXPECT_TRUE(scene().mTexts[0].mEnded);
  EXPECT_TRUE(comics->mWaitingForClick);

  // The prompt blinks one step every second update, between -10 and 260.
  std::vector<std::int32_t> seen;
  for (int i = 0; i < 120; ++i) {
    frame();
    // Keeps a value only when it changes, which turns 120 frames into about 60 steps.
    if (seen.empty() || seen.back() != comics->mBlinkAlpha) seen.push_back(comics->mBlinkAlpha);
  }
  // Climbing from 0 to 260 gives 27 values and falling to -10 another 27. The last loop starts the
  // next climb and runs just as far as the values that were seen.
  std::vector<std::int32_t> expected;
  for (int a = 0; a <= 260; a += 10) expected.push_back(a);
  for (int a = 250; a >= -10; a -= 10) expected.push_back(a);
  for (int a = 0; expected.size() < seen.size(); a += 10) expected.push_back(a);
  EXPECT_EQ(seen, expected);

  // 300 idle updates after the caption ended, the prompt clicks itself.
  frames(300 - 120 - 1);
  // The blink loop used 120 idle frames and this wait uses 179, which makes 299. The caption must
  // still be there, and the next frame is the 300th.
  ASSERT_EQ(scene().mTexts.size(), 1u);
  frame();
  EXPECT_TRUE(scene().mTexts.empty());
  EXPECT_FALSE(comics->mWaitingForClick);
  EXPECT_FALSE(comics->mClockPaused);
}

// The first click on a typing caption speeds it up, and the second dismisses it. A hurried caption
// does not click itself away after 300 updates, so it is still there after 1000, and its onEnd
// waits for the dismissal.
TEST_F(ComicsTimeline, AClickHurriesATypingCaptionWhichThenWaitsForThePlayer) {
  Plumo::ComicsScene& s = addScene(10.0f);
  s.mTexts.push_back(caption(300, 1.0f));
  s.mTexts[0].mOnEnd = 1;
  // The sound has id 7 and slot 5. The action below asks for 7, and 5 is the number that has to
  // reach the playing call.
  s.mSounds.push_back({7, 5, L"data/sounds/comics/x"});
  s.mActionLists.push_back(actionList(1, 7));
  frames(3);
  comics->MouseDown(0, 0, 1);
  EXPECT_EQ(scene().mTexts[0].mSpeed, 100.0f);
  EXPECT_TRUE(comics->mWaitingForClick);
  EXPECT_EQ(comics->mBlinkAlpha, 0);
  // Three letters were typed before the click. At 100 per frame the rest of the 300 is done in
  // three frames, so four are enough.
  frames(4);
  EXPECT_TRUE(scene().mTexts[0].mEnded);
  frames(1000);
  ASSERT_EQ(scene().mTexts.size(), 1u);
  EXPECT_TRUE(comics->mClockPaused);
  EXPECT_TRUE(calls("PlaySampleAt").empty());
  comics->MouseDown(0, 0, 1);
  EXPECT_TRUE(scene().mTexts.empty());
  ASSERT_EQ(calls("PlaySampleAt").size(), 1u);
  EXPECT_EQ(calls("PlaySampleAt")[0].numbers, (std::vector<double>{5, 50}));
  EXPECT_EQ(comics->mCurrentSoundId, 5);
  EXPECT_FALSE(comics->mClockPaused);
}

// The caption comes at 2 seconds and types 5000 letters at one per frame, so it is still typing
// after 500 frames. Object and layer both move by 1 per frame: the layer reaches 500, while a held
// object stops near 200. With mDontStopScene set, both go on together.
TEST_F(ComicsTimeline, ABlockingCaptionHoldsTheSceneClockAndTheObjectsButNotTheLayers) {
  for (const bool dontStop : {false, true}) {
    SCOPED_TRACE(dontStop);
    comics = std::make_unique<Comics>(9, assets);
    Plumo::ComicsScene& s = addScene(20.0f);
    s.mTexts.push_back(caption(5000, 1.0f, 2.0f));
    s.mTexts[0].mDontStopScene = dontStop;
    s.mObjects.push_back(picture(0, 0));
    s.mObjects[0].mMoves.push_back({0.0f, 0.0f, 0.0f, 5000, 0, 1.0f, false});
    s.mLayers.push_back(picture(0, 0));
    s.mLayers[0].mMoves.push_back({0.0f, 0.0f, 0.0f, 5000, 0, 1.0f, false});
    frames(500);
    const float objectX = scene().mObjects[0].mX;
    const float layerX = scene().mLayers[0].mX;
    if (dontStop) {
      EXPECT_FLOAT_EQ(comics->mSceneTime, 5.0f);
      EXPECT_FLOAT_EQ(objectX, layerX);
    } else {
      EXPECT_FLOAT_EQ(comics->mSceneTime, 2.0f);
      EXPECT_TRUE(comics->mClockPaused);
      EXPECT_NEAR(objectX, 200.0f, 1.0f);
      EXPECT_FLOAT_EQ(layerX, 500.0f);
    }
    // The run time counts all 500 frames in both cases. Layers follow it, which is why a held
    // scene clock does not stop them.
    EXPECT_FLOAT_EQ(comics->mRunTime, 5.0f);
  }
}

// The run time from the scene clock's reaching "layerstrt" to the layer's start, with or without
// a caption holding the scene clock on the way.
TEST_F(ComicsTimeline, ALayerStartsItsStartAfterTheSceneClockReachesItsLayerStart) {
  // Index 0 holds the delay without a caption, index 1 the delay with one.
  std::vector<float> delays;
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    comics = std::make_unique<Comics>(9, assets);
    Plumo::ComicsScene& s = addScene(20.0f);
    // A caption of three letters at 1 second, which holds the scene clock until the click below.
    if (paused) s.mTexts.push_back(caption(3, 1.0f, 1.0f));
    Plumo::ComicsObject layer = picture(0, 0, 1.0f);
    // The gate opens when the scene clock shows 3 seconds. The layer's own start of 1 second is
    // counted from there, in run time.
    layer.mLayerStartTime = 3.0f;
    layer.mMoves.push_back({1.0f, 3.0f, 0.0f, 500, 0, 1.0f, false});
    s.mLayers.push_back(layer);
    // A negative value means that the scene clock has not reached 3 seconds yet.
    float reached = -1.0f;
    for (int i = 0; i < 1500 && !scene().mLayers[0].mVisible; ++i) {
      frame();
      // The click falls at about 2.5 seconds of run time, so the scene clock has stood still for
      // about 1.5 seconds and reaches 3 at a run time near 4.5. Hence the check for more than 4
      // below.
      if (paused && i == 250) comics->MouseDown(0, 0, 1);
      if (reached < 0.0f && comics->mSceneTime >= 3.0f) reached = comics->mRunTime;
      // While the layer is hidden its move must not advance, although its target is already set.
      if (!scene().mLayers[0].mVisible) {
        EXPECT_EQ(scene().mLayers[0].mX, 0.0f);
      }
    }
    ASSERT_TRUE(scene().mLayers[0].mVisible);
    if (paused) {
      EXPECT_GT(reached, 4.0f);
    }
    delays.push_back(comics->mRunTime - reached);
    frame();
    EXPECT_GT(scene().mLayers[0].mX, 0.0f);
  }
  // The gate counts in tenths: the start comes within a tenth of the second asked for.
  EXPECT_NEAR(delays[0], delays[1], 0.1001f);
  EXPECT_NEAR(delays[0], 1.0f, 0.1001f);
  EXPECT_NEAR(delays[1], 1.0f, 0.1001f);
}

// A cycle ends when the moves are over. The layer then copies its saved lists back, with start
// times shifted by the current run time, and runs its onEnd list, heard here as one played sound.
TEST_F(ComicsTimeline, ARepeatingLayerRestartsFromItsSavedListsAndRunsOnEndOncePerCycle) {
  Plumo::ComicsScene& s = addScene(100.0f);
  s.mSounds.push_back({1, 9, L"data/sounds/comics/x"});
  s.mActionLists.push_back(actionList(1, 1));
  Plumo::ComicsObject layer = picture(0, 0);
  layer.mRepeat = true;
  layer.mOnEnd = 1;
  // Out to 100 and, a second later, back: 10 frames each way.
  layer.mMoves.push_back({0.0f, 0.0f, 0.0f, 100, 0, 10.0f, false});
  layer.mMoves.push_back({1.0f, 0.0f, 0.0f, 0, 0, 10.0f, false});
  Plumo::ComicsWalk walk;
  // The end at half a second lies before the end of the first cycle, so each copy of the walk is
  // already over when it is restored.
  walk.mEndTime = 0.5f;
  walk.mSpeed = 1;
  layer.mWalks.push_back(walk);
  // The reader fills the saved lists for a scripted layer. A layer built by hand needs the copies
  // made here, after the last move and walk are added.
  layer.mMovesSaved = layer.mMoves;
  layer.mWalksSaved = layer.mWalks;
  s.mLayers.push_back(layer);

  // The second move starts at 1 second, about frame 100, and takes ten frames, so no sound may
  // come within the first hundred.
  ASSERT_GT(framesUntil([&] { return !calls("PlaySampleAt").empty(); }), 100);
  const float restart = comics->mRunTime;
  const Plumo::ComicsObject& l = scene().mLayers[0];
  ASSERT_EQ(l.mMoves.size(), 2u);
  // The saved starts 0 and 1 become restart and restart plus 1, which keeps the second between the
  // two moves.
  EXPECT_FLOAT_EQ(l.mMoves[0].mStartTime, restart);
  EXPECT_FLOAT_EQ(l.mMoves[1].mStartTime, restart + 1.0f);
  ASSERT_EQ(l.mWalks.size(), 1u);
  // The walk's end is not shifted: it has passed, and the walk ends at once.
  frame();
  EXPECT_TRUE(scene().mLayers[0].mWalks.empty());

  int cycles = 0;
  std::size_t plays = calls("PlaySampleAt").size();
  for (int i = 0; i < 1000; ++i) {
    frame();
    // A restart copies the walk back, which then ends in the next frame.
    if (!scene().mLayers[0].mWalks.empty()) ++cycles;
  }
  plays = calls("PlaySampleAt").size() - plays;
  EXPECT_EQ(plays, std::size_t(cycles));
  // One cycle lasts about 110 frames, so 1000 frames hold about nine.
  EXPECT_GE(cycles, 8);
  EXPECT_LE(cycles, 10);
}

// The move covers 20 at 10 per frame and is over after two frames. The object then has no
// animations for the rest of the 200 frames, and having none left must not run the list again.
TEST_F(ComicsTimeline, AnObjectRunsItsOnEndOnceWhenItsAnimationsAreOver) {
  Plumo::ComicsScene& s = addScene(100.0f);
  s.mSounds.push_back({1, 9, L"data/sounds/comics/x"});
  s.mActionLists.push_back(actionList(1, 1));
  s.mObjects.push_back(picture(0, 0));
  s.mObjects[0].mOnEnd = 1;
  s.mObjects[0].mMoves.push_back({0.0f, 0.0f, 0.0f, 20, 0, 10.0f, false});
  frames(200);
  EXPECT_EQ(calls("PlaySampleAt").size(), 1u);
}

}  // namespace
