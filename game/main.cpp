// Program entry: the game application's start-up, its run loop and its end.
#include <memory>

#include "game/shell/GameApp.h"

int main() {
  auto app = std::make_unique<Plumo::GameApp>();
  if (!app->Init()) {
    // Another instance running ends quietly; an error that stopped start-up ends with 1.
    return app->HasFailed() || app->IsShuttingDown() ? 1 : 0;
  }
  app->Run();
  return app->HasFailed() ? 1 : 0;
}
