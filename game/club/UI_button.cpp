/*
 * Runs the button's clock and its click. Update steps the effects, finishes timed work, then
 * compares the level's money with the price and lets the subclass refresh its state. A click tests
 * in turn for a won level, a lock, a held object and the money, then either pays and activates or
 * shows a message. Price and action come from the subclass through virtual methods.
 */
#include "game/club/UI_button.h"

#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

constexpr std::int32_t kLastLockedLevel = 3;

void PlaySound(std::int32_t id) {
  if (TAudio* audio = TInstances::Instance().Audio) audio->PlaySample(id, true);
}

// Zero and negative settings count as not given, which also keeps attentionEvery at 1 or more for
// the remainder in StepAttention.
std::int32_t SettingOr(std::int32_t value, std::int32_t fallback) {
  return value > 0 ? value : fallback;
}

}  // namespace

UI_button::UI_button() : infoPicture(LoadClubPicture(kInfoPicture)) {
  if (params != nullptr) {
    attentionStep = SettingOr(params->blinkStep, kBlinkStep);
    attentionEvery = SettingOr(params->blinkEvery, kBlinkEvery);
    attentionCycles = SettingOr(params->attentionCycles, kAttentionCycles);
  }
}

UI_button::~UI_button() = default;

void UI_button::ShowInfo(std::int32_t px, std::int32_t py, const std::wstring& text) {
  infoX = px;
  infoY = py;
  infoText = text;
  infoShown = true;
}

void UI_button::SetPulse(bool on) {
  if (on) {
    buttonPulseOn = true;
  } else {
    pulseFadeOut = true;
    buttonPulseOn = false;
  }
}

void UI_button::Pay() {
  if (game != nullptr) game->money -= GetPrice();
}

void UI_button::Update() {
  if (buttonPulseOn) StepPulse();
  StepInfo();
  if (WorkStep()) {
    working = false;
    progress = 0;
    OnWorkDone();
  }
  // Checked after OnWorkDone, so money changed there already counts this tick, and before
  // RefreshState, which can then read the result.
  affordable = game != nullptr && game->money >= GetPrice();
  RefreshState();
  if (attention) StepAttention();
}

void UI_button::StepPulse() {
  if (buttonPulseAlpha > 0 && buttonPulseAlpha < 255) {
    buttonPulseAlpha += buttonPulseStep;
  } else {
    buttonPulseStep = -buttonPulseStep;
    if (pulseFadeOut) buttonPulseStep = std::abs(buttonPulseStep);
    buttonPulseAlpha += buttonPulseStep;
  }
  if (pulseFadeOut && buttonPulseAlpha >= 255) {
    buttonPulseAlpha = 255;
    pulseFadeOut = false;
    buttonPulseOn = false;
  }
}

void UI_button::StepInfo() {
  // The fade takes 255 / 5 = 51 ticks each way and lands exactly on 0 and 255. The timer is
  // cleared while the window closes, so a new message during the fade-out gets a full hold and
  // brightens from the alpha reached.
  if (infoShown) {
    if (++infoTimer > kInfoHold) infoShown = false;
    infoAlpha = infoAlpha >= 255 ? 255 : infoAlpha + kInfoFade;
    return;
  }
  infoTimer = 0;
  infoAlpha = infoAlpha > 0 ? infoAlpha - kInfoFade : 0;
}

void UI_button::StepAttention() {
  const std::int32_t tick = game != nullptr ? game->tickCount : 0;
  if (attentionEvery <= 0 || tick % attentionEvery != 0) return;
  // With step 10, alpha takes 26 steps up to 260, cut to 255, and 26 down to -5, cut to 0. That is
  // one cycle, so three cycles last 156 steps.
  attentionAlpha += attentionStep * attentionDirection;
  if (attentionAlpha >= 255) {
    attentionAlpha = 255;
    attentionDirection = -attentionDirection;
  }
  if (attentionAlpha <= 0) {
    ++attentionCount;
    attentionDirection = 1;
    attentionAlpha = 0;
    if (attentionCount >= attentionCycles) {
      attentionCount = 0;
      attention = false;
    }
  }
}

void UI_button::MouseDown() {
  if (game == nullptr || game->won) return;
  if (locked) {
    game->BlinkFirstButton();
    const Levels_Manager& levels = Levels_Manager::Instance();
    const bool early = levels.IsClassic() && levels.GetCurrentLevel() >= 1 &&
                       levels.GetCurrentLevel() <= kLastLockedLevel;
    ShowInfo(kMessageX, kMessageY,
             DefaultText(early ? L"IDS_UI_BUTTON_ERR_MESSAGE_LOCKED"
                               : L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF"));
    return;
  }
  if (game->heldObjectId != -1) return;
  PlaySound(SoundIds::Button_Click);
  // Compares the money of this moment, not the affordable flag of the last tick; an equal amount
  // is enough. Pay runs first, as GetPrice is asked anew and would give another price if Activate
  // changed it.
  if (game->money >= GetPrice()) {
    Pay();
    Activate();
  } else {
    game->BlinkButton(instanceId);
    ShowInfo(kMessageX, kMessageY, DefaultText(L"IDS_UI_BUTTON_ERR_MESSAGE_NOT_ENOUGH"));
  }
  highlighted = false;
}

void UI_button::MouseEnter() {
  if (working || !affordable || locked) return;
  // hovered stays set until the folder manager's ClearHover, so the sound plays once per visit.
  if (!hovered) PlaySound(SoundIds::Button_Over);
  hovered = true;
  highlighted = true;
}

}  // namespace Plumo
