// The comics screen: a picture story read from its script, shown on the stage as "Comics". It
// plays its scenes on two clocks (the scene clock stops while a caption waits, the run clock never
// does), steps objects, layers, zooms and captions, fades to black between scenes, draws the
// caption box and the click prompt, and closes itself after the last scene or on Skip.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/comics/ComicsAssets.h"
#include "game/comics/ComicsModel.h"

namespace Plumo {

class ButtonWidget;
class PlumoFont;

class Comics : public Widget, public ButtonListener {
 public:
  // The speaker pictures, avatar 1 to 6.
  static constexpr std::array<const wchar_t*, 6> kAvatarFiles = {
      L"data/comics/avatars/gristleman", L"data/comics/avatars/albert", L"data/comics/avatars/elly",
      L"data/comics/avatars/daisy",      L"data/comics/avatars/dealer", L"data/comics/avatars/sec"};
  static constexpr const wchar_t* kPaddleFile = L"data/comics/paddleimage";
  static constexpr std::int32_t kSkipButtonId = 0;
  static constexpr std::int32_t kComicsMusic = 11;
  static constexpr std::int32_t kSpaceKey = 4;
  static constexpr std::int32_t kEscapeKey = 24;
  // Updates spent waiting before the prompt clicks itself.
  static constexpr std::int32_t kIdleClickTicks = 300;
  // A caption hurried by a click types this fast and waits for the player.
  static constexpr float kHurriedSpeed = 100.0f;

  // Builds the comic of that number with the application's cache, sound manager and texts.
  explicit Comics(std::int32_t number);
  // The same with other assets, which must outlive the comic.
  Comics(std::int32_t number, ComicsAssets& assets);
  ~Comics() override;
  Comics(const Comics&) = delete;
  Comics& operator=(const Comics&) = delete;

  void AddedToManager(WidgetManager* manager) override;
  void RemovedFromManager(WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float dt) override;
  void Draw(Graphics* g) override;
  void KeyDown(std::int32_t key) override;
  using Widget::MouseDown;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  using Widget::MouseUp;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void ButtonDepress(std::int32_t id) override;

  // Reads the caption box height from the shared settings.
  void LoadSettings();
  // Reads the comic's own script into mScenes.
  void LoadScript();
  void CreateSkipButton();

  // The application's focus hooks: the current comics sound pauses and comes back.
  void PauseSound();
  void ResumeSound();
  // The Skip action: as the Skip button, Escape and the end of the last scene do.
  void Skip() { ButtonDepress(kSkipButtonId); }

  std::int32_t GetLevel() const { return mComicsNumber; }

  // The timeline, one frame of it.
  void StepFrame(float dt);
  void ResetSceneClock();
  void FadeOutStep();
  void FadeInStep();
  void StepLayers(float dt);
  void StepZooms(float dt);
  void StepObjects(float dt);
  void StepTexts();
  void ZoomInStep(std::size_t zoom, float dt);
  void ZoomOutStep(std::size_t zoom, float dt);
  float ViewWidth() const;
  float ViewHeight() const;
  void ZoomViewOrigin(std::size_t zoom, double& x, double& y) const;
  void ClampView(double& x, double& y) const;
  void RunActionList(std::int32_t position);
  void RunAction(std::int32_t type, std::int32_t value);
  void RestartAnimations(ComicsObject& layer, float runTime);

  // The caption box of caption `index` of the current scene.
  void DrawTextBox(Graphics* g, std::size_t index);
  // How many leading characters of `text` fit one caption line.
  std::size_t FindLineBreak(const std::wstring& text) const;

  // The scene being played; null for a comic without scenes.
  ComicsScene* CurrentScene();
  const ComicsScene* CurrentScene() const;

  ComicsPicture mPaddleImage;
  std::vector<ComicsPicture> mAvatars;
  std::vector<ComicsScene> mScenes;
  double mViewX = 0.0;
  double mViewY = 0.0;
  PlumoTeskuTransform mViewTransform;
  float mZoom = 1.0f;
  float mZoomTarget = 1.0f;
  std::int32_t mCurrentSoundId = -1;
  bool mFinished = false;
  std::int32_t mFadeAlpha = 0;
  bool mFadedOut = false;
  bool mFadedIn = false;
  bool mFading = false;
  bool mSceneSwitched = false;
  float mSceneTime = 0.0f;
  float mRunTime = 0.0f;
  bool mClockPaused = false;
  bool mWaitingForClick = false;
  std::int32_t mShownText = 0;
  std::int32_t mBlinkAlpha = 0;
  std::int32_t mBlinkStep = 10;
  std::int32_t mIdleTicks = 0;
  bool mStartMusic = false;
  bool mMusicStarted = false;
  bool mMusicStopped = false;
  std::int32_t mComicsNumber = 0;
  std::int32_t mSceneCount = 0;
  std::int32_t mCurrentScene = 0;
  Rect mSkipButtonRect{4, 4, 157, 47};
  std::int32_t mSkipButtonX = 850;
  std::int32_t mSkipButtonY = 8;
  std::int32_t mTextAreaSize = 0;
  ButtonWidget* mSkipButton = nullptr;  // a child widget
  bool mClosing = false;

 private:
  Comics(std::int32_t number, std::unique_ptr<ComicsAssets> own, ComicsAssets* assets);

  // The number of multiples of 10 the update counter passed since the last frame.
  std::int32_t ClockTicks();
  // One pass over objects or layers; layers run on the run clock behind their gate.
  void StepRecords(std::vector<ComicsObject>& records, bool layers, std::int32_t ticks, float dt);
  void StepAnimations(ComicsObject& record, bool layers, std::int32_t ticks, float dt);
  // Erases the objects and layers an action removed.
  void PurgeRemoved();
  void DrawRecords(Graphics* g, const std::vector<ComicsObject>& records);
  void DrawBars(Graphics* g);
  void DrawPrompt(Graphics* g);

  std::unique_ptr<ComicsAssets> mOwnAssets;
  ComicsAssets* mAssets;
  // The update counter at the last frame; -1 counts a counter of 0 as passed.
  std::int32_t mLastClockCount = 0;
  std::int32_t mTicksThisFrame = 0;
};

}  // namespace Plumo
