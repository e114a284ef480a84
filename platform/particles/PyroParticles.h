// The particle library's objects as the program drives them: the library, an effects file, its
// emitters and their instances. Made by CreateParticleLibrary and the objects it hands out.
#pragma once

#include <cstdint>

#include "platform/particles/PyroGraphics.h"

namespace PyroParticles {

// The interface version this library serves.
constexpr std::uint32_t kPyroVersion = 0x1010E;

class IPyroEmitter {
 public:
  // The value CreateInstance takes to make an instance of this emitter.
  virtual std::int32_t GetInstanceSource() const = 0;

 protected:
  ~IPyroEmitter() = default;
};

// One playing copy of an emitter. Times are seconds since the instance started.
class IPyroEmitterInstance {
 public:
  // Simulates in fixed steps up to time; a time already reached does nothing.
  virtual void Advance(float time, float step) = 0;
  // Moves the emitter; a place with x and y both at or below -1000 only passes the time.
  virtual void Place(float time, float step, float x, float y, float z, std::int32_t flags) = 0;
  // Non-zero while waiting for its first place, emitting, or holding live particles.
  virtual std::int32_t IsActive() const = 0;
  virtual void Draw() = 0;
  // Frees the instance; it must be gone before its file.
  virtual void Destroy(std::int32_t freeMemory) = 0;

 protected:
  ~IPyroEmitterInstance() = default;
};

class IPyroFile {
 public:
  // Makes the drawing resources through the library's device; call once after loading.
  virtual std::int32_t CreateResources() = 0;
  // None when the file has no emitter of that index.
  virtual IPyroEmitter* GetEmitter(std::int32_t index) = 0;
  // None for a source no emitter of the file gave.
  virtual IPyroEmitterInstance* CreateInstance(std::int32_t source) = 0;
  virtual std::int32_t ReleaseResources() = 0;
  virtual void Destroy(std::int32_t freeMemory) = 0;

 protected:
  ~IPyroFile() = default;
};

class IPyroParticleLibrary {
 public:
  virtual std::int32_t AttachDevice(PyroGraphics::IDevice* device) = 0;
  // Reads an effects file through the platform's file functions; none when it cannot be read.
  virtual IPyroFile* LoadEffects(const char* path) = 0;
  virtual std::int32_t Shutdown() = 0;

 protected:
  ~IPyroParticleLibrary() = default;
};

// None for a version this library does not serve.
IPyroParticleLibrary* CreateParticleLibrary(std::uint32_t version, std::uint32_t flags);
void DestroyParticleLibrary(IPyroParticleLibrary* library);

}  // namespace PyroParticles
