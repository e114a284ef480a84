// DirectDraw 7 stand-in: only the video-memory query. The total is the OpenGL renderer's memory
// when Mesa reports it for the current context, else a fixed figure.
#pragma once

#include "platform/win32/Win32Types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using REFIID = const GUID&;

extern const GUID IID_IDirectDraw7;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001);

constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

struct DDSCAPS2 {
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCaps3;
  DWORD dwCaps4;
};

class IDirectDraw7 {
 public:
  // Total and free bytes of the memory the capabilities name; only video memory is known.
  virtual HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) = 0;
  virtual ULONG_PTR Release() = 0;

 protected:
  virtual ~IDirectDraw7() = default;
};

HRESULT DirectDrawCreateEx(GUID* driver, void** directDraw, REFIID interfaceId, void* outer);

namespace platform {
// The figure reported when the renderer does not tell its memory.
constexpr DWORD kFallbackVideoMemory = 256u * 1024u * 1024u;
}  // namespace platform
