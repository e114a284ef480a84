/*
 * Turns the level's task entries into goals and follows each one until it is done. Trainings,
 * sales and other counted events go to the first open task that matches, while smiles, money and
 * hires are copied from the level on every Update. Either road sets a task's done flag, and Update
 * then celebrates it once and also runs the reminder's fade. Init must come first, since it loads
 * the pictures and fills the list. The level may be null: the tasks then come from the tables and
 * no live values are followed.
 */
#include "game/club/TaskList.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/DataLog.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/data/levelsSystem.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/DefaultText.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

// The position in this array is the task kind, as KindOf returns the index, so the order has to
// match the TASK_ constants.
constexpr std::array<const char*, 7> kKindNames = {"TASK_TRAIN", "TASK_SERVE", "TASK_REPAIR",
                                                   "TASK_SELL",  "TASK_STAFF", "TASK_MONEY",
                                                   "TASK_SMILES"};
constexpr const char* kWaterSale = "SELL_WATER";
constexpr float kBurstDrop = 13.0f;

struct Caption {
  std::int32_t kind;
  std::int32_t sellId;  // TASK_SELL only
  const wchar_t* key;
};
// One text a kind; the sale has one for water and one for towels.
constexpr std::array<Caption, 8> kCaptions = {{
    {TASK_TRAIN, 0, L"IDS_GAME_TASK_TEXT_TRAIN"},
    {TASK_SERVE, 0, L"IDS_GAME_TASK_TEXT_SERVE"},
    {TASK_REPAIR, 0, L"IDS_GAME_TASK_TEXT_REPAIR"},
    {TASK_SELL, 0, L"IDS_GAME_TASK_TEXT_SELL_JUICE"},
    {TASK_SELL, 1, L"IDS_GAME_TASK_TEXT_SELL_TOWEL"},
    {TASK_STAFF, 0, L"IDS_GAME_TASK_TEXT_STAFF"},
    {TASK_MONEY, 0, L"IDS_GAME_TASK_TEXT_MONEY"},
    {TASK_SMILES, 0, L"IDS_GAME_TASK_TEXT_SMILES"},
}};

std::int32_t KindOf(const std::string& name) {
  for (std::size_t k = 0; k < kKindNames.size(); ++k)
    if (name == kKindNames[k]) return static_cast<std::int32_t>(k);
  return -1;
}

// The level's record, or the current level's from the tables when there is no level.
const gameSystem::levelsSystem::LevelRecord* CurrentRecord(TGame* level) {
  if (level != nullptr) return level->GetRecord();
  try {
    // Levels are numbered from 1 but looked up from 0: current level 5 reads index 4. A missing
    // level arrives as an exception and leaves as null, so ReadTasks needs only one test.
    return &gameSystem::levelsSystem::Instance().GetLevel(
        Levels_Manager::Instance().GetCurrentLevel() - 1);
  } catch (const gameSystem::levelsSystem::levelNotFound&) {
    return nullptr;
  }
}

}  // namespace

// Puts the fade back to its start, so a task that has just moved waits a full reminderPeriod
// before it reminds again.
void TaskRecord::RestartReminder() {
  reminderIdle = 0;
  reminderAlpha = 0;
  reminderPhase = 0;
  reminderStep = kReminderStep;
}

// The counter may pass the target: 4 of 5 plus 3 gives 7. Only done is set here; the celebration
// waits for Update.
void TaskRecord::Count(std::int32_t n) {
  counter += n;
  RestartReminder();
  if (counter >= target) done = true;
}

void LayoutChecker::Report(const char* name, std::size_t i) {
  // The insert fails for a name already reported, so each array is logged once, with the first
  // index found missing.
  if (!mReported.insert(name).second) return;
  GameLog(std::string("TaskList: layout array ") + name + " has no entry " + std::to_string(i));
}

TaskList::TaskList(TGame* level) : game(level) {}
TaskList::~TaskList() = default;

std::wstring TaskList::CaptionKeyOf(std::int32_t kind, std::int32_t sellId) {
  // sellId matters for sales alone; any other kind matches its single row whatever the id.
  for (const Caption& c : kCaptions)
    if (c.kind == kind && (kind != TASK_SELL || c.sellId == sellId)) return c.key;
  return std::wstring();
}

std::wstring TaskList::CaptionOf(std::int32_t kind, std::int32_t sellId) {
  const std::wstring key = CaptionKeyOf(kind, sellId);
  return key.empty() ? key : DefaultText(key);
}

void TaskList::Init() {
  tickPicture = LoadClubPicture(kTickPicture);
  glowPicture = LoadClubPicture(kGlowPicture);
  // Reading appends to the list, so Init is meant to run once for each TaskList.
  ReadTasks();
  changed = false;
}

void TaskList::ReadTasks() {
  const gameSystem::levelsSystem::LevelRecord* record = CurrentRecord(game);
  if (record == nullptr) {
    GameLog("task point catched exception level not found");
    return;
  }
  for (const gameSystem::levelsSystem::LevelTaskEntry& entry : record->tasks) {
    const std::int32_t kind = KindOf(entry.name);
    // An unknown name is skipped, so positions in tasks can differ from those in the record.
    if (kind < 0) continue;
    auto task = std::make_unique<TaskRecord>();
    task->kind = kind;
    task->target = entry.count;
    switch (kind) {
      case TASK_TRAIN:
        task->deviceType = DeviceTypeFromName(entry.text);
        task->icon = LoadClubPicture("data/tasks/devices/" + entry.text);
        task->deviceIcon = task->icon;
        break;
      case TASK_SERVE:
        task->icon = LoadClubPicture("data/tasks/clients");
        break;
      case TASK_REPAIR:
        task->icon = LoadClubPicture("data/tasks/repair_device");
        break;
      case TASK_SELL:
        // Every text other than the water sale becomes sale 1, the one captioned as towels.
        task->sellId = entry.text == kWaterSale ? 0 : 1;
        task->icon = LoadClubPicture("data/tasks/foods/" + entry.text);
        task->sellIcon = task->icon;
        break;
      case TASK_STAFF:
        task->icon = LoadClubPicture("data/tasks/personnels");
        // Starts from the live value, so the count is right before the first Update. Even a target
        // already met is marked done only by FollowLiveValues.
        if (game != nullptr) task->counter = game->hireCount;
        break;
      case TASK_MONEY:
        task->icon = LoadClubPicture("data/tasks/money");
        if (game != nullptr) task->counter = game->money;
        break;
      default:
        task->icon = LoadClubPicture("data/tasks/smiles");
        break;
    }
    task->caption = CaptionOf(kind, task->sellId);
    tasks.push_back(std::move(task));
  }
}

// An empty list counts as all done.
bool TaskList::AllDone() const {
  for (const auto& task : tasks)
    if (!task->done) return false;
  return true;
}

template <class Match>
TaskRecord* TaskList::FirstOpen(Match match) {
  // List order decides: of two open tasks alike, the second gets nothing until the first is done,
  // and a surplus is not passed on.
  for (const auto& task : tasks)
    if (!task->done && match(*task)) return task.get();
  return nullptr;
}

void TaskList::CountFor(TaskRecord* task, std::int32_t n) {
  // No open task matched, so changed keeps its value.
  if (task == nullptr) return;
  task->Count(n);
  changed = true;
}

void TaskList::AddProgress(std::int32_t kind, std::int32_t n) {
  CountFor(FirstOpen([kind](const TaskRecord& t) { return t.kind == kind; }), n);
}

void TaskList::AddSellProgress(std::int32_t sellId, std::int32_t n) {
  CountFor(FirstOpen(
               [sellId](const TaskRecord& t) { return t.kind == TASK_SELL && t.sellId == sellId; }),
           n);
}

void TaskList::AddTrainProgress(std::int32_t deviceType, std::int32_t n) {
  CountFor(FirstOpen([deviceType](const TaskRecord& t) {
             return t.kind == TASK_TRAIN && t.deviceType == deviceType;
           }),
           n);
}

void TaskList::RestartProgressAnimation(std::int32_t kind) {
  for (const auto& task : tasks) {
    if (task->kind != kind) continue;
    task->RestartReminder();
    return;
  }
}

// The pointers still belong to the list and must not be deleted or kept beyond it.
std::vector<TaskRecord*> TaskList::GetTasks() const {
  std::vector<TaskRecord*> copy;
  copy.reserve(tasks.size());
  for (const auto& task : tasks) copy.push_back(task.get());
  return copy;
}

void TaskList::Update() {
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    TaskRecord& t = *tasks[i];
    if (t.done && !t.announced) {
      CelebrateTask(i);
      t.announced = true;
    }
    ++t.reminderIdle;
    if (t.reminderIdle < t.reminderPeriod) continue;
    // After the set number of reversals the reminder rests again. An odd number would leave the
    // step negative, so abs makes the next fade rise from 0.
    if (t.reminderPhase == kReminderReversals) {
      t.reminderIdle = 0;
      t.reminderStep = std::abs(t.reminderStep);
      t.reminderAlpha = 0;
      t.reminderPhase = 0;
      continue;
    }
    t.reminderAlpha += t.reminderStep;
    // Each end of the range turns the fade round. With a step of 100, alpha goes 100, 200, 300,
    // turns, then 200, 100, 0 and turns again.
    if (t.reminderAlpha <= 0 || t.reminderAlpha >= 255) {
      t.reminderStep = -t.reminderStep;
      ++t.reminderPhase;
    }
  }
  // Runs after the loop, so a goal reached here is celebrated on the next Update.
  if (game != nullptr) FollowLiveValues(*game);
}

void TaskList::FollowLiveValues(TGame& level) {
  for (const auto& task : tasks) {
    // A finished task is frozen, so money spent later cannot reopen it.
    if (task->done) continue;
    if (task->kind == TASK_SMILES)
      task->counter = level.smiles;
    else if (task->kind == TASK_MONEY)
      task->counter = level.money;
    else if (task->kind == TASK_STAFF)
      task->counter = level.hireCount;
    else
      continue;
    if (task->counter >= task->target) {
      task->done = true;
      // Caps the count at the goal: 1050 against a target of 1000 is kept as 1000.
      task->counter = task->target;
    }
  }
}

void TaskList::CelebrateTask(std::size_t i) {
  TInstances& registry = TInstances::Instance();
  if (registry.Audio != nullptr) registry.Audio->PlaySample(SoundIds::Task_compl, true);
  if (registry.Daisy != nullptr) registry.Daisy->PlayTaskComplete();
  UI_folder_manager* hud = game != nullptr ? game->uiFolderManager : nullptr;
  if (hud == nullptr) return;
  // The task being celebrated is already done, so the last one to finish gives no burst here;
  // particlesOn is set all the same. A position missing from the layout also means no burst.
  if (!AllDone() && hud->particles && registry.Params != nullptr) {
    const TXML_params& p = *registry.Params;
    if (const TXML_params::Point* text = layout.At(p.taskUITextCoords, i, "TaskUI_coords text")) {
      hud->particles->SpawnAt(kBurstEmitter, static_cast<float>(text->x + p.taskUI_x),
                              static_cast<float>(text->y + p.taskUI_y) + kBurstDrop,
                              kBurstLifetime);
    }
  }
  hud->particlesOn = true;
}

}  // namespace Plumo
