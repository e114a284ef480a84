// The priced HUD button base on a test subclass, and the folder manager that holds the level's
// HUD objects: click, money and lock, pulse, attention blink, information window, drawing,
// refunds and the manager's update rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/PlumoImage.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/Staffs_UI_button.h"
#include "game/club/Task_UI_tablo.h"
#include "game/club/UI_button.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Call = testsupport::RecordingPlumoGraphics::Call;
using Plumo::GameMode;
using Plumo::PlumoImage;
using testsupport::PointAt;

// A button with a set price whose refresh switches the pulse as wanted.
class TestButton : public Plumo::UI_button {
 public:
  std::int32_t GetPrice() override { return price; }
  void Activate() override { ++activations; }
  void OnWorkDone() override { ++worksDone; }
  // Runs as part of Update, so lockWanted and pulseWanted have no effect until the next one. It
  // passes the wanted pulse to SetPulse at each refresh, changed or not, and the pulse test
  // depends on that repetition.
  void RefreshState() override {
    locked = lockWanted;
    SetPulse(pulseWanted);
    ++refreshes;
  }

  std::int32_t price = 150;
  bool lockWanted = false;
  bool pulseWanted = false;
  int activations = 0;
  int worksDone = 0;
  int refreshes = 0;
};

// Holds a level with a TestButton in its first HUD slot. A test that needs another mode or level
// calls Play and then Fresh, which builds a new level and points mButton at a new button.
class UIButtonTest : public clubtest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The offset of the price text from the button's corner: 40 across and 70 down.
    mParams.uiBttnCost = {40, 70};
    Plumo::TInstances::Instance().Params = &mParams;
    mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    for (const wchar_t* key :
         {L"IDS_UI_BUTTON_ERR_MESSAGE_LOCKED", L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF",
          L"IDS_UI_BUTTON_ERR_MESSAGE_NOT_ENOUGH"})
      mApp.mDefaultProperties->SetString(key, key);
    Fresh();
  }
  // A new level whose first HUD folder is a test button.
  void Fresh() {
    // The old level goes before the new one is built, and its HUD with it, so a button pointer
    // kept from before this call must not be used afterwards.
    mGame.reset();
    Level();
    // The folder manager passes updates to its folders just while the level is not stopped.
    mGame->stopped = 0;
    auto button = std::make_unique<TestButton>();
    button->instanceId = 0;
    // The plain pointer is taken before the move below gives the button to the manager, which owns
    // it from then on.
    mButton = button.get();
    mGame->uiFolderManager->folders[0] = std::move(button);
  }
  PlumoImage* Picture(int width, int height) {
    auto image = std::make_unique<PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(1);
    image->SetNumRows(1);
    // mPictures owns the images. Growing the vector moves the owning pointers and not the images,
    // so addresses handed out earlier stay valid.
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  void GivePictures() {
    // The tests tell two of the four apart: image 0 is drawn when the money suffices and image 2
    // when it does not.
    mButton->images.resize(4);
    for (auto& ref : mButton->images) PointAt(ref, Picture(80, 80));
  }

  Plumo::PlumoAppBase mApp;
  testsupport::RecordingPlumoGraphics g;
  std::vector<std::unique_ptr<PlumoImage>> mPictures;
  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
  TestButton* mButton = nullptr;
};

TEST_F(UIButtonTest, ConstructionValues) {
  EXPECT_EQ(mButton->width, 54);
  EXPECT_EQ(mButton->height, 54);
  EXPECT_EQ(mButton->pulseEffectId, -1);
  EXPECT_EQ(mButton->buttonPulseStep, 1);
  EXPECT_EQ(mButton->attentionStep, 10);
  EXPECT_EQ(mButton->attentionEvery, 1);
  EXPECT_FALSE(mButton->infoShown);
  Plumo::UI_button base;
  // The plain base reports -1, a value for which no price is drawn.
  EXPECT_EQ(base.GetPrice(), -1);
}

TEST_F(UIButtonTest, MoneyAtThePricePaysAndActivatesOneBelowExplains) {
  GivePictures();
  // Exactly the price: 150 is enough and leaves 0, while 149 further down is one short.
  mGame->money = 150;
  mButton->Update();
  EXPECT_TRUE(mButton->affordable);
  mButton->Draw(g);
  ASSERT_FALSE(g.Only("Cel").empty());
  EXPECT_EQ(g.Only("Cel")[0].image, mButton->images[0].Get());
  // Set by hand so that the check below proves the click cleared it.
  mButton->highlighted = true;
  mButton->MouseDown();
  EXPECT_EQ(mGame->money, 0);
  EXPECT_EQ(mButton->activations, 1);
  EXPECT_FALSE(mButton->highlighted);
  EXPECT_FALSE(mButton->infoShown);

  mGame->money = 149;
  mButton->Update();
  EXPECT_FALSE(mButton->affordable);
  // Earlier calls are dropped, otherwise index 0 would still be the picture of the affordable
  // button.
  g.mCalls.clear();
  mButton->Draw(g);
  EXPECT_EQ(g.Only("Cel")[0].image, mButton->images[2].Get());
  // A refused click takes no money. It opens the explanation and starts the blink instead.
  mButton->MouseDown();
  EXPECT_EQ(mGame->money, 149);
  EXPECT_EQ(mButton->activations, 1);
  EXPECT_TRUE(mButton->infoShown);
  EXPECT_EQ(mButton->infoX, 211);
  EXPECT_EQ(mButton->infoY, 570);
  EXPECT_EQ(mButton->infoText, L"IDS_UI_BUTTON_ERR_MESSAGE_NOT_ENOUGH");
  EXPECT_TRUE(mButton->attention);
}

// Classic levels 3 and 4 sit on either side of the change of text. Survival and relax give the
// later text from level 1 on.
TEST_F(UIButtonTest, ALockedButtonExplainsItsLockByModeAndLevel) {
  const struct {
    GameMode mode;
    int level;
    const wchar_t* text;
  } cases[] = {{GameMode::Classic, 3, L"IDS_UI_BUTTON_ERR_MESSAGE_LOCKED"},
               {GameMode::Classic, 4, L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF"},
               {GameMode::Survival, 1, L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF"},
               {GameMode::Relax, 1, L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Play(c.mode, c.level);
    Fresh();
    // Far above the price of 150, so the lock is the one reason left for refusing the click.
    mGame->money = 1000;
    mButton->lockWanted = true;
    // The lock reaches the button through RefreshState, so this update has to come before the
    // click.
    mButton->Update();
    mButton->MouseDown();
    EXPECT_EQ(mButton->infoText, c.text);
    EXPECT_TRUE(mButton->attention);  // the first button blinks
    EXPECT_EQ(mButton->activations, 0);
    EXPECT_EQ(mGame->money, 1000);
  }
}

TEST_F(UIButtonTest, ClicksWhileHoldingSomethingOrAfterTheWinDoNothing) {
  mGame->money = 1000;
  // The two conditions are set one after the other and never together, which shows that either one
  // blocks the click by itself. Such a click gives no explanation either, although the money would
  // suffice.
  mGame->heldObjectId = 4;
  mButton->MouseDown();
  mGame->heldObjectId = -1;
  mGame->won = 1;
  mButton->MouseDown();
  EXPECT_EQ(mButton->activations, 0);
  EXPECT_EQ(mGame->money, 1000);
  EXPECT_FALSE(mButton->infoShown);
}

TEST_F(UIButtonTest, InformationWindowFadesInHoldsAndFades) {
  mButton->ShowInfo(10, 20, L"first");
  // The window gains 5 per update: 51 * 5 = 255, so it is fully visible at the 51st.
  for (int tick = 1; tick <= 51; ++tick) mButton->Update();
  EXPECT_EQ(mButton->infoAlpha, 255);
  for (int tick = 52; tick <= 100; ++tick) mButton->Update();
  mButton->ShowInfo(30, 40, L"second");  // text and place change, the timer runs on
  // Had the second text restarted the timer at update 100, the window would stay up well past the
  // 301st update.
  for (int tick = 101; tick <= 300; ++tick) mButton->Update();
  EXPECT_TRUE(mButton->infoShown);
  mButton->Update();  // the 301st
  EXPECT_FALSE(mButton->infoShown);
  EXPECT_EQ(mButton->infoAlpha, 255);
  // Closing starts the fade-out, again by 5: 255 becomes 250 one update later.
  mButton->Update();
  EXPECT_EQ(mButton->infoAlpha, 250);
  EXPECT_EQ(mButton->infoText, L"second");
  EXPECT_EQ(mButton->infoX, 30);

  // infoShown is already false here. The window is still drawn while alpha is above 0, and its
  // text carries the same alpha.
  mButton->Draw(g);
  const std::vector<Call> texts = g.Only("Text");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, L"second");
  EXPECT_EQ(texts.back().args[0], 30 + 21);
  EXPECT_EQ(texts.back().args[2], 155);
  EXPECT_EQ(texts.back().color.GetAlpha(), 250);
}

TEST_F(UIButtonTest, AttentionBlinksThreeCyclesInStepsOfTen) {
  mButton->attention = true;
  std::vector<int> alphas;
  int ticks = 0;
  // The count limits the loop should the blink never end.
  while (mButton->attention && ++ticks < 1000) {
    mButton->Update();
    alphas.push_back(mButton->attentionAlpha);
  }
  EXPECT_FALSE(mButton->attention);
  EXPECT_EQ(mButton->attentionCount, 0);
  // The peak of 255 is met once per cycle, so counting it counts the cycles.
  EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 255), 3);
  EXPECT_EQ(alphas[0], 10);
  EXPECT_EQ(alphas[24], 250);
  // A 26th step of 10 would give 260, so it is held at 255. From there the fall runs 245, 235 and
  // so on to 5, and then 0.
  EXPECT_EQ(alphas[25], 255);
  EXPECT_EQ(alphas[26], 245);
  EXPECT_EQ(ticks, 3 * 52);  // 25 steps up, 255, 25 steps down, then 0 ends the cycle
}

TEST_F(UIButtonTest, PulseOfTheFirstSwitchOffAndOn) {
  mButton->Update();  // set-up: the pulse is switched off once
  EXPECT_TRUE(mButton->pulseFadeOut);
  mButton->pulseWanted = true;
  mButton->Update();  // switched on by the refresh
  // Within an update the pulse steps before the refresh, so the update that switches it on leaves
  // alpha at 0 and the first step shows in the next.
  EXPECT_EQ(mButton->buttonPulseAlpha, 0);
  for (int i = 1; i <= 255; ++i) {
    mButton->Update();
    ASSERT_EQ(mButton->buttonPulseAlpha, i);
  }
  // It ended at 255 and the refresh of the same update switched it on again.
  EXPECT_FALSE(mButton->pulseFadeOut);
  EXPECT_TRUE(mButton->buttonPulseOn);
  // Switched on at the upper end, the pulse turns round and falls by 1 per update; at 0 it turns
  // again.
  for (int i = 254; i >= 0; --i) {
    mButton->Update();
    ASSERT_EQ(mButton->buttonPulseAlpha, i);
  }
  mButton->Update();
  EXPECT_EQ(mButton->buttonPulseAlpha, 1);

  // Off and on again while falling at 100: down to 0, up to 255, and there it ends.
  mButton->buttonPulseAlpha = 100;
  // Together with the alpha above this places the pulse in the middle of a fall, without running
  // the updates to get there.
  mButton->buttonPulseStep = -1;
  mButton->SetPulse(false);
  // Switching on again does not cancel the fade-out: pulseFadeOut stays set until the pulse has
  // passed 0 and reached 255, which takes 100 + 255 = 355 updates.
  mButton->SetPulse(true);
  int ticks = 0;
  while (mButton->pulseFadeOut && ++ticks < 1000) mButton->Update();
  EXPECT_EQ(ticks, 100 + 255);
  EXPECT_EQ(mButton->buttonPulseAlpha, 255);
  // The next switch-on (the refresh of the same update) bounces it.
  mButton->Update();
  EXPECT_EQ(mButton->buttonPulseAlpha, 254);
}

TEST_F(UIButtonTest, PulseOverlayFromClassicLevelThreeAndItsParticles) {
  // Levels 2 and 3 lie on either side of the overlay's first level. The particles are expected in
  // both.
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    Play(GameMode::Classic, level);
    Fresh();
    GivePictures();
    mGame->money = 1000;
    mButton->x = 40;
    mButton->y = 612;
    mButton->pulseWanted = true;
    mButton->Update();
    g.mCalls.clear();
    const std::size_t effects = mGame->particles->GetEffects().size();
    mButton->Draw(g);
    const std::vector<Call> cels = g.Only("Cel");
    // The button's picture is one cel and the overlay a second. The price is recorded as text and
    // does not count here.
    ASSERT_EQ(cels.size(), level == 3 ? 2u : 1u);
    if (level == 3) {
      EXPECT_EQ(cels[1].mode, 1);
      EXPECT_TRUE(cels[1].tint);
    }
    ASSERT_EQ(mGame->particles->GetEffects().size(), effects + 1);
    EXPECT_FLOAT_EQ(mGame->particles->GetEffects().back().x, 80.0f);
    // The button keeps the id of the effect it spawned, and effectOn holds back a second one on
    // the next draw.
    EXPECT_EQ(mButton->pulseEffectId, mGame->particles->GetEffects().back().id);
    EXPECT_TRUE(mButton->effectOn);
    mButton->Draw(g);  // once only
    EXPECT_EQ(mGame->particles->GetEffects().size(), effects + 1);
  }
}

TEST_F(UIButtonTest, PriceIsDrawnAtTheCostPointUnlessLockedOrEmpty) {
  mButton->x = 40.7f;
  mButton->y = 612.2f;
  mButton->Draw(g);
  std::vector<Call> texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, L"150");
  // Fractions are cut, not rounded: 40.7 + 40 gives 80 where rounding would give 81. Down the
  // screen, 612.2 + 70 gives 682.
  EXPECT_EQ(texts[0].args[0], 80);
  EXPECT_EQ(texts[0].args[1], 682);
  for (int price : {0, -1}) {
    g.mCalls.clear();
    mButton->price = price;
    mButton->Draw(g);
    EXPECT_TRUE(g.Only("Text").empty());
  }
  mButton->price = 150;
  // Set directly; an Update before the draw would overwrite it with lockWanted, which is false.
  mButton->locked = true;
  g.mCalls.clear();
  mButton->Draw(g);
  EXPECT_TRUE(g.Only("Text").empty());
}

TEST_F(UIButtonTest, TimedWorkEndsWithOnWorkDoneAndIsRefundedAtSurvivalsEnd) {
  mButton->working = true;
  mButton->workLength = 3;
  int ticks = 0;
  while (mButton->working && ++ticks < 100) mButton->Update();
  // The work ends once and resets its progress. The exact number of updates is left open, within
  // the loop's limit.
  EXPECT_EQ(mButton->worksDone, 1);
  EXPECT_EQ(mButton->progress, 0);

  mGame->money = 10;
  mButton->working = true;
  // Pending work returns its full price: 10 + 150 = 160.
  mGame->uiFolderManager->RefundPendingWork();
  EXPECT_EQ(mGame->money, 160);
}

TEST_F(UIButtonTest, ManagerHoldsTheStaffButtonAndTheBoard) {
  Plumo::UI_folder_manager manager(nullptr);
  manager.Setup();
  ASSERT_EQ(manager.folders.size(), 2u);
  EXPECT_NE(dynamic_cast<Plumo::Staffs_UI_button*>(manager.folders[0].get()), nullptr);
  EXPECT_EQ(manager.folders[0]->instanceId, 0);
  EXPECT_NE(dynamic_cast<Plumo::Task_UI_tablo*>(manager.folders[1].get()), nullptr);
  EXPECT_FALSE(manager.particlesOn);
  ASSERT_NE(manager.particles, nullptr);
  std::vector<Plumo::Object*> list;
  manager.CollectObjects(list);
  // The collected pointers come in folder order and own nothing; the folders stay with the
  // manager.
  EXPECT_EQ(list,
            (std::vector<Plumo::Object*>{manager.folders[0].get(), manager.folders[1].get()}));
  EXPECT_EQ(manager.FindOpenFolder(), -1);
  manager.folders[1]->hovered = true;
  manager.ClearHover();
  EXPECT_FALSE(manager.folders[1]->hovered);
}

TEST_F(UIButtonTest, ManagerUpdatesFoldersOnlyWhileTheLevelRuns) {
  Plumo::UI_folder_manager& manager = *mGame->uiFolderManager;
  mGame->stopped = 1;
  manager.Update();
  // The refresh count serves as the sign that the button's Update ran.
  EXPECT_EQ(mButton->refreshes, 0);
  mGame->stopped = 0;
  manager.Update();
  EXPECT_EQ(mButton->refreshes, 1);
  // The particles only once switched on, and then also while stopped.
  manager.particles->SpawnAt(10, 0.0f, 0.0f, 1);
  // With the switch off, 200 rounds of both update calls leave the effect alone. The same number
  // with the switch on is enough to finish it, even though the level is stopped by then.
  for (int i = 0; i < 200; ++i) {
    manager.Update();
    manager.UpdateF(1.0f);
  }
  EXPECT_EQ(manager.particles->GetEffects().size(), 1u);
  manager.particlesOn = true;
  mGame->stopped = 1;
  for (int i = 0; i < 200; ++i) {
    manager.Update();
    manager.UpdateF(1.0f);
  }
  EXPECT_TRUE(manager.particles->GetEffects().empty());
}

TEST_F(UIButtonTest, TheLevelBlinksTheButtonAtAnIndex) {
  // The index is the slot in the manager's folders, here the one Fresh filled. The call just
  // raises the flag, and the button's own updates play the blink.
  mGame->BlinkButton(0);
  EXPECT_TRUE(mButton->attention);
  mGame->BlinkButton(7);  // no such folder: nothing
}

}  // namespace
