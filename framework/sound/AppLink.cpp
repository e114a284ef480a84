/*
 * Each function tests gApp before using it, so sound code may call at any time: without an
 * application, questions get a fixed answer and the setters do nothing.
 */
#include "framework/sound/AppLink.h"

#include "framework/app/PlumoAppBase.h"

namespace Plumo::AppLink {

bool IsSoundDisabled() { return gApp && gApp->IsSoundDisabled(); }

bool IsForeground() { return !gApp || gApp->IsForeground(); }

bool IsMuted() { return gApp && gApp->IsMuted(); }

bool HasRunLoopEnded() { return gApp && gApp->HasRunLoopEnded(); }

void SetNoSoundDevice(bool noSound) {
  if (gApp) gApp->mSoundDisabled = noSound;
}

void StoreMusicVolume(std::int32_t volume) {
  if (gApp) gApp->mMusicVolume = volume;
}

}  // namespace Plumo::AppLink
