// Stand-in for the comics player: registers itself as the open comics, pauses and resumes its
// sound when told, closes when skipped and queues itself for deletion when it leaves the tree.
#pragma once

#include <cstdint>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

namespace Plumo {

class Comics : public Widget {
 public:
  explicit Comics(std::int32_t level) : mLevel(level) {
    Resize(GameTheater::ScreenRect());
    TInstances::Instance().SetComics(this);
  }
  ~Comics() override {
    if (TInstances::Instance().GetComics() == this) TInstances::Instance().ClearComics();
  }

  void RemovedFromManager(WidgetManager* m) override {
    Widget::RemovedFromManager(m);
    if (gApp != nullptr) gApp->QueueForDeletion(this);
  }

  // Silences the current sound instance; ResumeSound gives it back.
  void PauseSound() { mSoundPaused = true; }
  void ResumeSound() { mSoundPaused = false; }
  // The player skips the scene.
  void Skip() { GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kFade); }

  std::int32_t GetLevel() const { return mLevel; }
  bool IsSoundPaused() const { return mSoundPaused; }

 private:
  std::int32_t mLevel = 0;
  bool mSoundPaused = false;
};

}  // namespace Plumo
