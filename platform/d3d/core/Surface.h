// A surface: a level of a texture (counted with its texture), the back buffer or a depth-stencil
// surface. The back buffer can be locked for reading when the swap chain was made lockable.
#pragma once

#include <vector>

#include "platform/d3d/core/Executor.h"
#include "platform/d3d/core/Resource.h"
#include "platform/d3d/core/Texture.h"

namespace platform::d3d {

enum class SurfaceRole { TextureLevel, BackBuffer, DepthStencil };

class Surface final : public Resource {
 public:
  // A level of a texture; it lives and is counted with the texture.
  Surface(Texture& container, UINT level);
  // The back buffer or a depth-stencil surface (gl null: the swap chain's automatic one), held
  // by the device only until the application asks for it.
  Surface(Device& device, SurfaceRole role, D3DFORMAT format, int width, int height,
          GlDepthSurface* depth, ULONG applicationRefs);
  ~Surface() override;

  ULONG addRef() override;
  ULONG release() override;
  ULONG applicationRefs() const override;
  // A level bound by the device holds its texture.
  void holdInternally() override;
  void dropInternal() override;

  HRESULT info(SurfaceInfo* info) const;
  HRESULT lockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT unlockRect();
  bool locked() const override;

  SurfaceRole role() const { return mRole; }
  Texture* container() const { return mContainer; }
  UINT level() const { return mLevel; }
  D3DFORMAT format() const { return mFormat; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  GlDepthSurface* depthGl() const { return mDepth; }

 protected:
  void onApplicationReleased() override;

 private:
  SurfaceRole mRole;
  Texture* mContainer = nullptr;
  UINT mLevel = 0;
  D3DFORMAT mFormat;
  int mWidth;
  int mHeight;
  GlDepthSurface* mDepth = nullptr;
  // A locked back buffer's copy.
  std::vector<std::uint8_t> mReadBack;
  bool mLocked = false;
};

}  // namespace platform::d3d
