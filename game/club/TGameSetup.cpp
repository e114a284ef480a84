// The set-up steps of the level: each makes the manager of its part of the floor.
#include "game/club/ClientsManager.h"
#include "game/club/GameGraph.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/menus/interior/interierManager.h"

// Makes the interior's manager and loads its decor at once; the steps below follow the same
// pattern of making a manager and then preparing it.
void TGame::InitInterierManager() {
  interiorManager = new Plumo::interierManager();
  interiorManager->LoadStageDecor();
}

void TGame::InitStaffManager() {
  // The own pointer holds the lifetime and the plain one is for use, so the plain one must not be
  // deleted.
  ownStaffManager = std::make_unique<Plumo::Staff_manager>(this);
  staffManager = ownStaffManager.get();
}

void TGame::InitLevelSettings() {}

void TGame::InitClientsManager() {
  ownClientsManager = std::make_unique<Plumo::ClientsManager>(this);
  clientsManager = ownClientsManager.get();
  // The plain pointer is set first, so whatever Init reaches through the level already finds the
  // manager.
  clientsManager->Init();
  clientsReady = 1;
}

void TGame::InitGameGraph() {
  ownGameGraph = std::make_unique<Plumo::GameGraph>();
  gameGraph = ownGameGraph.get();
  gameGraph->game = this;
  gameGraph->Build();
}

void TGame::InitTasks() {
  // A list that already exists is kept together with its progress.
  if (taskList != nullptr) return;
  ownTaskList = std::make_unique<Plumo::TaskList>(this);
  taskList = ownTaskList.get();
  taskList->Init();
}

void TGame::InitUIFolderManager() {
  uiFolderManager = new Plumo::UI_folder_manager(this);
  uiFolderManager->Setup();
}
