// The map built in its named steps: pictures, buttons, the view's start, fog and people by
// progress, the window and marker, the counters and the bonus the visit awards.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/ClubPictures.h"
#include "game/club/FlyingItem.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/shell/DefaultText.h"
#include "game/shell/GameManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/Stage.h"
#include "game/shell/TResources.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// The two rows are passed to SetColors in MakeButton with a literal count of 2, so a change in the
// number of rows has to be made there as well.
constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};
// The survival time that earns the survival bonus: 31 minutes, in seconds.
constexpr std::int32_t kSurvivalRewardSeconds = 1860;
// Matched against BonusIcon::mUid in HighlightAwardedIcon. When no icon carries this uid, the
// survival reward highlights nothing.
constexpr std::int32_t kSurvivalBonusUid = 11;
// The first level number without a marker on the map. UpdateCurrentPointPos looks up a point only
// for levels below it.
constexpr std::int32_t kLastPointLevel = 64;

// Paths are relative to data/map/, so "gui/map/arrow_l" is loaded as "data/map/gui/map/arrow_l".
MapImage MapPicture(const char* path) { return LoadClubPicture(std::string("data/map/") + path); }

// An index past the end gives null instead of reading outside the list, so a short picture list
// leaves a button look empty.
PlumoImage* At(const MapLayout::ImageList& images, std::size_t index) {
  return index < images.size() ? images[index].Get() : nullptr;
}

}  // namespace

// The steps depend on each other. CheckMapTutorial and InitRoomMovingArrows set mHelloScroll and
// mNotClassic, which later steps read, and InitStarCounter sets the star total that the bonus
// check in InitInfoWindow compares with. Moving a step means checking which members it reads and
// which ones a later step resets.
Map::Map() {
  assert(KMiscTools::isDrawingThread());
  GameLog("Map::Map()");
  // The order of the names matters: MakeButton picks looks by index, and Init passes {0, 1, 1, 2},
  // so entry 1 serves both hover and press and entry 2 the disabled look.
  for (const char* name : {"b_play", "b_play_a", "b_play_d"})
    mPlayButtonImages.push_back(MapPicture((std::string("gui/map/Buttons/") + name).c_str()));
  for (const char* name : {"button_0", "button_1", "button_2"})
    mMenuButtonImages.push_back(MapPicture((std::string("gui/map/Buttons/") + name).c_str()));
  Levels_Manager& levels = Levels_Manager::Instance();
  EnterStep("CheckMapTutorial");
  CheckMapTutorial();
  EnterStep("InitRoomMovingArrows");
  InitRoomMovingArrows();
  EnterStep("ClearVariables");
  ClearVariables();
  EnterStep("LoadJSON");
  LoadJSON();
  EnterStep("LoadBonuses");
  LoadBonuses();
  mCoinsBgImage = MapPicture("coins_bg");
  mCoinsBlueImage = MapPicture("coins_bg_blue");
  mCoinsTopImage = MapPicture("coins_bg_top");
  PlumoImage* top = mCoinsTopImage.Get();
  // The corner is the same 844, 8 at which DrawStarCounter draws the picture. A missing picture
  // leaves the rectangle with no size.
  mCoinsRect = Rect(844, 8, top ? top->GetWidth() : 0, top ? top->GetHeight() : 0);
  mParticles = std::make_unique<ParticleSystem>();
  mParticles->Init();
  EnterStep("LoadPointsValues");
  LoadPointsValues();
  InitStarCounter();
  EnterStep("Init");
  Init();
  const Rect screen = GameTheater::ScreenRect();
  // Comes after Init, because Resize skips buttons that are still null and would leave them
  // unplaced, and before SpritesInitialization, because centring the view reads mWidth.
  Resize(0, 0, screen.width, screen.height);
  EnterStep("SpritesInitialization");
  SpritesInitialization();
  // Both mode steps follow SpritesInitialization on purpose. Its ApplyProgressToFog sets fog and
  // people by the story level, and the mode then overrides that; in the other order the story
  // state would win.
  if (levels.IsSurvival()) {
    EnterStep("LoadSurvivalMode");
    LoadSurvivalMode();
  }
  if (levels.IsRelax()) {
    EnterStep("LoadRelaxMode");
    LoadRelaxMode();
  }
  InitInfoWindow();
  // InitInfoWindow has just set the flag, so the buttons are locked only when a bonus icon is
  // waiting to be awarded.
  if (mNewBonusExpected) {
    EnterStep("NewBonusExpected");
    DisableButtons();
  }
  InitDecorations();
  EnterStep("CreateEnviromentSprites");
  CreateEnviromentSprites();
  GameLog("Map::Map()->CreateEnviromentSprites()->()");
  mSilentClick = false;
  InitRelaxMoney();
  // Has to stay behind InitInfoWindow and InitDecorations: the first overwrites mNewBonusExpected
  // and the second sets mHighlightBonusIcon to -1, so an earlier award would be wiped out.
  if (levels.IsSurvival()) CheckSurvivalReward();
}

// Sends an active tutorial to its hello step if the first map tutorial is not done, and sets where
// the view starts. The -700 offset survives only because SpritesInitialization skips the centring
// while mHelloScroll is set.
void Map::CheckMapTutorial() {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (tutorial.IsActive() && !tutorial.IsDone("MAP_FIRST_TUTORIAL"))
    tutorial.GoToStep("MAP_FIRST_HELLO");
  mMapOffsetX = 0.0f;
  mMapOffsetY = 0.0f;
  // The step name is read back after the possible GoToStep, so the flag also covers a tutorial
  // that was already standing on the hello step.
  mHelloScroll = tutorial.IsActive() && tutorial.GetCurrentStepName() == "MAP_FIRST_HELLO";
  if (mHelloScroll) mMapOffsetX = -700.0f;
}

void Map::InitRoomMovingArrows() {
  // Two strips 100 wide at the left and right edges of a 1024 by 768 screen: 924 + 100 = 1024, and
  // 192 + 384 = 576 leaves 192 free above and below.
  mRoomArrowZones = {Rect(0, 192, 100, 384), Rect(924, 192, 100, 384)};
  mStarImage = MapPicture("gui/map/star_map");
  // The mode is stored once here; the drawing code and InitInfoWindow rely on this copy, so it has
  // to be set before them.
  mNotClassic = !Levels_Manager::Instance().IsClassic();
}

void Map::ClearVariables() { mBonusIcons.clear(); }

// Sets the counter back by the stars still to be counted. With 50 stars in all and 6 served in the
// last level it starts at 44; after a replay that gained 2 it starts at 48.
void Map::InitStarCounter() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  mStarCounterRunning = true;
  mStarCounterWait = 0;
  mStarsTotal = profile.GetLevelValue(L"Stars", false);
  // Copied before the replay branch clears the stage's value, because GetFlyingStarStart later
  // needs the level the stars came from.
  mRequestedLevel = stage.RequestedLevel;
  mKeptSelection = levels.GetKeepMapSelection();
  // The last level's stars are counted up after it; nothing on the run's first map.
  std::int32_t counted = mKeptSelection ? profile.GetLevelValue(L"ServedStars", false) : 0;
  if (levels.IsReplay()) {
    stage.RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    // A replay counts only the stars it added.
    const GameManager* manager = stage.GetGameManager();
    // Without a manager, or with a negative gain, nothing is counted, so the counter cannot start
    // above the total.
    counted = manager != nullptr ? std::max(manager->ReplayStarsGained, 0) : 0;
  }
  mStarsFrom = mStarsShown = mStarsLastShown = mStarsTotal - counted;
  mStarsCounter = static_cast<float>(mStarsFrom);
  // Cleared only after mKeptSelection has taken its value. The flag is used up by this map.
  levels.ClearKeepMapSelection();
}

// The four entries of looks are indices into images for the normal, hover, pressed and disabled
// picture, in that order. The button reports to this map under its id, which is what ButtonDepress
// switches on, so ids must stay distinct.
ButtonWidget* Map::MakeButton(std::int32_t id, const std::wstring& label, const ImageList& images,
                              const std::array<std::size_t, 4>& looks) {
  auto* button = new ButtonWidget(id, this);
  button->SetFont(FONT_MAIN);
  button->SetColors(kLabelColors, 2);
  button->mLabel = label;
  button->mButtonImage = At(images, looks[0]);
  button->mOverImage = At(images, looks[1]);
  button->mDownImage = At(images, looks[2]);
  button->mDisabledImage = At(images, looks[3]);
  button->mHandCursor = true;
  AddWidget(button);
  return button;
}

void Map::Init() {
  mMainMenuButton = MakeButton(kMainMenuButtonId, DefaultText(L"IDS_MAP_BTTN_MainMenu"),
                               mMenuButtonImages, {0, 1, 1, 2});
  mBackButton = MakeButton(screenshared::kBackButtonId, DefaultText(L"IDS_MAP_BTTN_Back"),
                           mMenuButtonImages, {0, 1, 1, 2});
  // The back button leads out of the award room, so it starts hidden while the other three are
  // shown; EnterAwardRoom hides those three.
  mBackButton->SetVisible(false);
  mPlayButton = MakeButton(screenshared::kPlayButtonId, DefaultText(L"IDS_MAP_BTTN_StartPlay"),
                           mPlayButtonImages, {0, 1, 1, 2});
  mAwardsButton = MakeButton(screenshared::kAwardsButtonId, DefaultText(L"IDS_MAP_BTTN_Awards"),
                             mMenuButtonImages, {0, 1, 1, 2});

  mArrowImages = {MapPicture("gui/map/arrow_l"), MapPicture("gui/map/arrow_r")};
  const Rect screen = GameTheater::ScreenRect();
  const auto width = [](const MapImage& image) {
    return image.Get() ? image.Get()->GetWidth() : 0;
  };
  const auto height = [](const MapImage& image) {
    return image.Get() ? image.Get()->GetHeight() : 0;
  };
  // Both arrows start just outside the screen, the left one by its own width and the right one at
  // the screen's width. A 60 by 100 arrow on a 1024 by 768 screen starts at x -60 or 1024, and at
  // y 384 - 50 = 334.
  mLeftArrowPos = PointF{static_cast<float>(-width(mArrowImages[0])),
                         static_cast<float>(screen.height / 2 - height(mArrowImages[0]) / 2)};
  mRightArrowPos = PointF{static_cast<float>(screen.width),
                          static_cast<float>(screen.height / 2 - height(mArrowImages[1]) / 2)};
  mInfoKind = 'N';
  TResources::Instance().LoadDir(L"data/map/gui/Map/Buttons");
}

void Map::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  // The face rectangle counts twice: its corner is added to the button's position, and the whole
  // of it becomes the rectangle for all four looks. A button at (10, 700) with face (5, 3, 150,
  // 40) lands at (15, 703), 150 by 40.
  const auto place = [](ButtonWidget* button, const Point& at, const Rect& face) {
    if (button == nullptr) return;
    button->Resize(at.x + face.x, at.y + face.y, face.width, face.height);
    button->mNormalRect = button->mOverRect = button->mDownRect = button->mDisabledRect = face;
  };
  // Takes the main menu button's face because both are made from the same picture list in Init.
  place(mBackButton, mBackButtonCoords, mMainMenuButtonRect);
  place(mMainMenuButton, mMainMenuButtonCoords, mMainMenuButtonRect);
  place(mAwardsButton, mAwardsButtonCoords, mAwardsButtonRect);
  place(mPlayButton, mPlayButtonCoords, mPlayButtonRect);
}

// Levels count from 1 and points from 0, so level 5 reads point 4; a point at (300, 400) gives
// (322, 423). The result is in map coordinates, without the scroll offset. Levels from 64 on, or
// without a point, put the marker off the picture at (-100, -200).
void Map::UpdateCurrentPointPos() {
  const std::int32_t level = Levels_Manager::Instance().GetCurrentLevel();
  const MapStagePoint* point = level < kLastPointLevel ? GetStagePoint(level - 1) : nullptr;
  if (point != nullptr) {
    mCurrentPointPos =
        PointF{static_cast<float>(point->mX + 22), static_cast<float>(point->mY + 23)};
  } else {
    mCurrentPointPos = PointF{-100.0f, -200.0f};
  }
}

// The width is never below the screen's, even with no picture loaded, so the scroll limit computed
// from it does not become positive on a map as wide as the screen.
std::int32_t Map::MapPictureWidth() const {
  const std::int32_t screen = GameTheater::ScreenRect().width;
  return mMapImage.Get() ? std::max(mMapImage.Get()->GetWidth(), screen) : screen;
}

// The sum comes down to half the screen minus the point's x. On a 1024 screen a point at 1500
// gives -(1500 - 1024) - 512 = -988, which puts it at 512. The clamps then keep the picture's
// edges out of view: a picture 2000 wide allows no less than -976, and a point at 300 would give
// 212 and is held at 0.
void Map::CentreOnCurrentPoint() {
  const std::int32_t screen = GameTheater::ScreenRect().width;
  const auto x = static_cast<std::int32_t>(mCurrentPointPos.x - static_cast<float>(screen));
  mMapOffsetX = static_cast<float>(-x - screen / 2);
  if (mMapOffsetX > 0.0f) mMapOffsetX = 0.0f;
  const std::int32_t least = mWidth - MapPictureWidth();
  if (static_cast<std::int32_t>(mMapOffsetX) < least) mMapOffsetX = static_cast<float>(least);
}

void Map::SpritesInitialization() {
  mMapImage = MapPicture("gui/map/map_full");
  mCoverImage2 = MapPicture("gui/map/cover2");
  mCoverImage1 = MapPicture("gui/map/cover1");
  mAwardRoomImage = MapPicture("gui/map/awardRoomBG");
  mPointImage = MapPicture("gui/map/point_incompl");
  // The point's position and the map picture both have to be in place before CentreOnCurrentPoint,
  // which uses the one as its target and the other's width as its limit.
  UpdateCurrentPointPos();
  if (!mHelloScroll) CentreOnCurrentPoint();
  ApplyProgressToFog();
}

// Sorts each fog piece in the stages reached so far by its opening level. With level 9 reached, a
// piece with mLevelOpened 7 is gone, one with 8 is lifting now, and one with 9 is left as it was.
void Map::ApplyProgressToFog() {
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t reached = levels.GetLevel();
  const std::int32_t stages = levels.GetStageOfLevel(reached);
  for (std::int32_t s = 0; s < stages; ++s) {
    for (std::int32_t k = 0; k < GetWarFogCount(s); ++k) {
      MapWarFogPiece* fog = GetWarFogPiece(s, k);
      const bool gone = fog->mLevelOpened + 1 < reached;
      const bool lifting = fog->mLevelOpened + 1 == reached;
      if (!gone && !lifting) continue;
      fog->mVisible = lifting;
      // A lift that was already marked is kept, since this pass can only add the mark.
      fog->mLifting = fog->mLifting || lifting;
      for (std::int32_t h = 0; h < GetStageHumanCount(s); ++h) {
        MapStageHuman* human = GetStageHuman(s, h);
        // People are tied to a fog piece by its index within the same stage, so reordering a
        // stage's fog would turn the wrong people happy.
        if (human->mWarFogIndex != k) continue;
        // People behind fog that is gone are happy at once. Behind lifting fog they start sad and
        // opaque, with mTurning set for the change to happy.
        human->mHappy = gone;
        human->mSettled = gone;
        human->mAlpha = 255.0f;
        if (lifting) human->mTurning = true;
      }
    }
  }
}

// Shows the whole map finished: people happy, fog hidden, whatever the story level. People and fog
// are walked separately because each list has its own stage count.
void Map::LoadSurvivalMode() {
  for (std::int32_t s = 0; s < GetStageHumanListCount(); ++s) {
    for (std::int32_t h = 0; h < GetStageHumanCount(s); ++h) {
      MapStageHuman* human = GetStageHuman(s, h);
      human->mHappy = human->mSettled = human->mTurning = true;
      human->mAlpha = 255.0f;
    }
  }
  for (std::int32_t s = 0; s < GetStageCount(); ++s) {
    for (std::int32_t k = 0; k < GetWarFogCount(s); ++k) GetWarFogPiece(s, k)->mVisible = false;
  }
}

// Here a point's index is also its stage's index, so an open point settles the people and hides
// the fog of that one stage. Closed stages stay untouched and are skipped when drawn.
void Map::LoadRelaxMode() {
  for (std::int32_t s = 0; s < GetStagePointCount(); ++s) {
    if (GetStagePoint(s)->mState <= 0) continue;
    for (std::int32_t h = 0; h < GetStageHumanCount(s); ++h) {
      MapStageHuman* human = GetStageHuman(s, h);
      human->mHappy = human->mSettled = human->mTurning = true;
      human->mAlpha = 255.0f;
    }
    for (std::int32_t k = 0; k < GetWarFogCount(s); ++k) GetWarFogPiece(s, k)->mVisible = false;
  }
  mHoverRelaxStage = -1;
}

void Map::InitPopupState() {
  // DrawBonusIcons subtracts this from the map's vertical offset to find the top of the award
  // room, which lies one screen height above the map.
  mAwardRoomHeight = static_cast<float>(GameTheater::ScreenRect().height);
  mPopupVisible = false;
}

// Resets the window's state and then decides whether a bonus is waiting. It clears
// mCurrentPointPos too, so it must not run before the view has been centred on that point.
void Map::InitInfoWindow() {
  mStageFogCleared = mPrevStageFogCleared = false;
  mInfoTween = std::make_unique<TweenEffect>();
  mInfoTween->mImage = MapPicture("gui/map/info_window");
  mInfoTween->mX = mInfoWindowPos.x;
  mInfoTween->mY = mInfoWindowPos.y;
  mInfoTween->SetPreset1();
  mInfoBonusInactive = mPopupVisible = mInfoShown = false;
  // -1 stands for no item, icon or position yet.
  mInfoItem = mInfoLastIcon = mInfoX = mInfoY = -1;
  mDirectionFlyer = std::make_unique<FlyingItem>();
  mDirectionFlyer->SetPath(0.0f, 0.0f, 0.0f, 0.0f);
  mDirectionFlyer->SetArc(0.02f, 2.0f, 25.0f);
  mDirectionImage = MapPicture("gui/map/direction");
  mInfoTimerOn = false;
  mInfoTimer = 0;
  InitPopupState();
  mPointEffectId = -1;
  mCurrentPointPos = PointF{0.0f, 0.0f};
  PrepareBonusState();
  mNewBonusExpected = CheckNewBonusExpected() && !mNotClassic;
  mBonusSelectorOpen = false;
}

// Tells whether the star total buys a bonus this visit can award. Each icon with that uid is
// marked expected, but an owned or additional one does not count towards the result, so the
// buttons are not locked for an award that cannot happen.
bool Map::CheckNewBonusExpected() {
  if (!Levels_Manager::Instance().IsClassic()) return false;
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  bonuses.MarkNextToBuy();
  const std::int32_t uid = bonuses.GetNextAffordableUid(mStarsTotal);
  if (uid == -1) return false;
  // Only an icon the visit can award locks the buttons.
  bool awardable = false;
  for (const auto& icon : mBonusIcons) {
    if (icon->mUid != uid) continue;
    icon->mExpected = true;
    awardable = awardable || (!icon->mOwned && !icon->mAdditional);
  }
  return awardable;
}

void Map::InitDecorations() {
  mSelectedLevel = Levels_Manager::Instance().GetLevelToPlay();
  mInfoPointLevel = mInfoPointTime = -1;
  mInfoPointServed = 1;
  mInfoPointSmiles = mInfoPointSmilesTotal = 0;
  mLevelRecord = -1;
  mSelectedPointValid = mStartRequested = false;
  mCurrentLevel = Levels_Manager::Instance().GetCurrentLevel();
  mAwardState = 0;
  // With no icon highlighted, DrawStarCounter uses the cost of the next bonus as its goal.
  mHighlightBonusIcon = -1;
  mLightBigImage = MapPicture("gui/map/light_big");
  mLightSmallImage = MapPicture("gui/map/light_small");
  mWreathImage = MapPicture("gui/map/wreath");
  mInfoImages = {MapPicture("gui/map/info_lvl"), MapPicture("gui/map/stat_infowindow")};
}

// Prepares the money display. With a total of 500 and a stored last total of 350 it starts at 350
// and counts to 500; with a last total of -1 it shows 500 at once.
void Map::InitRelaxMoney() {
  mRelaxTopImage = MapPicture("relax_top_bg");
  mRelaxMoneyShown = mRelaxMoneyFrom = mRelaxMoneyTarget = 0;
  mRelaxMoneyCounting = false;
  mRelaxStageToUnlock = -1;
  if (Levels_Manager::Instance().IsRelax()) {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    mRelaxMoneyShown = profile.GetInteger(L"relaxTotalMoney", 0);
    mRelaxMoneyFrom = profile.GetInteger(L"relaxLastTotalMoney", -1);
    // Written back as -1 right after being read, so one gain is counted up on one visit only.
    profile.SetInteger(L"relaxLastTotalMoney", -1);
    mRelaxMoneyCounter = static_cast<float>(mRelaxMoneyShown);
    if (mRelaxMoneyFrom != -1) {
      mRelaxMoneyCounter = static_cast<float>(mRelaxMoneyFrom);
      mRelaxMoneyTarget = mRelaxMoneyShown;
      mRelaxMoneyShown = mRelaxMoneyFrom;
      mRelaxMoneyCounting = true;
    }
  }
  mRelaxBlockerImage = MapPicture("relax_stage_blocker");
  mRelaxBlockerUnavailableImage = MapPicture("relax_stage_blocker_unavailable");
}

// Looks for one survival level with a long enough time; the first match ends the search. Keys
// count from 1, and -1 marks a level without a time.
void Map::CheckSurvivalReward() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (std::int32_t i = 1; i <= GetStagePointCount(); ++i) {
    const std::int32_t ticks = profile.GetInteger(L"survivalLevelTime_" + std::to_wstring(i), -1);
    // Times are stored in hundredths of a second, and the division drops the rest: 186000 gives
    // 1860 and passes, 185999 gives 1859 and does not.
    if (ticks == -1 || ticks / 100 < kSurvivalRewardSeconds) continue;
    HighlightAwardedIcon(kSurvivalBonusUid);
    return;
  }
}

// Marks the icon with this uid as the visit's award and locks the buttons, as for a bonus bought
// with stars. An icon already owned ends the search with nothing changed, so the award is not
// repeated.
void Map::HighlightAwardedIcon(std::int32_t uid) {
  for (std::size_t i = 0; i < mBonusIcons.size(); ++i) {
    BonusIcon& icon = *mBonusIcons[i];
    if (icon.mUid != uid) continue;
    if (icon.mOwned) return;
    // An index into mBonusIcons, not a uid, so it holds only while that list keeps its order.
    mHighlightBonusIcon = static_cast<std::int32_t>(i);
    icon.mExpected = true;
    icon.mAffordable = true;
    mNewBonusExpected = true;
    DisableButtons();
    return;
  }
}

}  // namespace Plumo
