/*
 * Opens effects files and turns them into PyroFile objects. LoadEffects reads the file whole, has
 * it parsed, prints each problem to stderr and builds the object from the emitters that remain.
 * The object keeps the device attached at that moment, so AttachDevice must come before loading if
 * anything is to be drawn.
 */
#include "platform/particles/PyroLibrary.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/crt/Crt.h"
#include "platform/particles/PyroEffectReader.h"
#include "platform/particles/PyroFile.h"

namespace PyroParticles {
namespace {

constexpr std::size_t kLargestFile = 1u << 20;

void report(const std::string& text) { std::fprintf(stderr, "particles: %s\n", text.c_str()); }

// The whole file, or nothing when it cannot be read or is too large.
bool readWholeFile(const char* path, std::string& out) {
  FILE* file = _fsopen(path, "rb", _SH_DENYNO);
  if (!file) return false;
  const std::unique_ptr<FILE, int (*)(FILE*)> closer(file, &std::fclose);
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
    out.append(chunk, got);
    if (out.size() > kLargestFile) return false;
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  return !std::ferror(file);
}

}  // namespace

std::int32_t PyroLibrary::AttachDevice(PyroGraphics::IDevice* device) {
  mDevice = device;
  return 0;
}

IPyroFile* PyroLibrary::LoadEffects(const char* path) {
  if (!path) return nullptr;
  std::string text;
  if (!readWholeFile(path, text)) {
    report(std::string(path) + ": cannot be read");
    return nullptr;
  }
  const PyroEffects effects = readPyroEffects(text, path);
  for (const std::string& problem : effects.problems) report(problem);
  // Only a wrong or absent format line fails the load here; with other problems the remaining
  // sections are still used.
  if (!effects.formatKnown) return nullptr;
  return new PyroFile(mDevice, effects);
}

std::int32_t PyroLibrary::Shutdown() {
  mDevice = nullptr;
  return 0;
}

IPyroParticleLibrary* CreateParticleLibrary(std::uint32_t version, std::uint32_t) {
  if (version != kPyroVersion) return nullptr;
  return new PyroLibrary;
}

void DestroyParticleLibrary(IPyroParticleLibrary* library) {
  // The cast is unchecked, so the pointer has to come from CreateParticleLibrary; null does
  // nothing.
  delete static_cast<PyroLibrary*>(library);
}

}  // namespace PyroParticles
