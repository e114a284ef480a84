// The comics animation kinds, the zooms and the actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/comics/ComicsPlayerSupport.h"

using namespace Plumo;
using comicstest::ComicsPlayerTest;

namespace {

using ComicsAnimation = ComicsPlayerTest;

// Each case builds a new comic with one object, gives it a single animation or a pair, runs a
// number of frames and checks the object that results.
TEST_F(ComicsAnimation, EachKindStepsAsItShould) {
  struct Case {
    std::string name;
    std::function<void(ComicsObject&)> setUp;
    float dt;
    int frames;
    std::function<void(const ComicsObject&)> check;
  };
  const std::vector<Case> cases{
      {"move 2 px per frame, done within 2 px",
       [](ComicsObject& o) {
         // The first value is the start time, the fourth and fifth are the target point and the
         // sixth is the speed. After four frames x is 8, and the remaining 2 pixels are covered by
         // the fifth frame in the next case.
         o.mMoves.push_back({0, 0, 0, 10, 0, 2.0f, false});
       },
       1.0f, 4,
       [](const ComicsObject& o) {
         EXPECT_FLOAT_EQ(o.mX, 8.0f);
         ASSERT_EQ(o.mMoves.size(), 1u);
       }},
      {"move reaches its target and is done",
       [](ComicsObject& o) {
         o.mMoves.push_back({0, 0, 0, 10, 0, 2.0f, false});
       },
       1.0f, 5,
       [](const ComicsObject& o) {
         EXPECT_FLOAT_EQ(o.mX, 10.0f);
         EXPECT_TRUE(o.mMoves.empty());
       }},
      {"move with synchronised timing counts dt once",
       [](ComicsObject& o) {
         // Three frames of 2 * 1.6667 make 10. Applying dt twice would give about 16.7.
         o.mMoves.push_back({0, 0, 0, 100, 0, 2.0f, false});
       },
       1.6666666f, 3, [](const ComicsObject& o) { EXPECT_NEAR(o.mX, 10.0f, 0.001f); }},
      {"fade to 0 at speed 1 ends in one step and hides",
       [](ComicsObject& o) {
         o.mFades.push_back({0, 0, 0, 1.0f, 0, false});
       },
       1.0f, 1,
       [](const ComicsObject& o) {
         EXPECT_EQ(o.mAlpha, 0.0f);
         EXPECT_FALSE(o.mVisible);
         EXPECT_TRUE(o.mFades.empty());
       }},
      {"fade at speed 0.1 keeps 90 percent",
       [](ComicsObject& o) {
         // Each step takes a tenth of what is left: 255 becomes 229.5 and then 206.55, which is 81
         // percent.
         o.mFades.push_back({0, 0, 0, 0.1f, 0, false});
       },
       1.0f, 2, [](const ComicsObject& o) { EXPECT_NEAR(o.mAlpha, 255.0f * 0.81f, 0.01f); }},
      {"fade from alpha 0 never moves",
       [](ComicsObject& o) {
         // The step is a share of the current alpha, so from 0 it is 0 as well. The target of 200
         // is never reached and the fade stays in the list.
         o.mAlpha = 0.0f;
         o.mFades.push_back({0, 0, 0, 0.5f, 200, false});
       },
       1.0f, 50,
       [](const ComicsObject& o) {
         EXPECT_EQ(o.mAlpha, 0.0f);
         EXPECT_EQ(o.mFades.size(), 1u);
       }},
      {"scale toward its target, clamped",
       [](ComicsObject& o) {
         // The check asks for exactly 2, so the last step has to land on the target and not pass
         // it.
         o.mScales.push_back({0, 0, 0, 2.0f, 0.3f, false});
       },
       1.0f, 4,
       [](const ComicsObject& o) {
         EXPECT_EQ(o.mScale, 2.0f);
         EXPECT_TRUE(o.mScales.empty());
       }},
      {"walk of speed 0 steps on every update",
       [](ComicsObject& o) {
         o.mMoves.push_back({0, 0, 0, 1000, 100, 1.0f, false});
         ComicsWalk w;
         // After ten frames x is 10, and 10 * 6.28 / 40 = 1.57, where the sine is nearly 1. The
         // bob is then at its full 10, which puts y near 110.
         w.mAmplitude = 10.0f;
         w.mWaveLength = 40.0f;
         w.mEndTime = 100.0f;
         o.mWalks.push_back(w);
       },
       1.0f, 10,
       [](const ComicsObject& o) {
         // Base y 100 at the first step, x 10 after ten frames of the move.
         EXPECT_NEAR(o.mY, 100.0f + std::abs(10.0f * std::sin(10.0f * 6.28f / 40.0f)), 0.001f);
       }},
      {"walk with no wave length has no bob",
       [](ComicsObject& o) {
         o.mMoves.push_back({0, 0, 0, 1000, 100, 1.0f, false});
         // The wave length is left unset on purpose. The bob depends on a division by it, so y has
         // to stay at the base of 100.
         ComicsWalk w;
         w.mAmplitude = 10.0f;
         w.mEndTime = 100.0f;
         w.mSpeed = 1;
         o.mWalks.push_back(w);
       },
       1.0f, 10, [](const ComicsObject& o) { EXPECT_EQ(o.mY, 100.0f); }},
      {"walk ends at its end time",
       [](ComicsObject& o) {
         ComicsWalk w;
         // A frame of dt 1 lasts a hundredth of a second, so 0.2 is reached within the 20 frames.
         w.mEndTime = 0.2f;
         w.mSpeed = 3;
         o.mWalks.push_back(w);
       },
       1.0f, 20, [](const ComicsObject& o) { EXPECT_TRUE(o.mWalks.empty()); }},
      {"rotate turns by its speed and marks the picture rotated",
       [](ComicsObject& o) {
         ComicsRotate r;
         r.mSpeed = 2.0f;
         r.mEndTime = 100.0f;
         // The direction comes from this flag and not from the sign of the speed: five frames of 2
         // turn the picture to -10.
         r.mIncreasing = false;
         o.mRotates.push_back(r);
       },
       1.0f, 5,
       [](const ComicsObject& o) {
         EXPECT_TRUE(o.mRotated);
         EXPECT_FLOAT_EQ(o.mAngle, -10.0f);
       }},
      {"image swap moves unless told not to",
       [&](ComicsObject& o) {
         ComicsImageSwap s;
         s.mImage = assets.GetImage(L"bg");
         s.mX = 7;
         s.mY = 9;
         o.mImageSwaps.push_back(s);
       },
       1.0f, 1,
       [](const ComicsObject& o) {
         EXPECT_EQ(o.mImage.Get()->GetWidth(), kBackgroundWidth);
         EXPECT_EQ(o.mX, 7.0f);
         EXPECT_TRUE(o.mImageSwaps.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new comic per case, so neither the scene nor the clock of the previous case carries over.
    comics = std::make_unique<Comics>(9, assets);
    ComicsObject o = picture(0, 0);
    c.setUp(o);
    // The object starts at the height its move aims for, so the move runs along x alone and a walk
    // has a constant base height.
    o.mY = o.mMoves.empty() ? 0.0f : static_cast<float>(o.mMoves[0].mTargetY);
    // The scene receives a copy, so from here on o is out of date and the checks read the scene's
    // object.
    addScene(100.0f).mObjects.push_back(o);
    frames(c.frames, 1, c.dt);
    c.check(scene().mObjects[0]);
  }
}

TEST_F(ComicsAnimation, AnimationsWaitForTheirStart) {
  // The object appears at 0.5 but its move starts at 0.3. The move therefore begins in frame 30
  // while the object is still hidden, and after 50 frames it is visible.
  ComicsObject o = picture(0, 0, 0.5f);
  o.mMoves.push_back({0.3f, 0, 0, 100, 0, 1.0f, false});
  addScene(100.0f).mObjects.push_back(o);
  frames(29);
  EXPECT_EQ(scene().mObjects[0].mX, 0.0f);
  EXPECT_FALSE(scene().mObjects[0].mVisible);
  frame();
  EXPECT_EQ(scene().mObjects[0].mX, 1.0f);
  frames(20);
  EXPECT_TRUE(scene().mObjects[0].mVisible);
}

// A zoom toward the lower right corner of a screen-sized background.
TEST_F(ComicsAnimation, AZoomGoesInFromItsStartTurnsAtItsFactorAndIsRemovedAtOne) {
  ComicsZoom zoom;
  zoom.mX = 900.0f;
  zoom.mY = 700.0f;
  zoom.mStartTime = 1.0f;
  zoom.mEndTime = 5.0f;
  zoom.mZoom = 2.0f;
  zoom.mSpeed = 2.0f;
  zoom.mZoomOutSpeed = 4.0f;
  addScene(100.0f).mZooms.push_back(zoom);
  // The start time of 1.0 is frame 100, so 99 frames must leave the zoom untouched.
  frames(99);
  EXPECT_EQ(comics->mZoom, 1.0f);
  frame();
  EXPECT_GT(comics->mZoom, 1.0f);
  float peak = 1.0f;
  int frame_count = 100;
  while (!scene().mZooms.empty() && frame_count < 1000) {
    frame();
    ++frame_count;
    peak = std::max(peak, comics->mZoom);
    // The view never leaves the background.
    EXPECT_GE(comics->mViewX, 0.0);
    EXPECT_GE(comics->mViewY, 0.0);
    // The target point lies so near the corner that a view centred on it would pass the right and
    // lower edges. The small margin allows for rounding.
    EXPECT_LE(comics->mViewX + comics->ViewWidth(), kBackgroundWidth + 0.01);
    EXPECT_LE(comics->mViewY + comics->ViewHeight(), kBackgroundHeight + 0.01);
  }
  // 50 steps in, and it turns back as soon as it arrives: long before its end time at frame 500.
  EXPECT_GE(peak, 2.0f);
  // One step in is 0.02, so the peak may pass 2 by little more than a step.
  EXPECT_LT(peak, 2.03f);
  // Going in takes 50 steps of 0.02 and coming back 25 of 0.04, so the zoom is gone at about frame
  // 175.
  EXPECT_LT(frame_count, 200);
  // The end values are exact: removing the zoom sets the view back fully and leaves no remainder
  // of the last step.
  EXPECT_EQ(comics->mZoom, 1.0f);
  EXPECT_EQ(comics->mViewX, 0.0);
  EXPECT_EQ(comics->mViewY, 0.0);
}

TEST_F(ComicsAnimation, ZoomsFromBadDataNeitherDivideByZeroNorShrinkTheView) {
  struct Case {
    float zoom, speed, outSpeed;
  };
  // In turn: no speed inwards, a factor below 1, no speed outwards, negative speeds, and a factor
  // of 0, by which the view's size could not be divided.
  for (const Case c : {Case{2.0f, 0.0f, 2.0f}, Case{0.5f, 2.0f, 2.0f}, Case{2.0f, 2.0f, 0.0f},
                       Case{2.0f, -3.0f, -3.0f}, Case{0.0f, 1.0f, 1.0f}}) {
    SCOPED_TRACE(c.zoom);
    SCOPED_TRACE(c.speed);
    comics = std::make_unique<Comics>(9, assets);
    ComicsZoom zoom;
    zoom.mX = 500.0f;
    zoom.mY = 400.0f;
    zoom.mEndTime = 50.0f;
    zoom.mZoom = c.zoom;
    zoom.mSpeed = c.speed;
    zoom.mZoomOutSpeed = c.outSpeed;
    addScene(100.0f).mZooms.push_back(zoom);
    // 300 frames are 3 seconds, far from the end time of 50, so the zoom must be removed by its
    // own course and not by the clock.
    for (int i = 0; i < 300; ++i) {
      frame();
      ASSERT_GE(comics->mZoom, 1.0f);
      ASSERT_TRUE(std::isfinite(comics->ViewWidth()));
      ASSERT_TRUE(std::isfinite(comics->mViewX));
    }
    EXPECT_TRUE(scene().mZooms.empty());
    EXPECT_EQ(comics->mZoom, 1.0f);
  }
}

TEST_F(ComicsAnimation, SoundActionsFindTheFirstSoundOfTheirIdAndPlayAtTheVoiceVolume) {
  ComicsScene& s = addScene(100.0f);
  // An entry starts with the id that actions use, followed by the sample to play. Id 3 occurs
  // twice, and the first entry, sample 40, is the one taken.
  s.mSounds = {{3, 40, L"a"}, {3, 41, L"b"}, {4, 42, L"c"}};
  mApp->mVoiceVolume = 70;
  comics->RunAction(1, 3);
  // Action 1 plays and action 2 stops. An unknown id leaves the current sound as it was.
  comics->RunAction(1, 8);  // no such sound
  EXPECT_EQ(comics->mCurrentSoundId, 40);
  comics->RunAction(2, 4);
  EXPECT_EQ(comics->mCurrentSoundId, -1);
  // An unknown id and the action kinds 0 and 77 add no calls, so the totals below stay at one play
  // and one stop.
  comics->RunAction(2, 9);
  comics->RunAction(0, 3);
  comics->RunAction(77, 3);
  ASSERT_EQ(calls("PlaySampleAt").size(), 1u);
  EXPECT_EQ(calls("PlaySampleAt")[0].numbers, (std::vector<double>{40, 70}));
  ASSERT_EQ(calls("StopSample").size(), 1u);
  EXPECT_EQ(calls("StopSample")[0].numbers, (std::vector<double>{42}));
}

TEST_F(ComicsAnimation, ActionListsOutsideTheScriptsListsDoNothing) {
  ComicsScene& s = addScene(100.0f);
  s.mSounds = {{1, 40, L"a"}};
  ComicsActionList list;
  list.mActions.push_back({1, 1});
  s.mActionLists.push_back(list);
  // Lists are numbered from 1, so 0 lies just below the single list and 2 just above it. INT32_MIN
  // is a case of its own because taking 1 from it overflows.
  for (const std::int32_t k : {0, -1, 2, 99, INT32_MIN, INT32_MAX}) comics->RunActionList(k);
  EXPECT_TRUE(calls("PlaySampleAt").empty());
  ComicsObject o = picture(0, 0);
  // The same bad numbers now arrive through the start and end hooks of an object and a text, with
  // a click added after the frames.
  o.mOnStart = 99;
  o.mOnEnd = -1;
  s.mObjects.push_back(o);
  ComicsText t = caption(3, 1.0f);
  t.mOnStart = -5;
  t.mOnEnd = 1000;
  s.mTexts.push_back(t);
  frames(10);
  comics->MouseDown(0, 0, 1);
  EXPECT_TRUE(calls("PlaySampleAt").empty());
  // The valid number does play its sound, which proves that the silence above came from the
  // numbers and not from a faulty list.
  comics->RunActionList(1);
  EXPECT_EQ(calls("PlaySampleAt").size(), 1u);
}

// Objects and layers removed by actions of their own pass: nothing stepped or drawn after the
// removal, and nothing touched after it is gone (ASan checks the rest).
TEST_F(ComicsAnimation, RecordsRemovedDuringTheirOwnPassLeaveCleanly) {
  ComicsScene& s = addScene(100.0f);
  ComicsActionList removeObjects;
  // Action 3 removes an object by its id, and action 4 further down does the same for a layer.
  for (const std::int32_t id : {1, 2, 3}) removeObjects.mActions.push_back({3, id});
  s.mActionLists.push_back(removeObjects);
  ComicsActionList removeLayer;
  removeLayer.mActions.push_back({4, 5});
  s.mActionLists.push_back(removeLayer);
  for (const std::int32_t id : {1, 2, 3}) {
    ComicsObject o = picture(float(id), 0);
    o.mId = id;
    // A way of 500 at speed 1 takes far more than one frame, so the second and third objects still
    // have a move under way when they are removed.
    o.mMoves.push_back({0, 0, 0, 500, 0, 1.0f, false});
    s.mObjects.push_back(o);
  }
  // With no animation left the first object ends in the first frame, and its end hook runs list 1
  // while the objects are still being gone through.
  s.mObjects[0].mMoves.clear();
  s.mObjects[0].mOnEnd = 1;  // the first removes itself and the two after it
  ComicsObject layer = picture(0, 0);
  layer.mId = 5;
  layer.mOnStart = 2;  // the layer removes itself
  s.mLayers.push_back(layer);
  frame();
  EXPECT_TRUE(scene().mObjects.empty());
  EXPECT_TRUE(scene().mLayers.empty());
  // The removals happen before anything of that frame is drawn, so not even the layer leaves a
  // drawing call.
  EXPECT_TRUE(g.Only("Transform").empty());
  frames(5);
}

}  // namespace
