// The invisible host under the main menu for the whole run: restores the last player's profile,
// volumes and cursor choice, shows the main menu, swaps it for the game manager when play starts,
// closes its own actor when the player quits, and shows a fresh main menu when the game manager's
// actor closes while the run loop still runs.
#pragma once

#include <cstdint>
#include <string>

#include "framework/widgets/Widget.h"
#include "game/shell/StageListener.h"

namespace GameScreens {
class MainMenu;
}

namespace Plumo {

class GameManager;

class TMainMenu_Parent : public Widget, public GameTheater::StageListener {
 public:
  static constexpr std::int32_t kMainMenuScreen = 0;
  static constexpr std::int32_t kGameManagerScreen = 1;
  // The user made current when the last one cannot be loaded.
  static constexpr wchar_t kFallbackUser[] = L"Player";

  TMainMenu_Parent();
  // Deletes a main menu still held; the game manager is the application's to delete.
  ~TMainMenu_Parent() override;
  TMainMenu_Parent(const TMainMenu_Parent&) = delete;
  TMainMenu_Parent& operator=(const TMainMenu_Parent&) = delete;

  // Creates the main menu; the host has no children to hand the manager to.
  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  // Nothing, not even the update count.
  void Update() override;

  // 0 the main menu, 1 the game manager; other values and a screen already held do nothing.
  void CreateScreen(std::int32_t which);
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  GameScreens::MainMenu* GetMainMenu() const { return mMainMenu; }
  GameManager* GetGameManager() const { return mGameManager; }

 private:
  // The last user's profile, the owned bonuses and the profile's volumes and cursor choice.
  void RestoreProfile();

  GameScreens::MainMenu* mMainMenu = nullptr;
  GameManager* mGameManager = nullptr;
};

}  // namespace Plumo
