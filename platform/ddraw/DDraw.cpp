/*
 * Answers the DirectDraw 7 video memory query. DirectDrawCreateEx makes the object,
 * GetAvailableVidMem asks the OpenGL driver for the renderer's memory, and a result of 0 from that
 * helper selects the fallback figure.
 */
#include "platform/ddraw/DDraw.h"

#include <SDL.h>

#include <cstring>

// {15E65EC0-3B9C-11D2-B92F-00609797EA5B}
const GUID IID_IDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

namespace {

// GLX_MESA_query_renderer: the renderer's video memory in megabytes.
constexpr int kGlxRendererVideoMemoryMesa = 0x8187;
constexpr unsigned int kGlVersion = 0x1F02;
constexpr DWORD kBytesPerMegabyte = 1024u * 1024u;

DWORD rendererVideoMemory() {
  // glGetString needs a current context, so without one the answer is 0, meaning unknown.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return 0;
  // Only Mesa's drivers are asked; their version text names them.
  using GetStringFn = const unsigned char* (*)(unsigned int name);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const auto* version = getString ? reinterpret_cast<const char*>(getString(kGlVersion)) : nullptr;
  if (!version || !std::strstr(version, "Mesa")) return 0;
  using QueryFn = int (*)(int attribute, unsigned int* value);
  auto query =
      reinterpret_cast<QueryFn>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
  unsigned int megabytes = 0;
  if (!query || !query(kGlxRendererVideoMemoryMesa, &megabytes) || megabytes == 0) return 0;
  // The figure is kept in 32 bits as DirectDraw reports it.
  const unsigned long long bytes = static_cast<unsigned long long>(megabytes) * kBytesPerMegabyte;
  // Clamped, since 4096 megabytes is 4294967296 bytes, one more than a DWORD holds, and would wrap
  // to 0. 2048 megabytes passes unchanged as 2147483648.
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}

class DirectDraw final : public IDirectDraw7 {
 public:
  HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    if (!(caps->dwCaps & DDSCAPS_VIDEOMEMORY)) return DDERR_UNSUPPORTED;
    DWORD bytes = rendererVideoMemory();
    if (bytes == 0) bytes = platform::kFallbackVideoMemory;
    if (total) *total = bytes;
    // Usage is not tracked, so free equals total.
    if (free) *free = bytes;
    return DD_OK;
  }

  ULONG_PTR Release() override {
    // There is no reference count: the first Release destroys the object.
    delete this;
    return 0;
  }
};

}  // namespace

HRESULT DirectDrawCreateEx(GUID*, void** directDraw, REFIID interfaceId, void*) {
  if (!directDraw) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  // The interface is matched by GUID value, not by address.
  if (std::memcmp(&interfaceId, &IID_IDirectDraw7, sizeof(GUID)) != 0) return DDERR_UNSUPPORTED;
  *directDraw = static_cast<IDirectDraw7*>(new DirectDraw);
  return DD_OK;
}
