/*
 * Counts the ticks since the last task progress and pulses a glow beneath the title once the wait
 * is over. Progress arrives through the task list's changed flag, which Update reads and clears. A
 * click stops the level and asks its owner widget for the dialog; the folder manager skips Update
 * while the level is stopped, so wait and glow stand still meanwhile.
 */
#include "game/club/Task_UI_tablo.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_button.h"
#include "game/data/TXML_params.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TGameWidget.h"

namespace Plumo {

Task_UI_tablo::Task_UI_tablo() = default;
Task_UI_tablo::~Task_UI_tablo() = default;

void Task_UI_tablo::Init() {
  if (params != nullptr) {
    x = static_cast<float>(params->taskUI_x);
    y = static_cast<float>(params->taskUI_y);
    offsetX = params->taskUIPic.x;
    offsetY = params->taskUIPic.y;
    width = params->taskUIPic.w;
    height = params->taskUIPic.h;
  }
  clickPriority = kClickPriority;
  images.clear();
  images.push_back(LoadClubPicture(kBoardPicture));
  images.push_back(LoadClubPicture(kBoardPicture2));
  glowPictures.clear();
  glowPictures.push_back(LoadClubPicture(kGlowPicture));
}

void Task_UI_tablo::Update() {
  ++idleTicks;
  TaskList* tasks = game != nullptr ? game->taskList : nullptr;
  if (tasks != nullptr && tasks->changed) {
    idleTicks = 0;
    tasks->changed = false;
  }
  if (idleTicks >= kGlowAfter) glowing = true;
  if (!glowing || idleTicks % 2 != 0) return;
  // Without progress the glow starts on tick 1000 and moves every second tick: alpha climbs from 0
  // to 260, turns, falls to -10 and turns again. The tenth turn comes at the bottom, so the run
  // ends with alpha 0 and step +10, ready for the next. Progress during the glow resets the wait
  // but does not cut the run short.
  if (glowAlpha >= 255 || glowAlpha < 0) {
    glowStep = -glowStep;
    ++glowPhase;
  }
  glowAlpha += glowStep;
  if (glowPhase == kGlowReversals) {
    glowing = false;
    idleTicks = 0;
    glowPhase = 0;
  }
}

void Task_UI_tablo::Draw(Graphics& g) {
  if (glowing && !glowPictures.empty()) {
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, glowAlpha));
    if (PlumoImage* glow = glowPictures[0].Get())
      g.DrawImage(glow, TruncFloat(x) + kGlowOffsetX, TruncFloat(y) + kGlowOffsetY);
    g.SetColorizeImages(false);
  }
  g.SetFont(FONT_MAIN);
  g.SetColor(Color(255, 255, 255, 255));
  const TXML_params::Point at = params != nullptr ? params->textsTask : TXML_params::Point{};
  g.WriteString(DefaultText(L"IDS_Ui_Task"), at.x, at.y, -1, JUSTIFY_CENTER);
}

void Task_UI_tablo::MouseDown() {
  TGame::UpdateCursor(game, 1);
  if (game == nullptr) return;
  game->stateLetter = 'p';
  game->stopped = 1;
  if (TGameWidget* widget = game->GetOwner()) widget->OpenTaskDialog();
}

}  // namespace Plumo
