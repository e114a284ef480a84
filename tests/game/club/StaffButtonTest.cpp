// The staff button: hiring with money through a click, the hiring time, the lock, the pulse, the
// refusal without a free slot and the refund of a hire still running.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/Staffs_UI_button.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "tests/game/club/StaffTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

namespace {

using Plumo::GameMode;

class StaffButtonTest : public clubtest::StaffTest {
 protected:
  void SetUp() override {
    mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    for (const wchar_t* key :
         {L"IDS_UI_BUTTON_ERR_MESSAGE_LOCKED", L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF",
          L"IDS_UI_BUTTON_ERR_MESSAGE_NOT_ENOUGH"})
      mApp.mDefaultProperties->SetString(key, key);
    mParams.staffBttn_delay = 5;
    mParams.staffBttn_x = 40;
    mParams.staffBttn_y = 612;
    mParams.staffBttn_priority = 110;
    mParams.staffBttnPic = {0, 0, 80, 80};
    mParams.uiBttnScalePic = {8, 62, 64, 8};
    mParams.hireCosts = {80, 150};
    StaffTest::SetUp();
    Level().stopped = 0;
    Level().staffMax = 3;
    Level().staffCount = 1;
    Level().money = 100;
    mButton = dynamic_cast<Plumo::Staffs_UI_button*>(Level().uiFolderManager->folders[0].get());
    ASSERT_NE(mButton, nullptr);
  }
  // Ticks until the hire is done; -1 when it is not within the limit.
  int TicksToHire(int limit = 2000) {
    const std::size_t before = Manager().staff.size();
    for (int t = 1; t <= limit; ++t) {
      mButton->Update();
      if (Manager().staff.size() > before) return t;
    }
    return -1;
  }

  Plumo::PlumoAppBase mApp;
  Plumo::Staffs_UI_button* mButton = nullptr;
};

TEST_F(StaffButtonTest, InitReadsTheLayoutAndThePictures) {
  EXPECT_EQ(mButton->instanceId, 0);
  EXPECT_EQ(mButton->workLength, 500);
  EXPECT_EQ(mButton->x, 40.0f);
  EXPECT_EQ(mButton->y, 612.0f);
  EXPECT_EQ(mButton->width, 80);
  EXPECT_EQ(mButton->clickPriority, 110);
  EXPECT_EQ(mButton->barInsetY, 62);
  EXPECT_EQ(mButton->barWidth, 64);
  EXPECT_EQ(mButton->images.size(), 4u);
  // Made with the level, before the staff place gave it a maximum: no free slot yet.
  EXPECT_TRUE(mButton->locked);
  mButton->Update();
  EXPECT_FALSE(mButton->locked);
}

TEST_F(StaffButtonTest, AClickWithMoneyHiresAfterTheHiringTime) {
  mButton->Update();
  mButton->MouseDown();
  EXPECT_EQ(Level().money, 20);
  EXPECT_TRUE(mButton->working);
  EXPECT_EQ(Manager().hireIndex, 1);
  EXPECT_EQ(Level().staffPriceStep, 1);
  EXPECT_EQ(TicksToHire(), 501);
  EXPECT_FALSE(mButton->working);
  EXPECT_EQ(Level().staffCount, 2);
  EXPECT_EQ(Level().hireCount, 1);
  EXPECT_EQ(Manager().staff.back()->targetDevice, mPlace);
  EXPECT_FALSE(mButton->hireStarted);
  EXPECT_FALSE(mButton->hireFinished);
  // The next hire costs the next entry, which the money left does not cover.
  EXPECT_EQ(mButton->GetPrice(), 150);
  mButton->MouseDown();
  EXPECT_FALSE(mButton->working);
  EXPECT_EQ(Level().money, 20);
}

TEST_F(StaffButtonTest, AWorkingFanOrTheSpeedBonusShortensTheHire) {
  const struct {
    bool fan;
    int bonus;
    int ticks;
  } cases[] = {{false, 0, 501}, {true, 0, 251}, {false, 1, 251}, {true, 2, 126}};
  for (const auto& c : cases) {
    auto* fan = new clubtest::Fan(c.fan);
    mRegistry.devices.push_back(fan);
    mRegistry.workSpeedBonusOn = c.bonus > 0;
    mRegistry.workSpeedBonus = c.bonus;
    Level().money = 1000;
    Level().staffCount = 1;
    Manager().hireIndex = 0;
    mButton->Update();
    mButton->MouseDown();
    ASSERT_TRUE(mButton->working);
    EXPECT_EQ(TicksToHire(), c.ticks) << c.fan << " " << c.bonus;
    mRegistry.devices.pop_back();
    delete fan;
  }
}

TEST_F(StaffButtonTest, TheButtonLocksWithoutAFreeSlot) {
  Level().staffCount = 3;
  mButton->Update();
  EXPECT_TRUE(mButton->locked);
  mButton->MouseDown();
  EXPECT_FALSE(mButton->working);
  EXPECT_EQ(Level().money, 100);
  // Should a paid click still find no slot: the blink and the message, and no hire.
  mButton->Activate();
  EXPECT_FALSE(mButton->working);
  EXPECT_TRUE(mButton->attention);
  EXPECT_TRUE(mButton->infoShown);
  EXPECT_EQ(mButton->infoText, L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF");
  EXPECT_EQ(mButton->infoX, 211);
  EXPECT_EQ(mButton->infoY, 570);
  EXPECT_EQ(Manager().hireIndex, 0);
}

TEST_F(StaffButtonTest, ThePulseShowsWhileAHireIsPossible) {
  const struct {
    int staffCount;
    int money;
    bool working;
    bool pulse;
  } cases[] = {
      {2, 100, false, true},   // one free slot, affordable, idle
      {2, 10, false, false},   // cannot afford
      {3, 100, false, false},  // no free slot
      {2, 100, true, false},   // working with one free slot
      {1, 100, true, true},    // working with two free slots
  };
  for (const auto& c : cases) {
    Level().staffCount = c.staffCount;
    Level().money = c.money;
    mButton->working = c.working;
    mButton->canAfford = c.money >= 80;
    mButton->buttonPulseOn = !c.pulse;
    mButton->RefreshState();
    EXPECT_EQ(mButton->buttonPulseOn, c.pulse) << c.staffCount << " " << c.money << c.working;
  }
}

TEST_F(StaffButtonTest, AHireStillRunningAtSurvivalsEndGivesBackItsPrice) {
  Play(GameMode::Survival);
  Level().staffPriceLadder = {50, 150, 300};
  Level().staffPriceStep = 0;
  mButton->Update();
  mButton->MouseDown();
  ASSERT_TRUE(mButton->working);
  EXPECT_EQ(Level().money, 50);
  Level().uiFolderManager->RefundPendingWork();
  EXPECT_EQ(Level().money, 100);
}

TEST_F(StaffButtonTest, ADoneHireRestartsTheStaffTaskAndShowsTheHiringEffect) {
  Plumo::TaskRecord& task = tasktest::AddTask(mTasks, Plumo::TASK_STAFF, 2);
  task.reminderIdle = 77;
  Plumo::UI_folder_manager& bar = *Level().uiFolderManager;
  const std::size_t effects = bar.particles->GetEffects().size();
  mButton->OnWorkDone();
  EXPECT_EQ(task.reminderIdle, 0);
  EXPECT_EQ(bar.particles->GetEffects().size(), effects + 1);
  EXPECT_EQ(Level().staffCount, 2);
  EXPECT_EQ(Level().hireCount, 1);
}

}  // namespace
