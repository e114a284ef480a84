// The level's mouse, as scripts of events against what the objects under it were given: the move
// clamp, the object a press goes to, a release after a drag, the carried client refused, the
// coins of a payment, the slide of a picked-up item and the fifth tutorial's money step.
#include <gtest/gtest.h>

#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/club/InputTestSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace {

using inputtest::Spot;

// These tests drive the level's mouse handlers directly and read back what they left in the level,
// the client manager, the tutorial and the objects on the floor. Objects come from helpers of the
// bench class the fixture derives from, and one level serves all the cases of a table. State
// therefore carries over from case to case, so the loops reset what the next case depends on, or
// compare against a count taken just before the event. Expected values sit mostly on both sides of
// a limit, such as 40 and 41 pixels or a sum of 149 and 150.
constexpr std::int32_t kBikeType = 2;

class TGameInputTest : public inputtest::InputBench {
 protected:
  // Takes every device, staff member and hand object off the floor.
  void ClearFloor() {
    // The level holds raw pointers, so each list is emptied as soon as its objects are deleted.
    // The held id goes back to -1 because it would otherwise name a deleted item. Clients are not
    // removed here, so a test that lists clients in a loop has to keep them apart itself.
    for (Plumo::TDevice* device : Registry().devices) delete device;
    Registry().devices.clear();
    for (Plumo::Staff* member : Level().staffManager->staff) delete member;
    Level().staffManager->staff.clear();
    for (Plumo::HandObject* item : Level().handObjects) delete item;
    Level().handObjects.clear();
    Level().heldObjectId = -1;
  }
};

TEST_F(TGameInputTest, MouseMoveKeepsXOnTheScreen) {
  // Both ends of the range are legal positions: 0 and 1024 pass unchanged, and only values beyond
  // them are pulled back.
  const struct { int in, out; } cases[] = {{-5, 0}, {0, 0}, {500, 500}, {1024, 1024}, {2000, 1024}};
  for (const auto& c : cases) {
    Level().MouseMove(c.in, -7);
    EXPECT_EQ(Level().moveX, c.out) << c.in;
    EXPECT_EQ(Level().moveY, -7) << "y is not clamped";
  }
}

TEST_F(TGameInputTest, ThePressGoesToTheObjectThatWinsThePoint) {
  enum What { kDevice, kStaff, kItem };
  // Priority decides only between objects of the same kind. Across kinds a hand object beats staff
  // and staff beat devices, whatever the numbers and the order of creation: staff at -50 still win
  // over a device at 90.
  const struct {
    const char* what;
    std::vector<std::pair<What, int>> objects;  // in collection order, with click priorities
    int winner;                                 // index into objects, -1 none
  } cases[] = {
      {"equal devices keep the first", {{kDevice, 3}, {kDevice, 3}}, 0},
      {"the higher device wins", {{kDevice, 3}, {kDevice, 4}}, 1},
      {"staff before a device of far higher priority", {{kDevice, 90}, {kStaff, 0}}, 1},
      {"staff after it too", {{kStaff, -50}, {kDevice, 90}}, 0},
      {"a hand object on a device", {{kDevice, 300}, {kItem, 0}}, 1},
      {"a hand object over staff too", {{kStaff, 50}, {kItem, 4}}, 1},
  };
  for (const auto& c : cases) {
    // Every case puts its objects on the same spot, so leftovers of the case before would compete
    // for the point.
    ClearFloor();
    std::vector<Plumo::TDevice*> made;
    for (const auto& [what, priority] : c.objects) {
      Plumo::TDevice* object = nullptr;
      if (what == kDevice) object = Own<Spot>(100.0f, 100.0f, 50, 50);
      if (what == kStaff) {
        object = Hire(100.0f, 100.0f);
        object->width = object->height = 50;
      }
      if (what == kItem) object = Item(Plumo::HAND_TOWEL, 100.0f, 100.0f);
      // Set after the object is made, so the table's number replaces whatever priority the object
      // started with.
      object->clickPriority = priority;
      made.push_back(object);
    }
    // The objects start at 100 and are 50 wide, so 120 lies inside while 150 is the first column
    // outside.
    EXPECT_EQ(Level().FindObjectAt(120, 120), made[static_cast<std::size_t>(c.winner)]) << c.what;
    EXPECT_EQ(Level().FindObjectAt(150, 120), nullptr) << c.what << ": right edge excluded";
  }
  ClearFloor();
  // The point is the object's own top left corner, which belongs to its area, so only the cleared
  // flag can explain the empty answer.
  Spot* hidden = Own<Spot>(100.0f, 100.0f, 50, 50);
  hidden->clickable = false;
  EXPECT_EQ(Level().FindObjectAt(100, 100), nullptr);
}

TEST_F(TGameInputTest, AReleaseAfterADragCountsAsAPressOnlyBeyondFortyPixels) {
  // The spot is large enough to lie under every release point, from 59 to 141, so a missing press
  // never comes from missing the object.
  Spot* spot = Own<Spot>(0.0f, 0.0f, 400, 400);
  Carry(Plumo::HAND_TOWEL);
  // Each axis is measured alone. A move of 40 and 40 is about 57 pixels long but stays within the
  // limit on both axes and gives no press, while 41 on one axis is enough in either direction. The
  // last two rows fail for other reasons: no drag event came before the release, or the spot
  // already holds a hand object.
  const struct {
    int dx, dy;
    bool drag;
    std::int32_t spotHolds;
    int presses;
  } cases[] = {
      {41, 0, true, -1, 1},  {0, 41, true, -1, 1},  {-41, 0, true, -1, 1},
      {40, 40, true, -1, 0}, {41, 0, false, -1, 0}, {41, 0, true, 7, 0},
  };
  for (const auto& c : cases) {
    spot->presses = 0;
    spot->handObjectId = c.spotHolds;
    // The press point is written by hand instead of calling MouseDown, so the counter on the spot
    // sees only what the release does.
    Level().pressX = 100;
    Level().pressY = 100;
    Level().dragging = 0;
    if (c.drag) Level().MouseDrag(100 + c.dx, 100 + c.dy);
    Level().MouseUp(100 + c.dx, 100 + c.dy, 1);
    EXPECT_EQ(spot->presses, c.presses) << c.dx << "," << c.dy << " drag " << c.drag;
    EXPECT_EQ(Level().buttonLetter, 'n');
    EXPECT_EQ(Level().dragging, 0);
  }
}

TEST_F(TGameInputTest, ACarriedClientDroppedWhereNothingTakesItFliesBack) {
  // The client's own device stands far from the press at 900, 20. It serves only as the place to
  // fly back to.
  Spot* seat = Own<Spot>(600.0f, 600.0f, 10, 10);
  // Both buttons send the client back, but only the left one plays a sound.
  const struct {
    int button;
    std::size_t sounds;
  } cases[] = {{1, 1}, {-1, 0}};
  for (const auto& c : cases) {
    Plumo::Client& client = NewClient({5});
    client.device = seat;
    Carry(Plumo::HAND_CLIENT, &client);
    const std::size_t before = Sounds();
    // The flight of the first case is still in the list when the second runs, since no tick is
    // played in between. That is why the test expects one more than before and not exactly one.
    const std::size_t flights = Level().transfers.size();
    Level().MouseDown(900, 20, c.button);
    EXPECT_EQ(Sounds() - before, c.sounds) << c.button;
    ASSERT_EQ(Level().transfers.size(), flights + 1) << c.button;
    const TGame::FlyingTransfer& back = *Level().transfers.back();
    EXPECT_EQ(back.device, seat);
    EXPECT_EQ(back.client, &client);
    // The hand is already empty when the flight starts. From then on the transfer carries the
    // client, which stays hidden and locked meanwhile.
    EXPECT_EQ(Level().heldObjectId, -1);
    EXPECT_EQ(Clients().heldClient, nullptr);
    EXPECT_FALSE(client.visible);
    EXPECT_TRUE(client.locked);
    Level().MouseUp(900, 20, c.button);
  }
}

TEST_F(TGameInputTest, ARightPressWithoutASelectionSelectsTheCarriedClientAgain) {
  Plumo::Client& client = NewClient({5});
  Plumo::HandObject* carrier = Carry(Plumo::HAND_CLIENT, &client);
  // Clearing only the selection leaves a carrier in the hand whose client is not selected. In that
  // state the right press restores the selection and starts no flight, unlike the right press in
  // the test above.
  Clients().heldClient = nullptr;
  Level().MouseDown(900, 20, -1);
  EXPECT_EQ(Clients().heldClient, &client);
  EXPECT_EQ(Level().heldObjectId, carrier->instanceId);
  EXPECT_TRUE(Level().transfers.empty());
}

TEST_F(TGameInputTest, HoverEntersTheDevicesUnderTheMoveAndFindsTheClient) {
  // The hover rectangle is separate from the body: both devices stand at 0, 0 and react only
  // around 100, 100. The pointer at 110, 149 is on the last row of the first rectangle and left of
  // the second, which starts at 150.
  Spot* under = Own<Spot>(0.0f, 0.0f, 10, 10);
  under->hoverRect = Plumo::Rect(100, 100, 50, 50);
  Spot* away = Own<Spot>(0.0f, 0.0f, 10, 10);
  away->hoverRect = Plumo::Rect(150, 100, 50, 50);
  Plumo::Client& first = Listed({kBikeType}, 125.0f, 200.0f);
  Plumo::Client& second = Listed({kBikeType}, 125.0f, 200.0f);
  Level().MouseMove(110, 149);
  EXPECT_EQ(under->enters, 1);
  // A device the pointer misses is told so on every move, even if it was never entered.
  EXPECT_EQ(away->leaves, 1);
  EXPECT_EQ(Clients().hoveredClient, &first) << "the first in the list";
  first.highlight = true;
  second.highlight = true;
  Level().MouseMove(900, 600);
  EXPECT_EQ(under->leaves, 1);
  EXPECT_EQ(Clients().hoveredClient, nullptr);
  EXPECT_FALSE(first.highlight);
  EXPECT_TRUE(second.highlight) << "only the hovered client is cleared";
  // A hovered client that left the list is not touched.
  Plumo::Client& gone = Standing({kBikeType}, 0.0f, 0.0f);
  // This client is hovered but not in the manager's list. Its highlight staying on shows that the
  // level drops the pointer without writing to the client.
  gone.highlight = true;
  Clients().hoveredClient = &gone;
  Level().MouseMove(900, 600);
  EXPECT_TRUE(gone.highlight);
  EXPECT_EQ(Clients().hoveredClient, nullptr);
}

// The pointer last moved while the track stood empty; a client has started training there
// since. The press itself says whether the pointer is on the track's sign.
TEST_F(TGameInputTest, APressCallsTheTrainerWhereTheSignCameUpUnderAStillPointer) {
  const struct {
    const char* name;
    int lastMoveDx, pressDx;  // from the sign's centre
    bool called;
  } cases[] = {
      {"moved to the sign before the client came, pressed there", 0, 0, true},
      {"moved away from the sign, pressed on it", 300, 0, true},
      {"moved to the sign, pressed beside the track", 0, 300, false},
  };
  for (const auto& c : cases) {
    ClearFloor();
    Plumo::TDevice* track = Place("DEVICE_RUNNING_TRACK", 400, 300);
    ASSERT_NE(track, nullptr);
    // The bench loads no sign picture; the sign's own size.
    track->hoverRect.width = track->hoverRect.height = 48;
    // Taken as a copy, so the points below stay fixed whatever the track does to its own rectangle
    // later.
    const Plumo::Rect sign = track->hoverRect;
    const int cx = sign.x + sign.width / 2, cy = sign.y + sign.height / 2;
    // The move has to come before the client is put on the track. Made afterwards, it would let
    // the hover alone find the sign, and the press would prove nothing.
    Level().MouseMove(cx + c.lastMoveDx, cy);
    Plumo::Client& client = NewClient({track->typeId});
    track->client = &client;
    track->working = true;
    track->clientWorking = true;
    Level().MouseDown(cx + c.pressDx, cy, 1);
    Level().MouseUp(cx + c.pressDx, cy, 1);
    EXPECT_EQ(track->trainCalled, c.called) << c.name;
    EXPECT_EQ(Registry().FindInStaffQueue(track), c.called ? 0 : -1) << c.name;
    // The queue may still point to this track, which the next ClearFloor deletes. It must also be
    // empty for the next called track to be found at index 0.
    Registry().staffQueue.clear();
  }
}

TEST_F(TGameInputTest, ARightClickSendsAClientWantingTheShowerToAFreeOne) {
  const struct {
    const char* what;
    bool wantsShower, showerFree;
    bool sent;
    std::size_t sounds;
  } cases[] = {
      {"free shower", true, true, true, 0},
      {"shower in use", true, false, false, 1},
      {"no shower wanted", false, true, false, 1},
  };
  float px = 100.0f;
  for (const auto& c : cases) {
    ClearFloor();
    // A client still held from an earlier case could change what the click means.
    Clients().heldClient = nullptr;
    Spot* shower = Own<Spot>(0.0f, 0.0f, 10, 10);
    shower->typeId = Plumo::Client::kShower;
    shower->targeted = !c.showerFree;
    px += 100.0f;  // clear of the earlier cases' clients
    Plumo::Client& client =
        Listed({c.wantsShower ? Plumo::Client::kShower : kBikeType}, px, 500.0f);
    const std::size_t before = Sounds();
    // The click lands 50 pixels above the client's position and still finds it.
    Level().RightClickClientAt(static_cast<int>(px), 450);
    EXPECT_EQ(Sounds() - before, c.sounds) << c.what;
    // A refused client keeps off the shower and only the sound is heard; an accepted one gets the
    // shower as its device and is in transit at once.
    EXPECT_EQ(client.device == shower, c.sent) << c.what;
    EXPECT_EQ(Level().IsClientInTransit(&client), c.sent) << c.what;
  }
}

TEST_F(TGameInputTest, APaymentFliesFromBesideThePointAndCountsOnLanding) {
  Level().stopped = 0;
  const std::int32_t before = Level().money;
  // The coins start 35 to the right of the given point and 25 below it, which makes 135 and 225.
  Level().SpawnMoneyFlyer(100.0f, 200.0f, 10);
  ASSERT_EQ(Level().moneyFlyers.size(), 1u);
  const TGame::MoneyFlyer& flyer = Level().moneyFlyers.front();
  EXPECT_EQ(flyer.amount, 10);
  EXPECT_EQ(flyer.item->startX, 135.0f);
  EXPECT_EQ(flyer.item->startY, 225.0f);
  EXPECT_EQ(flyer.item->x, 135.0f);
  EXPECT_EQ(flyer.item->y, 225.0f);
  Level().UpdateF(1.0f);
  EXPECT_EQ(Level().money, before);
  // The limit of 2000 ticks keeps coins that never land from hanging the test. The reference to
  // the flyer is not used after the first tick, because landing removes the entry from the list.
  for (int i = 0; i < 2000 && !Level().moneyFlyers.empty(); ++i) Level().UpdateF(1.0f);
  EXPECT_TRUE(Level().moneyFlyers.empty());
  EXPECT_EQ(Level().money, before + 10);
}

TEST_F(TGameInputTest, TheHandPathHasThreeRisingPoints) {
  Plumo::HandObject* item = Item(Plumo::HAND_JUICE, 50.0f, 60.0f);
  // The pointer at the item's own anchor: no slide.
  Level().PlanHandObjectPath(50.0f + 20.0f, 60.0f + 40.0f, item->instanceId);
  EXPECT_EQ(Level().handPathDx, 0.0f);
  EXPECT_EQ(Level().handPathDy, 0.0f);
  EXPECT_EQ(Level().handPathX, std::vector<float>(3, 50.0f));
  EXPECT_EQ(Level().handPathY, (std::vector<float>{60.0f, 54.0f, 48.0f}));
  EXPECT_EQ(Level().handPathTargetY, (std::vector<float>{60.0f, 54.0f, 48.0f}));
  EXPECT_EQ(Level().handPathDelays, (std::vector<std::int32_t>{0, 0, 0}));
  // 30 right and 40 down: speed 4 along the line.
  Level().PlanHandObjectPath(100.0f, 140.0f, item->instanceId);
  // The item's anchor is at 70, 100, so the pointer is 30 and 40 away, a distance of 50. Speed 4
  // then splits into 4 * 30 / 50 = 2.4 and 4 * 40 / 50 = 3.2.
  EXPECT_FLOAT_EQ(Level().handPathDx, 2.4f);
  EXPECT_FLOAT_EQ(Level().handPathDy, 3.2f);
  // Still three points after the second plan, so planning replaces the old path and does not
  // append to it.
  EXPECT_EQ(Level().handPathX.size(), 3u);
  const std::size_t planned = Level().handPathX.size();
  Level().PlanHandObjectPath(1.0f, 1.0f, 999);
  EXPECT_EQ(Level().handPathX.size(), planned) << "no object with that id: nothing";
}

TEST_F(TGameInputTest, MoneyReachingTheFifthTutorialsSumMovesItOn) {
  const std::string fifth = "GAME_FIFTH_TUTORIAL";
  const struct {
    int level;
    std::int32_t before, amount;
    const char* step;
    const char* after;
  } cases[] = {
      {5, 140, 9, "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT",
       "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT"},
      {5, 140, 10, "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT", "NEXT"},
      {5, 140, 10, "OTHER", "OTHER"},
      // Left current by the fifth level, the step waits for it: another level's floor has no
      // robot for sale where the next step points.
      {4, 140, 10, "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT",
       "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT"},
      {6, 140, 10, "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT",
       "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT"},
  };
  for (const auto& c : cases) {
    Play(Plumo::GameMode::Classic, c.level);
    testsupport::SetTutorialSteps({c.step, "NEXT"}, {fifth, fifth});
    Level().money = c.before;
    Level().AddMoney(c.amount);
    EXPECT_EQ(Level().money, c.before + c.amount);
    gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
    EXPECT_EQ(tutorial.GetCurrentStepName(), c.after)
        << c.before + c.amount << " " << c.step << " level " << c.level;
    // The level becomes the tutorial's listener only when it moves the step on.
    EXPECT_EQ(tutorial.listener == &Level(), std::string(c.after) == "NEXT");
  }
  // The tutorial is a single shared instance, so the steps set here would otherwise reach the
  // tests that run later.
  testsupport::ResetTutorial();
}

}  // namespace
