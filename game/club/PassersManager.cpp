/*
 * Reads the passer types from JSON and keeps passers crossing the street. Init loads the types and
 * sends out the first group; then Update runs a timer per type, spawns when its delay has passed
 * and removes finished passers, while UpdateF moves the others. The vectors types, delays, timers,
 * freezeA and freezeB share one index, so ResetTimers refills the last four whenever types is
 * replaced. Passers are raw pointers owned by the lists passers and finished.
 */
#include "game/club/PassersManager.h"

#include <cmath>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/util/Random.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/Passer.h"
#include "game/club/TGame.h"
#include "game/data/JsonDocument.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

using Node = JsonDocument::Node;

// The key is built from the side letter: side "r" reads pic_x_r, pic_y_r and so on, and a missing
// key gives 0.
PasserType::Rect ReadRect(const Node& type, const char* side) {
  const std::string s = side;
  return {type["pic_x_" + s].Int(0), type["pic_y_" + s].Int(0), type["pic_wid_" + s].Int(0),
          type["pic_hei_" + s].Int(0)};
}

PasserType::Offset ReadOffset(const Node& type, const char* wheel, const char* side) {
  const std::string w = wheel;
  const std::string s = side;
  return {type[w + "_x_" + s].Int(0), type[w + "_y_" + s].Int(0)};
}

PasserType ReadType(const Node& node) {
  PasserType type;
  type.wheeled = node["x"].Int(0) != 0;
  type.imgRight = SafeDataName(node["img_r"]);
  type.imgLeft = SafeDataName(node["img_l"]);
  type.wheelImg = SafeDataName(node["wheel_img"]);
  // Index 0 holds the "r" values and index 1 the "l" values, matching Passer::side; the wheel
  // offsets below keep the same order.
  type.body = {ReadRect(node, "r"), ReadRect(node, "l")};
  type.cols = node["cols"].Int(5);
  type.rows = node["rows"].Int(2);
  type.animDelay = node["anim_delay"].Int(0);
  type.scale = node["scale"].Real(4.0);
  type.stages = node["stages"].Text("");
  type.freezeA = node["freeze_time_a"].Int(0);
  type.freezeB = node["freeze_time_b"].Int(0);
  type.moveSpeed = static_cast<double>(node["move_speed"].Int(0));
  type.wheel1 = {ReadOffset(node, "wheel1", "r"), ReadOffset(node, "wheel1", "l")};
  type.wheel2 = {ReadOffset(node, "wheel2", "r"), ReadOffset(node, "wheel2", "l")};
  type.wheelRect = {node["wheel_pic_x"].Int(0), node["wheel_pic_y"].Int(0),
                    node["wheel_pic_wid"].Int(0), node["wheel_pic_hei"].Int(0)};
  return type;
}

std::vector<PasserType> ReadTypes(const JsonDocument& document) {
  std::vector<PasserType> out;
  const Node root = document.Root()["Passers"];
  const std::uint32_t count = root.MemberCount();
  // Types are looked up by number and not by their order in the text, so Passer_1 comes first and
  // gets index 0. A number without a member is skipped.
  for (std::uint32_t n = 1; n <= count; ++n) {
    const Node type = root["Passer_" + std::to_string(n)];
    if (type.Exists()) out.push_back(ReadType(type));
  }
  return out;
}

float FrameFactor() { return TInstances::Instance().FrameFactor; }

}  // namespace

PassersManager::PassersManager() = default;

PassersManager::~PassersManager() {
  // Update moves a pointer from one list to the other and empties finished after deleting, so no
  // passer is deleted twice.
  for (Passer* passer : passers) delete passer;
  for (Passer* passer : finished) delete passer;
}

void PassersManager::LoadTypes() {
  JsonDocument document("passer.json");
  document.ParseFile(std::wstring(KMiscTools::getWideDataPath()) + kFile);
  types = ReadTypes(document);
  ResetTimers();
}

void PassersManager::LoadTypesText(const std::string& text) {
  JsonDocument document("passer.json");
  document.Parse(text.data(), text.size());
  types = ReadTypes(document);
  ResetTimers();
}

void PassersManager::ResetTimers() {
  // A delay of -1 means that none has been drawn yet: the first Update then draws one without
  // spawning a passer.
  delays.assign(types.size(), -1);
  timers.assign(types.size(), 0);
  freezeA.clear();
  freezeB.clear();
  for (const PasserType& type : types) {
    freezeA.push_back(type.freezeA);
    freezeB.push_back(type.freezeB);
  }
}

void PassersManager::Init() {
  LoadTypes();
  const std::vector<std::int32_t> allowed = CollectTypesForStage();
  // Gives 2 to 5 attempts; an attempt may add nobody.
  const std::int32_t count = RandRange(4) + 2;
  const TGame* level = TInstances::Instance().Game;
  const bool clients = level != nullptr && level->clientsManager != nullptr;
  for (std::int32_t i = 0; i < count && !allowed.empty(); ++i) {
    // CreatePasser can return without adding anyone. Comparing sizes keeps the head start from
    // going to the passer added before, which would then get it twice.
    const std::size_t before = passers.size();
    if (RandRange(2) == 0 || !clients) {
      const auto pick =
          static_cast<std::size_t>(RandRange(static_cast<std::uint32_t>(allowed.size())));
      CreatePasser(allowed[pick], false);
    } else {
      CreatePasser(Passer::kClientLook, false);
    }
    // One long step of 1 to 5 times kHeadStart, about 133 to 665, spreads the first passers along
    // the street.
    if (passers.size() > before)
      passers.back()->UpdateF(static_cast<float>(RandRange(5) + 1) * kHeadStart);
  }
  for (std::int32_t index : allowed)
    pictures.push_back(LoadClubPicture("data/" + types[static_cast<std::size_t>(index)].imgRight));
}

bool PassersManager::OnStage(const PasserType& type) const {
  const std::int32_t stage = Levels_Manager::Instance().GetStageOfLevel(-1);
  return type.stages.find(std::to_string(stage)) != std::string::npos;
}

std::vector<std::int32_t> PassersManager::CollectTypesForStage() const {
  std::vector<std::int32_t> out;
  // Collects indices into types, which Init hands to CreatePasser and uses for the pictures.
  for (std::size_t i = 0; i < types.size(); ++i)
    if (OnStage(types[i]) && types[i].freezeA < kNeverFreeze)
      out.push_back(static_cast<std::int32_t>(i));
  return out;
}

void PassersManager::RandomizeDelay(std::int32_t type) {
  if (type < 0 || static_cast<std::size_t>(type) >= delays.size()) return;
  const auto i = static_cast<std::size_t>(type);
  // Both ends become floats before the subtraction, so their difference cannot overflow an int.
  // With freezeA 100 and freezeB 300, a draw of 0.25 gives a delay of 150.
  const float span = static_cast<float>(freezeB[i]) - static_cast<float>(freezeA[i]);
  const float value = RandFloat(1.0f) * span + static_cast<float>(freezeA[i]);
  // A delay beyond the int range waits as long as it can.
  delays[i] = std::fabs(value) < 2.0e9f ? static_cast<std::int32_t>(value) : kNeverFreeze;
}

// A finished rider that still waits for removal does not hold its side.
bool PassersManager::HasWheeledGoing(std::int32_t side) const {
  for (const Passer* passer : passers)
    if (passer->wheeled && !passer->finishedFlag && passer->side == side) return true;
  return false;
}

bool PassersManager::IsWheeledType(std::int32_t type) const {
  return type >= 0 && static_cast<std::size_t>(type) < types.size() &&
         types[static_cast<std::size_t>(type)].wheeled;
}

void PassersManager::Add(Passer* passer) { passers.push_back(passer); }

void PassersManager::AddClientLook(bool turnBack) {
  const TGame* level = TInstances::Instance().Game;
  // Without a level or its clients manager the look falls back to client type 0.
  const std::int32_t type = level != nullptr && level->clientsManager != nullptr
                                ? level->clientsManager->ChooseClientType()
                                : 0;
  auto* passer = new Passer(Passer::kClientLook, false);
  passer->turnBack = turnBack;
  // The creation index is the list size before the passer is appended; later removals do not
  // renumber it.
  passer->SetUpClientLook(static_cast<std::int32_t>(passers.size()), type);
  Add(passer);
}

void PassersManager::CreatePasser(std::int32_t type, bool turnBack) {
  if (type == Passer::kClientLook) {
    AddClientLook(turnBack);
    return;
  }
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return;
  // A type that is not allowed on this stage gives way to a client's look in half the cases and to
  // nobody in the other half.
  if (!OnStage(types[static_cast<std::size_t>(type)])) {
    if (RandRange(2) != 0) AddClientLook(turnBack);
    return;
  }
  auto* passer = new Passer(type, false);
  passer->turnBack = turnBack;
  // A passer that fails its set-up has not entered the list, so nobody else would delete it.
  if (!passer->SetUp(static_cast<std::int32_t>(passers.size()), *this)) {
    delete passer;
    return;
  }
  Add(passer);
}

void PassersManager::RefreshLevelBodies() const {
  if (TGame* level = TInstances::Instance().Game) level->refreshDynamicAndStaticList();
}

void PassersManager::Update() {
  for (std::size_t i = 0; i < types.size(); ++i) {
    timers[i] += 1;
    // With factor 1 and a delay of 150 the type is due on tick 151. The starting delay of -1 is
    // exceeded on the first tick.
    if (static_cast<float>(timers[i]) <= FrameFactor() * static_cast<float>(delays[i])) continue;
    timers[i] = 0;
    if (delays[i] != -1) CreatePasser(static_cast<std::int32_t>(i), false);
    // Drawn anew after each round, even when no passer could be made, so the intervals keep
    // varying.
    RandomizeDelay(static_cast<std::int32_t>(i));
    RefreshLevelBodies();
  }
  // Takes out one finished passer per tick. The break is needed because erase invalidates the
  // iterator; further finished ones wait for later ticks, unmoved and undrawn.
  for (auto it = passers.begin(); it != passers.end(); ++it) {
    if (!(*it)->finishedFlag) continue;
    finished.push_back(*it);
    passers.erase(it);
    break;
  }
  // The passer has already left passers, so CollectPassers cannot hand out its pointer during the
  // refresh.
  for (Passer* passer : finished) {
    delete passer;
    RefreshLevelBodies();
  }
  finished.clear();
}

void PassersManager::UpdateF(float step) {
  for (Passer* passer : passers)
    if (!passer->finishedFlag) passer->UpdateF(step);
}

void PassersManager::CollectPassers(std::vector<TBody*>& out) const {
  // Hands out borrowed pointers: they are valid until Update deletes the passer, so a collected
  // list must be renewed after a removal.
  out.insert(out.end(), passers.begin(), passers.end());
}

void PassersManager::CountClientLooks(std::vector<std::int32_t>& counts) const {
  for (const Passer* passer : passers) {
    if (!passer->clientLook || passer->clientType < 0) continue;
    const auto type = static_cast<std::size_t>(passer->clientType);
    // The caller sizes counts; a client type beyond its end is left uncounted.
    if (type < counts.size()) counts[type] += 1;
  }
}

}  // namespace Plumo
