// The task pictures of the assembled tree: the fixed ones the task board, the task dialog and the
// HUD buttons name, and the icon of every task the shipped levels hold, one cel each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/club/TaskList.h"
#include "game/club/Task_UI_tablo.h"
#include "game/club/Task_dialog.h"
#include "game/club/UI_button.h"
#include "game/data/levelsSystem.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

// Each path is checked with EXPECT under its own trace, so one run reports every missing picture.
TEST(TaskPictures, FixedPicturesAreThere) {
  for (const char* path : {Plumo::TaskList::kGlowPicture, Plumo::TaskList::kTickPicture,
                           Plumo::Task_UI_tablo::kGlowPicture, Plumo::Task_UI_tablo::kBoardPicture,
                           Plumo::Task_UI_tablo::kBoardPicture2, Plumo::Task_dialog::kPicture,
                           Plumo::UI_button::kInfoPicture, "data/tasks/task_check"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(findPicture(path).ok);
  }
  // These are minimum sizes, 176 by 101; a larger picture passes too.
  const Picture window = findPicture(Plumo::UI_button::kInfoPicture);
  EXPECT_GE(window.width, 21 + 155);
  EXPECT_GE(window.height, 17 + 84);
}

TEST(TaskPictures, EveryShippedTaskHasItsIcon) {
  // If the shipped tables did not load, the test stops with their error text before it reads any
  // level.
  ASSERT_TRUE(shippedTables().error.empty()) << shippedTables().error;
  // The set starts with five fixed icons and drops duplicates, so a picture shared by many levels
  // is checked once.
  std::set<std::string> icons = {"data/tasks/clients", "data/tasks/repair_device",
                                 "data/tasks/personnels", "data/tasks/money", "data/tasks/smiles"};
  const gameSystem::levelsSystem& levels = gameSystem::levelsSystem::Instance();
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    for (const auto& record : levels.GetList(mode)) {
      for (const auto& task : record->tasks) {
        // The task's text completes the path: a training task with the text "bike" asks for
        // data/tasks/devices/bike. Tasks with other names add nothing to the set.
        if (task.name == "TASK_TRAIN") icons.insert("data/tasks/devices/" + task.text);
        if (task.name == "TASK_SELL") icons.insert("data/tasks/foods/" + task.text);
      }
    }
  }
  // More than the five starting icons proves that at least one level task added a path of its own.
  EXPECT_GT(icons.size(), 5u);
  for (const std::string& icon : icons) {
    SCOPED_TRACE(icon);
    const Picture p = findPicture(icon);
    EXPECT_TRUE(p.ok);
    // One cel of 64 by 64 is the whole picture, so a sheet with two cels side by side would fail
    // on its width.
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 64);
  }
}

}  // namespace
}  // namespace datatree
