/*
 * Exercises folder walks, single picture loads and unloading on small trees written to a temporary
 * folder. Results are observed in three ways: the entry ids the object keeps, the requests that
 * reach a recording image source, and the contents of the shared image cache. Requests show
 * whether a load really happened, which the ids alone cannot, since a second load of a known id
 * leaves them unchanged. Installing the recording source replaces real loading for the rest of
 * that test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "tests/game/shell/TResourcesTestSupport.h"

namespace restest {
namespace {

// Which files of a walked folder qualify, and the ids they get.
TEST_F(TResourcesTest, WalkQualifiesNamesAndFormsIds) {
  struct Case {
    const char* file;
    const wchar_t* id;  // null: skipped
  };
  // The table shows the rules: letter case does not matter, .png and .jpg count but .jpeg does
  // not, and names or folders starting with a dot or underscore are skipped. "photo.png.bak"
  // qualifies although it ends in .bak, and loses only its last extension. Lowering touches ASCII
  // letters only, so the capital U-umlaut stays. Its literal is split because the "b" of "bung" is
  // a hex digit and would be read as part of the \x9C escape.
  const std::vector<Case> cases = {
      {"data/Map/Back.PNG", L"data/map/back"},
      {"data/Map/photo.png.bak", L"data/map/photo.png"},
      {"data/Map/shot.JPG", L"data/map/shot"},
      {"data/Map/photo.jpeg", nullptr},
      {"data/Map/_hidden.png", nullptr},
      {"data/Map/.x.png", nullptr},
      {"data/Map/notes.txt", nullptr},
      {"data/Map/.svn/inside.png", nullptr},
      {"data/Map/Walk/Step_1.png", L"data/map/walk/step_1"},
      {"data/Map/\xC3\x9C"
       "bung.png",
       L"data/map/\u00DCbung"},
  };
  for (const Case& c : cases) picture(c.file);
  mResources->LoadDir(L"data/Map");

  std::vector<std::wstring> expected;
  for (const Case& c : cases)
    if (c.id) expected.push_back(c.id);
  // Both sides are sorted because a directory walk has no guaranteed order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sortedIds(), expected);
  // The cache found the files although the ids differ from them in case or extension.
  EXPECT_NE(cached(L"data/map/back"), nullptr);
  EXPECT_NE(cached(L"data/map/walk/step_1"), nullptr);
  EXPECT_NE(cached(L"data/map/\u00DCbung"), nullptr);
}

TEST_F(TResourcesTest, SubfolderIdsAndTheLogLine) {
  picture("data/hero/walk/left.png");
  picture("data/hero/idle.png");
  std::vector<std::string> log;
  Plumo::SetGameLogSink([&](const std::string& line) { log.push_back(line); });
  mResources->LoadDir(L"data/hero");
  // The folder name must reach the log as plain text; used as a printf format, %s and %n would
  // read or write through missing arguments. The folder does not exist, yet its line is logged.
  mResources->LoadDir(L"data/%s%n");
  Plumo::SetGameLogSink(nullptr);

  EXPECT_EQ(sortedIds(), (std::vector<std::wstring>{L"data/hero/idle", L"data/hero/walk/left"}));
  EXPECT_EQ(log, (std::vector<std::string>{"TResources::LoadDir(data/hero)",
                                           "TResources::LoadDir(data/%s%n)"}));
}

TEST_F(TResourcesTest, LoadingAgainAddsNothing) {
  picture("data/gfx/a.png");
  picture("data/gfx/b.png");
  recordRequests();
  mResources->LoadDir(L"data/gfx");
  mResources->LoadDir(L"data/gfx");
  mResources->LoadImage(L"data/gfx/a");
  EXPECT_EQ(mResources->GetEntryIds().size(), 2u);
  // Three calls, two requests: the second walk and the single load both find their ids already
  // entered.
  EXPECT_EQ(mRequests.size(), 2u);

  // Ids given to LoadImage stay as they are.
  mResources->LoadImage(L"Data/Client_1_e/Sit");
  // Unlike a walk, LoadImage does not lower the id. The repeat is recognised by the same spelling,
  // so the count grows by one, from 2 to 3.
  mResources->LoadImage(L"Data/Client_1_e/Sit");
  EXPECT_EQ(mRequests.back(), L"Data/Client_1_e/Sit");
  EXPECT_EQ(mRequests.size(), 3u);
}

TEST_F(TResourcesTest, UnloadGroupsFreeTheirPatternsOnly) {
  for (const char* file :
       {"data/gfx/a.png", "data/client_1_e/sit.png", "data/stage_2/back.png", "data/upgrade/u.png",
        "data/images/accounts_bg.png", "data/images/plain.png", "data/map/m.png",
        "data/mainmenu/menu.png", "data/tutorial/t.png"})
    picture(file);
  for (const wchar_t* folder : {L"data/gfx", L"data/client_1_e", L"data/stage_2", L"data/upgrade",
                                L"data/images", L"data/map", L"data/mainmenu", L"data/tutorial"})
    mResources->LoadDir(folder);
  ASSERT_EQ(mResources->GetEntryIds().size(), 9u);

  mResources->UnloadGroup(5);  // not a group: frees nothing
  EXPECT_EQ(mResources->GetEntryIds().size(), 9u);

  // Takes the client and the stage picture, 9 entries down to 7.
  mResources->UnloadGroup(Plumo::TResources::kGroupLevel);
  EXPECT_EQ(sortedIds(),
            (std::vector<std::wstring>{L"data/gfx/a", L"data/images/accounts_bg",
                                       L"data/images/plain", L"data/mainmenu/menu", L"data/map/m",
                                       L"data/tutorial/t", L"data/upgrade/u"}));
  // Survivors stay loaded: walking their folder again adds nothing.
  recordRequests();
  mResources->LoadDir(L"data/gfx");
  EXPECT_TRUE(mRequests.empty());
  // The level group freed this one, so it is requested again and the count is back to 8. The map
  // group below then takes it together with data/gfx/a, leaving 6.
  mResources->LoadDir(L"data/stage_2");
  EXPECT_EQ(mRequests, (std::vector<std::wstring>{L"data/stage_2/back"}));

  mResources->UnloadGroup(Plumo::TResources::kGroupMap);
  EXPECT_EQ(sortedIds(),
            (std::vector<std::wstring>{L"data/images/accounts_bg", L"data/images/plain",
                                       L"data/mainmenu/menu", L"data/map/m", L"data/tutorial/t",
                                       L"data/upgrade/u"}));
  // Takes the upgrade and main menu pictures, and accounts_bg but not plain from the same
  // data/images folder: a group can match single names, not just folders.
  mResources->UnloadGroup(Plumo::TResources::kGroupMainMenu);
  EXPECT_EQ(sortedIds(),
            (std::vector<std::wstring>{L"data/images/plain", L"data/map/m", L"data/tutorial/t"}));
  EXPECT_EQ(mResources->GetLoadedIds(),
            (std::vector<std::wstring>{L"data/images/plain", L"data/map/m", L"data/tutorial/t"}));

  // Cleared so that the list holds only what the next walk requests; data/gfx/a was freed by the
  // map group and must be loaded anew.
  mRequests.clear();
  mResources->LoadDir(L"data/gfx");
  EXPECT_EQ(mRequests, (std::vector<std::wstring>{L"data/gfx/a"}));
}

TEST_F(TResourcesTest, UnloadReleasesTheCacheReferences) {
  picture("data/gfx/a.png");
  picture("data/ui/b.png");
  mResources->LoadDir(L"data/gfx");
  mResources->LoadDir(L"data/ui");
  Plumo::SharedImageCache& cache = *mApp->GetSharedImageCache();
  // A purge drops pictures nobody refers to. Both survive this one because mResources holds
  // references; once the group is unloaded, the same call empties the cache.
  cache.PurgeSharedImages(false);
  EXPECT_EQ(cache.GetEntryCount(), 2u);
  mResources->UnloadGroup(Plumo::TResources::kGroupMap);
  cache.PurgeSharedImages(false);
  EXPECT_EQ(cache.GetEntryCount(), 0u);

  // After letting go of everything, the same folders load again.
  mResources->LoadDir(L"data/gfx");
  // Must forget the ids along with the pictures, or the walk after it would take data/gfx/a for
  // loaded and add nothing.
  mResources->UnloadAll();
  EXPECT_TRUE(mResources->GetEntryIds().empty());
  EXPECT_TRUE(mResources->GetLoadedIds().empty());
  mResources->LoadDir(L"data/gfx");
  EXPECT_EQ(mResources->GetEntryIds().size(), 1u);
}

TEST_F(TResourcesTest, MissingFolderAndUnreadablePicture) {
  mResources->LoadDir(L"data/nowhere");
  EXPECT_TRUE(mResources->GetEntryIds().empty());

  picture("data/gfx/a.png");
  // A link to a file that does not exist: the walk sees a qualifying name, but there is nothing to
  // open. The entry is kept without a picture, and no exception may escape.
  std::filesystem::create_symlink("missing.png", mFolder.path() + "/data/gfx/gone.png");
  EXPECT_NO_THROW(mResources->LoadDir(L"data/gfx"));
  EXPECT_EQ(sortedIds(), (std::vector<std::wstring>{L"data/gfx/a", L"data/gfx/gone"}));
  EXPECT_EQ(cached(L"data/gfx/gone"), nullptr);
}

TEST_F(TResourcesTest, NothingLoadsOnceTheRunLoopHasEnded) {
  picture("data/gfx/a.png");
  // With this flag set, LoadDir returns before it writes its log line, so both the entries and the
  // log must stay empty.
  mApp->mRunLoopEnded = true;
  std::vector<std::string> log;
  Plumo::SetGameLogSink([&](const std::string& line) { log.push_back(line); });
  mResources->LoadDir(L"data/gfx");
  mResources->LoadImage(L"data/gfx/a");
  Plumo::SetGameLogSink(nullptr);
  EXPECT_TRUE(mResources->GetEntryIds().empty());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace restest
