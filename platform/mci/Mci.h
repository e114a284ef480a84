// File music in place of the media control interface's "mpegvideo" device: one MP3 file at a
// time, decoded with libmpg123 while it plays through a mixer voice. The file name goes straight
// to the decoder; no command text is ever built from it.
#pragma once

namespace platform::mci {

constexpr int kVolumeMax = 1000;

// Closes any open music first. False when no output opens or the file cannot be read or decoded;
// nothing sounds then.
bool openMusic(const char* path);
// Plays the open music from its beginning; with repeat it loops without a gap.
void playMusic(bool repeat);
// 0..kVolumeMax, linear in amplitude; values outside are clamped.
void setMusicVolume(int volume);
void stopMusic();
void closeMusic();
bool musicOpen();

}  // namespace platform::mci
