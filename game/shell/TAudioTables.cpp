// The audio helper's look-ups in the game application's sound, voice and music tables. Without
// the tables nothing is found: no sample is loaded and no music path is given.
#include "game/shell/TAudio.h"

std::int32_t TAudio::LoadTableSound(std::int32_t) { return -1; }

std::int32_t TAudio::LoadClientVoice(std::int32_t, std::int32_t) { return -1; }

std::wstring TAudio::MusicPath(std::int32_t) const { return {}; }
