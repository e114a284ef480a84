// The staff manager: hiring and looks, prices, the update order, free slots, the robots and
// putting a held staff member on a new place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/club/UI_folder_manager.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "tests/game/club/StaffTestSupport.h"

namespace {

using clubtest::StaffTest;
using Plumo::GameMode;
using Plumo::Staff;

TEST_F(StaffTest, HiresAreTheHeroThenBothLooksOfEachPair) {
  // The order inside a pair may differ between runs, so the looks are compared as sets and the
  // whole sequence is repeated.
  for (int run = 0; run < 20; ++run) {
    // Init restarts the hiring sequence. Without it the first hire of the second run would not be
    // the hero again.
    Manager().Init();
    std::vector<int> looks;
    for (int i = 0; i < 5; ++i) looks.push_back(Hire()->look);
    EXPECT_EQ(looks[0], Staff::kLookHero);
    EXPECT_TRUE(Manager().staff[0]->isHero);
    EXPECT_FALSE(Manager().staff[1]->isHero);
    EXPECT_EQ((std::set<int>{looks[1], looks[2]}), (std::set<int>{0, 1}));
    EXPECT_EQ((std::set<int>{looks[3], looks[4]}), (std::set<int>{0, 1}));
    // The list holds plain pointers, so the members are deleted before it is cleared. It must be
    // empty for the next run, where staff[0] has to be the new hero.
    for (Staff* s : Manager().staff) delete s;
    Manager().staff.clear();
  }
}

TEST_F(StaffTest, HirePricesFollowTheModesLists) {
  // Classic reads this list by hire index and gives 0 outside it, as for 3 and -1. The other two
  // modes read the ladder by price step: step 9 of a two-entry ladder stays on the last price,
  // 300, and the hire index of 5 in Relax plays no part. Survival with an empty ladder still asks
  // 150.
  mParams.hireCosts = {80, 150, 250};
  const struct {
    GameMode mode;
    std::vector<int> ladder;
    int step;
    int hireIndex;
    int price;
  } cases[] = {
      {GameMode::Classic, {}, 0, 0, 80},          {GameMode::Classic, {}, 0, 2, 250},
      {GameMode::Classic, {}, 0, 3, 0},           {GameMode::Classic, {}, 0, -1, 0},
      {GameMode::Survival, {}, 0, 0, 150},        {GameMode::Survival, {50, 300}, 1, 0, 300},
      {GameMode::Survival, {50, 300}, 9, 0, 300}, {GameMode::Relax, {50, 300}, 0, 5, 50},
  };
  for (const auto& c : cases) {
    Play(c.mode);
    Level().staffPriceLadder = c.ladder;
    Level().staffPriceStep = c.step;
    Manager().hireIndex = c.hireIndex;
    EXPECT_EQ(Manager().GetHirePrice(), c.price)
        << static_cast<int>(c.mode) << " step " << c.step << " hire " << c.hireIndex;
  }
}

// A staff member that writes its name into the shared log on each update.
class Logged : public Staff {
 public:
  Logged(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
  // The base update is not called, so these members need no place or device to stand at.
  void Update() override { mLog.push_back(mName); }
  // The added letter tells frame updates from ticks in the same log.
  void UpdateF(float) override { mLog.push_back(mName + "F"); }

 private:
  // Kept by reference: the log must outlive every update of its members.
  std::vector<std::string>& mLog;
  std::string mName;
};

TEST_F(StaffTest, UpdatesRunInHiringOrder) {
  std::vector<std::string> log;
  for (const char* name : {"a", "b", "c"}) Manager().staff.push_back(new Logged(log, name));
  Manager().Update();
  Manager().UpdateF(1.0f);
  // A pass goes through the whole staff before the next pass starts, and both keep the order of
  // the list.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "aF", "bF", "cF"}));
}

TEST_F(StaffTest, FreeSlotsAndTheStaffAtADevice) {
  Level().staffMax = 4;
  Level().staffCount = 3;
  // The slots come from the level's two numbers, 4 - 3 = 1, and not from the staff list, which is
  // still empty here.
  EXPECT_EQ(Manager().FreeStaffSlots(), 1);
  Level().staffCount = 4;
  EXPECT_EQ(Manager().FreeStaffSlots(), 0);
  EXPECT_FALSE(Manager().IsStaffAtDevice(mPlace));
  Staff* member = Hire();
  EXPECT_TRUE(Manager().IsStaffAtDevice(mPlace));
  EXPECT_FALSE(Manager().IsStaffAtDevice(mWork));
  std::vector<Plumo::TDevice*> list{mWork};
  // Staff are added behind what the list already holds, and the device put in first stays in
  // front.
  Manager().AppendStaff(list);
  EXPECT_EQ(list, (std::vector<Plumo::TDevice*>{mWork, member}));
}

TEST_F(StaffTest, HiringAtThePlaceShowsTheEffectOnTheButtonBar) {
  Plumo::UI_folder_manager& bar = *Level().uiFolderManager;
  // Switched off first, so that the later check proves the hire itself turns it on.
  bar.particlesOn = false;
  const std::size_t before = bar.particles->GetEffects().size();
  Manager().HireAtStaffPlace();
  ASSERT_EQ(Manager().staff.size(), 1u);
  Staff* hired = Manager().staff.back();
  EXPECT_FALSE(hired->highlighted);
  EXPECT_TRUE(bar.particlesOn);
  ASSERT_EQ(bar.particles->GetEffects().size(), before + 1);
  const auto& effect = bar.particles->GetEffects().back();
  // The effect sits at the member's position plus its drawing offset, raised by 56.
  EXPECT_FLOAT_EQ(effect.x, static_cast<float>(hired->offsetX) + hired->x);
  EXPECT_FLOAT_EQ(effect.y, static_cast<float>(hired->offsetY) + hired->y - 56.0f);

  // Without a staff place nobody is hired.
  mPlace->typeId = 1;
  Manager().HireAtStaffPlace();
  EXPECT_EQ(Manager().staff.size(), 1u);
}

TEST_F(StaffTest, RobotsArePlacedOnlyInALevelWithAStaffPlace) {
  mPlace->typeId = 1;
  Manager().AddRobotTrainer(10, 20);
  Manager().AddRobotFixer(10, 20);
  EXPECT_TRUE(Manager().staff.empty());
  // The failed call must also leave the trainer pointer null, since other code can reach the robot
  // through it.
  EXPECT_EQ(Manager().robotTrainer, nullptr);

  mPlace->typeId = Plumo::DeviceSystem::kTypeStaffPlace;
  Manager().AddRobotTrainer(10, 20);
  Manager().AddRobotFixer(30, 40);
  ASSERT_EQ(Manager().staff.size(), 2u);
  Plumo::robotTrainer* trainer = Manager().robotTrainer;
  Plumo::robotFixer* fixer = Manager().robotFixer;
  ASSERT_EQ(Manager().staff[0], trainer);
  ASSERT_EQ(Manager().staff[1], fixer);
  EXPECT_TRUE(trainer->isRobot && trainer->isRobotTrainer && !trainer->isRobotFixer);
  EXPECT_TRUE(fixer->isRobot && fixer->isRobotFixer);
  EXPECT_EQ(trainer->look, Staff::kLookRobotTrainer);
  EXPECT_EQ(fixer->look, Staff::kLookRobotFixer);
  EXPECT_EQ(trainer->depthBias, 600);
  // A robot is set 64 to the right of and below the point given: 10 + 64 = 74 and 20 + 64 = 84.
  // The fixer's home follows the same rule with 30 and 40.
  EXPECT_EQ(trainer->x, 74.0f);
  EXPECT_EQ(trainer->y, 84.0f);
  EXPECT_EQ(fixer->homeX, 94.0f);
  EXPECT_EQ(fixer->homeY, 104.0f);
  // The trainer is entered as its own staff member, while its target device is the staff place.
  EXPECT_EQ(trainer->staff, trainer);
  EXPECT_EQ(trainer->targetDevice, mPlace);
  // Placing robots does not use up the hero.
  EXPECT_FALSE(Manager().heroHired);
}

TEST_F(StaffTest, APutDownStaffMemberMovesToAFreePlaceOnly) {
  Staff* held = Hire();
  auto* target = AddDevice(Plumo::DeviceSystem::kTypeStaffPlace, 600.0f, 100.0f);
  target->factoryMark = Plumo::TDevice::kFactoryMark;
  mPlace->factoryMark = Plumo::TDevice::kFactoryMark;

  // No current place: nothing happens.
  Manager().heldStaff = held;
  // With nowhere to put the member, the call changes nothing and the member stays in the hand.
  Manager().DropHeldStaff();
  EXPECT_EQ(Manager().heldStaff, held);
  EXPECT_EQ(held->targetDevice, mPlace);

  Level().currentPlace = target;
  // The held id, the click flag and the direction are given values that a finished move has to
  // undo.
  Level().heldObjectId = 4;
  held->clickable = false;
  held->body.direction = Plumo::TBody::kLeft;
  const int sorts = Level().sortRequests;
  Manager().DropHeldStaff();
  EXPECT_EQ(Manager().heldStaff, nullptr);
  EXPECT_EQ(held->targetDevice, target);
  EXPECT_EQ(target->staff, held);
  // A move has two ends: the new place gets the member and the old one must lose it, or it would
  // still count as taken.
  EXPECT_EQ(mPlace->staff, nullptr);
  EXPECT_EQ(target->look, held->look);
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_TRUE(held->clickable);
  EXPECT_EQ(held->body.direction, Staff::kStand);
  EXPECT_EQ(held->x, held->homeX);
  // A standing member lies one above its place in click priority, so a click on both reaches the
  // member.
  EXPECT_EQ(held->clickPriority, target->clickPriority + 1);
  // The move asks for one new sort, counted from the number noted before the drop.
  EXPECT_EQ(Level().sortRequests, sorts + 1);

  // A place where someone already stands: let go, not moved.
  Staff* second = Hire();
  Manager().heldStaff = second;
  Level().heldObjectId = 9;
  Manager().DropHeldStaff();
  EXPECT_EQ(Manager().heldStaff, nullptr);
  EXPECT_EQ(second->targetDevice, mPlace);
  // The held id is reset only by a real move. Letting go clears the held pointer and leaves the 9
  // as it was.
  EXPECT_EQ(Level().heldObjectId, 9);
}

}  // namespace
