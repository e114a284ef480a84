// One emitter of an effects file: its definition, and the source value its instances are made from.
#pragma once

#include "platform/particles/PyroEmitterDef.h"
#include "platform/particles/PyroParticles.h"

namespace PyroParticles {

class PyroEmitter final : public IPyroEmitter {
 public:
  explicit PyroEmitter(const PyroEmitterDef& def) : mDef(def) {}
  ~PyroEmitter() = default;

  std::int32_t GetInstanceSource() const override { return mDef.index; }
  const PyroEmitterDef& def() const { return mDef; }

 private:
  PyroEmitterDef mDef;
};

}  // namespace PyroParticles
