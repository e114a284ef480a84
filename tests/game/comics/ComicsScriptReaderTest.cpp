// The comics script reader: scenes, owners, readings, pictures and sounds, read from memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "tests/support/comics/RecordingComicsAssets.h"

using namespace Plumo;

namespace {

// The script of comic 3 with `body` inside its Comics_3 element.
std::string script(const std::string& body) {
  // The element's number has to match the number given to the reader, which is why readText
  // defaults to 3. Text for another comic yields no scenes.
  return "<Comicses><Comics_3>" + body + "</Comics_3></Comicses>";
}

// One scene holding `content`.
std::string scene(const std::string& content) {
  // The Background stands first because it is what creates the scene record. Content placed before
  // it would have no scene to join.
  return script("<Scene_1><Background end=\"5\"/>" + content + "</Scene_1>");
}

// The outcome of one reading, held by value, so a test can look at it after the reader is gone.
struct Read {
  std::vector<ComicsScene> scenes;
  std::vector<std::string> problems;
};

// Runs one reader over the text in memory and returns its scenes with the problems it logged. The
// caller keeps the assets, and can check afterwards which pictures, sounds and texts were asked
// for.
Read readText(comicstest::RecordingComicsAssets& assets, const std::string& text,
              std::int32_t number = 3) {
  // Called for its side effect: problems left by an earlier reading are dropped, so the second
  // call below returns those of this reading alone. Tests that expect exactly one problem depend
  // on it.
  TakeDataProblems();
  Read result;
  ComicsScriptReader reader(number, assets, result.scenes);
  // Broken text passes through here too, so the reader has to report success even when it stops
  // early. EXPECT is needed because a fatal ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(reader.ReadData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                              L"comics_3.xml"));
  result.problems = TakeDataProblems();
  return result;
}

// For tests that need no pictures, sounds or texts. The assets end with the call, so use the other
// overload when a test has to register something or look at the requests.
Read readText(const std::string& text) {
  comicstest::RecordingComicsAssets assets;
  return readText(assets, text);
}

}  // namespace

// The two pictures differ in width, so the widths show which background reached which scene. The
// second background has no end, and the empty problem list shows that leaving it out is not
// logged.
TEST(ComicsScenes, EachSceneElementsBackgroundMakesOneSceneInOrder) {
  comicstest::RecordingComicsAssets assets;
  assets.pictures[L"data/a"] = {10, 10};
  assets.pictures[L"data/b"] = {20, 20};
  const Read r = readText(assets, script("<Scene_1><Background image=\"a\" end=\"3.5\"/></Scene_1>"
                                         "<Scene_2><Background image=\"b\"/></Scene_2>"));
  ASSERT_EQ(r.scenes.size(), 2u);
  EXPECT_EQ(r.scenes[0].mBackground.Get()->GetWidth(), 10);
  EXPECT_FLOAT_EQ(r.scenes[0].mEndTime, 3.5f);
  EXPECT_EQ(r.scenes[1].mBackground.Get()->GetWidth(), 20);
  EXPECT_TRUE(r.problems.empty());
}

// A background counts when its scene is the next one due. Scene_2 comes while Scene_1 is due and
// is passed over, Scene_1 is then taken, and after that Scene_2 is due, so neither the second
// background in Scene_1 nor the one in Scene_3 fits.
TEST(ComicsScenes, BackgroundsOutOfTurnOrRepeatedAreIgnored) {
  // Scene_2's background before Scene_1's, then a second one in Scene_1.
  const Read r =
      readText(script("<Scene_2><Background end=\"9\"/></Scene_2>"
                      "<Scene_1><Background end=\"1\"/><Background end=\"7\"/></Scene_1>"
                      "<Scene_3><Background end=\"3\"/></Scene_3>"));
  ASSERT_EQ(r.scenes.size(), 1u);
  // An end of 1 rather than 7 shows that the repeated background does not overwrite the scene it
  // stands in.
  EXPECT_FLOAT_EQ(r.scenes[0].mEndTime, 1.0f);

  // Outside the comic's own element, or another comic's, nothing counts.
  EXPECT_TRUE(readText("<Comicses><Comics_4><Scene_1><Background/></Scene_1></Comics_4>"
                       "<Scene_1><Background/></Scene_1></Comicses>")
                  .scenes.empty());
}

// The marker is the word with its underscore. Object_1, Object_99 and MyObject_ contain it, while
// object_1 differs in case and Object lacks the underscore, which makes three objects. Of the two
// layer tags, Layer_7 alone matches.
TEST(ComicsObjects, MarkersMatchAnywhereInTheNameAndAreCaseSensitive) {
  const Read r = readText(
      scene("<Object_1/><Object_99/><MyObject_/><object_1/><Layer_7/><layer_1/><Object/>"));
  ASSERT_EQ(r.scenes.size(), 1u);
  EXPECT_EQ(r.scenes[0].mObjects.size(), 3u);
  EXPECT_EQ(r.scenes[0].mLayers.size(), 1u);
}

// Compares a record with many attributes, one with none and a layer, to separate what the script
// sets from what each record starts with.
TEST(ComicsObjects, RecordsStartVisibleFalseOpaqueUnscaledUnturned) {
  const Read r = readText(
      scene("<Object_1 x=\"12.5\" y=\"-3\" start=\"1.5\" id=\"7\" onStart=\"2\" onEnd=\"1\" "
            "repeat=\"1\"/><Object_2/><Layer_1 layerstrt=\"2\" repeat=\"1\" id=\"4\"/>"));
  ASSERT_EQ(r.scenes.size(), 1u);
  const ComicsScene& s = r.scenes[0];
  ASSERT_EQ(s.mObjects.size(), 2u);
  ASSERT_EQ(s.mLayers.size(), 1u);
  // The same starting values must hold for the object with attributes, the bare object and the
  // layer, so no attribute given here may disturb them.
  for (const ComicsObject* o : {&s.mObjects[0], &s.mObjects[1], &s.mLayers[0]}) {
    EXPECT_FLOAT_EQ(o->mAlpha, 255.0f);
    EXPECT_FLOAT_EQ(o->mScale, 1.0f);
    EXPECT_FLOAT_EQ(o->mAngle, 0.0f);
    EXPECT_FALSE(o->mVisible);
    EXPECT_FALSE(o->mRotated);
  }
  const ComicsObject& o = s.mObjects[0];
  EXPECT_FLOAT_EQ(o.mX, 12.5f);
  EXPECT_FLOAT_EQ(o.mY, -3.0f);
  EXPECT_FLOAT_EQ(o.mStartTime, 1.5f);
  EXPECT_EQ(o.mId, 7);
  EXPECT_EQ(o.mOnStart, 2);
  EXPECT_EQ(o.mOnEnd, 1);
  EXPECT_FALSE(o.mRepeat);  // only layers repeat
  EXPECT_TRUE(s.mLayers[0].mRepeat);
  EXPECT_FLOAT_EQ(s.mLayers[0].mLayerStartTime, 2.0f);
  EXPECT_EQ(s.mLayers[0].mId, 4);
}

// A layer's animation is stored twice, in the working list and in the saved list that a repeating
// layer restarts from. An object's animation goes to the working list alone, so its saved lists
// stay empty.
TEST(ComicsObjects, LayerAnimationsAreSavedObjectAnimationsAreNot) {
  const Read r = readText(scene(
      "<Object_1><Move_1 x=\"5\" y=\"6\" start=\"1\" end=\"2\" speed=\"0.5\" layerstrt=\"9\"/>"
      "<Fade_1 alpha=\"0\"/><Walk_1/><Scale_1/><Image_1/><Rotate_1/></Object_1>"
      "<Layer_1><LayerMv_1 x=\"7\" y=\"8\" start=\"1\" end=\"4\" speed=\"2\" layerstrt=\"3\"/>"
      "<LayerFd_1/><LayerWlk_1/><LayerScl_1/><LayerImg_1/><LayerRtt_1/></Layer_1>"));
  ASSERT_EQ(r.scenes.size(), 1u);
  // The at call throws on an empty list, so a missing owner fails the test instead of reading past
  // the end.
  const ComicsObject& o = r.scenes[0].mObjects.at(0);
  ASSERT_EQ(o.mMoves.size(), 1u);
  EXPECT_TRUE(o.mMovesSaved.empty());
  EXPECT_EQ(o.mMoves[0].mTargetX, 5);
  EXPECT_EQ(o.mMoves[0].mTargetY, 6);
  EXPECT_FLOAT_EQ(o.mMoves[0].mSpeed, 0.5f);
  // The script gives this move a layerstrt of 9, and the record still holds 0.
  EXPECT_FLOAT_EQ(o.mMoves[0].mLayerStartTime, 0.0f);  // objects' animations have none
  // One animation of each kind besides the move: fade, walk, scale, image swap and rotation, five
  // in total.
  EXPECT_EQ(o.mFades.size() + o.mWalks.size() + o.mScales.size() + o.mImageSwaps.size() +
                o.mRotates.size(),
            5u);
  EXPECT_EQ(o.mFadesSaved.size() + o.mWalksSaved.size() + o.mScalesSaved.size() +
                o.mImageSwapsSaved.size() + o.mRotatesSaved.size(),
            0u);

  const ComicsObject& l = r.scenes[0].mLayers.at(0);
  ASSERT_EQ(l.mMoves.size(), 1u);
  ASSERT_EQ(l.mMovesSaved.size(), 1u);
  EXPECT_EQ(l.mMovesSaved[0].mTargetX, 7);
  EXPECT_EQ(l.mMovesSaved[0].mTargetY, 8);
  EXPECT_FLOAT_EQ(l.mMovesSaved[0].mEndTime, 4.0f);
  EXPECT_FLOAT_EQ(l.mMoves[0].mLayerStartTime, 3.0f);
  // The saved copy must carry the layer start as well, since a restart takes its values from
  // there.
  EXPECT_FLOAT_EQ(l.mMovesSaved[0].mLayerStartTime, 3.0f);
  EXPECT_EQ(l.mFades.size(), 1u);
  EXPECT_EQ(l.mFadesSaved.size(), 1u);
  EXPECT_EQ(l.mWalksSaved.size(), 1u);
  EXPECT_EQ(l.mScalesSaved.size(), 1u);
  EXPECT_EQ(l.mImageSwapsSaved.size(), 1u);
  EXPECT_EQ(l.mRotatesSaved.size(), 1u);
  EXPECT_FLOAT_EQ(l.mWalks[0].mBaseY, -1.0f);
}

// The order of the start tags decides the owner, not nesting. Move_1 is a sibling of Object_2 and
// still joins it. Objects and layers each have their own last owner, so Scale_1 goes back to
// Object_2 although two layers were opened in between.
TEST(ComicsObjects, AnimationsGoToTheLastOwnerWhereverTheyStand) {
  const Read r =
      readText(scene("<Object_1/><Object_2/><Move_1 x=\"1\"/><Layer_1/><Layer_2/><LayerFd_1/>"
                     "<Scale_1 scale=\"2\"/>"));
  const ComicsScene& s = r.scenes.at(0);
  EXPECT_TRUE(s.mObjects[0].mMoves.empty());
  EXPECT_EQ(s.mObjects[1].mMoves.size(), 1u);
  EXPECT_EQ(s.mObjects[1].mScales.size(), 1u);
  EXPECT_TRUE(s.mLayers[0].mFades.empty());
  EXPECT_EQ(s.mLayers[1].mFades.size(), 1u);
}

// Action_2 is already closed when RemoveObj_1 and RemoveLay_1 come, yet both join it. The first
// list therefore holds one action and the second holds three.
TEST(ComicsActions, ActionsJoinTheLastListEvenOutsideIt) {
  const Read r =
      readText(scene("<Action_1><PlaySnd_1 value1=\"4\" value2=\"9\"/></Action_1>"
                     "<Action_2><StopSnd_1 value1=\"4\"/></Action_2><RemoveObj_1 value1=\"2\"/>"
                     "<RemoveLay_1 value1=\"3.9\"/>"));
  const ComicsScene& s = r.scenes.at(0);
  ASSERT_EQ(s.mActionLists.size(), 2u);
  ASSERT_EQ(s.mActionLists[0].mActions.size(), 1u);
  EXPECT_EQ(s.mActionLists[0].mActions[0].mType, int(ComicsActionType::kPlaySound));
  // The value comes from value1. The 9 in value2 does not reach it.
  EXPECT_EQ(s.mActionLists[0].mActions[0].mValue, 4);
  ASSERT_EQ(s.mActionLists[1].mActions.size(), 3u);
  EXPECT_EQ(s.mActionLists[1].mActions[0].mType, int(ComicsActionType::kStopSound));
  EXPECT_EQ(s.mActionLists[1].mActions[1].mType, int(ComicsActionType::kRemoveObject));
  EXPECT_EQ(s.mActionLists[1].mActions[1].mValue, 2);
  EXPECT_EQ(s.mActionLists[1].mActions[2].mType, int(ComicsActionType::kRemoveLayer));
  // The fraction is cut, not rounded: 3.9 becomes 3.
  EXPECT_EQ(s.mActionLists[1].mActions[2].mValue, 3);
  // Here the kind is chosen by a word instead of a tag. A known word gives its type number, and a
  // word that names no action gives type 0.
  EXPECT_EQ(comicsActionKind(L"removeLayer", 5).mType, 4);
  EXPECT_EQ(comicsActionKind(L"jump", 5).mType, 0);
}

// Every case puts an element ahead of the owner it needs. The reading goes on and still makes its
// scene, the element is dropped rather than kept for an owner that comes later, and the log names
// its tag.
TEST(ComicsOwners, ContentBeforeItsOwnerIsSkippedAndLogged) {
  const struct {
    const char* text;
    const char* tag;
  } cases[] = {
      {"<Scene_1><Background/><Move_1/><Object_1/></Scene_1>", "Move_1"},
      {"<Scene_1><Background/><Object_1/><LayerRtt_1/></Scene_1>", "LayerRtt_1"},
      {"<Scene_1><Background/><PlaySnd_1 value1=\"1\"/><Action_1/></Scene_1>", "PlaySnd_1"},
      {"<Object_1/><Text_1/><Scene_1><Background/></Scene_1>", "Object_1"},
  };
  // In the second case an object is open but no layer is, so LayerRtt_1 has no owner: the object
  // does not stand in for a layer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Read r = readText(script(c.text));
    ASSERT_EQ(r.scenes.size(), 1u);
    const ComicsScene& s = r.scenes[0];
    for (const ComicsObject& o : s.mObjects) EXPECT_TRUE(o.mMoves.empty());
    for (const ComicsActionList& l : s.mActionLists) EXPECT_TRUE(l.mActions.empty());
    EXPECT_TRUE(s.mTexts.empty());
    // Fatal, because the next lines index the first problem. The list may be longer than one, as
    // the last case has two elements ahead of the scene, so the size is not fixed here.
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(r.problems[0].find(c.tag), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find("skipped"), std::string::npos) << r.problems[0];
  }
}

// A table of single attributes and the numbers they end up as. Readings differ by field: some cut
// a fraction, some refuse it, some clamp, and some fall back to a default, so changing one shared
// reading can move several rows.
TEST(ComicsReadings, AttributeValuesReadAsTheirFieldsSay) {
  // A one with forty zeros, 1e40, which is beyond the largest float of about 3.4e38.
  const std::string huge = "1" + std::string(40, '0');
  // Each case: one element in a scene with an object and a layer, and what its record shows.
  struct Case {
    // The field getter turns flags, integers and floats into a double, so one column can hold each
    // expected value. A double holds every 32-bit integer exactly.
    std::string content;
    std::function<double(const ComicsScene&)> field;
    double expected;
  };
  // Repeat is read as an integer and compared with 1: "1" and "0x1" switch it on, "2" and the word
  // "true" do not.
  const auto layerRepeat = [](const ComicsScene& s) { return double(s.mLayers.back().mRepeat); };
  // The speed is cut to an integer, so 3.9 gives 3. A result below 1, such as 0.5 cut to 0 or a
  // negative number, becomes 1, and so does a number out of range.
  const auto fadeSpeed = [](const ComicsScene& s) { return double(s.mFadeSpeed); };
  // Unlike repeat, a number other than zero is enough here: 0.5 gives true, so it is not cut to 0
  // first. A word that is no number gives false.
  const auto noBars = [](const ComicsScene& s) { return double(s.mDontDrawLayer); };
  // The flag is set when dest is 0 after its fraction is cut, so 0.7 and a missing dest count as
  // rising, while 1 and -1 do not.
  const auto rising = [](const ComicsScene& s) {
    return double(s.mObjects.back().mRotates.back().mIncreasing);
  };
  const auto bg = [&](const std::string& attr) {
    return script("<Scene_1><Background " + attr + "/></Scene_1>");
  };
  // Supplies Object_1 in advance, so that an animation in the content has an owner. An Object_2 in
  // the content then becomes the last object, which is the one the getters look at.
  const auto obj = [&](const std::string& content) {
    return script("<Scene_1><Background/><Object_1/>" + content + "</Scene_1>");
  };
  // In the later rows an id cuts its fraction, so -2147483648.9 gives the lowest 32-bit integer,
  // while 99999999999 does not fit and gives 0. A coordinate takes no exponent, so 1e3 reads as 0.
  // Alpha is clamped to 0 through 255.
  const std::vector<Case> cases = {
      {obj("<Layer_1 repeat=\"1\"/>"), layerRepeat, 1},
      {obj("<Layer_1 repeat=\"0x1\"/>"), layerRepeat, 1},
      {obj("<Layer_1 repeat=\"true\"/>"), layerRepeat, 0},
      {obj("<Layer_1 repeat=\"2\"/>"), layerRepeat, 0},
      {bg(""), fadeSpeed, 1},
      {bg("fadespeed=\"0\""), fadeSpeed, 1},
      {bg("fadespeed=\"3.9\""), fadeSpeed, 3},
      {bg("fadespeed=\"0.5\""), fadeSpeed, 1},
      {bg("fadespeed=\"-4\""), fadeSpeed, 1},
      {bg("fadespeed=\"" + huge + "\""), fadeSpeed, 1},
      {bg("dontdrawlayer=\"0.5\""), noBars, 1},
      {bg("dontdrawlayer=\"yes\""), noBars, 0},
      {obj("<Rotate_1 dest=\"0\"/>"), rising, 1},
      {obj("<Rotate_1/>"), rising, 1},
      {obj("<Rotate_1 dest=\"0.7\"/>"), rising, 1},
      {obj("<Rotate_1 dest=\"1\"/>"), rising, 0},
      {obj("<Rotate_1 dest=\"-1\"/>"), rising, 0},
      {obj("<Object_2 id=\"99999999999\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mId); }, 0},
      {obj("<Object_2 id=\"-2147483648.9\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mId); }, -2147483648.0},
      {obj("<Object_2 x=\"" + huge + "\" y=\"1e3\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mX + s.mObjects.back().mY); }, 0},
      {obj("<Fade_1 alpha=\"300\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mFades.back().mTargetAlpha); },
       255},
      {obj("<Fade_1 alpha=\"-5\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mFades.back().mTargetAlpha); },
       0},
      {obj("<Walk_1 speed=\"2.5\"/>"),
       [](const ComicsScene& s) { return double(s.mObjects.back().mWalks.back().mSpeed); }, 0},
      {obj("<Walk_1 speed=\"0x10\" amp=\"4.5\" dur=\"100\"/>"),
       [](const ComicsScene& s) {
         // One sum checks three readings: hexadecimal 0x10 gives 16, and with 4.5 and 100 the
         // total is 120.5. The row before shows that the same speed refuses a fraction, 2.5 giving
         // 0.
         const ComicsWalk& w = s.mObjects.back().mWalks.back();
         return double(w.mSpeed) + w.mAmplitude + w.mWaveLength;
       },
       16 + 4.5 + 100},
      {obj("<Image_1 dontChangeCoords=\"1\" x=\"3\" y=\"0x2\"/>"),
       [](const ComicsScene& s) {
         // The flag counts 1, x counts 3 and y, written as 0x2, counts 2, which makes 6.
         const ComicsImageSwap& i = s.mObjects.back().mImageSwaps.back();
         return double(i.mDontChangeCoords) + i.mX + i.mY;
       },
       6},
      {obj("<Move_1 x=\"2.5\" y=\"+4\"/>"),
       [](const ComicsScene& s) {
         // Move targets refuse both forms: 2.5 has a fraction and +4 a leading plus sign, so each
         // reads as 0.
         const ComicsMove& m = s.mObjects.back().mMoves.back();
         return double(m.mTargetX + m.mTargetY);
       },
       0},
  };
  for (const Case& c : cases) {
    // Puts the script text into the failure message, since the rows share the same assertions.
    SCOPED_TRACE(c.content);
    const Read r = readText(c.content);
    ASSERT_EQ(r.scenes.size(), 1u);
    EXPECT_DOUBLE_EQ(c.field(r.scenes[0]), c.expected);
  }
}

// A caption holds no text of its own in the script. Its textid is appended to IDS_COMICS_TEXT_ and
// looked up through the assets, and a text that is not found leaves the caption in place with an
// empty string.
TEST(ComicsReadings, CaptionsZoomsAndTheirTexts) {
  comicstest::RecordingComicsAssets assets;
  assets.texts[L"IDS_COMICS_TEXT_901"] = L"Hello";
  const Read r = readText(
      assets, scene("<Text_1 start_time=\"1.5\" speed=\"2\" textid=\"901\" avatar=\"4\" "
                    "onStart=\"1\" onEnd=\"2\" dontstopscene=\"1\"/><Text_2 textid=\"902\"/>"
                    "<Zoom_1 x=\"500\" y=\"300.5\" start_time=\"1\" end_time=\"4\" zoom=\"1.5\" "
                    "speed=\"0.01\" zoomoutspeed=\"0.02\"/>"));
  const ComicsScene& s = r.scenes.at(0);
  ASSERT_EQ(s.mTexts.size(), 2u);
  EXPECT_EQ(s.mTexts[0].mText, L"Hello");
  EXPECT_FLOAT_EQ(s.mTexts[0].mStartTime, 1.5f);
  EXPECT_FLOAT_EQ(s.mTexts[0].mSpeed, 2.0f);
  EXPECT_EQ(s.mTexts[0].mAvatar, 4);
  EXPECT_EQ(s.mTexts[0].mOnStart, 1);
  EXPECT_EQ(s.mTexts[0].mOnEnd, 2);
  EXPECT_TRUE(s.mTexts[0].mDontStopScene);
  EXPECT_FALSE(s.mTexts[0].mActive);
  EXPECT_EQ(s.mTexts[1].mText, L"");
  EXPECT_EQ(assets.textRequests[1], L"IDS_COMICS_TEXT_902");
  ASSERT_EQ(s.mZooms.size(), 1u);
  EXPECT_FLOAT_EQ(s.mZooms[0].mX, 500.0f);
  // The script says 300.5. A fraction makes this reading give 0, not 300, in contrast to ids,
  // where the fraction is cut.
  EXPECT_FLOAT_EQ(s.mZooms[0].mY, 0.0f);  // an integer reading
  EXPECT_FLOAT_EQ(s.mZooms[0].mZoom, 1.5f);
  EXPECT_FLOAT_EQ(s.mZooms[0].mEndTime, 4.0f);
  EXPECT_FLOAT_EQ(s.mZooms[0].mZoomOutSpeed, 0.02f);
  EXPECT_FALSE(s.mZooms[0].mZoomingIn);
}

// Each axis has its own factor, the screen size of 1024 by 768 divided by the picture size, and at
// most 1. A width of 2048 gives 0.5 and a height of 1536 gives 0.5, while 800 by 600 stays at 1
// instead of growing.
TEST(ComicsPictures, FitFactorsShrinkOnlyWhatIsBiggerThanTheScreen) {
  comicstest::RecordingComicsAssets assets;
  assets.pictures[L"data/wide"] = {2048, 768};
  assets.pictures[L"data/small"] = {800, 600};
  assets.pictures[L"data/tall"] = {1024, 1536};
  const Read r = readText(assets, script("<Scene_1><Background image=\"wide\"/></Scene_1>"
                                         "<Scene_2><Background image=\"small\"/></Scene_2>"
                                         "<Scene_3><Background image=\"gone\"/></Scene_3>"
                                         "<Scene_4><Background image=\"tall\"/></Scene_4>"));
  ASSERT_EQ(r.scenes.size(), 4u);
  const float expected[][2] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(r.scenes[i].mFitScaleX, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(r.scenes[i].mFitScaleY, expected[i][1]) << i;
  }
  // A picture that cannot be found still leaves a scene with factors of 1, and Scene_4 after it is
  // read as usual. The one problem names the path with its data/ prefix.
  EXPECT_EQ(r.scenes[2].mBackground.Get(), nullptr);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("data/gone"), std::string::npos);
}

TEST(ComicsPictures, NamesThatLeaveTheDataFolderAreRefusedWithoutARequest) {
  comicstest::RecordingComicsAssets assets;
  assets.pictures[L"data/comics/c9/bg"] = {4, 4};
  // These names are the decoded form of the bytes in the script below: C3 A9 becomes U+00E9, and
  // E2 82 AC becomes U+20AC.
  assets.pictures[L"data/caf\u00e9"] = {4, 4};
  assets.pictures[L"data/\u20ac/x"] = {4, 4};
  // UTF-8 with a mark, so that the euro sign reads as itself.
  const Read good =
      readText(assets, "\xEF\xBB\xBF" + scene("<Object_1 image=\"comics/c9/bg\"/>"
                                              "<Object_2 image=\"caf\xC3\xA9\"/>"
                                              "<Object_3 image=\"\xE2\x82\xAC/x\"/>"));
  ASSERT_EQ(good.scenes.at(0).mObjects.size(), 3u);
  for (const ComicsObject& o : good.scenes[0].mObjects) EXPECT_NE(o.mImage.Get(), nullptr);
  EXPECT_TRUE(good.problems.empty());

  // Names with a parent step, a leading slash, an empty part, a single dot, a backslash or a drive
  // letter. A trailing slash counts as an empty last part.
  for (const char* name : {"../x", "/etc/x", "a//b", "a/./b", "a\\..\\b", "C:\\x", "a/"}) {
    SCOPED_TRACE(name);
    // New assets for each name, so that an empty request list speaks for this name alone.
    comicstest::RecordingComicsAssets fresh;
    const Read bad = readText(fresh, scene(std::string("<Object_1 image=\"") + name + "\"/>"));
    EXPECT_EQ(bad.scenes.at(0).mObjects.at(0).mImage.Get(), nullptr);
    // The name is judged before the assets are asked, so a refused name causes no lookup at all.
    // The object itself stays in the scene, without a picture.
    EXPECT_TRUE(fresh.imageRequests.empty());
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_NE(bad.problems[0].find("refused"), std::string::npos);
  }
}

// Each sound takes the highest free slot, starting at 1023, so three sounds get 1023, 1022 and
// 1021. Every loaded slot is then marked as kept and given the volume 100.
TEST(ComicsSounds, SlotsCountDownAndAreKept) {
  comicstest::RecordingComicsAssets assets;
  assets.sounds = {L"data/s/a", L"data/s/b", L"data/s/c"};
  const Read r = readText(
      assets, scene("<Sound_1 id=\"1\" path=\"data/s/a\"/><Sound_2 id=\"2\" path=\"data/s/b\"/>"
                    "<Sound_3 id=\"3\" path=\"data/s/c\"/>"));
  const auto& sounds = r.scenes.at(0).mSounds;
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0].mSampleId, 1023);
  EXPECT_EQ(sounds[1].mSampleId, 1022);
  EXPECT_EQ(sounds[2].mSampleId, 1021);
  EXPECT_EQ(sounds[1].mId, 2);
  EXPECT_EQ(sounds[1].mPath, L"data/s/b");
  EXPECT_EQ(assets.kept, (std::vector<std::int32_t>{1023, 1022, 1021}));
  EXPECT_EQ(assets.volumes, (std::vector<std::int32_t>{100, 100, 100}));
}

// Slot 1022 is tried for the second sound, the load fails, and the slot stays free for the third.
// The failed sound keeps its record with -1 as its slot.
TEST(ComicsSounds, AMissingSoundHoldsNoSlotAndTheNextTakesIt) {
  comicstest::RecordingComicsAssets assets;
  assets.sounds = {L"data/s/a", L"data/s/c"};
  const Read r = readText(
      assets, scene("<Sound_1 id=\"1\" path=\"data/s/a\"/><Sound_2 id=\"2\" path=\"data/s/b\"/>"
                    "<Sound_3 id=\"3\" path=\"data/s/c\"/>"));
  const auto& sounds = r.scenes.at(0).mSounds;
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0].mSampleId, 1023);
  EXPECT_EQ(sounds[1].mSampleId, -1);
  EXPECT_EQ(sounds[2].mSampleId, 1022);
  // The load list records attempts, so 1022 appears twice. The kept list below holds just the
  // slots whose load succeeded.
  const std::vector<std::pair<std::int32_t, std::wstring>> loads = {
      {1023, L"data/s/a"}, {1022, L"data/s/b"}, {1022, L"data/s/c"}};
  EXPECT_EQ(assets.loads, loads);
  EXPECT_EQ(assets.kept, (std::vector<std::int32_t>{1023, 1022}));
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("data/s/b"), std::string::npos);
}

TEST(ComicsSounds, NoFreeSlotOrARefusedPathLoadsNothing) {
  comicstest::RecordingComicsAssets full;
  full.sounds = {L"data/s/a"};
  // Occupies all slots from 0 to 1023. With none free the reader must not attempt a load, since
  // that would replace a sample in use.
  for (std::int32_t id = 0; id < 1024; ++id) full.usedSlots.insert(id);
  const Read r = readText(full, scene("<Sound_1 path=\"data/s/a\"/>"));
  EXPECT_EQ(r.scenes.at(0).mSounds.at(0).mSampleId, -1);
  EXPECT_TRUE(full.loads.empty());

  // Unlike picture names, which get data/ put in front, a sound path has to carry that prefix
  // itself. That is why sounds/x and a bare data are refused along with the absolute and climbing
  // paths.
  for (const char* path : {"../x", "/abs", "C:\\x", "data/../x", "sounds/x", "data", ""}) {
    SCOPED_TRACE(path);
    comicstest::RecordingComicsAssets assets;
    const Read bad = readText(assets, scene(std::string("<Sound_1 path=\"") + path + "\"/>"));
    EXPECT_EQ(bad.scenes.at(0).mSounds.at(0).mSampleId, -1);
    EXPECT_TRUE(assets.loads.empty());
    // The path is judged before a slot is requested, so a refusal leaves the slots untouched.
    EXPECT_EQ(assets.freeIdRequests, 0);
    EXPECT_EQ(bad.problems.size(), 1u);
  }
}

// Object_2 is still open when Scene_2 closes, which ends the reading there. Both objects of the
// second scene were already recorded at their start tags and remain, while Scene_3 lies behind the
// break and is not read.
TEST(ComicsFiles, AScriptBrokenAfterItsSecondSceneKeepsWhatWasRead) {
  const Read r = readText(
      "<Comicses><Comics_3><Scene_1><Background/><Object_1/></Scene_1>"
      "<Scene_2><Background/><Object_1/><Object_2></Scene_2><Scene_3><Background/>");
  ASSERT_EQ(r.scenes.size(), 2u);
  EXPECT_EQ(r.scenes[1].mObjects.size(), 2u);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("comics_3.xml"), std::string::npos);
}
