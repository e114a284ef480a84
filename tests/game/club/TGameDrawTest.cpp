/*
 * Checks what the level draws by sending its drawing into a recording graphics object and reading
 * back the order, positions, pictures and colours of the calls. The fixture gives the parameter
 * table distinct coordinates, so a text is identified by where it lands. Depth order is read from
 * floor objects that write their names into a shared log instead of drawing. Recorded calls pile
 * up, so loops over cases clear them just before the drawing under test. The level holds plain
 * pointers to test objects, so its lists are emptied or the level is finished before those objects
 * go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/images/PlumoImage.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/club/TGameUIZone.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/club/ClientsTestSupport.h"
#include "tests/game/club/DrawTestPictures.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Plumo::GameMode;
using Plumo::PlumoImage;
using Ints = std::vector<int>;

// A floor object (a device or a walking body) that notes its drawing in a shared list.
template <class Base>
class Noting : public Base {
 public:
  // The log is kept by reference and must outlive the object. The position goes in through this->y
  // because y belongs to a base that depends on the template parameter, where a bare name would
  // not be found.
  Noting(std::vector<std::string>& log, std::string name, float py)
      : mLog(log), mName(std::move(name)) {
    this->y = py;
  }
  // Nothing reaches the graphics, so the order of names in the log is exactly the order of the
  // Draw calls.
  void Draw(Plumo::Graphics&) override { mLog.push_back(mName); }
  std::vector<std::string>& mLog;
  std::string mName;
};
using Marked = Noting<Plumo::TDevice>;
using NotingBody = Noting<Plumo::TBody>;

// Holds the recorder, the pictures and the name log beside a level whose HUD coordinates are known
// in advance. Several tests override single parameters before they start their level.
class TGameDrawTest : public leveltest::LevelFixture {
 protected:
  TGameDrawTest() {
    mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    mApp.mDefaultProperties->SetString(L"IDS_UI_TITLE_LEVEL", L"Level");
    mApp.mDefaultProperties->SetString(L"IDS_UI_TITLE_STAGE", L"Stage");
    mParams.currTime = {10, 20};
    mParams.limitTime = {30, 40};
    mParams.timeColor = {1, 2, 3};
    mParams.survRelaxCurrTime = {50, 60};
    mParams.moneyValue = {70, 80};
    // Four chapters of eight levels as first and last number; the title counts within the chapter,
    // so level 16 lies in 9 to 16 and reads 2-8.
    mParams.levels = {{1, 8}, {9, 16}, {17, 24}, {25, 32}};
    mParams.LoadClientsText(clubtest::ClientsTable());
  }
  // The level goes before the pictures its references count.
  ~TGameDrawTest() override { Finish(); }
  // The text calls at that point.
  std::vector<testsupport::RecordingPlumoGraphics::Call> TextAt(int x, int y) const {
    // Matches the exact point passed to the text call, so a centred text is found by its anchor
    // and not by its left edge.
    std::vector<testsupport::RecordingPlumoGraphics::Call> found;
    for (const auto& call : g.Only("Text"))
      if (call.args[0] == x && call.args[1] == y) found.push_back(call);
    return found;
  }
  // Figures centred on a point are drawn half a font height above it. Without a main font the
  // offset falls to 0 and the expected point is the raw parameter.
  static int FontMainHalfHeight() { return FONT_MAIN != nullptr ? FONT_MAIN->GetHeight() / 2 : 0; }
  std::wstring OneTextAt(int x, int y) const {
    const auto found = TextAt(x, y);
    // With no text or several at the point it returns a marker such as "<2 texts>", which fails
    // the comparison and shows the count in the failure message.
    return found.size() == 1 ? found[0].text : L"<" + std::to_wstring(found.size()) + L" texts>";
  }

  testsupport::RecordingPlumoGraphics g;  // first: its renderer makes the pictures' graphics
  clubtest::DrawTestPictures pics;
  std::vector<std::string> log;
};

// Static objects and walking bodies are two lists merged by depth. At a tie the longer list goes
// first: with three statics against one body the device at 200 precedes the client at 200, and
// with one static against two bodies the client precedes the device.
TEST_F(TGameDrawTest, EqualDepthGoesToTheLongerListFirst) {
  TGame* level = Start(GameMode::Classic);
  // The device's foot is its y (no rectangle); the walker's key is its y.
  Marked device(log, "device", 200.0f), back(log, "back", 100.0f), front(log, "front", 300.0f);
  NotingBody client(log, "client", 200.0f), other(log, "other", 250.0f);

  level->staticObjects = {&back, &device, &front};
  level->bodies = {&client};
  level->MergeDrawLists();
  level->Draw(&g);
  EXPECT_EQ(log, (std::vector<std::string>{"back", "device", "client", "front"}));

  log.clear();
  level->staticObjects = {&device};
  level->bodies = {&client, &other};
  // There is no separate merge call this time, yet the new order is expected, so Draw has to merge
  // the current lists itself.
  level->Draw(&g);
  EXPECT_EQ(log, (std::vector<std::string>{"client", "device", "other"}));
  // The lists point at locals of this test, which die before the fixture finishes the level.
  level->staticObjects.clear();
  level->bodies.clear();
}

TEST_F(TGameDrawTest, HiddenObjectsStayListedButAreNeverDrawn) {
  TGame* level = Start(GameMode::Classic);
  auto* hidden = new Marked(log, "hidden", 150.0f);
  auto* shown = new Marked(log, "shown", 120.0f);
  // Hiding does not take the object out of the sorted static list; it is passed over at drawing
  // time and collected in hiddenList instead.
  hidden->hidden = true;
  level->deviceSystem->devices.push_back(hidden);
  level->deviceSystem->devices.push_back(shown);
  level->SortStaticObjects();
  EXPECT_NE(std::find(level->staticObjects.begin(), level->staticObjects.end(), hidden),
            level->staticObjects.end());
  level->Draw(&g);
  EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
  EXPECT_EQ(level->hiddenList, (std::vector<Plumo::Object*>{hidden}));
}

TEST_F(TGameDrawTest, StaticListIsSortedByFootAndRebuiltOnEachRequest) {
  TGame* level = Start(GameMode::Classic);
  std::vector<Marked*> placed;
  // The feet come unsorted and with 100 twice, so the order check below has to accept equal
  // neighbours.
  for (float foot : {300.0f, 100.0f, 200.0f, 100.0f}) {
    placed.push_back(new Marked(log, "d", foot));
    level->deviceSystem->devices.push_back(placed.back());
  }
  // The bias is added to the foot, 300 - 250 = 50, which moves this device from the back of the
  // sort to before the ones at 100.
  placed[0]->depthBias = -250;  // foot 50
  auto* towel = new Plumo::HandObject();
  towel->y = 120.0f;
  level->handObjects.push_back(towel);

  const int before = level->sortRequests;
  level->SortStaticObjects();
  EXPECT_EQ(level->sortRequests, before + 1);
  // Starts far below any foot used here, so the first object passes and the loop needs no special
  // case for it.
  float last = -1e9f;
  for (Plumo::Object* object : level->staticObjects) {
    float fx = 0.0f, fy = 0.0f;
    object->GetFootPoint(fx, fy);
    EXPECT_LE(last, fy);
    last = fy;
  }
  for (Plumo::Object* object :
       {static_cast<Plumo::Object*>(placed[0]), static_cast<Plumo::Object*>(towel)})
    EXPECT_NE(std::find(level->staticObjects.begin(), level->staticObjects.end(), object),
              level->staticObjects.end());

  // A removed object leaves the list at the next request.
  level->handObjects.clear();
  // After the delete the static list still holds the old pointer until the next sort request
  // rebuilds it. The count that follows compares addresses and never follows them.
  delete towel;
  level->SortStaticObjects();
  EXPECT_EQ(std::count(level->staticObjects.begin(), level->staticObjects.end(),
                       static_cast<Plumo::Object*>(towel)),
            0);
}

TEST_F(TGameDrawTest, ClockShowsMinutesInClassicAndHoursOutside) {
  // A second is 100 ticks and the remainder is cut off: 12345 ticks are 123 whole seconds, or
  // 02:03, and 372199 ticks are 3721 seconds, or 01:02:01. Classic uses the currTime point, the
  // other two modes survRelaxCurrTime.
  const struct {
    GameMode mode;
    int ticks;
    int x, y;
    std::wstring text;
  } cases[] = {{GameMode::Classic, 12345, 10, 20, L"02:03"},
               {GameMode::Survival, 12345, 50, 60, L"00:02:03"},
               {GameMode::Relax, 372199, 50, 60, L"01:02:01"},
               {GameMode::Classic, 0, 10, 20, L"00:00"}};
  for (const auto& k : cases) {
    TGame* level = Start(k.mode);
    g.mCalls.clear();
    level->DrawClock(&g, k.ticks);
    EXPECT_EQ(OneTextAt(k.x, k.y), k.text);
    const auto texts = TextAt(k.x, k.y);
    // The text check above does not stop the test when it fails, so the index below needs this
    // guard.
    if (!texts.empty()) {
      EXPECT_EQ(texts[0].args[2], -1);  // no width limit
      EXPECT_EQ(texts[0].args[3], Plumo::JUSTIFY_LEFT);
    }
  }
}

TEST_F(TGameDrawTest, LimitTurnsSilverOnceTheGoldSecondOfGraceHasPassed) {
  TGame* level = Start(GameMode::Classic);  // gold 90 s, silver 150 s
  const struct {
    int ticks;
    std::wstring limit;
  } cases[] = {{0, L"01:30"}, {9100, L"01:30"}, {9101, L"02:30"}, {20000, L"02:30"}};
  // Gold is 9000 ticks and the switch waits 100 more: at 9100 the clock still shows 01:30, at 9101
  // it shows 02:30. Past silver as well, at 20000, the silver limit stays.
  for (const auto& k : cases) {
    g.mCalls.clear();
    level->DrawClock(&g, k.ticks);
    EXPECT_EQ(OneTextAt(30, 40), k.limit) << k.ticks;
    const auto limit = TextAt(30, 40);
    if (!limit.empty()) {
      EXPECT_EQ(limit[0].color, Plumo::Color(1, 2, 3, 255));
    }
  }
  // Without a record the level's own copies serve.
  level->record = nullptr;
  // The 6000 ticks are 60 seconds, shown as 01:00, which differs from the record's 90 seconds and
  // so proves where the value came from.
  level->goldTime = 6000;
  g.mCalls.clear();
  level->DrawClock(&g, 100);
  EXPECT_EQ(OneTextAt(30, 40), L"01:00");
}

TEST_F(TGameDrawTest, HudShowsMoneyAndTheLevelOrStageTitle) {
  const struct {
    GameMode mode;
    int level;
    int x, y;
    std::wstring title;
  } cases[] = {{GameMode::Classic, 16, 50, 10, L"Level 2-8"},
               {GameMode::Classic, 17, 50, 10, L"Level 3-1"},
               {GameMode::Classic, 1, 50, 10, L"Level 1-1"}};
  // Levels 16 and 17 sit on both sides of a chapter border: 16 - 9 + 1 = 8 in the second chapter,
  // 17 - 17 + 1 = 1 in the third.
  for (const auto& k : cases) {
    TGame* level = Start(k.mode, k.level);
    level->money = 345;
    g.mCalls.clear();
    level->DrawHUD(&g);
    EXPECT_EQ(OneTextAt(k.x, k.y), k.title) << k.level;
    // The money figure centred on its point both ways.
    const auto figure = TextAt(70, 80 - FontMainHalfHeight());
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0].text, L"345");
    EXPECT_EQ(figure[0].args[3], Plumo::JUSTIFY_CENTER);
  }
  // Survival shows the stage, the third argument, and not the level number; its title has a
  // different position from the Classic one.
  TGame* level = Start(GameMode::Survival, 1, 3);
  PlumoImage* zone = pics.Picture(161, 600);
  level->uiZone->images.front() = pics.Ref(zone);
  level->uiZone->x = 3.7f;
  level->uiZone->y = 5.2f;
  g.mCalls.clear();
  level->DrawHUD(&g);
  EXPECT_EQ(OneTextAt(57, 12), L"Stage 3");
  // The zone's picture first, at its truncated position.
  const auto images = g.Only("Image");
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].image, zone);
  EXPECT_EQ(images[0].args, (Ints{3, 5}));
}

// The smile bar fills its rectangle with the smiles up to the level's limit and shows the count.
TEST_F(TGameDrawTest, SmileBarFillsWithTheSmilesUpToTheLimit) {
  // The rectangle is x, y, width and height. The fill is 102 * smiles / cap, cut to a whole
  // number: 1 of 8 gives 12.75, so 12, and 7 of 8 gives 89.25, so 89.
  mParams.attractScalePic = {44, 36, 102, 20};
  mParams.smilesNum = {95, 46};
  const struct {
    int smiles, cap, width;
    std::wstring count;
  } cases[] = {{0, 8, 0, L"0/8"},   {1, 8, 12, L"1/8"},    {4, 8, 51, L"4/8"}, {7, 8, 89, L"7/8"},
               {8, 8, 102, L"8/8"}, {12, 8, 102, L"12/8"}, {-2, 8, 0, L"0/8"}, {3, 0, 0, L"3/0"}};
  // Fill and count treat the extremes differently. Above the cap the fill stops at 102 while the
  // count still reads 12/8; a negative number counts as 0 in both; a cap of 0 gives no fill, so
  // there is nothing to divide by.
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.smiles << " of " << k.cap);
    TGame* level = Start(GameMode::Classic);
    level->smiles = k.smiles;
    level->smileCap = k.cap;
    g.mCalls.clear();
    level->DrawHUD(&g);
    const auto fills = g.Only("Fill");
    if (k.width == 0) {
      EXPECT_TRUE(fills.empty());
    } else {
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].args, (Ints{44, 36, k.width, 20}));
      EXPECT_EQ(fills[0].color.GetAlpha(), 255);
    }
    const auto count = TextAt(95, 46 - FontMainHalfHeight());
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0].text, k.count);
    EXPECT_EQ(count[0].args[3], Plumo::JUSTIFY_CENTER);
  }
}

// Under the bar five stars, one lit for each step of smiles passed: 3, then 4 more, then 5 ...
TEST_F(TGameDrawTest, StarRowLightsOneStarPerStepOfSmiles) {
  mParams.attractScalePic = {44, 36, 102, 20};
  // These are steps and not totals: the stars light at 3, 7, 12, 18 and 25 smiles, so 24 lights
  // four and 25 all five. The sixth step belongs to no star.
  mParams.smileThresholds = {3, 4, 5, 6, 7, 999999};
  const struct {
    int smiles, lit;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {12, 3}, {24, 4}, {25, 5}, {90, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.smiles);
    TGame* level = Start(GameMode::Classic);
    PlumoImage* star = pics.Picture(32, 32);
    // The star is the zone's second picture, so the size has to be certain before index 1 is
    // replaced.
    ASSERT_EQ(level->uiZone->images.size(), 2u);
    level->uiZone->images[1] = pics.Ref(star);
    level->smiles = k.smiles;
    level->smileCap = 100;
    g.mCalls.clear();
    level->DrawHUD(&g);
    const auto stars = g.Only("ImageRect");
    ASSERT_EQ(stars.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(stars[i].image, star);
      // Stars are 14 wide and 17 apart, so the row covers 54 to 136 and its middle, 95, is also
      // the middle of the bar (44 + 51). It starts 3 below the bar's lower edge at 56.
      EXPECT_EQ(stars[i].args, (Ints{54 + 17 * i, 59, 14, 14}));
      EXPECT_TRUE(stars[i].tint);
      // Unlit stars are drawn too, from the same picture; a lit one differs by its full alpha.
      EXPECT_EQ(stars[i].color.GetAlpha() == 255, i < k.lit) << i;
    }
  }
}

// Once the door has closed, the "closed" sign is drawn where its fall has brought it, over the
// middle of the doorway (at its own x when the room has no door), over the floor and under the
// HUD.
TEST_F(TGameDrawTest, ClosedSignHangsOverTheDoorwayAboveTheFloorAndUnderTheHud) {
  // A floor object that draws its picture.
  class Painted : public Plumo::TDevice {
   public:
    explicit Painted(PlumoImage* picture) : picture(picture) {}
    void Draw(Plumo::Graphics& graphics) override { graphics.DrawImage(picture, 0, 0); }
    PlumoImage* picture;
  };
  const struct {
    bool closed;
    bool door;
    int x;  // -1: not drawn
  } cases[] = {{false, true, -1}, {true, true, 500 + (80 - 160) / 2}, {true, false, 180}};
  // The door picture is 400 wide in five columns, so a doorway is 80 wide and the 160 wide sign
  // starts at 500 - 40 = 460. Without a door the sign's own 180.7 is cut to 180.
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.closed << k.door);
    TGame* level = Start(GameMode::Classic);
    PlumoImage* sign = pics.Picture(160, 110);
    PlumoImage* zone = pics.Picture(161, 600);
    Painted floor(pics.Picture(10, 10));
    level->closedSign = pics.Ref(sign);
    level->uiZone->images.front() = pics.Ref(zone);
    level->staticObjects = {&floor};
    level->interiorManager->doorPlaced = k.door;
    level->interiorManager->doorX = 500;
    level->interiorManager->doorImage = {pics.Ref(pics.Picture(400, 100, 5, 1))};
    level->doorClosed = k.closed;
    level->closedSignPos = {180.7f, -57.6f};
    g.mCalls.clear();
    level->Draw(&g);
    // The painted floor object lives for one round of the loop, so the level must let go of its
    // pointer here.
    level->staticObjects.clear();
    std::vector<PlumoImage*> order;
    for (const auto& call : g.Only("Image")) {
      if (call.image == sign) {
        // The height is cut towards zero, so -57.6 becomes -57 and not -58.
        EXPECT_EQ(call.args, (Ints{k.x, -57}));
      }
      // Other pictures of the level may be recorded as well; keeping these three makes the layer
      // order comparable.
      if (call.image == sign || call.image == zone || call.image == floor.picture)
        order.push_back(call.image);
    }
    if (k.x < 0) {
      EXPECT_EQ(order, (std::vector<PlumoImage*>{floor.picture, zone}));
    } else {
      EXPECT_EQ(order, (std::vector<PlumoImage*>{floor.picture, sign, zone}));
    }
  }
}

TEST_F(TGameDrawTest, DrawIsClippedToTheWidgetAndRestoresTheState) {
  TGame* level = Start(GameMode::Classic);
  level->Draw(&g);
  const auto names = g.Names();
  ASSERT_FALSE(names.empty());
  // A call made outside the saved state would show up before the first Push or after the last Pop,
  // and unequal counts would leak a clip or an offset to the next widget.
  EXPECT_EQ(names.front(), "Push");
  EXPECT_EQ(names.back(), "Pop");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Push"),
            std::count(names.begin(), names.end(), "Pop"));
}

TEST_F(TGameDrawTest, BannerShowsInClassicWhileItPlaysOrOnceWon) {
  const struct {
    GameMode mode;
    bool playing;
    bool won;
    bool shown;
  } cases[] = {{GameMode::Classic, false, false, false},
               {GameMode::Classic, true, false, true},
               {GameMode::Classic, false, true, true},
               {GameMode::Survival, true, true, false}};
  // The Survival case sets both flags, so the mode alone has to keep the banner away.
  for (const auto& k : cases) {
    TGame* level = Start(k.mode);
    PlumoImage* banner = pics.Picture(40, 20);
    level->bannerTween->mImage = pics.Ref(banner);
    level->startBannerActive = k.playing;
    level->won = k.won;
    g.mCalls.clear();
    level->Draw(&g);
    bool drawn = false;
    for (const auto& call : g.Only("Transform")) drawn |= call.image == banner;
    EXPECT_EQ(drawn, k.shown) << k.playing << k.won;
  }
}

// Adds a client in the player's hand to the drawing fixture. The client belongs to the test, while
// the level reaches it through the carrier's plain pointer.
class OverlayTest : public TGameDrawTest {
 protected:
  // The level runs with a client of type 1 carried under the cursor at (500, 100).
  TGame* Carrying() {
    TGame* level = Start(GameMode::Classic);
    level->stopped = 0;
    client = std::make_unique<Plumo::Client>();
    client->state = Plumo::Client::kInClub;
    client->direction = Plumo::Client::kStanding;
    client->wait = 0;
    client->patienceLimit = 3000;
    client->moodTween = std::make_unique<TweenEffect>();
    // A picture of 256 by 448 in 4 by 4 cels gives cels of 64 by 112, the sizes behind the
    // expected numbers below.
    client->animImages[Plumo::Client::kStandImage] = pics.Ref(pics.Picture(256, 448, 4, 4));
    carrier = new Plumo::HandObject();
    carrier->instanceId = 41;
    carrier->handKind = Plumo::HAND_CLIENT;
    carrier->carriedClient = client.get();
    level->handObjects.push_back(carrier);
    // The carried object is looked up by id, so this has to equal the carrier's instanceId.
    level->heldObjectId = 41;
    level->buttonLetter = 'n';
    level->moveX = 500;
    level->moveY = 100;
    return level;
  }
  void TearDown() override {
    // The level must go before the client its hand object points at. The base destructor would be
    // too late, because the members of this class are destroyed before it runs.
    Finish();
    client.reset();
  }
  std::unique_ptr<Plumo::Client> client;
  Plumo::HandObject* carrier = nullptr;
};

TEST_F(OverlayTest, CarriedClientFollowsTheCursorAndFixesItsDropBox) {
  TGame* level = Carrying();
  level->DrawOverlay(&g);
  const auto draws = g.Only("Transform");
  ASSERT_FALSE(draws.empty());
  // Cel 1 of the 4 x 4 "stand" picture, scaled by the depth at 100 + 112.
  EXPECT_EQ(draws[0].args, (Ints{64, 0, 64, 112}));
  EXPECT_FLOAT_EQ(draws[0].x, 500.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 100.0f);
  EXPECT_NEAR(draws[0].matrix.m[0][0], Plumo::ClientDepthScale(212.0f), 1e-6);
  EXPECT_EQ(draws[0].color, Plumo::Color(255, 255, 255, 150));
  EXPECT_TRUE(draws[0].tint);
  EXPECT_TRUE(client->dropBoxFixed);
  // The box is the unscaled cel, half its width left of the cursor and its full height above,
  // moved 30 further left and up: (438, -42) with size 64 by 112.
  EXPECT_EQ(client->dropBox, Plumo::Rect(500 - 32 - 30, 100 - 112 - 30, 64, 112));

  // High on the floor the scale stays at 0.8.
  g.mCalls.clear();
  // The depth is now -100 + 112 = 12, far enough up for the lower limit of the scale to apply.
  level->moveY = -100;
  level->DrawOverlay(&g);
  EXPECT_FLOAT_EQ(g.Only("Transform")[0].matrix.m[0][0], 0.8f);
}

TEST_F(OverlayTest, NothingOfTheOverlayWhilePausedOrWon) {
  TGame* level = Carrying();
  level->stopped = 1;
  level->DrawOverlay(&g);
  EXPECT_TRUE(g.mCalls.empty());
  EXPECT_FALSE(client->dropBoxFixed);
  // Running again, so that the won flag alone has to suppress the overlay.
  level->stopped = 0;
  level->won = 1;
  level->DrawOverlay(&g);
  EXPECT_TRUE(g.mCalls.empty());
}

TEST_F(OverlayTest, FlyingClientIsDrawnOpaqueAtItsItemWithoutMarks) {
  TGame* level = Carrying();
  // Nothing is held now, so the client can be drawn through the transfer alone, which names the
  // carrier by its id 41 and takes the position from the flying item rather than the cursor.
  level->heldObjectId = -1;
  auto* transfer = new TGame::FlyingTransfer();
  transfer->kind = Plumo::Object::kKindClient;
  transfer->handObjectId = 41;
  transfer->item = new Plumo::FlyingItem();
  transfer->item->x = 320.0f;
  transfer->item->y = 240.0f;
  level->transfers.push_back(transfer);
  level->DrawOverlay(&g);
  const auto draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);  // no mood face, no bubble
  EXPECT_FLOAT_EQ(draws[0].x, 320.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 240.0f);
  EXPECT_FALSE(draws[0].tint);
  // The drop box is fixed by carrying under the cursor; a client in flight leaves it alone.
  EXPECT_FALSE(client->dropBoxFixed);
}

}  // namespace
