// The settings tables built from files at start-up: a data folder whose name is not ASCII, the
// order of the loaders and their log lines, and a level file that does not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/shell/TInstances.h"
#include "platform/seams/Seams.h"
#include "tests/support/TempDataHome.h"

namespace {

using gameSystem::levelsSystem;
using Plumo::TXML_params;

// One log line with whether the settings tables were registered when it was written.
struct LogLine {
  std::string text;
  // Sampled inside the log sink, because the pointer may be set or cleared again by the time a
  // test looks.
  bool registered;
};

// Gives each test a program folder of its own with a non-ASCII name and makes the loaders look
// there. The level lists, level manager, bonuses, registered tables, log sink and data path are
// shared by the whole process, so they are put back to a known state around each test.
class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPrevious = std::filesystem::current_path();
    std::filesystem::create_directories(mProgram);
    std::filesystem::current_path(mProgram);
    // The data path is worked out from the program's file name, so the name must be set before the
    // refresh. The program file itself need not exist.
    platform::setModuleFileName(mProgram + "/vantorel");
    KMiscTools::refreshDataPath();
    levelsSystem::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::bonusSystem::ForgetForTests();
    Plumo::TInstances::Instance().Params = nullptr;
    // Drops problems reported earlier, so a test sees only its own.
    Plumo::TakeDataProblems();
    Plumo::SetGameLogSink([this](const std::string& line) {
      mLog.push_back({line, Plumo::TInstances::Instance().Params != nullptr});
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does.
    Plumo::SetGameLogSink({});
    platform::setModuleFileName("");
    KMiscTools::refreshDataPath();
    // Steps out of the temporary folder before mFolder is destroyed.
    std::filesystem::current_path(mPrevious);
    levelsSystem::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::bonusSystem::ForgetForTests();
  }
  void Write(const std::string& name, const std::string& text) {
    mFolder.write("données-Ü/data/properties/" + name, text);
  }
  // The log lines that begin with one of the loaders' labels, in order.
  std::vector<std::string> LoaderLines() const {
    std::vector<std::string> lines;
    for (const LogLine& line : mLog) {
      if (line.text.rfind("Levels", 0) == 0 || line.text.rfind("load", 0) == 0) {
        // Cuts the last word, which the tests do not compare.
        lines.push_back(line.text.substr(0, line.text.find_last_of(' ')));
        EXPECT_TRUE(line.registered) << line.text;
      }
    }
    return lines;
  }

  testsupport::TempFolder mFolder;
  // Built from mFolder, so it must stay declared after it: members are initialised in declaration
  // order.
  const std::string mProgram = mFolder.path() + "/données-Ü";
  std::filesystem::path mPrevious;
  std::vector<LogLine> mLog;
};

TEST_F(SettingsFilesTest, LoadsEveryFileInOrderFromAFolderNamedOutsideAscii) {
  Write("levels.json", R"({"Levels": {"0": {"scores": {"goldTime": 90}}, "1": {}}})");
  Write("levels_relax.json", R"({"Levels": {"0": {}}})");
  Write("levels_survival.json", R"({"Levels": {"0": {}, "1": {}, "2": {}}})");
  Write("uigame.json", R"({"UI": {"levels": {"start": [1, 9], "end": [8, 16]}}})");
  Write("personnel.json", R"({"Personnel": {"speed": {"0": 2.5, "1": 3}}})");
  Write("clients.json", R"({"Clients": {"ClientsTypes": {"voices_num": 2}}})");
  Write("comics/comics_settings.xml", "<Settings><Show><Comics_9/></Show></Settings>");
  Write("bonuses.json", R"({"Bonuses": {"BONUS_FAN": {"uid": 0}}})");

  // The constructor reads the settings files and registers the object. The comics settings need
  // the separate call below.
  TXML_params params;
  params.LoadComicsSettings();

  EXPECT_EQ(Plumo::TInstances::Instance().Params, &params);
  EXPECT_EQ(LoaderLines(), (std::vector<std::string>{"Levels loaded", "Levels relax loaded",
                                                     "Levels survival loaded", "loadUIJson -",
                                                     "loadPersonJson -", "loadClientsJson -"}));
  const levelsSystem& levels = levelsSystem::Instance();
  ASSERT_EQ(levels.GetList(0).size(), 2u);
  // The file says 90 and the table holds 9000, so the value is multiplied by 100 on loading.
  EXPECT_EQ(levels.GetList(0)[0]->goldTime, 9000);
  // List numbers do not follow the loading order: relax is loaded second but is list 2 with one
  // level, while survival is list 1 with three.
  EXPECT_EQ(levels.GetList(2).size(), 1u);
  EXPECT_EQ(levels.GetList(1).size(), 3u);
  ASSERT_EQ(params.levels.size(), 2u);
  EXPECT_EQ(params.levels[1].end, 16);
  EXPECT_EQ(params.staffSpeeds, (std::vector<double>{2.5, 3.0}));
  EXPECT_EQ(params.voicesNum, 2);
  EXPECT_EQ(params.comics, std::vector<std::int32_t>{9});
  // Only the client tables, which this clients.json leaves short, are reported.
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  EXPECT_FALSE(problems.empty());
  for (const std::string& problem : problems) {
    EXPECT_EQ(problem.rfind("clients.json: ", 0), 0u) << problem;
  }
}

TEST_F(SettingsFilesTest, ALevelFileThatDoesNotLoadStopsTheTablesAndSaysWhich) {
  Write("levels.json", R"({"Levels": {}})");
  // Level "1" is missing between "0" and "2", and such a gap is an error. The empty levels.json
  // above loads without one.
  Write("levels_relax.json", R"({"Levels": {"0": {}, "2": {}}})");
  EXPECT_THROW(TXML_params params, levelsSystem::levelNotFound);
  // Registration happens before the files are read, as the logged line shows, so a constructor
  // that throws must undo it or the pointer would outlive the object.
  EXPECT_EQ(Plumo::TInstances::Instance().Params, nullptr);
  EXPECT_EQ(LoaderLines(), std::vector<std::string>{"Levels loaded"});

  // With relax mended, loading gets as far as the survival file, which does not exist. That gives
  // a different exception, and the first problem names the file.
  Write("levels_relax.json", R"({"Levels": {"0": {}}})");
  levelsSystem::ResetForTests();
  Plumo::TakeDataProblems();
  EXPECT_THROW(TXML_params params, levelsSystem::cantLoadFile);
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.front().rfind("levels_survival.json", 0), 0u) << problems.front();
}

TEST_F(SettingsFilesTest, AMissingBonusFileStopsTheTablesAndLeavesNoneRegistered) {
  Write("levels.json", R"({"Levels": {"0": {}}})");
  Write("levels_relax.json", R"({"Levels": {"0": {}}})");
  Write("levels_survival.json", R"({"Levels": {"0": {}}})");
  // The interface, personnel and client files are absent too, yet the exception that comes out is
  // the one for the bonuses.
  EXPECT_THROW(TXML_params params, gameSystem::bonusSystem::cantLoadFile);
  EXPECT_EQ(Plumo::TInstances::Instance().Params, nullptr);
}

}  // namespace
