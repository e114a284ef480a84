// The credits screen the options dialog shows as the Stage actor "Help": a background, the
// credit lines scrolling up in a loop under a cover with the title, and a Back button. It also
// keeps a small picture book whose pages the arrow keys turn; its Next and Prev buttons stay
// hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/menus/credits/HelpLayout.h"

namespace Plumo {

class ButtonWidget;
class Graphics;
class WidgetManager;

class HelpWidget : public Widget, public ButtonListener {
 public:
  using ImageRef = SharedItemRef<PlumoImage>;

  static constexpr std::int32_t kBackId = 0;
  static constexpr std::int32_t kNextId = 1;
  static constexpr std::int32_t kPrevId = 2;
  static constexpr std::int32_t kLeftKey = 0;
  static constexpr std::int32_t kRightKey = 3;
  static constexpr std::int32_t kEscapeKey = 24;

  // Always in credits mode, whatever the letter.
  explicit HelpWidget(char mode);
  ~HelpWidget() override;
  HelpWidget(const HelpWidget&) = delete;
  HelpWidget& operator=(const HelpWidget&) = delete;

  void AddedToManager(WidgetManager* m) override;
  // Queues itself for deletion: the Stage never deletes its actors' widgets.
  void RemovedFromManager(WidgetManager* m) override;
  void Update() override;
  void UpdateF(float elapsed) override;
  void Draw(Graphics* g) override;
  void KeyDown(std::int32_t key) override;
  virtual void CreateButtons();

  void ButtonDepress(std::int32_t id) override;

  void LoadLayout();

  char mMode = 'c';
  std::int32_t mPage = 0;
  std::int32_t mPageCount = 0;
  // One picture, drawn full-screen: the book's current page.
  std::vector<ImageRef> mPagePictures;
  ImageRef mCoverImage;
  std::vector<CreditLine> mCreditLines;
  double mScrollStep = 0.0;
  std::int32_t mFreezeTime = 0;
  std::int32_t mStartY = 0;
  std::int32_t mLastTextLimitY = 0;
  std::int32_t mCoverX = 0;
  std::int32_t mCoverY = 0;
  std::int32_t mScrollTicks = 0;
  double mScrollOffset = 0.0;
  GameScreens::HelpPoint mNextPos;
  GameScreens::HelpPoint mPrevPos;
  GameScreens::HelpPoint mBackPos;
  Rect mButtonRect;
  ButtonWidget* mBackButton = nullptr;  // children
  ButtonWidget* mNextButton = nullptr;
  ButtonWidget* mPrevButton = nullptr;

 private:
  void ShowOnlyBack();
  void ShowPage(std::int32_t page, bool backward);
  void DrawCredits(Graphics* g);

  // Back was pressed: later presses only sound.
  bool mClosing = false;
};

}  // namespace Plumo
