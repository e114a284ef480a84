/*
 * Feeds small faulty JSON texts to the staff, client and level loaders and checks that the first
 * logged problem starts with the file's name, followed by the key path and the reason. Problems
 * pass through one shared log that is emptied before each load and read after it. Staff and client
 * texts go into a fresh parameter object, level texts into the levels singleton.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "game/data/levelsSystem.h"

namespace {

using gameSystem::levelsSystem;
using Plumo::TXML_params;

// The first problem of each case names the file it was found in, as "<file>: <key path>: <what>".
TEST(DataProblemFileTest, EachProblemNamesItsFile) {
  struct Case {
    const char* name;
    std::function<void(TXML_params&)> load;
    std::string expected;
  };
  // Times are stored multiplied by 100: 21474837 becomes 2147483700, just over the 32-bit maximum
  // of 2147483647, so the load logs a range problem. The parameter object goes unused.
  const auto levels = [](std::int32_t mode, const char* file) {
    return [mode, file](TXML_params&) {
      levelsSystem::Instance().LoadFromText(
          mode, R"({"Levels": {"0": {"scores": {"goldTime": 21474837}}}})", file);
    };
  };
  const Case cases[] = {
      {"staff speed",
       [](TXML_params& p) { p.LoadPersonText(R"({"Personnel": {"speed": {"0": 2, "2": 3}}})"); },
       "personnel.json: /Personnel/speed/1: missing staff speed"},
      {"patience step",
       [](TXML_params& p) {
         p.LoadClientsText(R"({"Clients": {"heart": {"num": [1], "delta_1": [0]}}})");
       },
       "clients.json: /Clients/heart/delta_1[0]: below 1"},
      {"client type",
       [](TXML_params& p) { p.LoadClientsText(R"({"Clients": {"ClientsTypes": {"rand": 99}}})"); },
       "clients.json: /Clients/ClientsTypes/rand: no such client type"},
      {"picture name",
       [](TXML_params& p) { p.LoadClientsText(R"({"Clients": {"stand": {"img": ["../x"]}}})"); },
       "clients.json: /Clients/stand/img[0]: picture name leaves the data folder"},
      {"classic time", levels(0, "levels.json"),
       "levels.json: /Levels/0/scores/goldTime: time out of range"},
      {"relax time", levels(2, "levels_relax.json"),
       "levels_relax.json: /Levels/0/scores/goldTime: time out of range"},
      {"survival time", levels(1, "levels_survival.json"),
       "levels_survival.json: /Levels/0/scores/goldTime: time out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levelsSystem::ResetForTests();
    TXML_params params{TXML_params::NoLoad{}};
    // Drops what was logged earlier, or front() below could belong to an older case.
    Plumo::TakeDataProblems();
    c.load(params);
    const std::vector<std::string> problems = Plumo::TakeDataProblems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), c.expected);
  }
  // The last case leaves its level in the singleton, which outlives this test.
  levelsSystem::ResetForTests();
}

}  // namespace
