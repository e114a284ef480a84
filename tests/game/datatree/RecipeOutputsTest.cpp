// Each picture of the tree comes from one recipe line: two lines writing one file would race in a
// parallel build and leave whichever finished last.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace datatree {
namespace {

TEST(RecipeOutputs, NoTwoRecipeLinesWriteOneFile) {
  std::map<std::string, std::string> writer;  // output path -> "recipe:line"
  int outputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(VANTOREL_SOURCE_DIR) / "data/art")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::istringstream words(line);
      std::string command, path;
      words >> command >> path;
      if ((command != "picture" && command != "font") || path.empty()) continue;
      ++outputs;
      const std::string here = entry.path().filename().string() + ":" + std::to_string(number);
      const auto [it, fresh] = writer.emplace(path, here);
      EXPECT_TRUE(fresh) << path << " is written by " << it->second << " and " << here;
    }
  }
  EXPECT_GT(outputs, 100);
}

}  // namespace
}  // namespace datatree
