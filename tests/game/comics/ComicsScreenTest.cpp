// The comics screen: closing once, keys, the drawing order, the caption box and its line breaks,
// the bars and the Skip button, the prompt, the music and the focus sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "tests/game/comics/ComicsPlayerSupport.h"

using namespace Plumo;
using comicstest::ComicsPlayerTest;

namespace {

using ComicsScreen = ComicsPlayerTest;

// Drives the comics player by keys, clicks and frames, then checks the recorded sound calls, the
// last drawing and the stage's log of closed actors. A test adds its scenes first, then calls
// frame, which updates, steps and draws. Since frame clears the drawing record before each draw, g
// holds one draw only, while mCalls keeps growing until a test clears it. Tests that need a fresh
// player replace comics and must add their scenes again.
TEST_F(ComicsScreen, EveryWayOfClosingClosesOnlyOnce) {
  struct Case {
    const char* name;
    void (*act)(Comics&);
  };
  const Case cases[] = {{"escape twice",
                         [](Comics& c) {
                           c.KeyDown(Comics::kEscapeKey);
                           c.KeyDown(Comics::kEscapeKey);
                         }},
                        {"skip button, then a click and space",
                         [](Comics& c) {
                           c.ButtonDepress(Comics::kSkipButtonId);
                           c.MouseDown(10, 10, 1);
                           c.KeyDown(Comics::kSpaceKey);
                         }},
                        {"escape, then the skip button", [](Comics& c) {
                           c.KeyDown(Comics::kEscapeKey);
                           c.Skip();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mStageLog.closed.clear();
    comics = std::make_unique<Comics>(9, assets);
    addScene(100.0f).mTexts.push_back(caption(3, 1.0f));
    frames(5);
    c.act(*comics);
    frames(400);  // the automatic click would come meanwhile
    EXPECT_EQ(closes(), 1u);
    GameTheater::Stage::Instance().ShowActor(L"Comics", nullptr, &mStageLog, false,
                                             GameTheater::Stage::kNoTransition);
  }
  EXPECT_EQ(calls("FadeOutAllStreams").size(), 3u);
}

TEST_F(ComicsScreen, AfterTheEndOnlyTheFirstRequestCloses) {
  // Way 0 clicks before the frame that follows the end, ways 1 and 2 press a key after it. The
  // order matters because that frame closes the comics by itself.
  for (const int way : {0, 1, 2}) {
    SCOPED_TRACE(way);
    mStageLog.closed.clear();
    comics = std::make_unique<Comics>(9, assets);
    addScene(0.2f);
    // framesUntil gives -1 when its limit runs out, so a positive count means that the scene
    // really ended.
    ASSERT_GT(framesUntil([&] { return comics->mFinished; }), 0);
    if (way == 0) comics->MouseDown(0, 0, 1);  // the click comes before the frame's own close
    frame();
    if (way == 1) comics->KeyDown(Comics::kEscapeKey);
    if (way == 2) comics->KeyDown(Comics::kSpaceKey);
    // A late second close would take the actor named Below, which reports to the same log, and the
    // count would become 2.
    frames(400);
    EXPECT_EQ(closes(), 1u);
    GameTheater::Stage::Instance().ShowActor(L"Comics", nullptr, &mStageLog, false,
                                             GameTheater::Stage::kNoTransition);
  }
}

TEST_F(ComicsScreen, SpaceIsAClickAndOtherKeysDoNothing) {
  addScene(100.0f).mTexts.push_back(caption(300, 1.0f));
  frames(2);
  for (const std::int32_t key : {1, 5, 13, 23, 25, 100, -1}) comics->KeyDown(key);
  EXPECT_EQ(scene().mTexts[0].mSpeed, 1.0f);
  EXPECT_EQ(closes(), 0u);
  EXPECT_TRUE(calls("PlaySampleGap").empty());
  comics->KeyDown(Comics::kSpaceKey);
  // A click on a caption that is still being written speeds it up from 1 to 100 and leaves it in
  // place, so the new speed shows that space took the click path.
  EXPECT_EQ(scene().mTexts[0].mSpeed, 100.0f);
}

TEST_F(ComicsScreen, TheSkipActionClicksFadesTheMusicAndStopsEverySample) {
  addScene(100.0f);
  comics->KeyDown(Comics::kEscapeKey);
  // Keeps just the three calls of interest in the order they were recorded, so other sound calls
  // in between do not matter.
  const std::vector<std::string> order = [&] {
    std::vector<std::string> names;
    for (const auto& c : mCalls.all())
      if (c.name == "PlaySampleGap" || c.name == "FadeOutAllStreams" || c.name == "StopAllSamples")
        names.push_back(c.name);
    return names;
  }();
  EXPECT_EQ(order,
            (std::vector<std::string>{"PlaySampleGap", "FadeOutAllStreams", "StopAllSamples"}));
  EXPECT_TRUE(comics->mMusicStopped);
  EXPECT_TRUE(comics->mClosing);
  EXPECT_EQ(mStageLog.results, (std::vector<std::int32_t>{0}));
}

TEST_F(ComicsScreen, TheMusicStartsOnceAfterTheAudioIsReset) {
  addScene(0.3f);
  addScene(0.3f);
  frames(100);
  EXPECT_EQ(comics->mCurrentScene, 1);
  EXPECT_TRUE(comics->mMusicStarted);
  // A hundred frames and a change of scene still give a single call, so the reset belongs to the
  // start of the comic and not to each scene.
  EXPECT_EQ(calls("MuteLoopingSamples").size(), 1u);
}

TEST_F(ComicsScreen, TheDrawingFollowsItsOrder) {
  ComicsScene& s = addScene(100.0f);
  s.mObjects.push_back(picture(10, 20));
  s.mLayers.push_back(picture(30, 40));
  s.mLayers[0].mAlpha = 128.0f;
  s.mTexts.push_back(caption(3, 1.0f));
  frames(4);
  // These values are set after the frames and drawn by a direct Draw, so no update can change
  // them. Both alphas lie outside the range on purpose: 270 must be drawn as 255 and -10 as 0.
  comics->mFading = true;
  comics->mFadeAlpha = 270;
  comics->mBlinkAlpha = -10;
  g.mCalls.clear();
  comics->Draw(&g);
  std::vector<std::string> names;
  for (const auto& c : g.mCalls)
    if (c.name != "Color" && c.name != "Tint") names.push_back(c.name);
  // The second Fill is the scene-change overlay. It covers the background, objects and layers,
  // while the two bars, the portrait, the caption and the prompt are drawn over it.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Push", "Fill", "Image", "Transform", "Transform", "Fill",
                                      "Image", "Image", "Image", "Text", "Text", "Pop"}));
  // The test picture is 40 x 20, so the object at (10, 20) has its centre at (30, 30) and the
  // layer at x 30 has its centre at x 50.
  const auto transforms = g.Only("Transform");
  // Objects first, then layers, each about its own centre and tinted with its alpha.
  EXPECT_FLOAT_EQ(transforms[0].x, 30.0f);
  EXPECT_FLOAT_EQ(transforms[0].y, 30.0f);
  EXPECT_FLOAT_EQ(transforms[1].x, 50.0f);
  EXPECT_TRUE(transforms[1].tint);
  EXPECT_EQ(transforms[1].color.GetAlpha(), 128);
  EXPECT_EQ(transforms[0].args, (std::vector<std::int32_t>{0, 0, 40, 20}));
  // The overlay and the prompt are clamped to 0..255.
  const auto fills = g.Only("Fill");
  EXPECT_EQ(fills[1].color.GetAlpha(), 255);
  EXPECT_EQ(g.Only("Text").back().color.GetAlpha(), 0);
}

TEST_F(ComicsScreen, TheBarsAndTheSkipButtonFrameTheSceneUnlessTheSceneSaysNo) {
  addScene(100.0f);
  ButtonWidget* skip = comics->mSkipButton;
  // The button starts one bar height above its place, at -48, and the first frame that shows the
  // bars brings it to 12.
  EXPECT_EQ(skip->mY, 12 - 60);
  frame();
  const auto images = g.Only("Image");
  ASSERT_EQ(images.size(), 3u);  // the background and the two bars
  EXPECT_EQ(images[1].args, (std::vector<std::int32_t>{0, 0}));
  // The lower bar starts at y 709 and is 60 high, so it ends at row 768, one past the last screen
  // row, 767.
  EXPECT_EQ(images[2].args, (std::vector<std::int32_t>{0, 768 + 1 - 60}));
  EXPECT_EQ(skip->mX, 854);
  EXPECT_EQ(skip->mY, 12);
  EXPECT_EQ(skip->mWidth, 157);

  // A new player is needed because the button of the first one has already moved down.
  comics = std::make_unique<Comics>(9, assets);
  addScene(100.0f).mDontDrawLayer = true;
  frame();
  EXPECT_EQ(g.Only("Image").size(), 1u);
  EXPECT_EQ(comics->mSkipButton->mY, 12 - 60);
}

TEST_F(ComicsScreen, TheCaptionBoxPlacesItsLinesAvatarAndPrompt) {
  comics->mTextAreaSize = 25;
  ComicsScene& s = addScene(100.0f);
  ComicsText first = caption(100, 200.0f);
  // At 10 px a character the 100 characters need 1000 px, too wide for one line, so the text
  // breaks at its only space.
  first.mText = std::wstring(60, L'a') + L" " + std::wstring(39, L'b');
  s.mTexts.push_back(first);
  s.mTexts.push_back(caption(5, 200.0f));  // active too, but not drawn
  // At speed 200 one frame is enough to finish the 100 characters, which is why the prompt is
  // there as a third text.
  frame();
  const auto texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 3u);
  // Broken after the space, at y 601 and one FONT_SILVER line below.
  EXPECT_EQ(texts[0].text, std::wstring(60, L'a') + L" ");
  EXPECT_EQ(texts[0].args[0], 100);
  EXPECT_EQ(texts[0].args[1], 601);
  EXPECT_EQ(texts[1].text, std::wstring(39, L'b'));
  EXPECT_EQ(texts[1].args[1], 601 + 16);
  EXPECT_EQ(texts[0].color, Color(255, 255, 255, 255));
  // The prompt: centred, 2 px above the bottom edge.
  EXPECT_EQ(texts[2].text, L"Click");
  // Five letters of 6 px make the prompt 30 px wide, so it starts 15 px left of the middle, at
  // 497.
  EXPECT_EQ(texts[2].args[0], 512 - 15);
  EXPECT_EQ(texts[2].args[1], 768 - 2 - 16);
  // The portrait of avatar 4 once per line.
  const auto images = g.Only("Image");
  // The background, the two bars and two portraits, one for each caption line.
  ASSERT_EQ(images.size(), 5u);
  EXPECT_EQ(images[3].args, (std::vector<std::int32_t>{4, 768 - 150 - 10}));
  EXPECT_EQ(comics->mShownText, 0);
}

TEST_F(ComicsScreen, AvatarsOutsideOneToSixDrawNoPortraitButTheText) {
  // Avatar 4 is the counter-check: its portrait adds a fourth image to the background and the two
  // bars.
  for (const std::int32_t avatar : {0, 7, -1, 4}) {
    SCOPED_TRACE(avatar);
    comics = std::make_unique<Comics>(9, assets);
    ComicsText t = caption(5, 1.0f);
    t.mAvatar = avatar;
    addScene(100.0f).mTexts.push_back(t);
    // One frame at speed 1 does not finish five characters, so the caption is the only text and no
    // prompt is counted.
    frame();
    EXPECT_EQ(g.Only("Text").size(), 1u);
    EXPECT_EQ(g.Only("Image").size(), avatar == 4 ? 4u : 3u);
  }
}

TEST_F(ComicsScreen, LineBreaksAlwaysAdvance) {
  struct Case {
    int advance;
    std::wstring text;
    // The number of characters each FindLineBreak call takes, in order; they add up to the length
    // of the text.
    std::vector<std::size_t> lines;
  };
  // At 10 px a character 87 fit on a line and the 88th overflows. In the last case the line ends
  // after the space, 6 characters in; the d and 86 e fill the next 87, and 4 are left.
  const std::vector<Case> cases{
      {10, std::wstring(95, L'w'), {87, 8}},           // a 950 px word
      {900, L"abc", {1, 1, 1}},                        // every character overflows alone
      {10, L"", {}},                                   // nothing to break
      {10, std::wstring(86, L'a') + L"!b", {87, 1}},   // a break character that fits
      {10, std::wstring(87, L'a') + L"?bb", {88, 2}},  // one that overflows ends its line
      {10, L"a,b.c d" + std::wstring(90, L'e'), {6, 87, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.advance);
    controltest::TestFont font(c.advance);
    FONT_SILVER = &font;
    std::wstring rest = c.text;
    std::vector<std::size_t> lines;
    // The limit of 1000 lines turns a break of length 0 into a failed comparison instead of an
    // endless loop.
    while (!rest.empty() && lines.size() < 1000) {
      const std::size_t k = comics->FindLineBreak(rest);
      lines.push_back(k);
      rest.erase(0, k);
    }
    EXPECT_EQ(lines, c.lines);
    // Puts the fixture's font back before the local one is destroyed, or the global pointer would
    // be left dangling.
    FONT_SILVER = mSilver.get();
  }
}

TEST_F(ComicsScreen, AClickRemovesTheShownCaptionAndTheNextTakesItsPlace) {
  ComicsScene& s = addScene(100.0f);
  ComicsText a = caption(3, 10.0f);
  a.mDontStopScene = true;
  s.mTexts.push_back(a);
  s.mTexts.push_back(caption(4, 10.0f));
  frame();
  ASSERT_TRUE(scene().mTexts[0].mEnded);
  comics->MouseDown(0, 0, 1);
  // The finished caption is erased from the scene, so the second moves from index 1 to 0. The
  // shown index is -1 until the next frame picks a caption again.
  ASSERT_EQ(scene().mTexts.size(), 1u);
  EXPECT_EQ(scene().mTexts[0].mText.size(), 4u);
  EXPECT_EQ(comics->mShownText, -1);
  frame();
  EXPECT_EQ(g.Only("Text").front().text, L"aaaa");
  comics->MouseDown(0, 0, 1);
  EXPECT_TRUE(scene().mTexts.empty());
}

// The focus hooks with a sample playing on the virtual output.
TEST_F(ComicsScreen, FocusChangesPauseAndResumeTheComicsSound) {
  // With no sample playing, neither hook may make a recorded call.
  comics->PauseSound();
  comics->ResumeSound();
  EXPECT_TRUE(mCalls.all().empty());

  // 441000 frames at 44100 Hz last ten seconds, long enough for the sample to be still playing at
  // the checks.
  const std::string wave = levelWave("voice.wav", 441000);
  ASSERT_TRUE(mSounds->LoadSample(3, audiotest::wide(wave), 100));
  addScene(100.0f).mSounds.push_back({1, 3, audiotest::wide(wave)});
  mApp->mVoiceVolume = 60;
  comics->RunAction(1, 1);
  ASSERT_TRUE(mSounds->IsSamplePlaying(3));
  mCalls.clear();
  comics->PauseSound();
  EXPECT_EQ(calls("PauseSample").size(), 1u);
  comics->ResumeSound();
  EXPECT_EQ(calls("ResumeSample").size(), 1u);
  ASSERT_EQ(calls("SetSampleVolume").size(), 1u);
  // Resuming asks for volume 25 on slot 3, but the sample was started at the voice volume of 60,
  // and the check below shows it stays there.
  EXPECT_EQ(calls("SetSampleVolume")[0].numbers, (std::vector<double>{3, 25}));
  // Played at an explicit volume, the sample keeps it.
  EXPECT_TRUE(mSounds->IsSamplePlaying(3));
  EXPECT_EQ(mSounds->GetCurrentSampleVolume(3), 60);
  mSounds->ReleaseSample(3);
}

}  // namespace
