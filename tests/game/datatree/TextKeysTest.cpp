// Every text key the game's code names in full has a text in the shipped default.xml, so no
// button or page shows an empty label; a sale task names what its table hands out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "game/club/OrderItem.h"
#include "game/club/TaskList.h"
#include "game/devices/kinds/deviceTable.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

// Keys written as whole literals in the sources below folder; a key ending in '_' is a prefix that
// the code completes with a number.
std::set<std::string> keysNamedIn(const std::filesystem::path& folder) {
  static const std::regex kKey("L\"(IDS_[A-Za-z0-9_]*[A-Za-z0-9])\"");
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

TEST(TextKeys, EveryKeyTheGameNamesHasAText) {
  Plumo::PlumoProperties properties;
  Plumo::PlumoPropertiesParser parser(&properties);
  ASSERT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  const std::set<std::string> keys =
      keysNamedIn(std::filesystem::path(VANTOREL_SOURCE_DIR) / "game");
  ASSERT_GT(keys.size(), 50u);
  for (const std::string& key : keys)
    EXPECT_FALSE(properties.GetString(wide(key).c_str(), L"").empty()) << key;
}

TEST(TextKeys, TheResultScreenHasATextForEachIntroductionZone) {
  Plumo::PlumoProperties properties;
  Plumo::PlumoPropertiesParser parser(&properties);
  ASSERT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  // Zones 1-5 of statistic.json explain the page; the later ones show the level's tasks.
  for (int n = 1; n <= 5; ++n) {
    const std::wstring key = L"IDS_STAT_INTRO_ZONE_INFO_" + std::to_wstring(n);
    EXPECT_FALSE(properties.GetString(key.c_str(), L"").empty()) << narrow(key);
  }
}

// A sale task's caption names the item its table hands out: the order name ("HO_JUICE") whose
// hand-object kind is the table's, in its own word.
TEST(TextKeys, EachSaleTaskNamesWhatItsTableHandsOut) {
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
    std::string caption = narrow(Plumo::TaskList::CaptionOf(Plumo::TASK_SELL, table->sellId));
    for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(caption.find(itemOfKind[table->handKind]), std::string::npos)
        << caption << " for the table of " << itemOfKind[table->handKind];
  }
}

// The welcome word of the main menu, the confirming label of the message dialogs and the bonus
// panel's back label are Chinese words drawn in the main font: its pages must carry them.
TEST(TextKeys, TheMainFontCarriesTheWelcomeAndConfirmWords) {
  std::map<std::wstring, int> width;
  for (const Plumo::XMLElement& e : readXml("data/fonts/main.xml").elements) {
    if (e.value != L"Char") continue;
    const auto code = e.attributes.find(L"code");
    const auto x1 = e.attributes.find(L"sx1");
    const auto x2 = e.attributes.find(L"sx2");
    if (code == e.attributes.end() || x1 == e.attributes.end() || x2 == e.attributes.end())
      continue;
    width[code->second] = std::stoi(x2->second) - std::stoi(x1->second) + 1;
  }
  for (const wchar_t* c : {L"\u6B22", L"\u8FCE", L"\u786E", L"\u5B9A", L"\u8FD4", L"\u56DE"})
    EXPECT_GT(width[c], 8) << narrow(c);
}

}  // namespace
}  // namespace datatree
