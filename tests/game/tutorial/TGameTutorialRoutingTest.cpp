// The level's tutorial rows that pick a client, send it on and drop what the cursor carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/shell/TAudio.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/game/DeviceBench.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace {

// A device that counts its presses.
class Spot : public Plumo::TDevice {
 public:
  explicit Spot(std::int32_t type) {
    typeId = type;
    // With this 10 x 10 body a button placed at (400, 300) covers (405, 305), where the staff
    // button test points.
    width = height = 10;
  }
  void MouseDown() override { ++presses; }
  int presses = 0;
};

// The number is used both as an order item for listed clients and as the type of a placed device.
constexpr std::int32_t kBikeType = 2;
constexpr std::int32_t kRunningTrackType = 9;

class TGameTutorialRoutingTest : public devicetest::DeviceBench {
 protected:
  // The bench comes first because the audio is built from its mApp. Banner and won flags are
  // cleared since either one makes the level drop clicks.
  void SetUp() override {
    DeviceBench::SetUp();
    mAudio = std::make_unique<TAudio>(mApp.get());
    Level().audio = mAudio.get();
    Level().startBannerActive = 0;
    Level().won = 0;
    testsupport::SetTutorialSteps({"A", "B", "C", "D"});
  }
  // Flights are freed while the level still exists, and the level lets go of the audio before it
  // is destroyed, so it never holds a dangling pointer.
  void TearDown() override {
    DropFlights();
    testsupport::ResetTutorial();
    Level().audio = nullptr;
    mAudio.reset();
    DeviceBench::TearDown();
  }
  // The item is reached through its transfer, so it has to be deleted first. Clearing the list
  // afterwards lets the cursor test call this between cases and TearDown call it again.
  void DropFlights() {
    for (TGame::FlyingTransfer* transfer : Level().transfers) {
      delete transfer->item;
      delete transfer;
    }
    Level().transfers.clear();
  }
  // Table sounds played so far.
  std::size_t Sounds() const { return mCalls.named("PlaySampleGap").size(); }
  // A client in the clients manager's list (which owns it), standing with its foot at (x, y)
  // under a 40 x 80 rectangle.
  Plumo::Client& Listed(const std::vector<std::int32_t>& types, float px, float py) {
    auto* client = new Plumo::Client();
    client->order = std::make_unique<Plumo::Order>();
    for (std::int32_t t : types) client->order->push_back(Plumo::OrderItem::FromType(t));
    Clients().clients.push_back(client);
    client->x = px;
    client->y = py;
    client->width = 40;
    client->height = 80;
    // In the club, unlocked and standing still, the client can be picked. The article test locks
    // it again to get a refusal.
    client->state = Plumo::Client::kInClub;
    client->locked = false;
    client->moving = false;
    return *client;
  }
  static std::int32_t Position() { return gameSystem::tutorial::Instance().currentStep; }
  void Send(const std::string& message) { Level().OnTutorialMessage(message); }
  // Empties devices and hand objects, then resets the held id to -1 (nothing held), as it could
  // name an object just deleted. Listed clients stay, so callers must place new ones elsewhere.
  void ClearFloor() {
    for (Plumo::TDevice* device : Registry().devices) delete device;
    Registry().devices.clear();
    for (Plumo::HandObject* item : Level().handObjects) delete item;
    Level().handObjects.clear();
    Level().heldObjectId = -1;
  }
  Spot* PlaceSpot(std::int32_t type) { return Own<Spot>(type); }

  std::unique_ptr<TAudio> mAudio;
};

TEST_F(TGameTutorialRoutingTest, ArticleRowsPickTheSeatedClientUnlessItRefusesClicks) {
  const char* rows[] = {"GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE",
                        "GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT_ON_ARTICLE_RECT_MESSAGE",
                        "GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT_AT_ARTICLE_RECT_MESSAGE"};
  float px = 100.0f;
  for (const char* row : rows) {
    // The previous row left its client picked and the tutorial one step on, so the steps, held id
    // and held client all start afresh.
    testsupport::SetTutorialSteps({"A", "B", "C"});
    Level().heldObjectId = -1;
    Clients().heldClient = nullptr;
    Spot* article = PlaceSpot(Plumo::DeviceSystem::kTypeArticle);
    // Earlier clients stay in the manager's list, so each row stands its own 100 further right, at
    // 200, 300 and 400.
    px += 100.0f;
    Plumo::Client& client = Listed({kBikeType}, px, 500.0f);
    client.tutorialMarker = true;
    // A locked client refuses the click, and then nothing may change: not the step, the held
    // client or the marker.
    client.locked = true;
    article->client = &client;
    Send(row);
    EXPECT_EQ(Position(), 0) << row;
    EXPECT_EQ(Clients().heldClient, nullptr) << row;
    EXPECT_TRUE(client.tutorialMarker) << row;

    client.locked = false;
    Send(row);
    EXPECT_EQ(Position(), 1) << row;
    EXPECT_EQ(Clients().heldClient, &client) << row;
    EXPECT_NE(Level().heldObjectId, -1) << row;
    EXPECT_FALSE(client.tutorialMarker) << row;
    // The article is the last device added, so pop_back removes exactly this one. It must leave
    // the registry before the delete, or the next row would search a list holding a freed pointer.
    article->client = nullptr;
    Registry().devices.pop_back();
    delete article;
  }
}

TEST_F(TGameTutorialRoutingTest, WithoutAnArticleClientTheClickAtThePointerPicksWhatIsThere) {
  // The client under the pointer is picked by the level's own click and loses its glow.
  PlaceSpot(Plumo::DeviceSystem::kTypeArticle);
  Plumo::Client& client = Listed({kBikeType}, 300.0f, 500.0f);
  client.tutorialMarker = true;
  // The client's foot is at (300, 500), so this point lies 10 to the right and 50 up, inside its
  // 40 x 80 rectangle.
  Level().moveX = 310;
  Level().moveY = 450;
  Send("GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE");
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(Clients().heldClient, &client);
  EXPECT_FALSE(client.tutorialMarker);
}

TEST_F(TGameTutorialRoutingTest, TheShowerRowSendsTheTracksClientToTheFreeShower) {
  Spot* track = PlaceSpot(kRunningTrackType);
  Spot* shower = PlaceSpot(Plumo::DeviceSystem::kTypeShower);
  Plumo::Client& client = Listed({Plumo::Client::kShower}, 300.0f, 500.0f);
  client.tutorialMarker = true;
  // The link is set in both directions: the client names its track and the track names its client.
  client.device = track;
  track->client = &client;
  Send("GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE");
  EXPECT_EQ(Position(), 1);
  EXPECT_FALSE(client.tutorialMarker);
  EXPECT_EQ(client.device, shower);
  EXPECT_TRUE(Level().IsClientInTransit(&client));
  EXPECT_TRUE(shower->targeted);
  EXPECT_EQ(Level().heldObjectId, -1);
  // The shower is now on its way to be taken: the next try only sounds.
  const std::size_t before = Sounds();
  // Puts the client back on the track, so that the targeted shower is what stops the second try.
  track->client = &client;
  Send("GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE");
  EXPECT_EQ(Position(), 1);
  // Compares with the count taken just before, so sounds from the first try don't matter.
  EXPECT_EQ(Sounds() - before, 1u);
  track->client = nullptr;
}

TEST_F(TGameTutorialRoutingTest, DroppingACarriedClientFromTheCursor) {
  // The first three values set up the case or its expected flight, and the last is the expected
  // number of chair presses. With both device and chair taken, neither a flight nor a press may
  // follow.
  const struct {
    const char* what;
    bool ownDevice;  // the carried client still holds its device
    bool chairFree;
    bool sentBack;
    int chairPresses;
  } cases[] = {
      {"back to its own device", true, true, true, 0},
      {"device taken, free chair", false, true, false, 1},
      {"device taken, chair taken", false, false, false, 0},
  };
  float px = 100.0f;
  for (const auto& c : cases) {
    // Devices, hand objects and flights of the last case go, so a chair press or flight seen below
    // belongs to this one.
    ClearFloor();
    DropFlights();
    Spot* device = PlaceSpot(kBikeType);
    device->spot1X = 250.7f;
    device->spot1Y = 320.2f;
    Spot* chair = PlaceSpot(Plumo::DeviceSystem::kTypeRelaxChair);
    px += 100.0f;
    Plumo::Client& carried = Listed({kBikeType}, px, 500.0f);
    Plumo::Client& other = Listed({kBikeType}, px + 50.0f, 500.0f);
    carried.device = device;
    // The carried client names the device in every case. What decides is whether the device still
    // names it back or already names the other client.
    device->client = c.ownDevice ? &carried : &other;
    chair->client = c.chairFree ? nullptr : &other;
    Carry(Plumo::HAND_CLIENT, &carried);
    Send("dropClientFromCursor");
    EXPECT_EQ(Level().IsClientInTransit(&carried), c.sentBack) << c.what;
    EXPECT_EQ(chair->presses, c.chairPresses) << c.what;
    EXPECT_EQ(Position(), 0) << c.what;
    device->client = nullptr;
    chair->client = nullptr;
  }
}

TEST_F(TGameTutorialRoutingTest, DropRowsLeaveOtherCarriedThingsAndForgetVanishedOnes) {
  // A carried juice is not a client, and a carried client is not a juice.
  Plumo::HandObject* juice = Carry(Plumo::HAND_JUICE);
  Send("dropClientFromCursor");
  EXPECT_EQ(Level().heldObjectId, juice->instanceId);
  // The letter shows which row acted: it stays 'n' when the client row meets a juice and turns to
  // 'r' once the juice row runs.
  EXPECT_EQ(Level().buttonLetter, 'n');
  Send("dropJuiceFromCursor");
  EXPECT_EQ(Level().buttonLetter, 'r');
  // An id whose object is gone is cleared by either row.
  for (const char* row : {"dropClientFromCursor", "dropJuiceFromCursor"}) {
    Level().heldObjectId = 9999;
    Send(row);
    EXPECT_EQ(Level().heldObjectId, -1) << row;
  }
}

TEST_F(TGameTutorialRoutingTest, TheStaffButtonRowWaitsUntilTheLevelTakesTheClick) {
  // The level drops clicks under its start banner and once won: the step stays, so the
  // player's next click still reaches the button.
  Spot* button = PlaceSpot(kBikeType);
  button->x = 400.0f;
  button->y = 300.0f;
  Level().moveX = 405;
  Level().moveY = 305;
  const char* row = "GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_RECT_MESSAGE";
  for (const bool banner : {true, false}) {
    // Each pass raises one obstacle alone: first the banner with the level not won, then a won
    // level without the banner.
    Level().startBannerActive = banner ? 1 : 0;
    Level().won = banner ? 0 : 1;
    Send(row);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(button->presses, 0);
  }
  // The loop's last pass already cleared the banner, so only the won flag still blocks the click.
  Level().won = 0;
  Send(row);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(button->presses, 1);
}

}  // namespace
