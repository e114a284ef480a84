// Hand objects: what Init gives each kind, the level making them, the pick-up from a holder and
// what blocks it, the hand-over and the return, and the removal of delivered ones.
#include <gtest/gtest.h>

#include "game/club/Client.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/data/levelsSystem.h"
#include "tests/game/club/InputTestSupport.h"

namespace {

using inputtest::Spot;

class HandObjectTest : public inputtest::InputBench {
 protected:
  // A towel (or juice) lying on a holder device that keeps its id.
  Plumo::HandObject* OnShelf(std::int32_t kind, std::int32_t parameter, Spot** shelf = nullptr) {
    // The link runs both ways: the item points to its holder and the holder names the item by id.
    // A pick-up needs both, as the kNoHolder case below shows. The 40 x 40 item at (210, 210) lies
    // inside the 60 x 60 holder at (200, 200).
    Spot* holder = Own<Spot>(200.0f, 200.0f, 60, 60);
    Plumo::HandObject* item = Item(kind, 210.0f, 210.0f);
    item->parameter = parameter;
    // Set by hand so that tests can tell an untouched item, still at 200, from one whose priority
    // a press or a return has changed.
    item->clickPriority = 200;
    item->holder = holder;
    holder->handObjectId = item->instanceId;
    if (shelf != nullptr) *shelf = holder;
    return item;
  }
};

TEST_F(HandObjectTest, InitGivesEachKindItsFields) {
  // The stored parameter is the given one except for the staff row with 3, which is stored as 0;
  // staff with 2 keeps its 2.
  const struct {
    std::int32_t kind, parameter;
    std::int32_t objectKind, storedParameter;
  } cases[] = {
      {Plumo::HAND_TOWEL, 106, Plumo::Object::kKindItem, 106},
      {Plumo::HAND_JUICE, 7, Plumo::Object::kKindItem, 7},
      {Plumo::HAND_STAFF, 3, Plumo::Object::kKindStaff, 0},
      {Plumo::HAND_STAFF, 2, Plumo::Object::kKindStaff, 2},
      {Plumo::HAND_CLIENT, 9, Plumo::Object::kKindClient, 9},
      {Plumo::HAND_PLATE, -1, Plumo::Object::kKindItem, -1},
  };
  for (const auto& c : cases) {
    Plumo::HandObject item;
    item.Init(c.kind, c.parameter);
    EXPECT_EQ(item.handKind, c.kind);
    EXPECT_EQ(item.kind, c.objectKind) << c.kind;
    EXPECT_EQ(item.parameter, c.storedParameter) << c.kind;
    EXPECT_EQ(item.tickCounter, 999);
    // Read after Init, the counter equals the id just given, so it stands at the last id handed
    // out and not at the next free one.
    EXPECT_EQ(item.instanceId, Level().nextHandObjectId) << "from the level's counter";
    EXPECT_EQ(item.IsInUseState(), c.kind == 1 || c.kind == 2 || c.kind == 5);
    if (item.IsInUseState()) {
      EXPECT_EQ(item.clickPriority, Plumo::HandObject::kItemPriority);
    }
  }
  // Kinds on both sides of the range 1 to 5 leave the object without a kind or an id, with its
  // tick counter at 0 instead of 999. The level's counter must not move either, so a refused Init
  // uses up no id.
  for (std::int32_t kind : {0, 6, -1}) {
    Plumo::HandObject item;
    const std::int32_t counter = Level().nextHandObjectId;
    item.Init(kind, 5);
    EXPECT_EQ(item.handKind, Plumo::HAND_NONE) << kind;
    EXPECT_EQ(item.instanceId, -1) << kind;
    EXPECT_EQ(item.tickCounter, 0) << kind;
    EXPECT_EQ(item.kind, Plumo::Object::kKindOther) << kind;
    EXPECT_EQ(Level().nextHandObjectId, counter) << kind;
  }
}

TEST_F(HandObjectTest, TheLevelMakesOnlyKindsOneToFive) {
  // A kind outside 1 to 5 is refused, and so is a towel or juice with parameter -1. The plate row
  // shows that -1 is no general bar: there it is accepted.
  const struct {
    std::int32_t kind, parameter;
    bool made;
  } cases[] = {{0, 0, false},
               {6, 0, false},
               {Plumo::HAND_TOWEL, -1, false},
               {Plumo::HAND_JUICE, -1, false},
               {Plumo::HAND_TOWEL, 106, true},
               {Plumo::HAND_PLATE, -1, true},
               {Plumo::HAND_STAFF, 3, true},
               {Plumo::HAND_CLIENT, 4, true}};
  for (const auto& c : cases) {
    const std::size_t before = Level().handObjects.size();
    const std::int32_t id = Level().CreateHandObject(c.kind, c.parameter);
    // A refusal is reported as id -1 and must add nothing to the level's list; a made object adds
    // exactly one entry, which can be found again by the returned id.
    EXPECT_EQ(id != -1, c.made) << c.kind << " " << c.parameter;
    EXPECT_EQ(Level().handObjects.size(), before + (c.made ? 1u : 0u));
    if (c.made) {
      EXPECT_EQ(Level().GetHandObjectKindById(id), c.kind);
    }
  }
}

TEST_F(HandObjectTest, APickUpTakesTheItemFromItsHolder) {
  Plumo::HandObject* towel = OnShelf(Plumo::HAND_TOWEL, 106);
  Level().moveX = 300;
  Level().moveY = 320;
  const std::size_t before = Sounds();
  towel->MouseDown();
  EXPECT_EQ(Sounds(), before + 1);
  EXPECT_EQ(Level().heldObjectId, towel->instanceId);
  // While carried, the item drops to priority -1; a return to the holder raises it again.
  EXPECT_EQ(towel->clickPriority, -1);
  // The origin is the bare pointer position, without the carry offset that goes into the path's
  // target.
  EXPECT_EQ(Level().carryOrigin.x, 300.0f);
  EXPECT_EQ(Level().carryOrigin.y, 320.0f);
  // An assertion, since the checks below index into the path and can't run on an empty one.
  ASSERT_EQ(Level().handPathTargetX.size(), 3u);
  // Towards the pointer plus the carry offset (0, 20), anchored at the picture's foot.
  EXPECT_EQ(Level().handPathTargetX[0], 300.0f - 20.0f);
  // Worked through for the 40 x 40 picture: x is 300 - 40 / 2 = 280, and y is 320 + 20 - 40 = 300.
  EXPECT_EQ(Level().handPathTargetY[0], 340.0f - 40.0f);
}

TEST_F(HandObjectTest, WhatBlocksAPickUp) {
  enum Block { kJuiceHeld, kBusyList, kHolderWorking, kHolderUnclickable, kNoHolder };
  for (Block block : {kJuiceHeld, kBusyList, kHolderWorking, kHolderUnclickable, kNoHolder}) {
    Spot* shelf = nullptr;
    Plumo::HandObject* towel = OnShelf(Plumo::HAND_TOWEL, 106, &shelf);
    // The level lives through all turns, so what an earlier block left in it is cleared first;
    // otherwise a later case could be refused for the wrong reason.
    Level().heldObjectId = -1;
    Level().pickupAnimation.clear();
    Level().pickupPhase = 1;
    std::size_t sounds = 0;
    if (block == kJuiceHeld) Carry(Plumo::HAND_JUICE);
    if (block == kBusyList) {
      // An empty entry is enough, since it is the list not being empty that blocks the pick-up.
      Level().pickupAnimation.push_back({});
      sounds = 1;  // the click still sounds
    }
    if (block == kHolderWorking) shelf->working = true;
    if (block == kHolderUnclickable) shelf->clickable = false;
    // Only the holder's side of the link is cut. The towel still points to the shelf, but the
    // shelf no longer names it, and that alone refuses the press.
    if (block == kNoHolder) shelf->handObjectId = -1;
    // Read after the block is set up, because Carry can change the held object. The press must
    // leave whatever value stands here.
    const std::int32_t held = Level().heldObjectId;
    const std::size_t before = Sounds();
    towel->MouseDown();
    EXPECT_EQ(Level().heldObjectId, held) << block;
    EXPECT_EQ(towel->clickPriority, 200) << block;
    EXPECT_EQ(Sounds() - before, sounds) << block;
  }
  Level().pickupAnimation.clear();
}

TEST_F(HandObjectTest, AHeldStaffMemberPassesTheClickToTheHolder) {
  Spot* shelf = nullptr;
  Plumo::HandObject* juice = OnShelf(Plumo::HAND_JUICE, 106, &shelf);
  Carry(Plumo::HAND_STAFF);
  // With staff in hand the juice is not picked up: the press lands on the shelf, which counts it,
  // and the juice keeps its priority of 200.
  juice->MouseDown();
  EXPECT_EQ(shelf->presses, 1);
  EXPECT_EQ(juice->clickPriority, 200);
}

TEST_F(HandObjectTest, TheHolderDrawsTheGlowOfTheHoveredItem) {
  Spot* shelf = nullptr;
  Plumo::HandObject* towel = OnShelf(Plumo::HAND_TOWEL, 106, &shelf);
  // Set beforehand so the last check proves that entering the item clears the holder's own
  // highlight, rather than finding it off already.
  shelf->highlighted = true;
  towel->MouseEnter();
  EXPECT_TRUE(shelf->handObjectHovered);
  EXPECT_EQ(shelf->hoveredHandObjectId, towel->instanceId);
  EXPECT_FALSE(shelf->highlighted);
}

TEST_F(HandObjectTest, ReturnAndHandOverFlyTheItem) {
  Spot* shelf = nullptr;
  Plumo::HandObject* towel = OnShelf(Plumo::HAND_TOWEL, 106, &shelf);
  towel->MouseDown();
  towel->ReturnToHolder();
  ASSERT_EQ(Level().transfers.size(), 1u);
  EXPECT_EQ(Level().transfers.back()->device, shelf);
  // The return sets the fixed item priority; it does not bring back the 200 the towel had before
  // the pick-up.
  EXPECT_EQ(towel->clickPriority, Plumo::HandObject::kItemPriority);
  EXPECT_EQ(Level().heldObjectId, -1);

  Spot* bike = Own<Spot>(500.0f, 100.0f, 60, 60);
  // The towel can be picked up again at once: the first flight is still in the list, which is why
  // the hand-over below makes two.
  towel->MouseDown();
  towel->SendToDevice(bike);
  ASSERT_EQ(Level().transfers.size(), 2u);
  EXPECT_EQ(Level().transfers.back()->device, bike);
  // The hand object itself is put off screen at once, without waiting for the flight to end, and
  // the receiving device is marked as targeted.
  EXPECT_EQ(towel->x, Plumo::HandObject::kOffScreen);
  EXPECT_TRUE(bike->targeted);
}

TEST_F(HandObjectTest, OnlyTakenAndDeliveredObjectsLeaveTheLevel) {
  const gameSystem::levelsSystem::LevelRecord record;
  Level().record = &record;
  Level().stopped = 0;
  Plumo::HandObject* taken = Item(Plumo::HAND_TOWEL);
  // Being taken is not enough: the object outlives two updates with this mark alone and goes in
  // the first update after it is also marked delivered.
  taken->MarkTaken();
  Level().Update();
  Level().Update();
  ASSERT_EQ(Level().handObjects.size(), 1u);
  EXPECT_EQ(Level().handObjects.front(), taken);
  taken->MarkDelivered();
  Level().Update();
  EXPECT_TRUE(Level().handObjects.empty());
  // The record is a local of this test, so the level must let go of it before the test returns and
  // the pointer dangles.
  Level().record = nullptr;
}

}  // namespace
