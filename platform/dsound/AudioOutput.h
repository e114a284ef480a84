// The output that pulls the mixer: SDL's default audio device, or a virtual device that tests pull
// frame by frame so that cursors and refills are exact. DirectSound and the music player share it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::dsound {

enum class OutputKind {
  Device,   // SDL's default audio device
  Virtual,  // nothing pulls on its own; pullFrames does
  None,     // no output opens, as on a machine without a sound card
};

// Takes effect the next time the output opens.
void setOutputKind(OutputKind kind);

// Counted: the first acquire opens the output, the last release closes it. False when the output
// cannot be opened (nothing is acquired then).
bool acquireOutput();
void releaseOutput();
bool outputOpen();

// Mixes the next frames (interleaved 16-bit stereo at 44100 Hz) for the virtual device.
void pullFrames(std::int16_t* out, std::size_t frames);

}  // namespace platform::dsound
