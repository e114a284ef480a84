// The map screen between levels: the stages and their level points, fog and people, the star
// counter, the award room and its buttons. One map exists while it is shown; it deletes itself
// through the application's deferred-delete list once it leaves the widget tree.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/map/MapJsonReader.h"
#include "game/map/MapLayout.h"
#include "game/map/MapProgress.h"
#include "game/map/MapRecords.h"
#include "game/shell/StageListener.h"

class ParticleSystem;
class TweenEffect;

namespace gameSystem {
class bonusDrawer;
}

namespace Plumo {

class ButtonWidget;
class FlyingItem;

class Map : public Widget,
            public ButtonListener,
            public GameTheater::StageListener,
            protected MapLayout,
            protected MapLevelRecords {
 public:
  using StagePoint = MapStagePoint;
  using WarFogPiece = MapWarFogPiece;
  using StageHuman = MapStageHuman;
  using BonusIcon = MapBonusIcon;
  using EnvSprite = MapEnvSprite;
  using FlyingStar = MapFlyingStar;
  using cantLoadFile = MapCantLoadFile;

  // The Stage's close result that starts the chosen level.
  static constexpr std::int32_t kLevelStarted = 3;
  static constexpr std::int32_t kMainMenuButtonId = 0;
  // The bonus a finished relax map awards.
  static constexpr std::int32_t kRelaxBonusUid = 13;

  // Throws cantLoadFile when the map file cannot be read.
  Map();
  ~Map() override;
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // Focus, music, the bonus panel, the first tutorial's start and the point marker.
  void AddedToManager(WidgetManager* m) override;
  // One fixed tick and one drawn frame, each in its steps.
  void Update() override;
  void UpdateF(float dt) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseDrag(std::int32_t x, std::int32_t y) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;
  void OnTutorialMessage(std::string message) override;
  // Lays out the four buttons from the map file.
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  using Widget::Resize;
  void Draw(Graphics* g) override;
  using Widget::DrawOverlay;
  void DrawOverlay(Graphics* g) override;
  void RemovedFromManager(WidgetManager* m) override;
  // F4 reloads the map file while debug keys are on; Escape presses the main-menu button.
  void KeyDown(std::int32_t key) override;
  void ButtonDepress(std::int32_t id) override;

  // The bonus drawer closes the information window at once.
  void DismissPopup();

  // Reads the map file; throws cantLoadFile when it is missing or not JSON.
  void LoadJSON();
  // The same from text in memory.
  void LoadJSON(const char* text, std::size_t size);
  void LoadLevelRecords();
  void LoadPointsValues();
  void LoadRelaxStageStates();
  // Unlocks relax stage k (-1 none) for its cost.
  void UnlockRelaxStage(std::int32_t k);
  void RefreshBonusOwnership();
  void PrepareBonusState();
  void LoadBonuses();
  // The icons, shared with the map.
  std::vector<BonusIcon*> GetBonusIcons() const;

  // Construction steps.
  void Init();
  void ClearVariables();
  void UpdateCurrentPointPos();
  bool CheckNewBonusExpected();
  void InitPopupState();
  void CreateEnviromentSprites();

  // One tick of the scenery and of the stars flying to the counter.
  void StepEnvSprites();
  void AddFlyingStar();
  void StepFlyingStars();
  // The screen position of the point the stars fly from; (0, 0) when there is none.
  Point GetFlyingStarStart() const;
  void EnterAwardRoom();

  // Leaving for the Stage's requested level: hands the chosen record over and closes the
  // panel and the map.
  void StartLevel();
  // The main-menu button's leaving: everything above "MainMenu" closes behind a fade.
  void BackToMainMenu();
  // The marker on the current level's point, when that point is on the screen.
  void ShowPointMarker();
  // The level-point hover: selection, window and cursor.
  void ShowPointInfo(std::int32_t x, std::int32_t y);
  // The award room's window for icon k, not owned or owned.
  void ShowBonusInfo(std::int32_t k);
  void ShowOwnedBonusInfo(std::int32_t k);
  bool IsInfoFarFromTarget() const;

  // The view: edge zones (true when a zone holds the point), arrows, the room slide.
  bool HoverEdgeZones(std::int32_t x, std::int32_t y);
  void StepArrowScroll(float dt);
  void StepArrows();
  void LeaveAwardRoom();
  void StepRoomSlide();

  // Steps of the progress animations, the award room and the map tutorials.
  void StepRelaxMoneyCounter();
  void StepStarCounter();
  void StepRelaxUnlock(std::int32_t stage);
  void StepStageIntro();
  void StepFogAndHumans();
  void StepIntroDelay();
  void StepWreathFade();
  void HoverAwardRoom(std::int32_t x, std::int32_t y);
  void StepBonusFlyers(float dt);
  void StepTutorialScrollBack();
  bool KeptSelection() const { return mKeptSelection; }
  // Tests: the file read instead of the shipped map file; empty restores it.
  static void SetFileForTests(std::wstring path);
  // The panel shown above the map; null before it is shown, after it closes or when it could
  // not be made.
  gameSystem::bonusDrawer* GetBonusDrawer() const { return mBonusDrawer; }

  // The map file's lists, read through checked indexes.
  using MapLayout::GetInfoTextOffset;
  using MapLayout::GetRelaxStageCost;
  using MapLayout::GetRelaxStageCostCount;
  using MapLayout::GetStageBlockerCoords;
  using MapLayout::GetStageBlockerCount;
  using MapLayout::GetStageCount;
  using MapLayout::GetStageCover;
  using MapLayout::GetStageCoverCount;
  using MapLayout::GetStageHuman;
  using MapLayout::GetStageHumanCount;
  using MapLayout::GetStageHumanListCount;
  using MapLayout::GetStagePictureCount;
  using MapLayout::GetStagePoint;
  using MapLayout::GetStagePointCount;
  using MapLayout::GetStagePointImage;
  using MapLayout::GetStagePointIncompleteImage;
  using MapLayout::GetStagePointNextImage;
  using MapLayout::GetStagePointNextOverImage;
  using MapLayout::GetStagePointOverImage;
  using MapLayout::GetStageRewardCount;
  using MapLayout::GetStageRewardImage;
  using MapLayout::GetStageRewardOffset;
  using MapLayout::GetStageTitleCoords;
  using MapLayout::GetStageTitleCount;
  using MapLayout::GetStageTitleImage;
  using MapLayout::GetWarFogCount;
  using MapLayout::GetWarFogPiece;

  // Read by the bonus drawer; the drawer sets and clears the selector flag.
  bool mNewBonusExpected = false;
  bool mBonusSelectorOpen = false;

 protected:
  struct PointF {
    float x = 0.0f;
    float y = 0.0f;
  };
  // A flight of the award sequence: the awarded bonus's hop (tag: its icon index) or its
  // flight to its trophy (tag -5), with the effect that follows it.
  struct BonusFlyer {
    // 0 at the start, 1 on arrival.
    float Progress() const;

    std::unique_ptr<FlyingItem> item;
    std::int32_t tag = 0;
    bool flying = true;
    std::int32_t effectId = -1;
    // The path's length at the start.
    float length = 0.0f;
  };

  // F4: a fresh reading replaces the lists and the progress values are applied again; a
  // broken file keeps the current ones.
  void ReloadJSON();
  void DisableButtons();
  void EnterStep(const char* step) const;

  void CheckMapTutorial();
  void InitRoomMovingArrows();
  void InitStarCounter();
  void SpritesInitialization();
  void CentreOnCurrentPoint();
  void ApplyProgressToFog();
  void LoadSurvivalMode();
  void LoadRelaxMode();
  void InitInfoWindow();
  void InitDecorations();
  void InitRelaxMoney();
  void CheckSurvivalReward();
  void HighlightAwardedIcon(std::int32_t uid);
  ButtonWidget* MakeButton(std::int32_t id, const std::wstring& label, const ImageList& images,
                           const std::array<std::size_t, 4>& looks);

  // Makes the bonus panel; throws its cantLoadFile.
  virtual gameSystem::bonusDrawer* MakeBonusDrawer();
  void StartFirstTutorial();
  void EnableButtons();
  void RemovePointMarker();
  void PressPlay();
  void StepInfoWindow(float dt);
  void GlideInfoWindow(float dt);
  void StepAwardHover();
  // Popup state changes shared by the hovers.
  void HoldPopup();
  void HidePopup();
  // Window placement by the point rule, and the restart rule.
  void PlaceByPointRule(std::int32_t px, std::int32_t py, std::int32_t mouseX, std::int32_t mouseY);
  void ApplyRestartRule();
  void SetInfoPicture(const MapImage& image);
  // The relax stage window and the star counter window.
  void ShowRelaxStageInfo(std::int32_t stage, std::int32_t x, std::int32_t y);
  void ShowStarInfo();
  void ShowBonusWindow(std::int32_t k, bool inactive);
  // The blocker under the point, -1 none.
  std::int32_t FindHoveredRelaxStage(std::int32_t x, std::int32_t y) const;
  void ClickRelaxStage(std::int32_t stage);
  bool TutorialLocksClicks() const;
  // The first lesson scrolls the map back: the edge zones and drags leave the view alone.
  bool LessonHoldsView() const;
  // Fog and people stand still in the award room, while sliding and while an award locks.
  bool ProgressBlocked() const;
  void StepStageHumans(std::int32_t stage);
  // One step of a stage's lifting fog; sets `cleared` once the stage is clear.
  void LiftStageFog(std::int32_t stage, bool& cleared);
  Rect BonusIconRect(const BonusIcon& icon) const;
  void DrawInfoTexts(Graphics* g);
  void DrawInfoMarker(Graphics* g);
  void DrawPointTexts(Graphics* g, std::int32_t x, std::int32_t y);
  // Drawing layers.
  void DrawFog(Graphics* g, std::int32_t stages) const;
  void DrawPeople(Graphics* g, std::int32_t stages) const;
  void DrawAwardRoomBackground(Graphics* g) const;
  void DrawStageCovers(Graphics* g, std::int32_t stages) const;
  void DrawStageTitles(Graphics* g, std::int32_t stages) const;
  void DrawStagePoints(Graphics* g);
  void DrawEnvSprites(Graphics* g) const;
  void DrawEdgeCovers(Graphics* g) const;
  void DrawBonusIcons(Graphics* g);
  void DrawStarCounter(Graphics* g);
  void DrawRelaxMoneyCounter(Graphics* g);
  void DrawInfoWindow(Graphics* g);
  // The award room's reveal overlay; the award room draws it.
  void DrawBonusReveal(Graphics* g);
  void DrawFlyingStars(Graphics* g) const;
  // The award sequence: the award, its flights and lights, and the lock it holds.
  void AcquireBonus(std::int32_t i);
  void SaveOwnedBonuses();
  void StepBonusReveal(float dt);
  // Frees a map whose lock no award will end.
  void ReleaseStaleAwardLock();
  // True on the calls at which the big light steps.
  bool LightPeriod();
  void LaunchFlyer(std::int32_t tag, PointF to);
  BonusFlyer* FindFlyer(std::int32_t tag);
  BonusIcon* AwardedIcon() const;
  float RevealScale(const BonusFlyer& flyer) const;
  void DrawBigPicture(Graphics* g, const BonusIcon& icon);
  static PointF IconCentre(const BonusIcon& icon);
  static PointF ScreenCentre();
  // The second map tutorial, after an award.
  void StartSecondTutorial();
  // A second tutorial left before its end starts again in the award room: its award, already
  // owned, does not come again.
  void ResumeSecondTutorial();
  void DrawRoomArrows(Graphics* g) const;
  // Whether stage s counts as open outside classic mode: its point is open.
  bool StagePointOpen(std::int32_t s) const;
  // The map picture's width, at least the screen's.
  std::int32_t MapPictureWidth() const;
  // The award room's left edge on the screen, before truncation.
  float AwardRoomLeft() const;

  std::int32_t mHighlightEffectId = -1;
  ButtonWidget* mMainMenuButton = nullptr;
  ButtonWidget* mPlayButton = nullptr;
  ButtonWidget* mAwardsButton = nullptr;
  MapImage mPointImage;
  bool mStageFogCleared = false;
  bool mPrevStageFogCleared = false;
  std::vector<Rect> mRoomArrowZones{Rect(0, 192, 100, 384), Rect(924, 192, 100, 384)};
  MapImage mMapImage;
  MapImage mCoverImage2;
  MapImage mCoverImage1;
  MapImage mAwardRoomImage;
  float mMapOffsetX = 0.0f;
  float mMapOffsetY = 0.0f;
  bool mScrollRight = false;
  bool mScrollLeft = false;
  std::int32_t mScrollSpeed = 0;
  std::int32_t mHoverPoint = -1;
  bool mRoomMoving = false;
  std::int32_t mRoomTargetX = 0;
  std::int32_t mRoomTargetY = 0;
  bool mRoomXDone = false;
  bool mRoomYDone = false;
  bool mInAwardRoom = false;
  std::int32_t mRequestedLevel = -10;
  ImageList mInfoImages;
  std::int32_t mRelaxMoneyShown = 0;
  std::int32_t mRelaxStageToUnlock = -1;
  std::int32_t mRelaxMoneyTarget = 0;
  std::int32_t mRelaxMoneyFrom = 0;
  float mRelaxMoneyCounter = 0.0f;
  bool mRelaxMoneyCounting = false;
  MapImage mRelaxTopImage;
  MapImage mRelaxBlockerImage;
  MapImage mRelaxBlockerUnavailableImage;
  std::int32_t mHoverRelaxStage = -1;
  MapImage mStarImage;
  float mRoomProgress = 0.0f;
  float mRoomElapsed = 0.0f;
  std::int32_t mRoomDuration = 400;
  std::int32_t mRoomStartX = 0;
  std::int32_t mRoomStartY = 0;
  ButtonWidget* mBackButton = nullptr;
  std::int32_t mMapViewX = 0;
  std::int32_t mMapViewY = 0;
  bool mLeavingAwardRoom = false;
  bool mReturnXDone = false;
  bool mReturnYDone = false;
  std::int32_t mSelectedLevel = 0;
  bool mSelectedPointValid = false;
  std::int32_t mInfoPointLevel = -1;
  std::int32_t mInfoPointTime = -1;
  std::int32_t mInfoPointServed = 1;
  std::int32_t mInfoPointSmiles = 0;
  std::int32_t mInfoPointSmilesTotal = 0;
  bool mStarCounterRunning = true;
  std::int32_t mStarCounterWait = 0;
  std::int32_t mStarsShown = 0;
  std::int32_t mStarsLastShown = 0;
  std::int32_t mStarsTotal = 0;
  std::int32_t mStarsFrom = 0;
  float mStarsCounter = 0.0f;
  float mAwardRoomHeight = 0.0f;
  std::unique_ptr<TweenEffect> mInfoTween;
  bool mInfoBonusInactive = false;
  bool mPopupVisible = false;
  bool mInfoShown = false;
  std::int32_t mInfoLastIcon = -1;
  char mInfoKind = 'N';
  char mInfoLastKind = 0;
  std::int32_t mInfoItem = -1;
  std::int32_t mInfoX = -1;
  std::int32_t mInfoY = -1;
  std::int32_t mInfoCorner = 0;
  std::unique_ptr<FlyingItem> mDirectionFlyer;
  MapImage mDirectionImage;
  std::int32_t mInfoAttachX = 0;
  std::int32_t mInfoAttachY = 0;
  std::int32_t mInfoAnchorX = 0;
  std::int32_t mInfoAnchorY = 0;
  bool mInfoTimerOn = false;
  std::int32_t mInfoTimer = 0;
  bool mAwardHover = false;
  std::int32_t mAwardHoverTicks = 0;
  Rect mAwardHoverRect;
  std::vector<std::unique_ptr<BonusIcon>> mBonusIcons;
  std::vector<std::unique_ptr<EnvSprite>> mEnvSprites;
  std::vector<std::unique_ptr<FlyingStar>> mFlyingStars;
  bool mFlyersActive = false;
  std::vector<BonusFlyer> mFlyers;
  PointF mStarFlightTarget;
  std::unique_ptr<ParticleSystem> mParticles;
  PointF mCurrentPointPos;
  std::int32_t mPointEffectId = -1;
  bool mStartRequested = false;
  std::int32_t mCurrentLevel = 0;
  std::int32_t mAwardState = 0;
  std::int32_t mHighlightBonusIcon = -1;
  MapImage mLightBigImage;
  float mLightBigScale = 0.0f;
  float mLightBigFirstMax = 1.0f;
  float mLightBigSecondMax = 6.0f;
  float mLightBigStep = 0.07f;
  float mLightBigAngle = 0.0f;
  float mLightBigMinAngle = -3.1415927f;
  float mLightBigAngleStep = -0.02f;
  std::int32_t mLightBigTicks = 0;
  std::int32_t mLightBigPeriod = 1;
  MapImage mLightSmallImage;
  float mLightSmallScale = 0.0f;
  float mLightSmallMax = 2.0f;
  float mLightSmallStep = 0.07f;
  bool mIntroDelayDone = false;
  std::int32_t mIntroDelayTicks = 0;
  std::int32_t mIntroDelay = 50;
  bool mSilentClick = false;
  bool mLeaving = false;
  bool mWreathFading = false;
  MapImage mWreathImage;
  ImageList mArrowImages;
  bool mLeftArrowActive = false;
  bool mLeftArrowHide = false;
  bool mRightArrowActive = false;
  bool mRightArrowHide = false;
  PointF mLeftArrowPos;
  PointF mRightArrowPos;
  Rect mCoinsRect;
  ImageList mPlayButtonImages;
  ImageList mMenuButtonImages;
  std::int32_t mWreathAlpha = 0;
  std::int32_t mWreathAlphaStep = 2;
  std::int32_t mWreathX = 255;
  std::int32_t mWreathY = 398;
  bool mNotClassic = false;
  bool mIntroRunning = false;
  bool mIntroSoundPlayed = false;
  std::int32_t mIntroTicks = 0;
  bool mDragging = false;
  bool mDragSuppressesArrows = false;
  std::int32_t mDragDelta = 0;
  std::int32_t mDragLastX = 0;
  bool mDragEnded = false;
  std::int32_t mLevelRecord = -1;
  std::wstring mLevelRecordHolder;
  MapImage mCoinsBgImage;
  MapImage mCoinsTopImage;
  MapImage mCoinsBlueImage;
  bool mTutorialStarsShown = false;
  bool mTutorialScrolledBack = false;

 private:
  MapReadContext ReadContext() const;
  // Fills the map from a parsed file.
  void ApplyJSON(const MapJsonReader& reader);

  // Shown on the Stage, which removes it; it queues itself for deletion.
  gameSystem::bonusDrawer* mBonusDrawer = nullptr;
  bool mKeptSelection = false;
  // The hello tutorial opens the map scrolled; it is not centred then.
  bool mHelloScroll = false;
};

}  // namespace Plumo
