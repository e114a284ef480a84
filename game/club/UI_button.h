// The base of the priced HUD buttons: the picture (greyed when the player cannot afford it or it
// is locked), the price, a pulsing glow with its particle effect, the attention blink, an
// information window with a message and the progress of the button's timed work. A click checks
// the lock and the money, takes the price and starts the subclass's action.
#pragma once

#include <cstdint>
#include <string>

#include "game/club/UI_folder_manager.h"

namespace Plumo {

class UI_button : public UI_folder_manager::sUI_folder {
 public:
  static constexpr const char* kInfoPicture = "data/ui/infowindow";
  // Where the click's messages open.
  static constexpr std::int32_t kMessageX = 211;
  static constexpr std::int32_t kMessageY = 570;
  // Ticks the information window stays wanted, and its fade per tick.
  static constexpr std::int32_t kInfoHold = 300;
  static constexpr std::int32_t kInfoFade = 5;
  // The information window's text box.
  static constexpr std::int32_t kInfoTextX = 21;
  static constexpr std::int32_t kInfoTextY = 17;
  static constexpr std::int32_t kInfoTextWidth = 155;
  static constexpr std::int32_t kInfoTextHeight = 84;
  static constexpr std::int32_t kPulseEmitter = 38;
  static constexpr std::int32_t kPulseLifetime = 999999;
  // Pictures of the object's list.
  static constexpr std::int32_t kNormalPicture = 0;
  static constexpr std::int32_t kDisabledPicture = 2;
  static constexpr std::int32_t kAttentionPicture = 3;
  // Fixed values of the settings tables, used when the tables give none.
  static constexpr std::int32_t kBlinkStep = 10;
  static constexpr std::int32_t kBlinkEvery = 1;
  static constexpr std::int32_t kAttentionCycles = 3;

  UI_button();
  ~UI_button() override;

  void Draw(Graphics& g) override;
  void Update() override;
  void MouseDown() override;
  // Lights the button when it could be used; the level offers no HUD folder to it.
  void MouseEnter() override;

  // -1: no price.
  virtual std::int32_t GetPrice() { return -1; }
  virtual void Init(std::int32_t) {}
  virtual void Activate() {}
  virtual void OnWorkDone() {}
  virtual void RefreshState() {}

  // The window fades in at (x, y) with the text; a request while it shows keeps its timer.
  void ShowInfo(std::int32_t x, std::int32_t y, const std::wstring& text);
  // Off lets the pulse run up to full and stop there.
  void SetPulse(bool on);
  void Pay();
  void DrawFrame(Graphics& g, std::int32_t picture, std::int32_t cel);
  void DrawPrice(Graphics& g);

  // Not set before the first effect.
  std::int32_t pulseEffectId = -1;
  bool affordable = false;
  bool locked = false;
  bool infoShown = false;
  std::int32_t infoX = 0, infoY = 0;
  std::int32_t infoAlpha = 0;
  std::int32_t infoTimer = 0;
  std::wstring infoText;
  std::int32_t buttonPulseAlpha = 0;
  std::int32_t buttonPulseStep = 1;
  bool buttonPulseOn = false;
  bool pulseFadeOut = false;
  std::int32_t attentionAlpha = 0;
  std::int32_t attentionStep = kBlinkStep;
  std::int32_t attentionEvery = kBlinkEvery;
  std::int32_t attentionDirection = 1;
  std::int32_t attentionCount = 0;
  SharedItemRef<PlumoImage> infoPicture;

 private:
  void StepPulse();
  void StepInfo();
  void StepAttention();
  void DrawInfo(Graphics& g);
  std::int32_t attentionCycles = kAttentionCycles;
};

}  // namespace Plumo
