// The effects-file reader over arbitrary bytes, then a short run of every emitter it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/particles/PyroEffectReader.h"
#include "platform/particles/PyroFile.h"

// Parses the bytes into effect definitions, builds a file from them and plays each emitter for a
// few frames. Input whose format is not recognised stops before any resources are created.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace PyroParticles;
  const PyroEffects effects =
      readPyroEffects(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pyro");
  if (!effects.formatKnown) return 0;
  PyroFile file(nullptr, effects);
  file.CreateResources();
  for (const PyroEmitterDef& def : effects.emitters) {
    IPyroEmitterInstance* instance = file.CreateInstance(def.index);
    if (!instance) continue;
    // Gives 31 frames, with the first argument of Place going from 0 to 0.30.
    for (int t = 0; t <= 30; ++t) {
      instance->Place(static_cast<float>(t) * 0.01f, 0.01f, 100.0f, 100.0f, 0.0f, 1);
      instance->IsActive();
      instance->Draw();
    }
    instance->Advance(5.0f, 0.01f);
    // Destroy comes last; the instance is not touched after it.
    instance->Destroy(1);
  }
  return 0;
}
