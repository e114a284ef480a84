// The shipped settings tables: they load without a single problem and hold what their readers
// index.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/shell/TInstances.h"
#include "tests/game/datatree/CodeNamedFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using Plumo::TXML_params;
using Point = TXML_params::Point;
using Rect = TXML_params::Rect;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// The way the tests below reach the tables. The expectations are not fatal, so load problems fail
// the calling test but let it go on. Without tables it throws, because ASSERT macros work only in
// functions returning void; GoogleTest turns the exception into a failure of that test.
const TXML_params& params() {
  const ShippedTables& t = shippedTables();
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.problems, std::vector<std::string>{});
  if (!t.params) throw std::runtime_error("the shipped tables did not load");
  return *t.params;
}

// The far edges are outside: x 1023 passes, x 1024 does not.
bool onScreen(const Point& p) { return p.x >= 0 && p.x < kScreenW && p.y >= 0 && p.y < kScreenH; }
// A rectangle may touch the far edges: x 1000 with width 24 ends at 1024 and passes. A width or
// height of 0 passes as well.
bool onScreen(const Rect& r) {
  return r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 && r.x + r.w <= kScreenW &&
         r.y + r.h <= kScreenH;
}

TEST(GameTables, EveryTableLoadsWithoutAProblem) {
  const ShippedTables& t = shippedTables();
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.problems, std::vector<std::string>{});
  ASSERT_NE(t.params, nullptr);
  // The registry must point at this very object, not merely at equal tables, since code that reads
  // through it would otherwise see something these tests never checked.
  EXPECT_EQ(Plumo::TInstances::Instance().Params, t.params.get());
  const gameSystem::levelsSystem& levels = gameSystem::levelsSystem::Instance();
  EXPECT_EQ(levels.GetList(0).size(), 64u);
  EXPECT_EQ(levels.GetList(1).size(), 8u);
  EXPECT_EQ(levels.GetList(2).size(), 8u);
  for (int mode = 0; mode < 3; ++mode) {
    std::vector<std::string> problems;
    // Survival and relax still need an "Orders" object, only an empty one: a file without it is
    // reported as a problem and fails the next expectation.
    const auto orders = readOrders(gameTableFiles().orders[mode], problems);
    EXPECT_EQ(problems, std::vector<std::string>{}) << mode;
    // Classic lists each level's orders; survival and relax order at random.
    EXPECT_EQ(orders.size(), mode == 0 ? 64u : 0u) << mode;
  }
}

TEST(GameTables, StageRangesCoverTheGameAndComicsEndPastIt) {
  const TXML_params& p = params();
  ASSERT_EQ(p.levels.size(), 8u);
  // Carries the level each range must start at, so gaps and overlaps both fail. Eight ranges of
  // eight levels run 1 to 8, 9 to 16 and so on up to 57 to 64, which ties the last end to the
  // complete level below.
  std::int32_t next = 1;
  for (const TXML_params::LevelRange& range : p.levels) {
    EXPECT_EQ(range.start, next);
    EXPECT_EQ(range.end, range.start + 7);
    next = range.end + 1;
  }
  EXPECT_EQ(p.gameCompleteLevel, 64);
  const Plumo::Levels_Manager& position = Plumo::Levels_Manager::Instance();
  EXPECT_EQ(position.GetLastLevel(), 64);
  // A comic opens every stage after the first, and the last one follows the last level.
  std::vector<std::int32_t> comics;
  // Expected are 9, 17, 25, 33, 41, 49 and 57, then 65 for the comic after level 64. The order in
  // the table counts too, as the vectors are compared element by element.
  for (std::size_t s = 1; s < p.levels.size(); ++s) comics.push_back(p.levels[s].start);
  comics.push_back(position.GetLastLevel() + 1);
  EXPECT_EQ(p.comics, comics);
  // A search in the raw text, so spacing and quotes matter: the same element written differently
  // in the file would fail here.
  EXPECT_NE(treeFileText(gameTableFiles().comics).find("<TextArea size=\"25\"/>"),
            std::string::npos);
}

TEST(GameTables, HudListsHoldWhatTheirReadersIndex) {
  const TXML_params& p = params();
  // The board gives every task a row of its own.
  EXPECT_GE(p.taskUICoords.size(), kMostTasks);
  // Starts at mode 1: these lists are measured against the real task count of each record, while
  // classic is held to kMostTasks above.
  for (int mode = 1; mode < 3; ++mode) {
    for (const auto& record : gameSystem::levelsSystem::Instance().GetList(mode)) {
      EXPECT_GE(p.taskUICoords.size(), record->tasks.size()) << "mode " << mode;
    }
  }
  // These lists run parallel to the icons, one entry per task row, so a shorter one would leave a
  // row without its count or tick.
  EXPECT_EQ(p.taskUITextCoords.size(), p.taskUICoords.size());
  EXPECT_EQ(p.taskUICheckCoords.size(), p.taskUICoords.size());
  EXPECT_GE(p.taskDialogTask.size(), kMostTasks);
  // The lists share a type and are visited by address, which avoids copying them. The text list
  // stands apart because it holds rectangles, not points.
  for (const auto* list : {&p.taskDialogCurrNum, &p.taskDialogNum, &p.taskDialogCheck}) {
    EXPECT_EQ(list->size(), p.taskDialogTask.size());
  }
  EXPECT_EQ(p.taskDialogText.size(), p.taskDialogTask.size());
  EXPECT_GE(p.statisticTasks.size(), kMostTasks);
  EXPECT_EQ(p.statisticTasksNum.size(), p.statisticTasks.size());
  EXPECT_EQ(p.statisticTasksText.size(), p.statisticTasks.size());
  EXPECT_EQ(p.interierDoorsCoords.size(), 8u);
  EXPECT_EQ(p.timeColor.size(), 3u);
  // Each value has to fit a colour channel of one byte.
  for (const std::int32_t c : p.timeColor) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 255);
  }
  EXPECT_GT(p.staffBttn_priority, 100);  // above the HUD zone's
  EXPECT_GE(p.staffBttn_delay, 3);
  EXPECT_LE(p.staffBttn_delay, 8);
  EXPECT_GE(p.winProcess_delay, 100);
  EXPECT_LE(p.winProcess_delay, 200);
  EXPECT_GE(p.progressScaleRow, 1);
  EXPECT_GE(p.progressScaleCol, 1);
}

TEST(GameTables, HudPointsAreOnTheScreen) {
  const TXML_params& p = params();
  // The table keeps position and size as separate numbers; they are joined here to use the
  // rectangle check.
  EXPECT_TRUE(onScreen(Rect{p.tablo_x, p.tablo_y, p.tablo_wid, p.tablo_hei}));
  for (const Point& pt : {p.tabloBttn,
                          p.smilesNum,
                          p.smilesNumLimit,
                          p.pyroSmile,
                          p.moneyValue,
                          p.pyroMoney,
                          p.currTime,
                          p.limitTime,
                          p.trophy,
                          p.trophyGold,
                          p.trophySilver,
                          p.menuButton,
                          p.survRelaxTimeBg,
                          p.survRelaxCurrTime,
                          p.textsTask,
                          p.uiBttnCost,
                          p.lastTaskParticleUp,
                          p.lastTaskParticleVert,
                          p.lastTaskParticleDown,
                          p.taskDialogTitleText,
                          Point{p.taskUI_x, p.taskUI_y},
                          Point{p.staffBttn_x, p.staffBttn_y}}) {
    EXPECT_TRUE(onScreen(pt)) << pt.x << ", " << pt.y;
  }
  for (const auto* list :
       {&p.taskUICoords, &p.taskUITextCoords, &p.taskUICheckCoords, &p.interierDoorsCoords,
        &p.taskDialogTask, &p.taskDialogCurrNum, &p.taskDialogNum, &p.taskDialogCheck,
        &p.statisticTasks, &p.statisticTasksNum}) {
    // The task board's lists hold offsets from the board's origin, so for them this bounds only
    // the raw numbers. TaskBoardPointsLandOnTheBoard adds the origin and checks where they really
    // fall.
    for (const Point& pt : *list) EXPECT_TRUE(onScreen(pt)) << pt.x << ", " << pt.y;
  }
  for (const auto* list : {&p.taskDialogText, &p.statisticTasksText}) {
    for (const Rect& r : *list) EXPECT_TRUE(onScreen(r));
  }
  for (const TXML_params::Zone& z : p.zones) EXPECT_TRUE(onScreen(Rect{z.x, z.y, z.wid, z.hei}));
  // The HUD's own pieces stay inside the HUD column.
  for (const Point& pt : p.taskUICoords) EXPECT_LT(pt.x, p.tablo_wid);
  EXPECT_LT(p.moneyValue.x, p.tablo_wid);
  EXPECT_LT(p.currTime.x, p.tablo_wid);
}

// The board draws its icons, counts and ticks from its own origin: every point, so placed, lands
// on the board's picture.
TEST(GameTables, TaskBoardPointsLandOnTheBoard) {
  const TXML_params& p = params();
  // The picture has its own offset from the board's origin. With origin x 20, offset 5 and width
  // 100 the board spans 25 to 124, so a point's x may run from 5 to 104.
  const Rect board{p.taskUI_x + p.taskUIPic.x, p.taskUI_y + p.taskUIPic.y, p.taskUIPic.w,
                   p.taskUIPic.h};
  for (const auto* list : {&p.taskUICoords, &p.taskUITextCoords, &p.taskUICheckCoords}) {
    for (const Point& pt : *list) {
      const int x = p.taskUI_x + pt.x;
      const int y = p.taskUI_y + pt.y;
      EXPECT_TRUE(x >= board.x && x < board.x + board.w && y >= board.y && y < board.y + board.h)
          << x << ", " << y;
    }
  }
}

TEST(GameTables, StaffTables) {
  const TXML_params& p = params();
  EXPECT_EQ(p.staffScale, 1.0);
  // Fatal, because the first speed is read right after it.
  ASSERT_FALSE(p.staffSpeeds.empty());
  EXPECT_GE(p.staffSpeeds[0], 2.0);
  EXPECT_LE(p.staffSpeeds[0], 3.0);
  for (std::size_t a = 0; a < TXML_params::kStaffAnims; ++a) {
    SCOPED_TRACE(TXML_params::kStaffAnimNames[a]);
    // One rectangle per look is expected for each animation; an empty rectangle would give that
    // look nothing to draw into.
    EXPECT_EQ(p.staffRects[a].size(), TXML_params::kStaffLooks);
    for (const Rect& r : p.staffRects[a]) {
      EXPECT_GT(r.w, 0);
      EXPECT_GT(r.h, 0);
    }
  }
  // Every hire a level allows has its price.
  std::int32_t mostHires = 0;
  // Takes the largest number of hires over all three modes: a level that starts with 2 staff and
  // allows 6 needs 4 prices. The maximum starts at 0, so it cannot turn negative and wrap in the
  // cast to size_t below.
  for (int mode = 0; mode < 3; ++mode) {
    for (const auto& record : gameSystem::levelsSystem::Instance().GetList(mode)) {
      mostHires = std::max(mostHires, record->staffMax - record->staffAtStart);
    }
  }
  EXPECT_GE(p.hireCosts.size(), static_cast<std::size_t>(mostHires));
  for (const std::int32_t cost : p.hireCosts) EXPECT_GT(cost, 0);
}

TEST(GameTables, ClientTables) {
  const TXML_params& p = params();
  for (std::size_t a = 0; a < TXML_params::kClientAnims; ++a) {
    const std::string name = TXML_params::kClientAnimNames[a];
    SCOPED_TRACE(name);
    const TXML_params::ClientAnim& anim = p.clientAnims[a];
    // Fatal, since the loop below indexes the rectangles by client type.
    ASSERT_EQ(anim.rect.size(), TXML_params::kClientTypes);
    for (std::size_t t = 0; t < TXML_params::kClientTypes; ++t) {
      EXPECT_GT(anim.rect[t].w, 0);
      EXPECT_GT(anim.rect[t].h, 0);
      // walkW is excused from naming pictures, but its rectangles and delays are checked like the
      // others'.
      if (name != "walkW") {
        ASSERT_EQ(anim.img.size(), TXML_params::kClientTypes);
        EXPECT_FALSE(anim.img[t].empty());
        // A plain name; device animations sit one folder down, in devices/.
        const std::string device = "devices/";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. "devices/x" leaves "x", while "devices/a/b" leaves "a/b" and fails on the
        // slash. The dot is refused too, so a name with a file extension fails.
        const std::string plain =
            anim.img[t].rfind(device, 0) == 0 ? anim.img[t].substr(device.size()) : anim.img[t];
        EXPECT_EQ(plain.find_first_of("/\\."), std::string::npos);
      }
      // Rows and columns are optional: an animation that has no rows skips the check. Where they
      // are given, both must be at least 1.
      if (!anim.row.empty()) {
        EXPECT_GE(anim.row[t], 1);
        EXPECT_GE(anim.col[t], 1);
      }
    }
  }
  // Animations that carry "delay" tick at least once a cel.
  for (const char* name : {"stand", "stand_thinking", "stand_thinking_end", "walkS", "walkN",
                           "walkE", "walkW", "fury"}) {
    // An animation with an empty delay list passes, as there is nothing to loop over.
    for (const std::int32_t delay : p.ClientAnimation(name)->delay) EXPECT_GE(delay, 1) << name;
  }
  ASSERT_EQ(p.moveSpeed.size(), TXML_params::kClientTypes);
  for (std::size_t t = 0; t < TXML_params::kClientTypes; ++t) {
    SCOPED_TRACE(t);
    EXPECT_GE(p.moveSpeed[t], 1.0f);
    EXPECT_LE(p.moveSpeed[t], 1.6f);
    EXPECT_GE(p.heartNum[t], 1);
    EXPECT_LE(p.heartNum[t], 3);
    // Only the first delta of each type is bounded here.
    EXPECT_GE(p.heartDeltas[t][0], 3000);
    EXPECT_LE(p.heartDeltas[t][0], 6000);
  }
  EXPECT_EQ(p.clientRand, -1);
  EXPECT_GE(p.voicesNum, 1);
  EXPECT_LE(p.voicesNum, 2);
  // Entry n lays out n + 1 icons, so n = 2 must hold three points. The size check is fatal because
  // the loop indexes by it. Each icon is compared with the one before it, 0 with 1 and 1 with 2,
  // and a difference in either coordinate is enough.
  for (std::size_t n = 0; n < 4; ++n) {
    ASSERT_EQ(p.ordersNum[n].size(), n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      const Point a = p.ordersNum[n][i - 1];
      const Point b = p.ordersNum[n][i];
      EXPECT_TRUE(a.x != b.x || a.y != b.y) << "icons " << i << " of " << n + 1 << " overlap";
    }
  }
}

}  // namespace
}  // namespace datatree
