// The game application on the assembled data tree, one update at a time: the start-up chain,
// the loading thread, focus changes and the start-up errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

// The program-wide start-up state as at program start, before the application is made; the
// profile forgotten too.
struct FreshProgramStart {
  // These globals outlive a single application, so a second start in the same process would carry
  // on from the step, instances and sound ids of the one before. It has to run before the harness
  // is made, because the harness starts the application in its constructor.
  FreshProgramStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
    GamePlay::Profile::Instance().ForgetForTests();
  }
};

// The default is the assembled tree itself; tests that damage a file pass the path of a linked
// copy instead.
testsupport::AppHarnessOptions TreeOptions(const std::string& tree = VANTOREL_DATA_DIR) {
  testsupport::AppHarnessOptions options;
  options.dataTree = tree;
  return options;
}

// The last actor in the stage's list counts as the top one, and an empty stage gives an empty
// string. The wide name is narrowed character by character, which keeps plain ASCII names intact
// and no others.
std::string TopActor() {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

// The mask drops the top byte, so 0xFF000000 and 0x00000000 both count as black.
bool IsBlack(std::uint32_t rgba) { return (rgba & 0x00FFFFFFu) == 0; }

// Steps until the top actor has the name, at most limit updates; the updates taken.
int StepUntilTop(testsupport::AppHarness<Plumo::GameApp>& h, const std::string& name, int limit) {
  // Returns 0 when the name is already on top. The count alone does not tell whether the name, the
  // limit or the end of the run stopped the loop, so callers pair it with a bound below the limit
  // or check the top actor.
  int steps = 0;
  while (TopActor() != name && steps < limit && !h.ended()) {
    h.step();
    ++steps;
  }
  return steps;
}

// The members are built in this order before each test body: first the globals are reset, then the
// data home is made. The harness is a local of the body, so the application is gone before either
// member is destroyed.
class StartupTest : public ::testing::Test {
 protected:
  FreshProgramStart mFresh;
  testsupport::TempDataHome mHome;
};

// Follows one whole start by stepping it. Of the logos' 490 updates 86 are spent on the first
// check, which leaves 404; the bound of 410 allows a few more, and a title still absent after 500
// fails it.
TEST_F(StartupTest, LogosTitleAndHostFollowEachOtherOnScreen) {
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  EXPECT_EQ(Plumo::StartupStep, 1);
  EXPECT_EQ(TopActor(), "DevPubLogo");
  EXPECT_EQ(h->GetWidth(), 1024);

  // Logo 1 fully in at its 85th update: black corners, the logo in the middle.
  h.step(86);
  EXPECT_TRUE(IsBlack(h.pixel(2, 2)));
  EXPECT_TRUE(IsBlack(h.pixel(1021, 765)));
  EXPECT_FALSE(IsBlack(h.pixel(512, 384)));

  // Both logos take 490 updates; the title follows at once and loads.
  EXPECT_LE(StepUntilTop(h, "TitleScreen", 500), 410);
  // The corner that was black behind the logo is now covered by the title's picture, so this pixel
  // tells the two screens apart.
  h.step(2);
  EXPECT_FALSE(IsBlack(h.pixel(10, 10)));
  ASSERT_TRUE(h.finishLoading());
  int steps = 0;
  // The title closes by itself once loading is done, and that close raises the step to 3. The cap
  // of 400 lies above the accepted 300, so a title that stays fails the check instead of hanging
  // the test.
  while (Plumo::StartupStep < 3 && steps < 400) {
    h.step();
    ++steps;
  }
  EXPECT_LE(steps, 300);
  ASSERT_NE(h->GetMainMenu(), nullptr);
  // The host comes in behind the second half of the fade.
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  // The stage may be empty for a while between the title leaving and the host arriving. The
  // assertion after the loop is needed because front() on an empty list is undefined.
  for (int i = 0; i < 100 && actors.empty(); ++i) h.step();
  ASSERT_FALSE(actors.empty());
  EXPECT_EQ(actors.front().GetName(), L"MainMenuParent");
  EXPECT_EQ(h->GetTitleScreen(), nullptr);

  // What the loading thread filled.
  EXPECT_EQ(h->GetSoundList().size(), SoundIds::kKeyCount);
  EXPECT_EQ(h->GetMusicList().size(), 11u);
  ASSERT_EQ(h->GetClientVoiceTable().size(), 14u);
  // The last of the 14 voices carries its own index as its sound id, so the table was filled in
  // order up to its end; the size assertion above keeps the index in range.
  EXPECT_EQ(h->GetClientVoiceTable()[13].mEntry.mSoundId, 13);
  EXPECT_EQ(SoundIds::Button_Click, 4);
  EXPECT_TRUE(h.messageBoxes().empty());
}

// The step is counted first and then looked up. From 1, a close with 7 only moves the count to 2,
// so the title is never put up and the logo stays. The next close, with 0, performs step 3 and
// makes the main menu, the one after it performs step 4 and shuts down, and a further close still
// counts to 5.
TEST_F(StartupTest, EveryCloseCountsButOnlyZeroPerformsTheStep) {
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h->OnActorClosed(L"", 7);
  EXPECT_EQ(Plumo::StartupStep, 2);
  EXPECT_EQ(TopActor(), "DevPubLogo");
  h->OnActorClosed(L"", 0);
  EXPECT_EQ(Plumo::StartupStep, 3);
  EXPECT_NE(h->GetMainMenu(), nullptr);
  EXPECT_FALSE(h->IsShuttingDown());
  h->OnActorClosed(L"", 0);
  EXPECT_TRUE(h->IsShuttingDown());
  h->OnActorClosed(L"", 0);
  EXPECT_EQ(Plumo::StartupStep, 5);
}

TEST_F(StartupTest, AfterTheRunTheResourceGlobalsPointNowhere) {
  {
    testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    // Checked while the application lives, since null pointers after the run would prove nothing
    // if they had never been set.
    ASSERT_NE(FONT_MAIN, nullptr);
    ASSERT_NE(IMAGE_GFX_CUSTOM_POINTER, nullptr);
  }
  // The run's end frees the fonts and pictures before the application goes.
  EXPECT_EQ(FONT_MAIN, nullptr);
  EXPECT_EQ(FONT_TUTORIAL, nullptr);
  EXPECT_EQ(IMAGE_GFX_CUSTOM_POINTER, nullptr);
}

// Volume 0 is expected both while muted and after the focus returns, so the mute flag is what
// shows that GotFocus did its work. The fixture's forgotten profile and fresh home are why no
// MUSIC_VOLUME is stored.
TEST_F(StartupTest, LosingFocusWithoutALevelMutesAndGainingItRestoresTheProfileVolume) {
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h->SetMusicVolume(60);
  h->LostFocus();
  EXPECT_EQ(h->GetMusicVolume(), 0);
  EXPECT_TRUE(h->IsMuted());
  h->GotFocus();
  EXPECT_FALSE(h->IsMuted());
  // The profile has no MUSIC_VOLUME: 0, not the 60 remembered at the loss.
  EXPECT_EQ(h->GetMusicVolume(), 0);
}

// Records the pauses the application asks for instead of opening a pause menu.
class PauseCountingLevel : public TGame {
 public:
  // The test never hands this level to the application, yet LostFocus reaches its Pause, so
  // constructing a TGame is enough for the application to find it.
  PauseCountingLevel() : TGame(nullptr) {}
  void Pause(std::int32_t reason) override { pauses.push_back(reason); }
  std::vector<std::int32_t> pauses;
};

TEST_F(StartupTest, LosingFocusPausesALevelOnlyOnceItsIntroBoardHasOpened) {
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  PauseCountingLevel level;
  // With resultScreenShown not yet set, a full loss and return of focus leaves the level alone.
  // Once it is 1, the same pair gives exactly one pause, with reason 0: the loss asks for it and
  // the return adds none.
  h->LostFocus();
  h->GotFocus();
  EXPECT_TRUE(level.pauses.empty());
  level.resultScreenShown = 1;
  h->LostFocus();
  h->GotFocus();
  EXPECT_EQ(level.pauses, std::vector<std::int32_t>{0});
}

TEST_F(StartupTest, AShutdownWhileTheMenuGroupLoadsReadsNothingAfterIt) {
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // The loading procedure is called directly on the test's own thread after the shutdown, so the
  // order is fixed and no timing between threads decides the result. The empty lists show that it
  // gave up before filling them.
  h->Shutdown();
  h->LoadingThreadProc();
  EXPECT_TRUE(h->GetMusicList().empty());
  EXPECT_TRUE(h->GetSoundList().empty());
  EXPECT_TRUE(h->GetClientVoiceTable().empty());
}

// A copy of the assembled tree made of links, with its manifest (or another file of
// properties) replaced (none: no such file).
class TreeWithManifest {
 public:
  // Only the properties folder is a real directory; the rest is linked, so one file can differ
  // without copying the tree. The link targets keep the form of VANTOREL_DATA_DIR, which therefore
  // has to be an absolute path.
  explicit TreeWithManifest(const std::optional<std::string>& manifest,
                            const std::string& name = "resources.xml") {
    const fs::path tree(VANTOREL_DATA_DIR);
    const fs::path root = fs::path(mFolder.path()) / "data";
    fs::create_directories(root / "properties");
    for (const auto& entry : fs::directory_iterator(tree)) {
      // A properties folder already exists in the copy, and create_symlink throws when its target
      // name is taken.
      if (entry.path().filename() != "properties")
        fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(tree / "properties")) {
      // The replaced file must not be linked: opening the link for writing would truncate the file
      // in the assembled tree.
      if (entry.path().filename() != name)
        fs::create_symlink(entry.path(), root / "properties" / entry.path().filename());
    }
    // No value leaves the file missing, while an empty string creates a file of zero bytes; the
    // start reports the two differently.
    if (manifest) std::ofstream(root / "properties" / name) << *manifest;
  }
  std::string path() const { return mFolder.path() + "/data"; }

 private:
  testsupport::TempFolder mFolder;
};

// An unreadable file gives an empty string rather than an error, so callers notice it only when
// their search text is not found.
std::string ShippedManifest() {
  std::ifstream in(fs::path(VANTOREL_DATA_DIR) / "properties" / "resources.xml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped manifest up to the end of the first text, plus more characters.
std::string ManifestCutAfter(const std::string& text, std::size_t more) {
  // If the text is not found the whole manifest comes back, and a case that expects a failed start
  // then fails visibly.
  const std::string manifest = ShippedManifest();
  const std::size_t at = manifest.find(text);
  return at == std::string::npos ? manifest : manifest.substr(0, at + text.size() + more);
}

TEST_F(StartupTest, AMissingOrDamagedManifestEndsTheStartNamingItAndWhy) {
  const std::string firstFont = "<Font id=\"FONT_ARIAL_11\" path=\"arial.ttf\" size=\"11\"/>";
  const struct {
    const char* what;
    std::optional<std::string> manifest;
    const char* reason;
  } cases[] = {
      {"missing", std::nullopt, "Resource file not found: data/properties/resources.xml"},
      {"empty", "", "Resource file is empty: data/properties/resources.xml"},
      {"cut inside a tag", ManifestCutAfter(firstFont, 12),
       "Unexpected End of File On Line 6 in File 'data/properties/resources.xml'."},
      {"cut after an element", ManifestCutAfter(firstFont, 0),
       "ResourceManifest is not closed. On Line 5 in File 'data/properties/resources.xml'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture resets the globals only once per test, but each pass of this loop is a program
    // start of its own.
    FreshProgramStart fresh;
    TreeWithManifest tree(c.manifest);
    testsupport::AppHarness<Plumo::GameApp> h(TreeOptions(tree.path()));
    APP_HARNESS_REQUIRE_DISPLAY(h);
    EXPECT_FALSE(h.initResult());
    EXPECT_TRUE(h->HasFailed());
    EXPECT_TRUE(h->IsShuttingDown());
    ASSERT_EQ(h.messageBoxes().size(), 1u);
    EXPECT_EQ(h.messageBoxes()[0].first, "ResourceManager Error");
    const std::string& text = h.messageBoxes()[0].second;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    // The message must give file, line and reason without quoting the manifest's content, and the
    // font ids would give such a quote away.
    EXPECT_EQ(text.find("FONT_"), std::string::npos) << text;
  }
}

// The level tables' box names the file and the reason, as the manifest's does.
TEST_F(StartupTest, AMissingOrDamagedLevelTableEndsTheStartNamingItAndWhy) {
  // The columns point just past the end of the bytes: the relax table has 19 characters and fails
  // at column 20, "[1," has 3 and fails at 4. The survival table is valid JSON but jumps from
  // level 0 to 2, so the gap at 1 is what gets reported.
  const struct {
    const char* file;
    std::optional<std::string> bytes;
    const char* text;
  } cases[] = {
      {"levels.json", std::nullopt, "data/properties/levels.json is missing."},
      {"levels.json", "", "data/properties/levels.json is empty."},
      {"levels_relax.json", "{\"Levels\": {\"0\": {}",
       "data/properties/levels_relax.json is damaged: Line 1, Column 20 Missing ',' or '}' in "
       "object declaration."},
      {"levels_survival.json", R"({"Levels": {"0": {}, "2": {}}})",
       "data/properties/levels_survival.json is damaged: /Levels/1: level missing."},
      {"bonuses.json", std::nullopt, "data/properties/bonuses.json is missing."},
      {"bonuses.json", "[1,",
       "data/properties/bonuses.json is damaged: Line 1, Column 4 Syntax error: value, "
       "object or array expected."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FreshProgramStart fresh;
    // The level and bonus tables are program-wide too and are not covered by FreshProgramStart, so
    // they are dropped here for each case to read its own tree.
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::bonusSystem::ForgetForTests();
    TreeWithManifest tree(c.bytes, c.file);
    testsupport::AppHarness<Plumo::GameApp> h(TreeOptions(tree.path()));
    APP_HARNESS_REQUIRE_DISPLAY(h);
    EXPECT_FALSE(h.initResult());
    EXPECT_TRUE(h->HasFailed());
    ASSERT_EQ(h.messageBoxes().size(), 1u);
    EXPECT_EQ(h.messageBoxes()[0].first, "Error");
    const std::string& text = h.messageBoxes()[0].second;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(text.rfind("The game's level tables cannot be read: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
  // Leaves nothing read from the damaged trees behind for the tests that follow.
  gameSystem::levelsSystem::ResetForTests();
  gameSystem::bonusSystem::ForgetForTests();
}

// The manifest itself stays well formed, so Init succeeds and the missing picture is met only when
// the loading thread reads it. The failure then has to travel from that thread to the main one,
// which ends the run.
TEST_F(StartupTest, AMissingGuiFileShowsTheErrorFromTheMainThreadAndEndsTheRun) {
  std::string manifest = ShippedManifest();
  const std::string from = "path=\"button_big_0\"";
  const std::size_t at = manifest.find(from);
  ASSERT_NE(at, std::string::npos);
  manifest.replace(at, from.size(), "path=\"no_such_button\"");
  TreeWithManifest tree(manifest);
  testsupport::AppHarness<Plumo::GameApp> h(TreeOptions(tree.path()));
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h->OnActorClosed(L"", 0);  // the logos closed: the title screen and the loading thread
  ASSERT_TRUE(h.finishLoading());
  int steps = 0;
  // The run may take a few updates to end after the thread has finished, so up to 50 are allowed.
  while (!h.ended() && steps < 50) {
    h.step();
    ++steps;
  }
  EXPECT_TRUE(h.ended());
  EXPECT_TRUE(h->HasFailed());
  // The test steps the run itself, so it also has to make the call that follows the loop before it
  // looks for the error box.
  h->AfterRunLoop();
  ASSERT_EQ(h.messageBoxes().size(), 1u);
  EXPECT_EQ(h.messageBoxes()[0].first, "ResourceManager Error");
  EXPECT_NE(h.messageBoxes()[0].second.find("no_such_button"), std::string::npos);
}

}  // namespace
