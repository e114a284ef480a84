/*
 * Fills one list of level records per game mode from JSON and looks records up in the list of the
 * mode that Levels_Manager reports. Each load reads a whole file into text, parses it and appends
 * a record for every level number, with defaults for the settings. Loading never empties a list,
 * and a lookup takes the first record with the wanted number. A mode's list must be loaded before
 * its levels are asked for, otherwise the lookup throws levelNotFound.
 */
#include "game/data/levelsSystem.h"

#include <limits>

#include "engine/core/KMiscTools.h"
#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/DeviceTypes.h"
#include "game/data/JsonDocument.h"
#include "game/data/Levels_Manager.h"

namespace gameSystem {

namespace {

using Node = Plumo::JsonDocument::Node;

// The files give seconds and the records hold ticks: 120 seconds become 12000.
constexpr std::int32_t kTicksPerSecond = 100;
// These must agree with what Levels_Manager::GetMode returns, since GetLevel uses that value to
// choose the list. Every other value means the classic list.
constexpr std::int32_t kModeSurvival = 1;
constexpr std::int32_t kModeRelax = 2;
constexpr char kDataFolder[] = "data/properties/";

// Seconds as ticks; a value whose ticks overflow gives the default.
std::int32_t ReadTicks(const Node& node, std::int32_t defaultSeconds) {
  const std::int32_t seconds = node.Int(defaultSeconds);
  constexpr std::int32_t kLimit = std::numeric_limits<std::int32_t>::max() / kTicksPerSecond;
  // Checked before multiplying, because signed overflow is undefined. The limit is 2147483647 /
  // 100 = 21474836; one second more would no longer fit.
  if (seconds > kLimit || seconds < -kLimit) {
    node.Problem("time out of range");
    // The default is multiplied unchecked, so callers must pass one within the limit.
    return defaultSeconds * kTicksPerSecond;
  }
  return seconds * kTicksPerSecond;
}

void ReadDevices(const Node& devices, levelsSystem::LevelRecord& record) {
  const std::uint32_t count = devices.ArraySize();
  for (std::uint32_t i = 0; i < count; ++i) {
    const Node object = devices.At(i);
    // Each member of each object becomes an entry of its own, so a device name can occur several
    // times in a level when it stands in different objects.
    for (const std::string& name : object.MemberNames()) {
      const Node values = object[name];
      if (!values.Exists()) continue;
      levelsSystem::LevelDeviceEntry entry;
      entry.name = name;
      const std::uint32_t size = values.ArraySize();
      // Bounded by both sizes: [100, 200] gives 100, 200, 0, 0, 0, and values after the fifth are
      // ignored.
      for (std::uint32_t k = 0; k < entry.values.size() && k < size; ++k) {
        entry.values[k] = values.At(k).Int(0);
      }
      record.devices.push_back(std::move(entry));
    }
  }
}

// The tasks whose value is a plain number; ReadTasks handles those with a text and a count
// separately.
bool IsCountTask(const std::string& name) {
  return name == "TASK_STAFF" || name == "TASK_MONEY" || name == "TASK_SMILES" ||
         name == "TASK_SERVE" || name == "TASK_REPAIR";
}

void ReadTasks(const Node& tasks, levelsSystem::LevelRecord& record) {
  const std::uint32_t count = tasks.ArraySize();
  for (std::uint32_t i = 0; i < count; ++i) {
    const Node object = tasks.At(i);
    for (const std::string& name : object.MemberNames()) {
      const Node value = object[name];
      if (!value.Exists()) continue;
      levelsSystem::LevelTaskEntry entry;
      entry.name = name;
      if (name == "TASK_TRAIN" || name == "TASK_SELL") {
        // The value is a pair, so ["x", 3] gives text "x" and count 3. An empty array leaves the
        // text empty and the count 0.
        if (value.ArraySize() > 0) {
          entry.text = value.At(0).Text("");
          entry.count = value.At(1).Int(0);
        }
      } else if (IsCountTask(name)) {
        entry.count = value.Int(0);
      }
      // A task with a name not handled above is still added, with no text and a count of 0.
      record.tasks.push_back(std::move(entry));
    }
  }
}

std::unique_ptr<levelsSystem::LevelRecord> ReadRecord(std::int32_t number, const Node& level) {
  auto record = std::make_unique<levelsSystem::LevelRecord>();
  record->number = number;
  const Node scores = level["scores"];
  // The defaults here repeat those of LevelRecord, but times are in seconds here and in ticks
  // there (120 and 12000), so both places have to change together.
  record->goldTime = ReadTicks(scores["goldTime"], 120);
  record->goldScore = scores["goldScore"].Int(140);
  record->silverScore = scores["silverScore"].Int(40);
  record->silverTime = ReadTicks(scores["silverTime"], 220);
  const Node properties = level["properties"];
  record->smileScore = properties["smileScore"].Int(3);
  record->levelScore = properties["levelScore"].Int(10);
  record->startMoney = properties["startMoney"].Int(0);
  record->smilesLimit = properties["smilesLimit"].Int(8);
  record->scorePerSecond = properties["scorePerSecond"].Int(1);
  record->staffAtStart = properties["staffAtStart"].Int(1);
  record->staffMax = properties["staffMax"].Int(1);
  ReadDevices(level["devices"], *record);
  ReadTasks(level["tasks"], *record);
  return record;
}

}  // namespace

levelsSystem& levelsSystem::Instance() {
  static levelsSystem instance;
  return instance;
}

void levelsSystem::ResetForTests() {
  levelsSystem& levels = Instance();
  levels.mClassic.clear();
  levels.mRelax.clear();
  levels.mSurvival.clear();
}

levelsSystem::LevelList& levelsSystem::ListOf(std::int32_t mode) {
  if (mode == kModeRelax) return mRelax;
  if (mode == kModeSurvival) return mSurvival;
  return mClassic;
}

const levelsSystem::LevelList& levelsSystem::GetList(std::int32_t mode) const {
  // The cast only lets both versions share one choice of list; ListOf changes nothing, and the
  // result is const again.
  return const_cast<levelsSystem*>(this)->ListOf(mode);
}

void levelsSystem::LoadFromText(std::int32_t mode, const std::string& text,
                                const std::string& fileName) {
  Plumo::JsonDocument document(fileName);
  if (!document.Parse(text.data(), text.size())) throw cantLoadFile(document.ErrorText());
  // Chosen after parsing, so a text that does not parse leaves the list as it was.
  LevelList& list = ListOf(mode);
  const Node levels = document.Root()["Levels"];
  const std::uint32_t count = levels.MemberCount();
  for (std::uint32_t n = 0; n < count; ++n) {
    // Levels are found by number and not by their order in the file. The keys must run from "0"
    // without a gap: with "0", "1" and "3" the count is 3, "2" is missing, and the call throws
    // after adding two records.
    const Node level = levels[std::to_string(n)];
    if (!level.Exists()) {
      Plumo::ReportDataProblem(fileName + ": " + level.Path() + ": level missing");
      throw levelNotFound(level.Path() + ": level missing");
    }
    list.push_back(ReadRecord(static_cast<std::int32_t>(n), level));
  }
}

void levelsSystem::LoadFile(std::int32_t mode, const wchar_t* path, const char* fileName,
                            const char* logText) {
  const std::uint32_t start = KMiscTools::getMilliseconds();
  Plumo::Buffer buffer;
  std::string text;
  const std::wstring fullPath = std::wstring(KMiscTools::getWideDataPath()) + path;
  // The player is told the file as it lies below the program's folder.
  const std::string shown = std::string(kDataFolder) + fileName;
  if (!Plumo::ReadBufferFromFile(fullPath, buffer)) {
    Plumo::ReportDataProblem(std::string(fileName) + ": missing or unreadable");
    throw cantLoadFile(shown + Plumo::DataFileReadFailure(fullPath));
  }
  // Without data the text stays empty, and the handler below then reports an empty file.
  if (buffer.GetDataPtr() != nullptr)
    text.assign(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                static_cast<std::size_t>(buffer.GetDataLen()));
  try {
    LoadFromText(mode, text, fileName);
  } catch (const cantLoadFile& e) {
    throw cantLoadFile(shown +
                       (text.empty() ? " is empty" : " is damaged: " + std::string(e.what())));
  } catch (const levelNotFound& e) {
    throw levelNotFound(shown + " is damaged: " + e.what());
  }
  // Reached only when the load succeeded; the number is the time taken in milliseconds.
  Plumo::GameLog(std::string(logText) + " " +
                 std::to_string(KMiscTools::getMilliseconds() - start));
}

void levelsSystem::LoadLevels() { LoadFile(0, kClassicFile, "levels.json", "Levels loaded"); }

void levelsSystem::LoadRelaxLevels() {
  LoadFile(kModeRelax, kRelaxFile, "levels_relax.json", "Levels relax loaded");
}

void levelsSystem::LoadSurvivalLevels() {
  LoadFile(kModeSurvival, kSurvivalFile, "levels_survival.json", "Levels survival loaded");
}

const levelsSystem::LevelRecord& levelsSystem::GetLevel(std::int32_t n) const {
  const LevelList& list = GetList(Plumo::Levels_Manager::Instance().GetMode());
  // The stored number is tried first; the position in the list counts only when no record has that
  // number.
  for (const auto& record : list) {
    if (record->number == n) return *record;
  }
  // The cast turns a negative n into a huge value, -1 into 4294967295, so one comparison rejects
  // both ends.
  if (static_cast<std::uint32_t>(n) < list.size()) return *list[static_cast<std::size_t>(n)];
  throw levelNotFound();
}

const levelsSystem::LevelRecord& levelsSystem::GetCurrentLevel() const {
  // The manager counts levels from 1 and the records from 0, so level 1 is record 0.
  return GetLevel(Plumo::Levels_Manager::Instance().GetCurrentLevel() - 1);
}

std::vector<std::int32_t> levelsSystem::GetLevelDeviceTypes(std::int32_t n) const {
  std::vector<std::int32_t> types;
  try {
    for (const LevelDeviceEntry& entry : GetLevel(n).devices) {
      // One id per entry, so position i here belongs to devices[i] of the record.
      types.push_back(DeviceTypeFromName(entry.name));
    }
  } catch (const levelNotFound&) {
    types.clear();
  }
  return types;
}

}  // namespace gameSystem
