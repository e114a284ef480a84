/*
 * Owns the HUD folders and a particle system and passes ticks, drawing and queries on to them.
 * Setup puts the staff button in before the task board, and this order also decides the drawing
 * and the list CollectObjects builds. A stopped level freezes the folders but not the particles,
 * which advance once particlesOn is set and are rendered either way.
 */
#include "game/club/UI_folder_manager.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/Staffs_UI_button.h"
#include "game/club/TGame.h"
#include "game/club/Task_UI_tablo.h"
#include "game/club/UI_button.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

UI_folder_manager::sUI_folder::sUI_folder() {
  x = 0.0f;
  y = 0.0f;
  offsetX = 0;
  offsetY = 0;
  width = kSize;
  height = kSize;
  instanceId = -1;
  working = false;
  progress = 0;
  workLength = 0;
}

UI_folder_manager::sUI_folder::~sUI_folder() {
  // The folder owns its children, so code that gets them from CollectObjects must not delete them.
  for (Object* child : children) delete child;
}

UI_folder_manager::UI_folder_manager(TGame* level) : mLevel(level) {}

UI_folder_manager::~UI_folder_manager() {
  folders.clear();
  if (particles) particles->Shutdown();
  particles.reset();
}

void UI_folder_manager::Setup() {
  // Folders are appended without clearing, so a second call would add another staff button and
  // board.
  AddStaffButton(0);
  AddTaskBoard();
  particlesOn = false;
  particles = std::make_unique<ParticleSystem>();
  particles->Init();
}

void UI_folder_manager::AddStaffButton(std::int32_t index) {
  auto button = std::make_unique<Staffs_UI_button>();
  button->Init(index);
  folders.push_back(std::move(button));
}

void UI_folder_manager::AddTaskBoard() {
  auto board = std::make_unique<Task_UI_tablo>();
  board->Init();
  folders.push_back(std::move(board));
}

void UI_folder_manager::Update() {
  if (mLevel == nullptr || !mLevel->stopped) {
    for (const auto& folder : folders) folder->Update();
  }
  if (particlesOn && particles) particles->Update();
}

void UI_folder_manager::UpdateF(float dt) {
  if (particlesOn && particles) particles->Tick(dt);
}

void UI_folder_manager::Draw(Graphics& g) {
  for (const auto& folder : folders) folder->Draw(g);
  g.SetColor(Color(255, 255, 255, 255));
  if (particles) particles->Render(&g);
}

void UI_folder_manager::CollectObjects(std::vector<Object*>& list) const {
  for (const auto& folder : folders) {
    // The children of an open folder come just before the folder itself. The caller's list is
    // added to, not cleared.
    if (folder->open) list.insert(list.end(), folder->children.begin(), folder->children.end());
    list.push_back(folder.get());
  }
}

std::int32_t UI_folder_manager::FindOpenFolder() const {
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (folders[i]->open) return static_cast<std::int32_t>(i);
  return -1;
}

void UI_folder_manager::ClearHover() {
  for (const auto& folder : folders) folder->hovered = false;
}

void UI_folder_manager::NotifyMoneyChanged() {
  for (const auto& folder : folders)
    if (folder->open) folder->DrawInFolder(true);
}

void UI_folder_manager::RefundPendingWork() {
  if (mLevel == nullptr) return;
  for (const auto& folder : folders) {
    auto* button = dynamic_cast<UI_button*>(folder.get());
    // The refund is the price as it stands now, not a stored amount, and working stays set, so a
    // second call would pay again. The task board is no UI_button and is passed over.
    if (button != nullptr && button->working) mLevel->AddMoney(button->GetPrice());
  }
}

}  // namespace Plumo
