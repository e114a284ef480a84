// Every text key the game's code names in full has a text in the shipped default.xml, so no
// button or page shows an empty label; no text a player reads is written in the code; a sale task
// names what its table hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "game/club/HandObject.h"
#include "game/club/OrderItem.h"
#include "game/club/TaskList.h"
#include "game/devices/kinds/deviceTable.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

// Keys written as whole literals in the sources below folder (IDS_... and Panel.Part.Text); a key
// ending in '_' is a prefix that the code completes with a number.
std::set<std::string> keysNamedIn(const std::filesystem::path& folder) {
  static const std::regex kKey(
      "L\"(IDS_[A-Za-z0-9_]*[A-Za-z0-9]|[A-Z][A-Za-z]*\\.[A-Za-z]+\\.Text)\"");
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    const std::string source((std::istreambuf_iterator<char>(in)), {});
    for (std::sregex_iterator it(source.begin(), source.end(), kKey), end; it != end; ++it)
      keys.insert((*it)[1].str());
  }
  return keys;
}

// The shipped text table.
class TextKeys : public testing::Test {
 protected:
  void SetUp() override {
    Plumo::PlumoPropertiesParser parser(&mTexts);
    ASSERT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  }
  Plumo::PlumoProperties mTexts;
};

TEST_F(TextKeys, EveryKeyTheGameNamesHasAText) {
  const std::set<std::string> keys =
      keysNamedIn(std::filesystem::path(VANTOREL_SOURCE_DIR) / "game");
  ASSERT_GT(keys.size(), 50u);
  for (const std::string& key : keys)
    EXPECT_FALSE(mTexts.GetString(wide(key).c_str(), L"").empty()) << key;
}

TEST_F(TextKeys, TheResultScreenHasATextForEachIntroductionZone) {
  // Zones 1-5 of statistic.json explain the page; the later ones show the level's tasks.
  for (int n = 1; n <= 5; ++n) {
    const std::wstring key = L"IDS_STAT_INTRO_ZONE_INFO_" + std::to_wstring(n);
    EXPECT_FALSE(mTexts.GetString(key.c_str(), L"").empty()) << narrow(key);
  }
}

// A sale task's caption names the item its table hands out: the order name ("HO_JUICE") whose
// hand-object kind is the table's, in its own word.
TEST_F(TextKeys, EachSaleTaskNamesWhatItsTableHandsOut) {
  std::ifstream in(onDisk("data/properties/orders.json"));
  const std::string orders((std::istreambuf_iterator<char>(in)), {});
  static const std::regex kItem("\"HO_([A-Z_]+)\"");
  std::map<std::int32_t, std::string> itemOfKind;
  for (std::sregex_iterator it(orders.begin(), orders.end(), kItem), end; it != end; ++it) {
    std::string word = (*it)[1].str();
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    itemOfKind[HandObjectKindFromName("HO_" + (*it)[1].str())] = word;
  }
  for (const gameSystem::deviceTable::TableKind* table :
       {&gameSystem::deviceJuice::kKind, &gameSystem::deviceTowel::kKind}) {
    ASSERT_TRUE(itemOfKind.count(table->handKind)) << table->tablePicture;
    std::string caption = narrow(mTexts.GetString(
        Plumo::TaskList::CaptionKeyOf(Plumo::TASK_SELL, Plumo::SaleTaskOf(table->handKind)), L""));
    for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(caption.find(itemOfKind[table->handKind]), std::string::npos)
        << caption << " for the table of " << itemOfKind[table->handKind];
  }
}

// Literal words handed to a label or a text drawing call, and any character outside ASCII in a
// wide literal: a text the player reads that the table does not give.
TEST_F(TextKeys, NoTextAPlayerReadsIsWrittenInTheCode) {
  static const std::regex kFixed(
      "(mLabel\\s*=\\s*L\"[A-Za-z]"
      "|(WriteString|WriteWordWrapped|DrawStringPlain)\\(\\s*L\"[^\"]*[A-Za-z]{2}"
      "|MakeButton\\([^,;]*,\\s*L\"[A-Za-z]"
      "|L\"([^\"\\\\]|\\\\.)*\\\\u)");
  std::vector<std::string> found;
  for (const char* folder : {"game", "framework"}) {
    const std::filesystem::path root = std::filesystem::path(VANTOREL_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const std::size_t literal = line.find("L\"");
        const bool foreign =
            literal != std::string::npos &&
            std::any_of(line.begin() + literal, line.end(), [](char c) { return (c & 0x80) != 0; });
        if (foreign || std::regex_search(line, kFixed))
          found.push_back(entry.path().filename().string() + ":" + std::to_string(n) + ": " + line);
      }
    }
  }
  for (const std::string& f : found) ADD_FAILURE() << f;
}

// The labels that were once written in the code have English texts in the table.
TEST_F(TextKeys, TheFixedLabelsHaveEnglishTexts) {
  const struct {
    const wchar_t* key;
    const char* text;
  } cases[] = {{L"IDS_MAIN_MENU_WELCOME", "Welcome, %s"},
               {L"BonusDrawer.BackButton.Text", "Back"},
               {L"IDS_OK", "OK"},
               {L"IDS_TOP_PAUSE_MENU_Options", "Options"},
               {L"IDS_TOP_PAUSE_MENU_Restart", "Restart"},
               {L"IDS_MAP_BTTN_Back", "Back"},
               {L"IDS_MAP_BTTN_Awards", "Awards"},
               {L"IDS_COMICS_BTTN_SKIP", "Skip"},
               {L"IDS_STATISTIC_PER_SECOND", "1 sec"},
               {L"IDS_MAP_Info_window_Point_BestTime_Survival", "Best time:"}};
  for (const auto& c : cases)
    EXPECT_EQ(narrow(mTexts.GetString(c.key, L"")), c.text) << narrow(c.key);
}

// Every character of the table's texts is in the fonts' character list.
TEST_F(TextKeys, TheFontsListHoldsEveryCharacterOfTheTexts) {
  const std::string bytes = [] {
    std::ifstream in(onDisk("data/properties/default.xml"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }();
  const std::wstring list = L" " + mTexts.GetString(L"IDS_STR_LIST", L"");
  static const std::regex kId("<String id=\"([^\"]+)\">");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), kId), end; it != end; ++it) {
    const std::wstring text = mTexts.GetString(wide((*it)[1].str()).c_str(), L"");
    for (const wchar_t c : text)
      EXPECT_NE(list.find(c), std::wstring::npos) << (*it)[1].str() << " U+" << std::hex << int(c);
  }
}

}  // namespace
}  // namespace datatree
