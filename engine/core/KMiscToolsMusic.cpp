// KMiscTools' background music. The media player gets the file name as a path of its own, never
// inside a command, so no name can change what is asked of it.
#include "engine/core/KMiscTools.h"
#include "platform/mci/Mci.h"

namespace {

constexpr std::int32_t kMciVolumeScale = 10;  // the player's volumes run 0..1000

bool gMusicOpen = false;

}  // namespace

void KMiscTools::playMusic(const char* fileName, std::int32_t volume, bool, bool) {
  stopMusic();
  // A file that cannot be opened stays silent; the failure is not reported.
  platform::mci::openMusic(fileName);
  // The volume is set before playing, so that music asked for quietly never starts loud.
  platform::mci::setMusicVolume(volume * kMciVolumeScale);
  platform::mci::playMusic(true);
  gMusicOpen = true;
}

void KMiscTools::setMusicVolume(std::int32_t volume) {
  if (!gMusicOpen) return;
  platform::mci::setMusicVolume(volume * kMciVolumeScale);
}

void KMiscTools::stopMusic() {
  if (!gMusicOpen) return;
  platform::mci::stopMusic();
  platform::mci::closeMusic();
  gMusicOpen = false;
}
