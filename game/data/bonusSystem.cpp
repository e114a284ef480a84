/*
 * Reads the bonus catalogue from JSON into a list of records and answers lookups on it by kind,
 * uid or slot. The name-to-kind table has to be filled before the text is parsed, because a
 * record's kind comes from the name of its JSON member. Ownership is not part of the file: loaded
 * records start as not owned, and RefreshOwned then copies the flags from the profile, so HasBonus
 * is only as fresh as that last call. One shared catalogue is made on demand, and its records stay
 * owned by it while callers get pointers or copies.
 */
#include "game/data/bonusSystem.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/util/Buffer.h"
#include "framework/util/StringUtils.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/data/Profile.h"

namespace gameSystem {

namespace {

using Node = Plumo::JsonDocument::Node;

constexpr const char* kFileName = "bonuses.json";
// The file as the player finds it below the program's folder.
const std::string kShownPath = std::string("data/properties/") + kFileName;

// A whole number of the key; a boolean or text gives the default with a problem.
std::int32_t ReadInt(const Node& node, const std::string& fileName) {
  // The default -1 has a meaning further on: a uid of -1 makes loadBonusesJson drop the record,
  // and a starsCost of -1 keeps the bonus from being marked as next to buy.
  if (node.IsBool()) {
    Plumo::ReportDataProblem(fileName + ": " + node.Path() + ": not a number");
    return -1;
  }
  return node.Int(-1);
}

// One bonus member, its keys in the order of the file's key table.
std::unique_ptr<bonusSystem::BonusRecord> ReadRecord(const Node& bonus,
                                                     const std::string& fileName) {
  auto record = std::make_unique<bonusSystem::BonusRecord>();
  const auto read = [&](const char* key) { return ReadInt(bonus[key], fileName); };
  record->uid = read("uid");
  record->mapX = read("map_x");
  record->mapY = read("map_y");
  // The fallback text also differs from "active", so a bonus whose type cannot be read as text
  // becomes passive.
  record->passive = bonus["type"].Text("passive") != "active";
  record->starsCost = read("starsCost");
  record->picX = read("picX");
  record->picY = read("picY");
  record->picWidth = read("picWidth");
  record->picHeight = read("picHeight");
  record->windowDx = read("window_dx");
  record->windowDy = read("window_dy");
  record->windowPos = read("window_pos");
  record->pyroX = read("pyro_x");
  record->pyroY = read("pyro_y");
  record->shadowX = read("shadow_x");
  record->shadowY = read("shadow_y");
  record->shadowPicX = read("shadow_picX");
  record->shadowPicY = read("shadow_picY");
  record->shadowPicWid = read("shadow_picWid");
  record->shadowPicHei = read("shadow_picHei");
  record->costX = read("costCoordsX");
  record->costY = read("costCoordsY");
  record->additional = bonus["additional"].Bool(false);
  record->notSelectable = bonus["notSelectable"].Bool(false);
  return record;
}

std::string ReadDataFile() {
  // kFile begins with its own backslash, so the two parts are joined without a separator.
  const std::wstring path = std::wstring(KMiscTools::getWideDataPath()) + bonusSystem::kFile;
  Plumo::Buffer buffer;
  if (!Plumo::ReadBufferFromFile(path, buffer)) {
    Plumo::ReportDataProblem(std::string(kFileName) + ": missing or unreadable");
    throw bonusSystem::cantLoadFile(kShownPath + Plumo::DataFileReadFailure(path));
  }
  const char* data = reinterpret_cast<const char*>(buffer.GetDataPtr());
  // A std::string must not be built from a null pointer, so a buffer without data gives an empty
  // text, which the constructor then tells as an empty file. The length is passed because the
  // bytes need not end in a zero.
  return data ? std::string(data, static_cast<std::size_t>(buffer.GetDataLen())) : std::string();
}

// The one catalogue; empty until a read succeeds.
std::unique_ptr<bonusSystem>& Owner() {
  // Returned by reference so that the callers can fill, replace or reset the same pointer.
  static std::unique_ptr<bonusSystem> owner;
  return owner;
}

}  // namespace

bonusSystem& bonusSystem::Instance() {
  std::unique_ptr<bonusSystem>& owner = Owner();
  // The pointer is assigned only after the constructor has returned; if that throws, owner stays
  // null.
  if (!owner) owner = std::make_unique<bonusSystem>();
  return *owner;
}

void bonusSystem::UseForTests(const std::string& text) {
  // The new catalogue is complete before the old one is destroyed, so a text that fails to parse
  // throws and leaves the old one in place. On success, references from earlier Instance calls are
  // no longer valid.
  Owner() = std::make_unique<bonusSystem>(text, kFileName);
}

void bonusSystem::ForgetForTests() { Owner().reset(); }

bonusSystem::bonusSystem() {
  buildBonusKindTable();
  // Read outside the try block, since the error thrown there already carries the shown path and
  // must not be wrapped a second time.
  const std::string text = ReadDataFile();
  try {
    loadBonusesJson(text, kFileName);
  } catch (const cantLoadFile& e) {
    // An empty text and a damaged one throw the same type, so the text itself decides which
    // message the player gets.
    throw cantLoadFile(kShownPath + (text.empty() ? std::string(" is empty")
                                                  : " is damaged: " + std::string(e.what())));
  }
}

bonusSystem::bonusSystem(const std::string& text, const std::string& fileName) {
  buildBonusKindTable();
  loadBonusesJson(text, fileName);
}

bonusSystem::~bonusSystem() = default;

void bonusSystem::buildBonusKindTable() {
  // The position is the kind number, so the order must match the constants in the header:
  // kNames[4] is "BONUS_FAN" and BONUS_FAN is 4.
  static const char* const kNames[] = {"BONUS_ENERGY_BAR",
                                       "BONUS_ARTICLE",
                                       "BONUS_FREEZE",
                                       "BONUS_SHOWER",
                                       "BONUS_FAN",
                                       "BONUS_SHOP",
                                       "BONUS_RELAX_CHAIR",
                                       "BONUS_DEVICE_UPGRADE",
                                       "BONUS_DEVICE_UPGRADE_SECOND",
                                       "BONUS_ROBOT_TRAINER",
                                       "BONUS_RELAX_OPEN",
                                       "BONUS_RELAX_COMPLETE",
                                       "BONUS_SURVIVAL_OPEN",
                                       "BONUS_SURVIVAL_COMPLETE",
                                       "BONUS_ROBOT_FIXER",
                                       "BONUS_ADVERT_ROBOT",
                                       "BONUS_TOP_1",
                                       "BONUS_NONE"};
  mKinds.clear();
  // The loop includes BONUS_NONE (17) and so reads 18 names. A new kind needs its name here at the
  // same position, before "BONUS_NONE".
  for (std::int32_t kind = 0; kind <= BONUS_NONE; ++kind) mKinds[kNames[kind]] = kind;
}

void bonusSystem::loadBonusesJson(const std::string& text, const std::string& fileName) {
  Plumo::JsonDocument document(fileName);
  if (text.empty()) throw cantLoadFile();
  if (!document.Parse(text.data(), text.size())) throw cantLoadFile(document.ErrorText());
  const Node bonuses = document.Root()["Bonuses"];
  // Without "Bonuses" the catalogue is simply empty; only text that is empty or does not parse
  // throws.
  if (!bonuses.Exists()) return;
  if (!bonuses.IsObject()) {
    Plumo::ReportDataProblem(fileName + ": " + bonuses.Path() + ": not an object");
    return;
  }
  for (const std::string& name : bonuses.MemberNames()) {
    const Node bonus = bonuses[name];
    if (!bonus.Exists()) continue;
    if (!bonus.IsObject()) {
      Plumo::ReportDataProblem(fileName + ": " + bonus.Path() + ": not an object");
      // One malformed member costs only itself; the rest are still read.
      continue;
    }
    std::unique_ptr<BonusRecord> record = ReadRecord(bonus, fileName);
    record->kind = KindFromName(name);
    // Keeps two rules for loaded records: the uid is never -1 and the kind is a real one. A member
    // called "BONUS_NONE" is dropped just like an unknown name. Uids are not compared with each
    // other, and FindByUid takes the first match.
    if (record->uid != -1 && record->kind != BONUS_NONE) mRecords.push_back(std::move(record));
  }
  SortByCost();
}

std::int32_t bonusSystem::KindFromName(const std::string& name) const {
  // Uses find because operator[] would insert unknown names and cannot be called on a const map.
  const auto found = mKinds.find(name);
  return found == mKinds.end() ? BONUS_NONE : found->second;
}

bool bonusSystem::HasBonus(std::int32_t kind) const {
  // The first match decides, even if a later record of the same kind has another flag.
  for (const auto& record : mRecords)
    if (record->kind == kind) return record->owned;
  return false;
}

const bonusSystem::BonusRecord* bonusSystem::FindByUid(std::int32_t uid) const {
  // A record may hold -1 as its default uid, so without this check an empty slot could match it.
  if (uid == -1) return nullptr;
  // The pointer stays valid through SortByCost, which moves the unique_ptrs and not the records,
  // but not after ResetForTests or the catalogue's end.
  for (const auto& record : mRecords)
    if (record->uid == uid) return record.get();
  return nullptr;
}

bool bonusSystem::IsKindInSlots(std::int32_t kind, std::int32_t uid1, std::int32_t uid2,
                                std::int32_t uid3) const {
  for (const std::int32_t uid : {uid1, uid2, uid3}) {
    const BonusRecord* record = FindByUid(uid);
    // An unused slot of -1 gives null and is passed over, so the slots may be filled in any order.
    if (record != nullptr && record->kind == kind) return true;
  }
  return false;
}

void bonusSystem::RefreshOwned() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (const auto& record : mRecords) {
    record->owned = false;
    // The width 2 comes from the argument: uid 7 gives "Bonus_07", uid 12 "Bonus_12" and uid 123
    // "Bonus_123".
    const std::wstring key = Plumo::StrFormat(L"Bonus_%0*d", 2, record->uid);
    // A stored 0 counts as owned too; only -1 does not.
    record->owned = profile.GetInteger(key, -1) != -1;
  }
}

std::string bonusSystem::GetDeviceImageFolder(std::int32_t uid) const {
  const BonusRecord* record = FindByUid(uid);
  if (!record) return {};
  switch (record->kind) {
    case BONUS_ENERGY_BAR:
      return "data/devices/bonuses/energyBar";
    case BONUS_FREEZE:
      return "data/devices/bonuses/freeze";
    case BONUS_FAN:
      return "data/devices/bonuses/fan";
    case BONUS_SHOP:
      return "data/devices/bonuses/shop";
    case BONUS_RELAX_CHAIR:
      return "data/devices/relaxChair";
    case BONUS_ROBOT_TRAINER:
      return "data/devices/robotTrainer";
    case BONUS_ROBOT_FIXER:
      return "data/devices/robotFixer";
    case BONUS_ADVERT_ROBOT:
      return "data/devices/bonuses/advert";
    // Kinds without a folder, such as BONUS_SHOWER, end here and look the same to the caller as an
    // unknown uid.
    default:
      return {};
  }
}

std::vector<bonusSystem::BonusRecord> bonusSystem::GetBonuses() const {
  std::vector<BonusRecord> copy;
  copy.reserve(mRecords.size());
  // Copies the records themselves, so changes by the caller do not reach the catalogue and later
  // ownership changes do not reach the copy.
  for (const auto& record : mRecords) copy.push_back(*record);
  return copy;
}

void bonusSystem::AddRecordForTests(std::int32_t kind, std::int32_t uid) {
  BonusRecord record;
  record.kind = kind;
  record.uid = uid;
  // The cost keeps its default of -1, so MarkNextToBuy passes over such a record.
  AddRecordForTests(record);
}

void bonusSystem::AddRecordForTests(const BonusRecord& record) {
  // Appended without sorting; the next call that sorts puts it in cost order.
  mRecords.push_back(std::make_unique<BonusRecord>(record));
}

// The kind table stays, so KindFromName still works afterwards.
void bonusSystem::ResetForTests() { mRecords.clear(); }

}  // namespace gameSystem
