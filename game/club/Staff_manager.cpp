/*
 * Creates the level's hired members and robots, prices the next hire and moves a held member to
 * another device. Hires and robots both end in the staff list, which the updates, the device test
 * and the list exports walk and which the destructor frees. Init starts the hero flag, hire index
 * and look bag afresh, so it comes before any hire. Hiring here leaves the level's staff count and
 * price step alone; the hire button raises them.
 */
#include "game/club/Staff_manager.h"

#include "framework/util/Random.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Hero.h"
#include "game/club/Staff.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/devices/kinds/deviceStaffPlace.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

Staff_manager::Staff_manager(TGame* level) : game(level) {}

// robotTrainer and robotFixer point at members of this same list, so they must not be deleted
// separately.
Staff_manager::~Staff_manager() {
  for (Staff* member : staff) delete member;
}

void Staff_manager::Init() {
  staff.clear();
  robotTrainer = nullptr;
  robotFixer = nullptr;
  heldStaff = nullptr;
  heroHired = false;
  lookSet = 1;
  // Continues from the members already counted: with a staff count of 2, the next classic hire
  // reads hireCosts[2].
  hireIndex = game != nullptr ? game->staffCount : 0;
  lookBag.clear();
}

TDevice* Staff_manager::StaffPlace() const {
  if (game == nullptr || game->deviceSystem == nullptr) return nullptr;
  return game->deviceSystem->FindStaffPlace();
}

void Staff_manager::Update() {
  // A member's Update must not hire or add a robot through this manager, because growing the
  // vector would invalidate this loop's iterators.
  for (Staff* member : staff) member->Update();
}

void Staff_manager::UpdateF(float step) {
  for (Staff* member : staff) member->UpdateF(step);
}

// Not clamped: a count above the maximum gives a negative number, so callers test for zero or
// less.
std::int32_t Staff_manager::FreeStaffSlots() const {
  return game != nullptr ? game->staffMax - game->staffCount : 0;
}

// A null device would match any member that has no target.
bool Staff_manager::IsStaffAtDevice(const TDevice* device) const {
  for (const Staff* member : staff)
    if (member->targetDevice == device) return true;
  return false;
}

void Staff_manager::AppendStaff(std::vector<TDevice*>& out) const {
  out.insert(out.end(), staff.begin(), staff.end());
}

void Staff_manager::AppendStaff(std::vector<Object*>& out) const {
  out.insert(out.end(), staff.begin(), staff.end());
}

void Staff_manager::HireStaff(TDevice* place) {
  if (place == nullptr) return;
  Staff* member = nullptr;
  if (!heroHired) {
    member = new Hero();
    heroHired = true;
  } else {
    member = new Staff();
    member->look = -1;
  }
  // Fallback home 40 or 88 right of and below the place's corner, each axis drawn separately; a
  // deviceStaffPlace replaces it with its own next free spot.
  member->homeX = place->x + 40.0f + static_cast<float>(RandRange(2) * 48);
  member->homeY = place->y + 40.0f + static_cast<float>(RandRange(2) * 48);
  if (auto* spots = dynamic_cast<gameSystem::deviceStaffPlace*>(place)) {
    std::int32_t spotX = 0;
    std::int32_t spotY = 0;
    spots->NextFreeSpot(spotX, spotY);
    member->homeX = static_cast<float>(spotX);
    member->homeY = static_cast<float>(spotY);
  }
  member->Init(0, place);
  // The place remembers just its latest hire; earlier ones stay reachable through the staff list.
  place->staff = member;
  staff.push_back(member);
}

void Staff_manager::HireAtStaffPlace() {
  TDevice* place = StaffPlace();
  if (place == nullptr) return;
  HireStaff(place);
  // HireStaff appends last and the place is known to exist, so the back of the list is the new
  // member.
  Staff* hired = staff.back();
  UI_folder_manager* bar = game != nullptr ? game->uiFolderManager : nullptr;
  if (bar != nullptr && bar->particles != nullptr) {
    bar->particles->SpawnAt(
        kHireEmitter, static_cast<float>(hired->offsetX) + hired->x,
        static_cast<float>(hired->offsetY) + hired->y - static_cast<float>(hired->height / 2),
        kHireEffectLifetime);
    bar->particlesOn = true;
  }
  hired->highlighted = false;
}

std::int32_t Staff_manager::TakeRandomLook() {
  // Drawing without putting back means a look can come at most twice in a row, as in man, blonde,
  // blonde, man. An empty bag is refilled with both.
  if (lookBag.empty()) lookBag = {Staff::kLookMan, Staff::kLookBlonde};
  const auto index =
      static_cast<std::size_t>(RandRange(static_cast<std::uint32_t>(lookBag.size())));
  const std::int32_t look = lookBag[index];
  lookBag.erase(lookBag.begin() + static_cast<std::ptrdiff_t>(index));
  return look;
}

void Staff_manager::PlaceRobot(Staff* robot, std::int32_t x, std::int32_t y, std::int32_t look) {
  robot->isRobot = true;
  robot->look = look;
  robot->isHero = false;
  robot->depthBias = kRobotDepthBias;
  robot->homeX = static_cast<float>(x) + kRobotHomeOffset;
  robot->homeY = static_cast<float>(y) + kRobotHomeOffset;
  robot->x = robot->homeX;
  robot->y = robot->homeY;
  robot->Init(0, StaffPlace());
  // A robot is its own staff, whereas a hired member is entered as the staff of its place.
  robot->staff = robot;
  staff.push_back(robot);
}

void Staff_manager::AddRobotTrainer(std::int32_t x, std::int32_t y) {
  if (StaffPlace() == nullptr) return;
  auto* robot = new Plumo::robotTrainer();
  robot->isRobotTrainer = true;
  PlaceRobot(robot, x, y, Staff::kLookRobotTrainer);
  // The speed is set after PlaceRobot so that the Init inside it cannot override this value.
  robot->SetDefaultSpeed();
  robotTrainer = robot;
}

void Staff_manager::AddRobotFixer(std::int32_t x, std::int32_t y) {
  if (StaffPlace() == nullptr) return;
  auto* robot = new Plumo::robotFixer();
  robot->isRobotFixer = true;
  PlaceRobot(robot, x, y, Staff::kLookRobotFixer);
  robot->SetDefaultSpeed();
  robotFixer = robot;
}

void Staff_manager::DropHeldStaff() {
  TDevice* target = game != nullptr ? game->currentPlace : nullptr;
  if (heldStaff == nullptr || target == nullptr) return;
  Staff* held = heldStaff;
  if (TAudio* audio = TInstances::Instance().Audio) {
    audio->PlaySample(
        held->look == Staff::kLookMan ? SoundIds::Staff_deselect : SoundIds::Staff_2_deselect,
        true);
  }
  // A target that already has a member, the held one's own device included, leaves everybody where
  // they were; the held member is merely let go below.
  if (!IsStaffAtDevice(target)) {
    game->heldObjectId = -1;
    TDevice* from = held->targetDevice;
    if (from != nullptr && from->factoryMark == TDevice::kFactoryMark) from->staff = nullptr;
    target->look = held->look;
    if (target->factoryMark == TDevice::kFactoryMark) {
      held->targetDevice = target;
      held->ResetToPlace();
      target->staff = held;
    }
  }
  game->SortStaticObjects();
  heldStaff = nullptr;
}

std::int32_t Staff_manager::GetHirePrice() const {
  if (Levels_Manager::Instance().IsClassic()) {
    const TXML_params* params = TInstances::Instance().Params;
    if (params == nullptr || hireIndex < 0) return 0;
    const auto index = static_cast<std::size_t>(hireIndex);
    return index < params->hireCosts.size() ? params->hireCosts[index] : 0;
  }
  if (game == nullptr || game->staffPriceLadder.empty()) return kDefaultHirePrice;
  const std::vector<std::int32_t>& ladder = game->staffPriceLadder;
  const std::int32_t last = static_cast<std::int32_t>(ladder.size()) - 1;
  std::int32_t step = game->staffPriceStep;
  // Steps past the ladder keep its last price: with three prices, step 5 is cut to 2. Classic
  // pricing above gives 0 past its end instead.
  if (step > last) step = last;
  if (step < 0) step = 0;
  return ladder[static_cast<std::size_t>(step)];
}

}  // namespace Plumo
