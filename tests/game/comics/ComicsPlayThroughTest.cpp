// Each shipped comic played through by the real game on the assembled data tree, one update at a
// time: from the game manager's start of play (or, for the last comic, the end of the game),
// pressing space whenever the prompt shows, until the map follows. Review pictures of the scenes
// go to the build's review folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "engine/window/KWindow.h"
#include "framework/sound/SoundManager.h"
#include "game/comics/Comics.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

constexpr int kMaxUpdates = 9000;  // 90 s of virtual time
constexpr int kSdlSpace = ' ';
// Drawing is the slow part: twenty updates to a frame (the loop's longest catch-up), as a slow
// machine runs.
constexpr int kUpdatesPerDraw = 20;

struct FreshStart {
  FreshStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
  }
};

std::vector<std::wstring> ActorNames() {
  std::vector<std::wstring> names;
  for (const auto& actor : GameTheater::Stage::Instance().GetActors())
    names.push_back(actor.GetName());
  return names;
}

std::wstring TopName() {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  return actors.empty() ? std::wstring() : actors.back().GetName();
}

class ComicsPlayThrough : public ::testing::TestWithParam<int> {
 protected:
  void SaveReview(testsupport::AppHarness<Plumo::GameApp>& h, const std::string& name) {
    const std::string folder = testsupport::reviewFolder(VANTOREL_REVIEW_DIR);
    const std::string path = folder + "/" + name + ".png";
    ASSERT_TRUE(h->GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0)) << path;
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

TEST_P(ComicsPlayThrough, TheComicPlaysToTheMapAndClosesOnce) {
  const int number = GetParam();
  const bool gameEnd = number == 65;
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  testsupport::AppHarness<Plumo::GameApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // Each frame takes as long as twenty updates, on a display slow enough for all of them.
  h.setPresentTime(std::int64_t{kUpdatesPerDraw} * 10'000'000);
  h.setDisplayRate(testsupport::kBatchingDisplayRate);
  for (int i = 0; i < 200 && TopName() != L"TitleScreen"; ++i) h.step(kUpdatesPerDraw);
  ASSERT_TRUE(h.finishLoading());
  for (int i = 0; i < 500 && TopName() != L"MainMenu"; ++i) h.step(kUpdatesPerDraw);
  ASSERT_EQ(TopName(), L"MainMenu");
  std::vector<std::string> log;
  Plumo::SetGameLogSink([&log](const std::string& line) { log.push_back(line); });
  Plumo::TakeDataProblems();

  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.AddUser(L"Tester");
  profile.CreateUser(L"Tester");
  profile.SetInteger(L"Level", number);
  profile.SetInteger(L"Comics_" + std::to_wstring(number), 0);
  Plumo::TMainMenu_Parent* host = h->GetMainMenu();
  ASSERT_NE(host, nullptr);
  host->CreateScreen(Plumo::TMainMenu_Parent::kGameManagerScreen);
  if (gameEnd) {
    // As the end of the last level leaves it.
    Plumo::Levels_Manager::Instance().SetLevel(number);
    host->GetGameManager()->ScreenCode = Plumo::GameManager::kEndComics;
  }

  // Up to the comic.
  int updates = 0;
  for (; updates < 300 && Plumo::TInstances::Instance().GetComics() == nullptr; ++updates) h.step();
  Plumo::Comics* comics = Plumo::TInstances::Instance().GetComics();
  ASSERT_NE(comics, nullptr);
  EXPECT_EQ(comics->GetLevel(), number);
  const int sceneCount = comics->mSceneCount;
  ASSERT_GT(sceneCount, 0);
  std::set<std::int32_t> slots;
  for (const Plumo::ComicsScene& scene : comics->mScenes)
    for (const Plumo::ComicsSound& sound : scene.mSounds) {
      EXPECT_NE(sound.mSampleId, -1) << Plumo::TakeDataProblems().size();
      slots.insert(sound.mSampleId);
    }

  // Played through: space on every prompt, a review picture per scene.
  const std::string prefix = "comic_" + std::to_string(number) + "_scene_";
  std::set<int> reviewed;
  float peak = 1.0f;
  bool peakSaved = false;
  for (updates = 0; updates < kMaxUpdates; updates += kUpdatesPerDraw) {
    comics = Plumo::TInstances::Instance().GetComics();
    if (comics == nullptr) break;
    h.step(kUpdatesPerDraw);
    if (Plumo::TInstances::Instance().GetComics() == nullptr) break;
    const int scene = comics->mCurrentScene;
    const Plumo::ComicsScene& current = comics->mScenes[std::size_t(scene)];
    const bool shown = !current.mTexts.empty() && current.mTexts[0].mEnded;
    const bool halfWay = current.mTexts.empty() && comics->mSceneTime >= current.mEndTime / 2;
    if (!comics->mFading && (shown || halfWay) && reviewed.insert(scene).second)
      SaveReview(h, prefix + std::to_string(scene + 1));
    if (number == 33 && comics->mZoom > peak) {
      peak = comics->mZoom;
    } else if (number == 33 && peak > 1.0f && !peakSaved) {
      SaveReview(h, "comic_33_zoom_peak");
      peakSaved = true;
    }
    if (comics->mWaitingForClick && comics->mBlinkAlpha > 100) {
      h.keyDown(kSdlSpace);
      h.keyUp(kSdlSpace);
    }
  }
  EXPECT_LT(updates, kMaxUpdates);
  EXPECT_EQ(int(reviewed.size()), sceneCount);
  if (number == 33) {
    EXPECT_TRUE(peakSaved);
  }

  // The map follows, and nothing else closes.
  const auto hasActor = [](const wchar_t* name) {
    const std::vector<std::wstring> actors = ActorNames();
    return std::find(actors.begin(), actors.end(), name) != actors.end();
  };
  for (int i = 0; i < 100 && !hasActor(L"Map"); ++i) h.step(kUpdatesPerDraw);
  // The comic's sample slots are free again, before a new stage's intro on the map takes one.
  Plumo::SoundManager* sounds = h->GetSoundManager();
  ASSERT_NE(sounds, nullptr);
  const std::int32_t freeSlot = sounds->GetFreeSampleId();
  h.step(200);
  EXPECT_TRUE(hasActor(L"Map"));
  const std::vector<std::wstring> actors = ActorNames();
  EXPECT_NE(std::find(actors.begin(), actors.end(), L"GameManager"), actors.end());
  EXPECT_EQ(profile.GetInteger(L"Comics_" + std::to_wstring(number), 0), 1);
  if (gameEnd) {
    EXPECT_EQ(profile.GetInteger(L"GameComplete", 0), 1);
  }

  if (!slots.empty()) {
    EXPECT_GE(freeSlot, *slots.rbegin());
  }
  EXPECT_EQ(Plumo::TakeDataProblems(), std::vector<std::string>{});
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    EXPECT_EQ(line.find("refused"), std::string::npos) << line;
  }
  Plumo::SetGameLogSink({});
}

INSTANTIATE_TEST_SUITE_P(Shipped, ComicsPlayThrough,
                         ::testing::Values(9, 17, 25, 33, 41, 49, 57, 65),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Comic" + std::to_string(info.param);
                         });

}  // namespace
