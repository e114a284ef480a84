// Reads an effects file: "format 1", then "[emitter N]" sections of "key value" lines ("#" starts
// a comment). A section with any bad line is left out; every problem is reported with its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/PyroEmitterDef.h"

namespace PyroParticles {

struct PyroEffects {
  bool formatKnown = false;
  std::vector<PyroEmitterDef> emitters;  // in file order, indices unique
  std::vector<std::string> problems;     // "file:line: what"
};

PyroEffects readPyroEffects(std::string_view text, const std::string& fileName);

}  // namespace PyroParticles
