// A staff member: hiring into place, the idle walk back, arrival at a device, the freeze bonus, the
// training and repair animations and drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/club/Client.h"
#include "game/club/Hero.h"
#include "game/club/OrderItem.h"
#include "game/devices/robots/robotFixer.h"
#include "tests/game/club/StaffTestSupport.h"

namespace {

using clubtest::StaffTest;
using Plumo::Staff;
using testsupport::PointAt;

// A device that counts the staff arrivals.
class Arrivals : public Plumo::TDevice {
 public:
  // Only notes the id, so a test can check both who arrived and that it was reported once.
  void OnStaffArrived(std::int32_t id) override { arrived.push_back(id); }
  std::vector<std::int32_t> arrived;
};

TEST_F(StaffTest, AHireStandsAtItsSpotOfThePlace) {
  Staff* hero = Hire();
  // The first hire through the manager is an object of the hero class and not just a member with
  // the hero look.
  EXPECT_NE(dynamic_cast<Plumo::Hero*>(hero), nullptr);
  EXPECT_EQ(hero->look, Staff::kLookHero);
  EXPECT_TRUE(hero->available);
  EXPECT_EQ(hero->idleLimit, 800);
  EXPECT_EQ(hero->body.direction, Staff::kStand);
  EXPECT_EQ(hero->body.speed, kSpeed);
  EXPECT_EQ(hero->targetDevice, mPlace);
  EXPECT_EQ(hero->clickPriority, 6);
  EXPECT_EQ(hero->kind, Plumo::Object::kKindStaff);
  EXPECT_EQ(hero->typeId, Staff::kNoDeviceType);
  // A new hire does not walk in: it is at its home position from the start.
  EXPECT_EQ(hero->x, hero->homeX);
  EXPECT_EQ(hero->y, hero->homeY);
  // Home is one of the four spots of a place that is not a staff place kind.
  EXPECT_TRUE(hero->homeX == 140.0f || hero->homeX == 188.0f);
  // The two possible values on each axis lie 48 apart, which gives the four spots.
  EXPECT_TRUE(hero->homeY == 240.0f || hero->homeY == 288.0f);
  EXPECT_EQ(mPlace->staff, hero);
  // The rectangle of the standing look, and GetRect without its offsets.
  EXPECT_EQ(hero->width, 64);
  EXPECT_EQ(hero->height, 112);
  const Plumo::Rect r = hero->GetRect();
  EXPECT_EQ(r.x, static_cast<int>(hero->x));
  EXPECT_EQ(r.width, 64);

  // At another device it stands on that device's walking point.
  auto* other = new Staff();
  // Init is called directly here, past the manager, so the id and the device are the ones passed
  // in.
  other->Init(3, mWork);
  EXPECT_EQ(other->x, 450.0f);
  EXPECT_EQ(other->y, 420.0f);
  EXPECT_EQ(other->instanceId, 3);
  EXPECT_EQ(other->handObjectId, -1);
  Manager().staff.push_back(other);
}

TEST_F(StaffTest, IdleAtADeviceItWalksBackAfter800UpdatesUnlessTheDoorIsClosed) {
  for (bool closed : {false, true}) {
    Staff* member = Hire();
    // The target is set by hand, which puts the member at the device without a walk.
    member->targetDevice = mWork;
    // Cleared so that the priority checked at the end can only come from the walk back.
    member->clickPriority = 0;
    Level().doorClosed = closed ? 1 : 0;
    // The idle limit is 800 and must be passed, not just reached: after 800 updates the member
    // still stands, and update 801 sends it off.
    for (int i = 0; i < 800; ++i) member->Update();
    EXPECT_FALSE(member->body.moving);
    member->Update();
    EXPECT_EQ(member->body.moving, !closed) << closed;
    if (!closed) {
      EXPECT_EQ(member->targetDevice, mPlace);
      // The count starts again with the walk, so the next idle wait has its full length.
      EXPECT_EQ(member->idleTicks, 0);
      // While walking, the member lies one below its place in click priority. Standing there it
      // would be one above.
      EXPECT_EQ(member->clickPriority, mPlace->clickPriority - 1);
    }
  }
}

TEST_F(StaffTest, IdleTicksCountOnlyWhereNothingIsAsked) {
  Staff* member = Hire();
  const struct {
    int type;
    bool train, repair, available;
    int ticks;
  } cases[] = {{1, false, false, true, 5},
               {1, true, false, true, 0},
               {1, false, true, true, 0},
               {1, false, false, false, 0},
               {Plumo::DeviceSystem::kTypeStaffPlace, false, false, true, 0}};
  for (const auto& c : cases) {
    mWork->typeId = c.type;
    mWork->trainCalled = c.train;
    mWork->repairCalled = c.repair;
    member->available = c.available;
    member->targetDevice = mWork;
    // Needed for each row, because the first one leaves 5 behind.
    member->idleTicks = 0;
    for (int i = 0; i < 5; ++i) member->Update();
    EXPECT_EQ(member->idleTicks, c.ticks) << c.type << c.train << c.repair << c.available;
  }
}

TEST_F(StaffTest, ArrivalTakesTheDeviceAndTrainsAClientThatStillWantsIt) {
  for (bool wanted : {true, false}) {
    auto* device = AddDevice<Arrivals>(1, 0.0f, 0.0f);
    Plumo::Client client;
    client.order = std::make_unique<Plumo::Order>();
    // The order holds the device's own type or nothing at all. That is the whole difference
    // between the two passes.
    if (wanted) client.order->push_back(Plumo::OrderItem::FromType(1));
    device->client = &client;
    device->working = true;
    device->staffComing = true;
    mRegistry.AddToStaffQueue(device);
    Staff* member = Hire();
    member->instanceId = 7;
    member->targetDevice = device;
    // The member is marked as on its way, but its body is not moving. The next update therefore
    // takes it as arrived.
    member->dispatched = true;
    member->sent = true;
    member->Update();
    EXPECT_TRUE(member->atDevice);
    EXPECT_FALSE(member->dispatched);
    EXPECT_FALSE(member->sent);
    EXPECT_EQ(device->staff, member);
    EXPECT_FALSE(device->staffComing);
    // -1 means the device is no longer in the queue, so nobody else is sent to it.
    EXPECT_EQ(mRegistry.FindInStaffQueue(device), -1);
    EXPECT_EQ(device->arrived, std::vector<std::int32_t>{7});
    // With a client to train the member stays busy, and without one it is free at once.
    EXPECT_EQ(member->available, !wanted);
    // The client ends with this pass of the loop while the device lives on, so the pointer must
    // not stay behind.
    device->client = nullptr;
  }
}

TEST_F(StaffTest, TheFreezeBonusSpeedsStaffUpWithOneFollowingEffect) {
  auto* freeze = new clubtest::Switched(Plumo::TDevice::kTypeFreeze);
  mRegistry.devices.push_back(freeze);
  Staff* member = Hire();
  const std::size_t before = Level().particles->GetEffects().size();
  member->Update();
  // The second update must change nothing: the speed is raised by 1.1 once and not to 1.21, and no
  // second effect is started.
  member->Update();
  EXPECT_FLOAT_EQ(member->body.speed, kSpeed * 1.1f);
  ASSERT_NE(member->freezeEffectId, -1);
  EXPECT_TRUE(member->effectOn);
  ASSERT_EQ(Level().particles->GetEffects().size(), before + 1);
  EXPECT_TRUE(Level().particles->GetEffects().back().following);
  EXPECT_FLOAT_EQ(member->effectX, member->x - 32.0f);
  EXPECT_FLOAT_EQ(member->effectY, member->y - 112.0f);

  freeze->on = false;
  // The id is kept here because the member forgets it in the next update, and the effect has to be
  // found by it afterwards.
  const std::int32_t id = member->freezeEffectId;
  member->Update();
  EXPECT_EQ(member->body.speed, kSpeed);
  EXPECT_EQ(member->freezeEffectId, -1);
  EXPECT_FALSE(member->effectOn);
  bool stopped = false;
  for (const auto& effect : Level().particles->GetEffects())
    if (effect.id == id) stopped = effect.stopRequested && effect.ownerX == nullptr;
  EXPECT_TRUE(stopped);
}

// Frame updates until the frame is past the given one or the count runs out.
int RunFrames(Staff& member, int count) {
  // All of the count is run, and the result is the highest cel seen. It still shows how far the
  // animation got when it has since gone back to cel 0.
  int maxFrame = 0;
  for (int i = 0; i < count; ++i) {
    member.UpdateF(1.0f);
    maxFrame = std::max(maxFrame, member.body.frame);
  }
  return maxFrame;
}

TEST_F(StaffTest, TrainingHoldsAtCel24UntilTheWorkIsNearItsEnd) {
  Staff* member = Hire();
  // The sheet has 8 * 4 = 32 cels, so 31 is the last one.
  PointAt(member->trainPicture, Sheet(8, 4));
  Plumo::Client client;
  mWork->client = &client;
  mWork->clientWorking = true;
  mWork->workLength = 1000;
  // At 850 of 1000 the animation waits at cel 24, and at 901 it may run on to the end.
  mWork->progress = 850;
  member->targetDevice = mWork;
  EXPECT_EQ(member->GetAnimState(), Staff::kTrain);
  EXPECT_EQ(RunFrames(*member, 600), 24);
  EXPECT_EQ(member->body.frame, 24);
  EXPECT_TRUE(member->animPause);
  mWork->progress = 901;
  EXPECT_EQ(RunFrames(*member, 60), 31);
  // The client is a local of this test and the device outlives it.
  mWork->client = nullptr;
}

TEST_F(StaffTest, RepairLoopsFrom25BackTo10UntilNearTheEnd) {
  Staff* member = Hire();
  PointAt(member->fixPicture, Sheet(8, 4));
  mWork->working = true;
  // A device that is working and called for repair gives the repair state, where a working client
  // gives the training state.
  mWork->repairCalled = true;
  mWork->workLength = 1000;
  mWork->progress = 0;
  member->targetDevice = mWork;
  EXPECT_EQ(member->GetAnimState(), Staff::kFix);
  bool looped = false;
  int last = 0;
  for (int i = 0; i < 800; ++i) {
    member->UpdateF(1.0f);
    ASSERT_LE(member->body.frame, 25);
    // The jump back goes to cel 10, but the same update may already step on, so 11 is accepted
    // too.
    if (last >= 25 && member->body.frame <= 11) looped = true;
    last = member->body.frame;
  }
  EXPECT_TRUE(looped);
  // With the work this far along the loop is left, and the cels after 25 are shown for the first
  // time.
  mWork->progress = 950;
  EXPECT_EQ(RunFrames(*member, 200), 31);
}

TEST_F(StaffTest, StandingPausesAtCel0ThenPlaysThrough) {
  Staff* member = Hire();
  PointAt(member->standPicture, Sheet(8, 4));
  // Ten updates of delay, then the pause at cel 0 of 40..79 frame steps.
  EXPECT_EQ(RunFrames(*member, 40), 0);
  EXPECT_FALSE(member->animActive && member->body.frame > 0);
  // The longest wait is 10 + 79 = 89 steps, which leaves ample frames to reach the last cel.
  EXPECT_EQ(RunFrames(*member, 800), 31);
}

TEST_F(StaffTest, StoppingWhileWalkingUpIsDrawnStandingInTheSameFrame) {
  Staff* member = Hire();
  Plumo::PlumoImage* stand = Sheet(8, 4);
  Plumo::PlumoImage* up = Sheet(8, 1);
  PointAt(member->standPicture, stand);
  PointAt(member->walkUpPicture, up);
  // Facing up without moving is the state in the moment of stopping. Nothing is drawn for it until
  // a frame update has turned the member to standing.
  member->body.direction = Plumo::TBody::kUp;
  member->body.moving = false;
  {
    // The inner recorder ends with its block, so the one below holds only the draw after the
    // update.
    testsupport::RecordingPlumoGraphics g;
    member->Draw(g);
    EXPECT_TRUE(g.Only("Transform").empty());
  }
  member->UpdateF(1.0f);
  EXPECT_EQ(member->body.direction, Staff::kStand);
  testsupport::RecordingPlumoGraphics g;
  member->Draw(g);
  ASSERT_EQ(g.Only("Transform").size(), 1u);
  EXPECT_EQ(g.Only("Transform")[0].image, stand);
}

TEST_F(StaffTest, WalkingLeftDrawsTheRightPictureMirroredAndWalksTheBody) {
  Staff* member = Hire();
  Plumo::PlumoImage* side = Sheet(8, 1);
  PointAt(member->walkSidePicture, side);
  member->body.direction = Plumo::TBody::kLeft;
  member->body.moving = true;
  // A path of one point, 100 to the left at the same height.
  member->body.pathX = {member->x - 100.0f};
  member->body.pathY = {member->y};
  const float startX = member->x;
  member->UpdateF(1.0f);
  EXPECT_LT(member->x, startX);
  // The body does the walking, and the member has to take over its position in the same frame.
  EXPECT_EQ(member->x, member->body.x);
  testsupport::RecordingPlumoGraphics g;
  member->Draw(g);
  const auto draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].image, side);
  // Only the matrix is flipped, since the picture shows the walk to the right.
  EXPECT_LT(draws[0].matrix.m[0][0], 0.0f);
  // The flip for this draw is not left behind in the member's own flag.
  EXPECT_FALSE(member->mirrored);

  member->visible = false;
  testsupport::RecordingPlumoGraphics hidden;
  member->Draw(hidden);
  EXPECT_TRUE(hidden.Only("Transform").empty());
}

TEST_F(StaffTest, TheWonLevelShowsTheWinAnimationOfStaffNotOnTheirWay) {
  Staff* member = Hire();
  Level().won = 1;
  EXPECT_EQ(member->GetAnimState(), Staff::kWin);
  // A member that is under way keeps its ordinary state even though the level is won.
  member->dispatched = true;
  EXPECT_EQ(member->GetAnimState(), Staff::kStand);
  // A direction that belongs to no animation gives the empty state and not a wrong picture.
  member->body.direction = 7;
  EXPECT_EQ(member->GetAnimState(), Staff::kNothing);
}

TEST_F(StaffTest, AFreedRobotRestartsItsRest) {
  Manager().AddRobotFixer(10, 20);
  Plumo::robotFixer* fixer = Manager().robotFixer;
  ASSERT_NE(fixer, nullptr);
  // Set by hand, so the robot starts out rested. Becoming busy keeps the charge, and only becoming
  // free again clears it and starts a new rest.
  fixer->charged = true;
  fixer->SetAvailable(false);
  EXPECT_TRUE(fixer->charged);
  fixer->SetAvailable(true);
  EXPECT_TRUE(fixer->available);
  EXPECT_FALSE(fixer->charged);
}

}  // namespace
