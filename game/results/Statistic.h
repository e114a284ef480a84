// The level result screen: the level shows it before play as its opening page (letter 'i') and
// after play as its result page ('G', 'S', 'N' classic, 'U' survival or relax, 'l' lost). It
// keeps the letter it was made with, and tells the level 5 (play), 6 (replay) or 7 (go on).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/results/StatisticLayout.h"
#include "game/shell/StageListener.h"

class ParticleSystem;
class TGame;
class TweenEffect;

namespace Plumo {

class DialogButton;
class FadeAnim;
class Graphics;
class PlumoFont;

class Statistic : public Widget,
                  public ButtonListener,
                  public GameTheater::StageListener,
                  public StatisticLayout {
 public:
  // What the level hears when the screen closes.
  static constexpr std::int32_t kIntroClosed = 5;
  static constexpr std::int32_t kReplay = 6;
  static constexpr std::int32_t kGoOn = 7;
  static constexpr std::int32_t kOkId = 0;
  static constexpr std::int32_t kReplayId = 1;

  // One of the two sparkles over the panel.
  struct sShine {
    SharedItemRef<PlumoImage> image;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float alpha = 0.0f;
    float alphaStep = 0.0f;
    std::int32_t counter = 0;
    std::int32_t delay = 0;
    float angle = 0.0f;  // degrees
    std::int32_t pivotX = 0;
    std::int32_t pivotY = 0;
  };

  // A star of the result board fading in at the last of its points.
  struct sStarFade {
    std::vector<std::array<float, 2>> points;
    bool done = false;
    bool burstPending = true;
    std::int32_t effectId = -1;
    std::int32_t alpha = 75;
  };

  // One picture or text of the result panel, appearing in turn.
  struct sPanelItem {
    enum Kind : std::int32_t { kText = 0, kPicture = 1 };

    sPanelItem();
    ~sPanelItem();
    sPanelItem(const sPanelItem&) = delete;
    sPanelItem& operator=(const sPanelItem&) = delete;

    std::int32_t kind = kText;
    std::unique_ptr<TweenEffect> tween;
    PlumoFont* font = nullptr;  // not owned
    std::wstring text;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The text is the live figure counterValue points at.
    bool counting = false;
    std::int32_t counterStart = -1;
    std::int32_t* counterValue = nullptr;
    bool star = false;
    bool cup = false;
  };

  explicit Statistic(TGame* game);
  ~Statistic() override;
  Statistic(const Statistic&) = delete;
  Statistic& operator=(const Statistic&) = delete;

  // Takes the focus and labels the buttons; outside classic the opening page closes at once.
  void AddedToManager(WidgetManager* manager) override;
  // Hands the screen to the application's deferred deletion.
  void RemovedFromManager(WidgetManager* manager) override;
  // The fixed step: sparkles, comments, the veil, the close, the count-ups, particles.
  void Update() override;
  // The frame step: stars, the panel and its items, the buttons, the information window.
  void UpdateF(float dt) override;
  // The veil, the page by letter and mode, the zone outlines and the information window.
  void Draw(Graphics* g) override;
  using Widget::Resize;
  // Also puts the buttons at their first places for the letter.
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void KeyDown(std::int32_t key) override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  // Any press turns the result page to skip mode.
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  using ButtonListener::ButtonPress;
  // Starts the closing animation; the close follows once it has ended.
  void ButtonDepress(std::int32_t id) override;
  // The focus comes back when an actor above the screen closes.
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // The opening page's first-time tutorial: started from AddedToManager in classic mode, then
  // driven by the drawer's messages.
  static constexpr const char* kTutorialGroup = "STATISTIC_FIRST_TUTORIAL";
  void StartTutorial();
  void OnTutorialMessage(std::string text) override;

  // Closes the screen on the Stage with the code and transition for its letter and choice.
  void CloseWithResult();
  void UpdateCounters();
  // One more star at the next place of the row.
  void AddStar();
  // Opens the information window of the opening page's zone under the point.
  void UpdateHover(std::int32_t x, std::int32_t y);

  void DrawOpeningPage(Graphics* g);
  void DrawClassicResult(Graphics* g);
  void DrawSurvivalResult(Graphics* g);
  void DrawRelaxResult(Graphics* g);
  void DrawLostResult(Graphics* g);
  // The text of zone n (counted from 1) in its box beside the information window.
  void DrawZoneInfo(Graphics* g, std::int32_t n);
  // The value in FONT_BIG_GOLD, centred on x.
  static void DrawBigNumber(Graphics* g, std::int32_t x, std::int32_t y, std::int32_t value);
  // At most cap's opacity; texts are centred on their place plus (ox, oy).
  void DrawPanelItem(const sPanelItem& item, Graphics* g, std::int32_t ox, std::int32_t oy,
                     std::int32_t cap);

  TGame* GetLevel() const { return mGame; }
  bool IsIntro() const { return mResult == 'i'; }

  std::vector<SharedItemRef<PlumoImage>> mPortraits;
  std::int32_t mPortraitX = 0;
  std::int32_t mPortraitY = 0;
  DialogButton* mOkButton = nullptr;      // owned as a child widget
  DialogButton* mReplayButton = nullptr;  // owned as a child widget
  TGame* mGame = nullptr;                 // not owned
  bool mGoalsShown = false;
  bool mGoalsSpeechDone = false;
  bool mSkipRequested = false;
  std::int32_t mReturnCount = 0;
  bool mClosing = false;
  std::vector<std::unique_ptr<sStarFade>> mStarFades;
  std::vector<std::unique_ptr<sShine>> mShines;
  char mResult = 'i';
  std::unique_ptr<TweenEffect> mPanelTween;
  bool mReplayChosen = false;
  std::int32_t mPanelBaseY = 0;
  SharedItemRef<PlumoImage> mSmileImage;
  SharedItemRef<PlumoImage> mGalImage;
  SharedItemRef<PlumoImage> mStarMiniImage;
  SharedItemRef<PlumoImage> mStarMini2Image;
  SharedItemRef<PlumoImage> mGoldCupImage;
  SharedItemRef<PlumoImage> mSilverCupImage;
  SharedItemRef<PlumoImage> mClockImage;
  bool mSpeechTriggered = false;
  bool mSpeechDone = false;
  std::array<float, 4> mCupAnim{};
  std::vector<std::unique_ptr<sPanelItem>> mElements;
  std::int32_t mLevelPart = 0;
  std::int32_t mSmilesPart = 0;
  std::int32_t mTrophyPart = 0;
  // The cup's own score, the trophy part beyond the level score: the cup row shows it, so that
  // the rows add up to the total.
  std::int32_t mCupPart = 0;
  std::int32_t mTotal = 0;
  std::int32_t mTimeBonusPart = 0;
  std::wstring mTimeText;
  std::int32_t mLevelStars = 0;
  bool mTotalCounting = true;
  std::int32_t mTotalShown = 0;
  std::int32_t mTotalTarget = 0;
  std::int32_t mBonusShown = 0;
  bool mBonusCounting = false;
  std::int32_t mBonusTarget = 0;
  bool mParticlesOn = false;
  std::unique_ptr<ParticleSystem> mParticles;
  std::vector<bool> mItemStarted;
  std::unique_ptr<FadeAnim> mFade;
  std::int32_t mHoverZone = -1;
  std::int32_t mLastHoverZone = -1;
  std::unique_ptr<TweenEffect> mInfoTween;
  bool mInfoOpened = false;
  bool mInfoVisible = false;
  bool mShowZones = false;

 private:
  // What a page reads from the tween that carries its panel.
  struct PanelFrame {
    std::int32_t px = 0;
    std::int32_t py = 0;
    std::int32_t alpha = 0;
    std::int32_t offset = 0;
    std::int32_t rel = 0;  // offset - mPanelBaseY
  };

  void LoadLayout();
  void CreateButtons();
  void CreateShines();
  void ComputeFigures();
  void LoadPictures();
  void BuildResultPanel();
  sPanelItem& AddPanelItem(std::int32_t kind, Point at);
  void TrimZones();
  void SetButtonLabels();
  static void StepShine(sShine& shine);
  void StepItems(float dt);
  void FinishItem(sPanelItem& item, std::size_t k);
  void PlaceButtons();
  void StepInfoWindow(float dt);
  PanelFrame FrameOf(const TweenEffect& tween) const;
  void DrawShines(Graphics* g, std::int32_t dy);
  void DrawStars(Graphics* g, const PanelFrame& frame);
  // The survival, relax and lost panel, ready for its texts.
  PanelFrame DrawSmallPanel(Graphics* g);
  void EndSmallPanel(Graphics* g, bool particles);
  std::wstring ZoneText(std::int32_t n) const;
  // "stage - n" with n the level's place in its stage, 1 to 8.
  static std::wstring LevelNumberText(std::int32_t level);
};

}  // namespace Plumo
