/*
 * Keeps the table from handle to pixel shader, with one shader reference held per entry: add
 * stores it, remove and releaseAll give it back.
 */
#include "platform/d3d/runtime8/PixelShaderHandles.h"

namespace platform::d3d {

DWORD PixelShaderHandles::add(PixelShader* shader) {
  while (mNext == 0 || mShaders.count(mNext) != 0) ++mNext;
  // The loop above has skipped 0 and handles still live, which matters once the counter wraps
  // round.
  const DWORD handle = mNext++;
  mShaders.emplace(handle, shader);
  return handle;
}

PixelShader* PixelShaderHandles::find(DWORD handle) const {
  const auto found = mShaders.find(handle);
  return found == mShaders.end() ? nullptr : found->second;
}

bool PixelShaderHandles::remove(DWORD handle) {
  const auto found = mShaders.find(handle);
  if (found == mShaders.end()) return false;
  // Copied out first, because erasing the entry invalidates the iterator.
  PixelShader* shader = found->second;
  mShaders.erase(found);
  shader->release();
  return true;
}

void PixelShaderHandles::releaseAll() {
  std::map<DWORD, PixelShader*> shaders;
  // Emptying the member before the releases means that no lookup can find a shader already let go.
  shaders.swap(mShaders);
  for (const auto& [handle, shader] : shaders) shader->release();
}

}  // namespace platform::d3d
