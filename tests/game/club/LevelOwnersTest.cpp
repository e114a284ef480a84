// The level's task list, HUD folders and staff manager work for the level that made them, also
// while another level is the registry's running one (a level still alive while the next is built).
#include <gtest/gtest.h>

#include <memory>

#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_button.h"
#include "game/club/UI_folder_manager.h"
#include "game/shell/TInstances.h"
#include "tests/game/club/DeviceTestSupport.h"

namespace {

// A HUD button whose running work cost 120.
class PricedButton : public Plumo::UI_button {
 public:
  std::int32_t GetPrice() override { return 120; }
};

class LevelOwnersTest : public clubtest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    mOwn = std::make_unique<TGame>(nullptr);
    mOther = std::make_unique<TGame>(nullptr);
  }
  void TearDown() override {
    mOther.reset();
    mOwn.reset();
    DeviceTest::TearDown();
  }

  std::unique_ptr<TGame> mOwn;
  std::unique_ptr<TGame> mOther;  // made last: the registry's running level
};

TEST_F(LevelOwnersTest, EachManagerReadsAndChangesItsOwnLevel) {
  ASSERT_EQ(Plumo::TInstances::Instance().Game, mOther.get());
  TGame& own = *mOwn;
  TGame& other = *mOther;
  struct Case {
    const char* name;
    void (*act)(TGame& own, TGame& other);
  };
  const Case cases[] = {
      {"the task list follows its level's money",
       [](TGame& own, TGame& other) {
         own.money = 300;
         other.money = 700;
         auto task = std::make_unique<Plumo::TaskRecord>();
         task->kind = Plumo::TASK_MONEY;
         task->target = 1000;
         own.taskList->tasks.push_back(std::move(task));
         own.taskList->Update();
         EXPECT_EQ(own.taskList->tasks.back()->counter, 300);
       }},
      {"the staff manager counts its level's staff",
       [](TGame& own, TGame& other) {
         own.staffCount = 1;
         own.staffMax = 3;
         other.staffCount = 0;
         other.staffMax = 5;
         own.staffManager->Init();
         EXPECT_EQ(own.staffManager->hireIndex, 1);
         EXPECT_EQ(own.staffManager->FreeStaffSlots(), 2);
       }},
      {"the HUD refunds running work to its level",
       [](TGame& own, TGame& other) {
         own.money = 0;
         other.money = 0;
         auto button = std::make_unique<PricedButton>();
         button->working = true;
         own.uiFolderManager->folders.at(0) = std::move(button);
         own.uiFolderManager->RefundPendingWork();
         EXPECT_EQ(own.money, 120);
         EXPECT_EQ(other.money, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act(own, other);
  }
}

}  // namespace
