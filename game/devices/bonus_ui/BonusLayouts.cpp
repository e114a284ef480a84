/*
 * Turns the JSON texts of the bonus windows into layout structs and fetches those texts from disk.
 * Each reader copies the caller's layout, lets ReadRoot parse the text and run a lambda that fills
 * the copy, and writes the copy back only after ReadRoot reports success. An exception halfway
 * through therefore cannot leave the caller with a mix of old and new values. Reading the file and
 * parsing it are separate steps, so the same readers also work on text already in memory.
 */
#include "game/devices/bonus_ui/BonusLayouts.h"

#include <exception>

#include "engine/core/KMiscTools.h"
#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"

namespace gameSystem {

namespace {

using Node = Plumo::JsonDocument::Node;

constexpr std::int32_t kAbsentValue = 1;

std::wstring& FolderForTests() {
  // Built on the first call, so it does not depend on the order in which static objects of other
  // source files are initialised.
  static std::wstring folder;
  return folder;
}

// Absent or null reads 1 quietly; another kind reads 1 with a problem naming file and key.
void Take(const Node& root, const char* key, std::int32_t& field) {
  field = root[key].Int(kAbsentValue);
}

// Parses the text and hands the root member to fill; false when the text is not JSON.
template <typename Fill>
bool ReadRoot(const char* file, const char* member, const char* text, std::size_t size, Fill fill) {
  try {
    Plumo::JsonDocument document(file);
    // A null text goes in as an empty one of length 0, whatever size the caller gave.
    if (!document.Parse(text != nullptr ? text : "", text != nullptr ? size : 0)) return false;
    const Node root = document.Root()[member];
    // A missing root member is still a success: fill is skipped and the caller gets its own values
    // back.
    if (root.Exists()) fill(root);
    return true;
  } catch (const std::exception& error) {
    // Standard exceptions from the parser or from fill end here, so callers have one failure path,
    // the false result.
    Plumo::ReportDataProblem(std::string(file) + ": " + error.what());
    return false;
  }
}

}  // namespace

bool ReadBonusDrawerLayout(const char* text, std::size_t size, BonusDrawerLayout& layout,
                           std::vector<BonusIconOffset>& offsets) {
  BonusDrawerLayout read = layout;
  // Starts empty rather than as a copy: a text without a root member or without bonuses_offset
  // succeeds and clears the caller's old offsets.
  std::vector<BonusIconOffset> readOffsets;
  const bool parsed = ReadRoot("bonusDrawer.json", "BonusDrawer", text, size, [&](const Node& r) {
    Take(r, "position_x", read.position_x);
    Take(r, "position_y", read.position_y);
    Take(r, "widget_width", read.widget_width);
    Take(r, "widget_height", read.widget_height);
    Take(r, "showButton_x", read.showButton_x);
    Take(r, "goDownPosition_y", read.goDownPosition_y);
    Take(r, "showButton_y", read.showButton_y);
    Take(r, "goDownAnimVelocity", read.goDownAnimVelocity);
    Take(r, "slotsDeltaX", read.slotsDeltaX);
    Take(r, "slotsDrawOffsetX", read.slotsDrawOffsetX);
    Take(r, "slotsDrawOffsetY", read.slotsDrawOffsetY);
    const Node list = r["bonuses_offset"];
    if (!list.Exists()) return;
    const std::uint32_t count = list.MemberCount();
    readOffsets.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
      // Entries are looked up by name, not by their place in the file, so their order there is
      // free but the names must run from 0 without gaps. With members "0", "1" and "5" the count
      // is 3, so "2" is asked for and "5" is never read.
      const Node pair = list[std::to_string(k)];
      // The fallback is 0 here, not 1, so a coordinate that is absent leaves the icon unshifted.
      readOffsets.emplace_back(pair.At(0).Int(0), pair.At(1).Int(0));
    }
  });
  if (!parsed) return false;
  layout = read;
  offsets = std::move(readOffsets);
  return true;
}

bool ReadBonusSelectorLayout(const char* text, std::size_t size, BonusSelectorLayout& layout) {
  BonusSelectorLayout read = layout;
  const bool parsed =
      ReadRoot("bonusSelector.json", "bonusSelector", text, size, [&](const Node& r) {
        Take(r, "position_x", read.position_x);
        Take(r, "position_y", read.position_y);
        Take(r, "widget_width", read.widget_width);
        Take(r, "widget_height", read.widget_height);
        Take(r, "okButton_x", read.okButton_x);
        Take(r, "okButton_y", read.okButton_y);
        Take(r, "sliderX", read.sliderX);
        Take(r, "sliderY", read.sliderY);
      });
  if (parsed) layout = read;
  return parsed;
}

bool ReadBonusSelectorItemLayout(const char* text, std::size_t size,
                                 BonusSelectorItemLayout& layout) {
  BonusSelectorItemLayout read = layout;
  const bool parsed =
      ReadRoot("bonusSelectorItem.json", "bonusSelectorItem", text, size, [&](const Node& r) {
        Take(r, "position_x", read.position_x);
        Take(r, "position_y", read.position_y);
        Take(r, "widget_width", read.widget_width);
        Take(r, "widget_height", read.widget_height);
        Take(r, "tabsDeltaY", read.tabsDeltaY);
        Take(r, "skipCoordOffsetX", read.skipCoordOffsetX);
        Take(r, "skipCoordOffsetY", read.skipCoordOffsetY);
        Take(r, "tabBonusTitleRectX", read.tabBonusTitleRectX);
        Take(r, "tabBonusTitleRectY", read.tabBonusTitleRectY);
        Take(r, "tabBonusTitleRectW", read.tabBonusTitleRectW);
        Take(r, "tabBonusTitleRectH", read.tabBonusTitleRectH);
        Take(r, "tabBonusTextRectX", read.tabBonusTextRectX);
        Take(r, "tabBonusTextRectY", read.tabBonusTextRectY);
        Take(r, "tabBonusTextRectW", read.tabBonusTextRectW);
        Take(r, "tabBonusTextRectH", read.tabBonusTextRectH);
        Take(r, "tabBonusisPassiveRectX", read.tabBonusisPassiveRectX);
        Take(r, "tabBonusisPassiveRectY", read.tabBonusisPassiveRectY);
        Take(r, "tabBonusisPassiveRectW", read.tabBonusisPassiveRectW);
        Take(r, "ttabBonusisPassiveRectH", read.ttabBonusisPassiveRectH);
        Take(r, "tabBonusImageOffsetX", read.tabBonusImageOffsetX);
        Take(r, "tabBonusImageOffsetY", read.tabBonusImageOffsetY);
      });
  if (parsed) layout = read;
  return parsed;
}

bool ReadBonusLayoutFile(const wchar_t* file, std::string& text) {
  std::wstring path = FolderForTests();
  if (path.empty()) {
    const wchar_t* data = KMiscTools::getWideDataPath();
    path = data != nullptr ? data : L"";
  }
  // The file names begin with a backslash, so the folder is expected without a trailing one:
  // C:\Game becomes C:\Game\data\properties\bonusDrawer.json.
  path += file;
  Plumo::Buffer buffer;
  if (!Plumo::ReadBufferFromFile(path, buffer)) return false;
  const char* bytes = reinterpret_cast<const char*>(buffer.GetDataPtr());
  // The bytes are copied because the buffer ends with this call. A null data pointer gives an
  // empty text and still counts as read; after a failed read the caller's text is untouched.
  text.assign(bytes != nullptr ? bytes : "", bytes != nullptr ? buffer.GetDataLen() : 0);
  return true;
}

void SetBonusLayoutFolderForTests(std::wstring folder) { FolderForTests() = std::move(folder); }

}  // namespace gameSystem
