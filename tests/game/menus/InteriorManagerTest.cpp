// The room of a level: the looks read from the profile, the records and their drawing, the door
// and the survival counter on the walls.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/club/Object.h"
#include "game/data/DataLog.h"
#include "game/menus/interior/interierManager.h"
#include "tests/game/menus/InteriorTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Plumo::interierManager;

// Also keeps the plain strings, which the shared recorder draws for real.
class PlainTextRecorder : public testsupport::RecordingPlumoGraphics {
 public:
  // Keeps the arguments without forwarding them to the base, so a string drawn this way is found
  // in mText and not among the calls that Only() returns.
  void DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y) override {
    mText.emplace_back(text, x, y);
  }
  std::vector<std::tuple<std::wstring, int, int>> mText;
};

class InteriorManagerTest : public interiortest::InteriorFixture {
 protected:
  interierManager& Room(TGame* level) { return *level->interiorManager; }
  // Appends the current level to the key, giving for example Stage_1_floor_1 on level 1. The
  // fallback -99 lies outside the looks 0 to 2, so a value that was not written cannot pass for a
  // look.
  std::int32_t Pending(const wchar_t* key) {
    return Profile().GetPendingValue(
        std::wstring(key) + L"_" + std::to_wstring(Profile().GetInteger(L"Level", 1)), -99);
  }
};

TEST_F(InteriorManagerTest, StoredLooksChooseThePicturesTheFlagsAndThePendingValues) {
  struct Case {
    int floor, walls;
    const char *floorPicture, *wallsPicture;
    bool first, second;
    int pendingFloor, pendingWalls;
  };
  // A stored look outside 0 to 2 moves to the nearer end, and the picture number is the look plus
  // one: -3 becomes 0 and draws floor_1, 9 becomes 2 and draws floor_3. A flag is on when its kept
  // look is above 0, and the pending values hold the kept look, not the stored one.
  const Case cases[] = {
      {2, 0, "data/stage_1/floor_3.png", "data/stage_1/walls_1.png", true, false, 2, 0},
      {0, 1, "data/stage_1/floor_1.png", "data/stage_1/walls_2.png", false, true, 0, 1},
      {-3, 7, "data/stage_1/floor_1.png", "data/stage_1/walls_3.png", false, true, 0, 2},
      {9, -1, "data/stage_1/floor_3.png", "data/stage_1/walls_1.png", true, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + ", " + std::to_string(c.walls));
    // The looks must be in the profile before Start, because the room takes them over while the
    // level starts.
    Store(L"Stage_1_floor", c.floor);
    Store(L"Stage_1_walls", c.walls);
    interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
    ASSERT_EQ(room.upgrades.size(), 2u);
    // upgrades refers to the records themselves, not to copies, with the floor at index 0 and the
    // walls at index 1.
    EXPECT_EQ(room.upgrades[0], room.floorRecord.get());
    EXPECT_EQ(room.upgrades[1], room.wallsRecord.get());
    PlainTextRecorder g;
    room.floorRecord->Draw(g);
    room.wallsRecord->Draw(g);
    const auto cels = g.Only("Cel");
    // The walls record can add a door cel after its own picture, so two is a lower bound. The
    // first two cels are floor and walls because the records are drawn in that order.
    ASSERT_GE(cels.size(), 2u);
    EXPECT_EQ(FileOf(cels[0].image), c.floorPicture);
    EXPECT_EQ(FileOf(cels[1].image), c.wallsPicture);
    EXPECT_EQ(room.IsFirstUpgradeOn(), c.first);
    EXPECT_EQ(room.IsSecondUpgradeOn(), c.second);
    EXPECT_EQ(Pending(L"Stage_1_floor"), c.pendingFloor);
    EXPECT_EQ(Pending(L"Stage_1_walls"), c.pendingWalls);
  }
}

TEST_F(InteriorManagerTest, BeforeTheDecorNeitherFlagIsOnAndNothingIsAdded) {
  interierManager room;
  EXPECT_FALSE(room.IsFirstUpgradeOn());
  EXPECT_FALSE(room.IsSecondUpgradeOn());
  std::vector<Plumo::Object*> list;
  room.AddObjects(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(InteriorManagerTest, TheRecordsArePlacedAndAddedFloorStreetWalls) {
  interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
  // The null entry shows that AddObjects appends: it must survive at index 0, with the three
  // records after it.
  std::vector<Plumo::Object*> list{nullptr};
  room.AddObjects(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1], room.floorRecord.get());
  EXPECT_EQ(list[2], room.streetRecord.get());
  EXPECT_EQ(list[3], room.wallsRecord.get());
  // Part numbers are independent of the place in the list: the street is added second but carries
  // part 3.
  EXPECT_EQ(room.floorRecord->part, 0);
  EXPECT_EQ(room.wallsRecord->part, 1);
  EXPECT_EQ(room.streetRecord->part, 3);
  const Plumo::Rect walls = room.wallsRecord->GetRect();
  // The placeholder walls picture is 1026 by 200, so this rectangle does not follow the picture's
  // size.
  EXPECT_EQ(walls, Plumo::Rect(-1, 0, 800, 96));
  EXPECT_FLOAT_EQ(room.streetRecord->x, 0.0f);
  EXPECT_FLOAT_EQ(room.streetRecord->y, -1.0f);
  EXPECT_EQ(room.streetRecord->clickPriority, 0);
  // The street has a position but no extent, although its picture is 1024 by 200.
  EXPECT_EQ(room.streetRecord->GetRect(), Plumo::Rect(0, -1, 0, 0));
  PlainTextRecorder g;
  room.streetRecord->Draw(g);
  ASSERT_EQ(g.Only("Cel").size(), 1u);
  EXPECT_EQ(FileOf(g.Only("Cel")[0].image), "data/stage_1/outside_street.png");
  EXPECT_EQ(g.Only("Cel")[0].args, (std::vector<std::int32_t>{0, -1, 0}));
}

TEST_F(InteriorManagerTest, SetLevelKeepsALookTheRoomHasAndTheHoverWritesItDirectly) {
  interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
  // SetLevel limits its argument to 0 to 2 just as the stored looks are limited: 5 is kept as 2
  // and -4 as 0.
  for (const auto& [asked, kept] : {std::pair{1, 1}, {2, 2}, {5, 2}, {-4, 0}}) {
    room.wallsRecord->SetLevel(asked);
    EXPECT_EQ(room.wallsRecord->level, kept);
  }
  // The flags stay as the level started.
  EXPECT_FALSE(room.IsSecondUpgradeOn());
}

// The door over ticks: cel after each tick, from one request at tick 1.
TEST_F(InteriorManagerTest, TheDoorOpensHoldsAndClosesOnItsOwnClock) {
  interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
  std::vector<int> cels;
  for (int tick = 1; tick <= 200; ++tick) {
    // The request at tick 60 meets an open door and does not restart the hold. Had it done so, the
    // door would stay open until tick 160, and tick 109 could not show cel 3.
    if (tick == 1 || tick == 60) room.doorOpenRequest = true;
    room.UpdateDoor();
    cels.push_back(room.doorFrame);
  }
  // Open by tick 20, held until the request ends at tick 100, then one cel per 10 ticks.
  const std::vector<std::pair<int, int>> expected = {
      {4, 0},   {5, 1},   {10, 2},  {15, 3},  {20, 4},  {60, 4},  {100, 4}, {108, 4},
      {109, 3}, {119, 2}, {129, 1}, {138, 1}, {139, 0}, {149, 0}, {200, 0}};
  // Tick 1 sits at index 0, hence the minus one.
  for (const auto& [tick, cel] : expected) EXPECT_EQ(cels[tick - 1], cel) << "tick " << tick;
  EXPECT_FALSE(room.doorOpenRequest);
  EXPECT_FALSE(room.doorAnimating);
  // The step is back to 1 after closing, so the next request opens the door forwards again.
  EXPECT_EQ(room.doorStep, 1);
}

TEST_F(InteriorManagerTest, ARequestWhileClosingJumpsToTheLastCelAndHoldsAgain) {
  interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
  room.doorOpenRequest = true;
  // The hold ends at tick 100 and the first closing cel comes at tick 109, the next at 119, so
  // tick 115 is in the middle of closing with cel 3 showing.
  for (int tick = 0; tick < 115; ++tick) room.UpdateDoor();
  ASSERT_EQ(room.doorStep, -1);
  ASSERT_EQ(room.doorFrame, 3);
  room.doorOpenRequest = true;
  // One update is enough to go from cel 3 to cel 4; an interrupted closing does not use the
  // five-tick opening steps.
  room.UpdateDoor();
  EXPECT_EQ(room.doorFrame, 4);
  // These 99 updates and the one above make the 100 ticks of a full hold: the request has just
  // ended, but the first closing step is still to come.
  for (int tick = 1; tick < 100; ++tick) room.UpdateDoor();
  EXPECT_FALSE(room.doorOpenRequest);
  EXPECT_EQ(room.doorFrame, 4);
}

TEST_F(InteriorManagerTest, TheWallsDrawTheDoorCelAtTheStagePoint) {
  interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
  // The cel is set directly, so the drawing is tested without running the door's clock.
  room.doorFrame = 2;
  PlainTextRecorder g;
  room.wallsRecord->Draw(g);
  const auto cels = g.Only("Cel");
  ASSERT_EQ(cels.size(), 2u);
  EXPECT_EQ(cels[0].args, (std::vector<std::int32_t>{-1, 0, 0}));
  EXPECT_EQ(FileOf(cels[1].image), "data/stage_1/door_anim.png");
  // The point is the fixture's entry for stage 1, 500 + 1 and 8 + 1, and the last number is the
  // cel taken from doorFrame.
  EXPECT_EQ(cels[1].args, (std::vector<std::int32_t>{501, 9, 2}));
  EXPECT_EQ(cels[1].image->GetNumCols(), 5);
  EXPECT_EQ(cels[1].image->GetNumRows(), 1);
}

TEST_F(InteriorManagerTest, AStageBeyondTheDoorTableHasNoDoorButTheDoorStillRuns) {
  // Stage 1 of the test tables against: no table, and "y" shorter than "x".
  for (const char* table :
       {R"({"UI": {}})", R"({"UI": {"interierDoorsCoords": {"x": [520, 520], "y": []}}})"}) {
    SCOPED_TRACE(table);
    // The fixture has already filled eight points, which would otherwise give stage 1 its door.
    mParams.interierDoorsCoords.clear();
    mParams.LoadUIText(table);
    ASSERT_TRUE(mParams.interierDoorsCoords.empty());
    std::vector<std::string> logged;
    // The sink captures a local vector by reference, so it is replaced right after Start, before
    // that vector goes out of scope.
    Plumo::SetGameLogSink([&](const std::string& line) {
      if (line.find("door") != std::string::npos) logged.push_back(line);
    });
    interierManager& room = Room(Start(Plumo::GameMode::Classic, 1));
    Plumo::SetGameLogSink({});
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_FALSE(room.doorPlaced);
    room.doorOpenRequest = true;
    for (int tick = 0; tick < 10; ++tick) room.UpdateDoor();
    // Ten ticks at five per cel reach cel 2, the same pace as for a placed door; only the drawing
    // below leaves the door out.
    EXPECT_EQ(room.doorFrame, 2);
    PlainTextRecorder g;
    room.wallsRecord->Draw(g);
    EXPECT_EQ(g.Only("Cel").size(), 1u);
  }
}

TEST_F(InteriorManagerTest, MissingPicturesDrawNothingAndTheDoorKeepsItsFiveCels) {
  // Pictures are found by relative path while the level starts, so being outside the tree for that
  // one call makes them missing. Going back afterwards does not bring them in: the draws below
  // stay empty.
  ASSERT_EQ(chdir("/"), 0);
  interierManager& room = Room(Start(Plumo::GameMode::Survival, 1));
  ASSERT_EQ(chdir(mTree.path().c_str()), 0);
  EXPECT_EQ(room.doorImage.size(), 1u);
  EXPECT_EQ(room.DoorCelCount(), 5);
  room.doorOpenRequest = true;
  for (int tick = 0; tick < 20; ++tick) room.UpdateDoor();
  EXPECT_EQ(room.doorFrame, 4);
  PlainTextRecorder g;
  for (auto* record : {room.floorRecord.get(), room.streetRecord.get(), room.wallsRecord.get()})
    record->Draw(g);
  EXPECT_TRUE(g.Only("Cel").empty());
  EXPECT_TRUE(g.Only("Image").empty());
}

TEST_F(InteriorManagerTest, OnlySurvivalWallsCarryTheAngryCounter) {
  for (const auto mode :
       {Plumo::GameMode::Survival, Plumo::GameMode::Classic, Plumo::GameMode::Relax}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TGame* level = Start(mode, 1);
    // The counts are set after Start and still appear in the text, so the counter reads them when
    // it draws.
    level->angryClients = 3;
    level->angryLimit = 10;
    interierManager& room = Room(level);
    PlainTextRecorder g;
    room.wallsRecord->Draw(g);
    room.floorRecord->Draw(g);
    EXPECT_EQ(g.Only("Cel").size(), 3u);  // walls, door, floor
    const auto images = g.Only("Image");
    const bool survival = mode == Plumo::GameMode::Survival;
    ASSERT_EQ(images.size(), survival ? 2u : 0u);
    if (survival) {
      EXPECT_EQ(FileOf(images[0].image), "data/ui/survival.png");
      // Relative to the plate at 874, 0 the smile lies 10 right and 5 down, and the text 36 right
      // and 10 down.
      EXPECT_EQ(images[0].args, (std::vector<std::int32_t>{874, 0}));
      EXPECT_EQ(FileOf(images[1].image), "data/ui/smile_down.png");
      EXPECT_EQ(images[1].args, (std::vector<std::int32_t>{884, 5}));
      ASSERT_EQ(g.mText.size(), 1u);
      EXPECT_EQ(g.mText[0], (std::tuple<std::wstring, int, int>{L"3 / 10", 910, 10}));
    } else {
      EXPECT_TRUE(g.mText.empty());
    }
  }
}

}  // namespace
