// The level's HUD folders: the staff button and the task board, updated and drawn over the club
// floor and offered to the level's pointer tests, with a particle system of their own for the task
// bursts and the staff effects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/club/TDevice.h"

class ParticleSystem;
class TGame;

namespace Plumo {

class Graphics;
class Object;

class UI_folder_manager {
 public:
  // A HUD object: a device of 54 x 54 clickable pixels that could hold children when open.
  class sUI_folder : public TDevice {
   public:
    static constexpr std::int32_t kSize = 54;

    sUI_folder();
    // Deletes the children.
    ~sUI_folder() override;
    // Nothing in this system draws into a folder.
    virtual void DrawInFolder(bool) {}

    std::vector<Object*> children;  // owned
    bool open = false;
    bool hovered = false;
  };

  // level: the level the folders belong to; may be null.
  explicit UI_folder_manager(TGame* level);
  ~UI_folder_manager();
  UI_folder_manager(const UI_folder_manager&) = delete;
  UI_folder_manager& operator=(const UI_folder_manager&) = delete;

  // The staff button at 0, the task board at 1, and the particle system.
  void Setup();
  void AddStaffButton(std::int32_t index);
  void AddTaskBoard();
  // The folders only while the level runs; the particles once switched on.
  void Update();
  void UpdateF(float dt);
  void Draw(Graphics& g);
  // The folders in order, an open folder's children before it.
  void CollectObjects(std::vector<Object*>& list) const;
  // -1 when no folder is open.
  std::int32_t FindOpenFolder() const;
  void ClearHover();
  void NotifyMoneyChanged();
  // Survival's end: the price of a button's running work comes back to the level.
  void RefundPendingWork();

  std::vector<std::unique_ptr<sUI_folder>> folders;
  bool particlesOn = false;
  std::unique_ptr<ParticleSystem> particles;

 private:
  TGame* mLevel;
};

}  // namespace Plumo
