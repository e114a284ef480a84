// Building and destroying a comic: shared pictures, settings, script, sound slots, the Skip
// button and the registry entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "game/comics/Comics.h"
#include "game/shell/TInstances.h"
#include "tests/game/comics/ComicsFolder.h"
#include "tests/support/comics/RecordingComicsAssets.h"

using namespace Plumo;

namespace {

// Gives each test a small data folder, with settings and a script for comic 9, and assets that
// know some of its pictures and sounds. Registry resets at both ends keep a comic of one test from
// showing up in the next.
class ComicsBuild : public comicstest::ComicsFolder {
 protected:
  ComicsBuild() {
    TInstances::ResetForTests();
    // The paddle's height of 180 matters: the Skip button is placed that far above its usual y.
    assets.pictures[L"data/comics/paddleimage"] = {1024, 180};
    assets.pictures[L"data/comics/avatars/daisy"] = {92, 150};
    // Sound b appears in the script but is left out here, so one sound in the first scene fails to
    // load and has no slot.
    assets.sounds = {L"data/sounds/comics/a", L"data/sounds/comics/c"};
    // The size 30 differs from the 25 used without settings, so a test can tell that the file was
    // read.
    write("data/properties/comics/comics_settings.xml",
          "<Settings><Options><TextArea size=\"30\"/></Options></Settings>");
    // The number stands in the file name and in the Comics_9 element, and both must match the
    // number passed to Comics.
    write("data/properties/comics/comics_9.xml",
          "<Comicses><Comics_9><Scene_1><Background/>"
          "<Sound_1 id=\"1\" path=\"data/sounds/comics/a\"/>"
          "<Sound_2 id=\"2\" path=\"data/sounds/comics/b\"/></Scene_1>"
          "<Scene_2><Background/><Sound_1 id=\"1\" path=\"data/sounds/comics/c\"/></Scene_2>"
          "</Comics_9></Comicses>");
  }
  ~ComicsBuild() override { TInstances::ResetForTests(); }

  // A comic gives its slots back through these assets when destroyed. As a fixture member they
  // outlive the comics that the tests create as locals.
  comicstest::RecordingComicsAssets assets;
};

TEST_F(ComicsBuild, ComicNineLoadsItsPicturesSettingsAndScript) {
  Comics comics(9, assets);
  // The seven shared pictures are requested ahead of anything else: the paddle, then the avatars
  // in the order that gives them their numbers.
  const std::vector<std::wstring> shared(assets.imageRequests.begin(),
                                         assets.imageRequests.begin() + 7);
  EXPECT_EQ(shared, (std::vector<std::wstring>{
                        L"data/comics/paddleimage", L"data/comics/avatars/gristleman",
                        L"data/comics/avatars/albert", L"data/comics/avatars/elly",
                        L"data/comics/avatars/daisy", L"data/comics/avatars/dealer",
                        L"data/comics/avatars/sec"}));
  // Just one avatar picture is registered, yet the list has six entries. A missing picture leaves
  // an empty entry, so the positions do not shift.
  ASSERT_EQ(comics.mAvatars.size(), 6u);
  // Avatar numbers start at 1 and the list at 0, so avatar 4 is at index 3.
  ASSERT_NE(comics.mAvatars[4 - 1].Get(), nullptr);  // avatar 4
  EXPECT_EQ(comics.mAvatars[4 - 1].Get()->GetWidth(), 92);
  EXPECT_EQ(comics.mTextAreaSize, 30);
  EXPECT_EQ(comics.mSceneCount, 2);
  EXPECT_EQ(comics.mCurrentScene, 0);
  EXPECT_EQ(comics.GetLevel(), 9);
  EXPECT_EQ(comics.mZoom, 1.0f);
  EXPECT_EQ(comics.mCurrentSoundId, -1);
  EXPECT_TRUE(comics.mStartMusic);
  EXPECT_FALSE(comics.mFinished);
  EXPECT_EQ(comics.mWidth, 1024);
  EXPECT_EQ(comics.mHeight, 768);
  EXPECT_EQ(TInstances::Instance().GetComics(), &comics);
}

TEST_F(ComicsBuild, TheSkipButtonSitsAboveTheScreenUntilTheBarsDrawIt) {
  // The comic is not handed the app but takes its label from the app's properties, so the app and
  // its texts have to exist before the comic is built.
  Plumo::PlumoAppBase app;
  app.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  app.mDefaultProperties->SetString(L"IDS_COMICS_BTTN_SKIP", L"Skip");
  Comics comics(9, assets);
  ButtonWidget* skip = comics.mSkipButton;
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->mParent, &comics);
  EXPECT_EQ(skip->mId, Comics::kSkipButtonId);
  EXPECT_EQ(skip->mListener, &comics);
  EXPECT_EQ(skip->mLabel, L"Skip");
  EXPECT_EQ(skip->mX, 854);
  // The result is -168. With a height of 47 the button ends at -121, fully above the screen.
  EXPECT_EQ(skip->mY, 12 - 180);
  EXPECT_EQ(skip->mWidth, 157);
  EXPECT_EQ(skip->mHeight, 47);
  EXPECT_EQ(skip->mNormalRect.x, 4);
  EXPECT_EQ(skip->mOverRect.width, 157);
  EXPECT_TRUE(skip->mHandCursor);
  EXPECT_EQ(skip->GetColor(1).mRed, 251);
}

// Removes the files the fixture has written, then the paddle picture. Construction must still
// finish, with no scenes, the default text size and a working Skip button, whose offset is now 0
// because there is no paddle height to subtract.
TEST_F(ComicsBuild, AMissingScriptStillBuildsAComicWithoutScenes) {
  std::filesystem::remove_all("data");
  assets.pictures.erase(L"data/comics/paddleimage");
  Comics comics(9, assets);
  EXPECT_EQ(comics.mSceneCount, 0);
  EXPECT_TRUE(comics.mScenes.empty());
  EXPECT_EQ(comics.mTextAreaSize, 25);
  EXPECT_NE(comics.mSkipButton, nullptr);
  // Without a paddle picture the button stands at y 12.
  EXPECT_EQ(comics.mSkipButton->mY, 12);
}

// Slots are counted across scenes: 1023 for the first sound, none for the one that failed, 1022
// for the sound in the second scene. The -1 of the failed sound must not be passed on for release.
TEST_F(ComicsBuild, TheDestructorReleasesEachLoadedSlotOnce) {
  auto comics = std::make_unique<Comics>(9, assets);
  // A reference into the comic, which must not be used after the reset below.
  const auto& scenes = comics->mScenes;
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].mSounds[0].mSampleId, 1023);
  EXPECT_EQ(scenes[0].mSounds[1].mSampleId, -1);
  EXPECT_EQ(scenes[1].mSounds[0].mSampleId, 1022);
  comics.reset();
  EXPECT_EQ(assets.released, (std::vector<std::int32_t>{1023, 1022}));
  EXPECT_EQ(TInstances::Instance().GetComics(), nullptr);
}

// Building a comic replaces the registered one. Its destructor may clear the entry only while the
// entry still points to itself, otherwise deleting the older comic would unregister the newer.
TEST_F(ComicsBuild, DeletingAnOlderComicLeavesTheNewerRegistered) {
  auto older = std::make_unique<Comics>(9, assets);
  auto newer = std::make_unique<Comics>(9, assets);
  EXPECT_EQ(TInstances::Instance().GetComics(), newer.get());
  older.reset();
  EXPECT_EQ(TInstances::Instance().GetComics(), newer.get());
  newer.reset();
  EXPECT_EQ(TInstances::Instance().GetComics(), nullptr);
}

}  // namespace
