// A texture with its mip levels. Managed textures keep a shadow of every level in the Direct3D
// texel layout and upload what an unlock changed; system-memory textures are the shadow alone;
// default-pool render targets live in the executor only and cannot be locked.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d/core/Executor.h"
#include "platform/d3d/core/Resource.h"

namespace platform::d3d {

class Surface;

// What a level or surface description tells, for both runtimes.
struct SurfaceInfo {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE type = D3DRTYPE_SURFACE;
  DWORD usage = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  UINT width = 0;
  UINT height = 0;
};

// A lock request, checked the same way for texture levels and surfaces.
HRESULT checkLockRect(const RECT* rect, int width, int height, TexelRect* area);

class Texture final : public Resource {
 public:
  // Levels: 0 makes the whole chain. The device has checked every argument.
  Texture(Device& device, int width, int height, int levels, DWORD usage, D3DFORMAT format,
          D3DPOOL pool, GlTexture* gl);

  // The number of levels a chain down to 1 x 1 has.
  static int fullChainLength(int width, int height);

  UINT levelCount() const { return static_cast<UINT>(mLevels.size()); }
  HRESULT levelInfo(UINT level, SurfaceInfo* info) const;
  HRESULT surfaceLevel(UINT level, Surface** surface);
  HRESULT lockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT unlockRect(UINT level);
  bool locked() const override;

  D3DFORMAT format() const { return mFormat; }
  DWORD usage() const { return mUsage; }
  bool renderTarget() const { return (mUsage & D3DUSAGE_RENDERTARGET) != 0; }
  GlTexture* gl() const { return mGl; }
  int width(UINT level) const { return mLevels[level].width; }
  int height(UINT level) const { return mLevels[level].height; }
  int pitch(UINT level) const { return mLevels[level].pitch; }
  // The shadow of a level (managed and system-memory textures).
  std::uint8_t* texels(UINT level) { return mLevels[level].texels.data(); }
  bool levelLocked(UINT level) const { return mLevels[level].locked; }

 protected:
  ~Texture() override;
  void onApplicationReleased() override;

 private:
  struct Level {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<std::uint8_t> texels;
    bool locked = false;
    bool readOnly = false;
    TexelRect lockArea;
    std::unique_ptr<Surface> surface;
  };

  void unlockLevel(UINT level);

  D3DFORMAT mFormat;
  DWORD mUsage;
  GlTexture* mGl;
  std::vector<Level> mLevels;
};

}  // namespace platform::d3d
