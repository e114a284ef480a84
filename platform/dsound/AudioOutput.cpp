/*
 * Opens and closes the audio output that drives the mixer. Users are counted under one mutex: the
 * first acquireOutput opens the configured kind and the last releaseOutput closes it. With a real
 * device SDL's thread calls pullFromDevice, otherwise pullFrames is called by hand, and both end
 * in Mixer::mix.
 */
#include "platform/dsound/AudioOutput.h"

#include <SDL.h>

#include <mutex>

#include "platform/dsound/Mixer.h"
#include "platform/win32/Exceptions.h"

namespace platform::dsound {
namespace {

constexpr Uint16 kDeviceFrames = 1024;

struct Output {
  std::mutex mutex;
  OutputKind kind = OutputKind::Device;
  // The kind that was opened. It can differ from kind when setOutputKind is called during use, and
  // closing must follow this one.
  OutputKind openKind = OutputKind::None;
  int users = 0;
  SDL_AudioDeviceID device = 0;
};

Output& output() {
  // Never deleted, so the mutex still exists for calls made during static destruction.
  static Output* o = new Output;
  return *o;
}

void pullFromDevice(void*, Uint8* stream, int bytes) {
  // SDL's audio thread is started for us: it gets its crash stack on its first pull.
  platform::prepareThreadForCrashes();
  // SDL gives bytes and the mixer counts frames: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) =
  // 1024 frames.
  Mixer::instance().mix(reinterpret_cast<std::int16_t*>(stream),
                        static_cast<std::size_t>(bytes) / (kOutputChannels * sizeof(std::int16_t)));
}

bool openDevice(Output& o) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kDeviceFrames;
  want.callback = &pullFromDevice;
  SDL_AudioSpec have{};
  // SDL converts when the hardware differs, so the mixer always sees its own format.
  o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (o.device == 0) {
    // Balances the SDL_InitSubSystem above, which SDL counts.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; without this the callback would not run.
  SDL_PauseAudioDevice(o.device, 0);
  return true;
}

void closeDevice(Output& o) {
  SDL_CloseAudioDevice(o.device);
  o.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

void setOutputKind(OutputKind kind) {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  o.kind = kind;
}

bool acquireOutput() {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  if (o.users > 0) {
    ++o.users;
    return true;
  }
  switch (o.kind) {
    case OutputKind::None:
      return false;
    case OutputKind::Virtual:
      break;
    case OutputKind::Device:
      if (!openDevice(o)) return false;
      break;
  }
  o.openKind = o.kind;
  o.users = 1;
  return true;
}

void releaseOutput() {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  // A release with no users is ignored, so the count cannot go below zero.
  if (o.users == 0 || --o.users > 0) return;
  if (o.openKind == OutputKind::Device) closeDevice(o);
  o.openKind = OutputKind::None;
}

bool outputOpen() {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  return o.users > 0;
}

void pullFrames(std::int16_t* out, std::size_t frames) { Mixer::instance().mix(out, frames); }

}  // namespace platform::dsound
