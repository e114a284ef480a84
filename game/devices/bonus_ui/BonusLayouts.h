// The three layout files of the bonus panel, the bonus chooser and its list. Each names one root
// member; every key is an integer, 1 when absent, and 1 with a reported problem when it holds
// something else. A root member that is absent or null leaves every value as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gameSystem {

// The panel's bonusDrawer.json, root "BonusDrawer".
struct BonusDrawerLayout {
  std::int32_t position_x = 1;
  std::int32_t position_y = 1;
  std::int32_t widget_width = 1;
  std::int32_t widget_height = 1;
  std::int32_t showButton_x = 1;
  std::int32_t goDownPosition_y = 1;
  std::int32_t showButton_y = 1;
  std::int32_t goDownAnimVelocity = 1;
  std::int32_t slotsDeltaX = 1;
  std::int32_t slotsDrawOffsetX = 1;
  std::int32_t slotsDrawOffsetY = 1;
};

// The chooser window's bonusSelector.json, root "bonusSelector".
struct BonusSelectorLayout {
  std::int32_t position_x = 1;
  std::int32_t position_y = 1;
  std::int32_t widget_width = 1;
  std::int32_t widget_height = 1;
  std::int32_t okButton_x = 1;
  std::int32_t okButton_y = 1;
  std::int32_t sliderX = 1;
  std::int32_t sliderY = 1;
};

// The list's bonusSelectorItem.json, root "bonusSelectorItem".
struct BonusSelectorItemLayout {
  std::int32_t position_x = 1;
  std::int32_t position_y = 1;
  std::int32_t widget_width = 1;
  std::int32_t widget_height = 1;
  std::int32_t tabsDeltaY = 1;
  std::int32_t skipCoordOffsetX = 1;
  std::int32_t skipCoordOffsetY = 1;
  std::int32_t tabBonusTitleRectX = 1;
  std::int32_t tabBonusTitleRectY = 1;
  std::int32_t tabBonusTitleRectW = 1;
  std::int32_t tabBonusTitleRectH = 1;
  std::int32_t tabBonusTextRectX = 1;
  std::int32_t tabBonusTextRectY = 1;
  std::int32_t tabBonusTextRectW = 1;
  std::int32_t tabBonusTextRectH = 1;
  std::int32_t tabBonusisPassiveRectX = 1;
  std::int32_t tabBonusisPassiveRectY = 1;
  std::int32_t tabBonusisPassiveRectW = 1;
  std::int32_t ttabBonusisPassiveRectH = 1;
  std::int32_t tabBonusImageOffsetX = 1;
  std::int32_t tabBonusImageOffsetY = 1;
};

using BonusIconOffset = std::pair<std::int32_t, std::int32_t>;

// The files below the data folder.
constexpr const wchar_t* kBonusDrawerFile = L"\\data\\properties\\bonusDrawer.json";
constexpr const wchar_t* kBonusSelectorFile = L"\\data\\properties\\bonusSelector.json";
constexpr const wchar_t* kBonusSelectorItemFile = L"\\data\\properties\\bonusSelectorItem.json";

// Each is false, leaving everything as it was, when the text is not JSON. The panel's reader
// empties the offsets first and fills entry k from member "k" of "bonuses_offset".
bool ReadBonusDrawerLayout(const char* text, std::size_t size, BonusDrawerLayout& layout,
                           std::vector<BonusIconOffset>& offsets);
bool ReadBonusSelectorLayout(const char* text, std::size_t size, BonusSelectorLayout& layout);
bool ReadBonusSelectorItemLayout(const char* text, std::size_t size,
                                 BonusSelectorItemLayout& layout);

// The whole text of a layout file (one of the names above) in the data folder; false when it
// cannot be read.
bool ReadBonusLayoutFile(const wchar_t* file, std::string& text);
// Tests: the folder the files are read from instead of the data folder; empty restores it.
void SetBonusLayoutFolderForTests(std::wstring folder);

}  // namespace gameSystem
