// The full-screen bonus chooser the slot panel opens: its background comes in through an opening
// effect, with the list of owned bonuses, a vertical slider and an OK button following it. OK
// plays the closing; once it has ended the panel saves its slots and the Stage closes the window.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/devices/bonus_ui/BonusUiSupport.h"

class TweenEffect;

namespace Plumo {
class ButtonWidget;
class Slider;
}  // namespace Plumo

namespace gameSystem {

class bonusDrawer;
class bonusSelectorItemView;

class bonusSelector : public Plumo::Widget,
                      public Plumo::ButtonListener,
                      public Plumo::SliderListener {
 public:
  struct cantLoadFile : std::exception {};

  static constexpr std::int32_t kOkButtonId = 0;
  static constexpr std::int32_t kSliderId = 1;
  // The list shows this many tabs at once; with no more the slider stays hidden.
  static constexpr std::size_t kVisibleTabs = 3;
  // The background's effect stands this far above the content origin.
  static constexpr std::int32_t kEffectRise = 34;
  static constexpr const wchar_t* kOkTextKey = L"BonusSelector.oKButton.Text";
  static constexpr const char* kBackgroundPicture = "data/bonuses/selector_bg";
  // The pictures, in the order of images.
  static constexpr const char* kPictures[] = {"data/bonuses/buttons/b_ok",
                                              "data/bonuses/buttons/b_ok_a",
                                              "data/bonuses/scroll_line", "data/bonuses/scroll"};
  enum Picture : std::size_t { kOk, kOkOver, kScrollLine, kScrollThumb, kPictureCount };

  // Reads bonusSelector.json (throws cantLoadFile when it is missing or not JSON) and makes the
  // list, which may throw its own cantLoadFile.
  bonusSelector();
  ~bonusSelector() override;

  // The OK button, the focus, the list and the slider.
  void AddedToManager(Plumo::WidgetManager* m) override;
  // Queues itself for deletion and clears the tutorial's list.
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  // Saves and closes once the closing has ended; OK and slider follow the effect.
  void Update() override;
  void UpdateF(float dt) override;
  void Draw(Plumo::Graphics* g) override;
  // Always the whole screen.
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  // F4 reads the layout again; a broken file keeps the current one.
  void KeyDown(std::int32_t key) override;
  // Clicks beside the children end here.
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  // OK starts the closing and hides OK and slider.
  void ButtonDepress(std::int32_t id) override;
  void SliderValueChanged(std::int32_t id, double value) override;

  // Reads the file; throws cantLoadFile when it is missing or not JSON.
  void LoadJSON();
  // The same from text in memory.
  void LoadJSON(const char* text, std::size_t size);
  // The effect's vertical offset less its final one: 0 once the opening has settled.
  std::int32_t GetContentOffsetY() const;

  // Child; made when the window is added.
  Plumo::Slider* slider = nullptr;
  bool fewItems = false;
  // The panel that opened the window; not owned.
  bonusDrawer* drawer = nullptr;
  // The effect's opacity, for the list.
  std::int32_t effectAlpha = 0;
  std::vector<BonusPicture> images;
  // Child; made when the window is added.
  Plumo::ButtonWidget* okButton = nullptr;
  // Child once the window is added; owned either way.
  bonusSelectorItemView* itemView = nullptr;
  std::unique_ptr<TweenEffect> effect;
  std::int32_t finalOffset = 0;
  // widget_width and widget_height are read and not used.
  BonusSelectorLayout layout;

 private:
  void LoadImages();
  void CreateOkButton();
};

}  // namespace gameSystem
