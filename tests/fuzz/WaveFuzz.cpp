// Fuzz target: the RIFF WAVE reader of the engine's samples on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/KSound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WAVEFORMATEX format{};
  std::vector<unsigned char> pcm;
  KSound::parseWave(data, size, &format, &pcm);
  return 0;
}
