// The data target's build rules, seen through Ninja's own queries (nothing is rebuilt or touched).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

// What the command printed, or why it did not run or failed: a plan that names no tool counts
// only from a Ninja that ran.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "could not start " << command;
    return out;
  }
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = pclose(pipe);
  if (status != 0) ADD_FAILURE() << command << " ended with status " << status << ":\n" << out;
  return out;
}

class DataBuild : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(VANTOREL_GENERATOR) != "Ninja") GTEST_SKIP() << "needs the Ninja generator";
  }
  static std::string ninja(const std::string& args) {
    return run(std::string("'") + VANTOREL_MAKE_PROGRAM + "' -C '" + VANTOREL_BUILD_DIR + "' " +
               args + " 2>&1");
  }
};

TEST_F(DataBuild, ASecondBuildOfTheTreeRunsNoTool) {
  const std::string plan = ninja("-n data");
  EXPECT_EQ(plan.find("Making data"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("Making music"), std::string::npos) << plan;
}

// The inputs that make a target out of date (order-only ones, "||", do not).
std::string rebuildInputs(const std::string& query) {
  std::string inputs;
  const std::size_t from = query.find("input:");
  const std::size_t to = query.find("outputs:");
  if (from == std::string::npos || to == std::string::npos) return inputs;
  std::size_t at = query.find('\n', from);
  while (at != std::string::npos && at < to) {
    const std::size_t next = query.find('\n', at + 1);
    std::string line = query.substr(at + 1, next - at - 1);
    line.erase(0, line.find_first_not_of(' '));
    if (line.rfind("||", 0) != 0 && line.rfind("outputs:", 0) != 0) inputs += line + "\n";
    at = next;
  }
  return inputs;
}

TEST_F(DataBuild, ARecipeRebuildsOnlyFromItselfAndItsTool) {
  // The stamp of the buttons' recipe: that recipe and the picture tool.
  const std::string gui = rebuildInputs(ninja("-t query data_stamps/art_gui.stamp"));
  EXPECT_NE(gui.find("data/art/gui.txt"), std::string::npos) << gui;
  EXPECT_NE(gui.find("vantorel_picture"), std::string::npos) << gui;
  EXPECT_EQ(gui.find("title.txt"), std::string::npos) << gui;
  EXPECT_EQ(gui.find("default.xml"), std::string::npos) << gui;
  // A copied file: its source only.
  const std::string copy = rebuildInputs(ninja("-t query data/properties/sound.xml"));
  EXPECT_NE(copy.find("data/properties/sound.xml"), std::string::npos) << copy;
  EXPECT_EQ(copy.find("vantorel_"), std::string::npos) << copy;
}

TEST(MusicStream, AScoreBecomesAnOggStreamToo) {
  // The score the tests render through the whole music path, with the Ogg step.
  EXPECT_GT(decodeOgg(std::string(VANTOREL_MUSIC_FIXTURE)), 1.0);
}

}  // namespace
}  // namespace datatree
