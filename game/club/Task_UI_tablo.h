// The task board on the HUD: glows after a while without task progress and opens the task
// dialog when clicked. The tasks themselves are drawn by the task list.
#pragma once

#include <cstdint>
#include <vector>

#include "game/club/UI_folder_manager.h"

namespace Plumo {

class Task_UI_tablo : public UI_folder_manager::sUI_folder {
 public:
  static constexpr const char* kGlowPicture = "data/game_tutorial/glow_task";
  static constexpr const char* kBoardPicture = "data/ingame/task_ui";
  static constexpr const char* kBoardPicture2 = "data/ingame/task_ui_2";
  static constexpr std::int32_t kClickPriority = 101;
  // Idle ticks before the glow, its step and the reversals it runs.
  static constexpr std::int32_t kGlowAfter = 1000;
  static constexpr std::int32_t kGlowStep = 10;
  static constexpr std::int32_t kGlowReversals = 10;
  static constexpr std::int32_t kGlowOffsetX = -3;
  static constexpr std::int32_t kGlowOffsetY = -8;

  Task_UI_tablo();
  ~Task_UI_tablo() override;

  // Place, clickable rectangle, priority and pictures from the settings tables.
  void Init();
  void Draw(Graphics& g) override;
  void Update() override;
  // Stops the level and asks for the task dialog.
  void MouseDown() override;

  std::int32_t idleTicks = 0;
  std::vector<SharedItemRef<PlumoImage>> glowPictures;
  bool glowing = false;
  std::int32_t glowPhase = 0;
  std::int32_t glowAlpha = 0;
  std::int32_t glowStep = kGlowStep;
};

}  // namespace Plumo
