/*
 * Serves two sorts of surface, told apart by mContainer. A texture level passes counting, holds
 * and locks on to its texture, so both share one reference count. A surface without a container
 * counts for itself, and locking it copies pixels from the executor into mReadBack. That lock ends
 * in unlockRect or in onApplicationReleased, and nothing is written back.
 */
#include "platform/d3d/core/Surface.h"

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/Formats.h"

namespace platform::d3d {

// Starts with no application reference of its own, since addRef goes to the texture.
// Listing::WithContainer keeps it out of the device's list, where the texture already answers for
// its levels' locks.
Surface::Surface(Texture& container, UINT level)
    : Resource(container.device(), ObjectKind::Surface, container.resourcePool(), 0,
               Listing::WithContainer),
      mRole(SurfaceRole::TextureLevel),
      mContainer(&container),
      mLevel(level),
      mFormat(container.format()),
      mWidth(container.width(level)),
      mHeight(container.height(level)) {}

Surface::Surface(Device& device, SurfaceRole role, D3DFORMAT format, int width, int height,
                 GlDepthSurface* depth, ULONG applicationRefs)
    : Resource(device, ObjectKind::Surface, D3DPOOL_DEFAULT, applicationRefs),
      mRole(role),
      mFormat(format),
      mWidth(width),
      mHeight(height),
      mDepth(depth) {}

Surface::~Surface() { device().retireDepthSurface(mDepth); }

ULONG Surface::addRef() { return mContainer ? mContainer->addRef() : Counted::addRef(); }

ULONG Surface::release() { return mContainer ? mContainer->release() : Counted::release(); }

ULONG Surface::applicationRefs() const {
  return mContainer ? mContainer->applicationRefs() : Counted::applicationRefs();
}

void Surface::holdInternally() {
  if (mContainer)
    mContainer->holdInternally();
  else
    Counted::holdInternally();
}

void Surface::dropInternal() {
  if (mContainer)
    mContainer->dropInternal();
  else
    Counted::dropInternal();
}

void Surface::onApplicationReleased() {
  // Only the back buffer path of lockRect sets mLocked, so a texture level stops here; its texture
  // deals with its own locks.
  if (!mLocked) return;
  recordFault(id(), "released while locked");
  mLocked = false;
}

// Asks about this one level; other levels of the texture may be locked meanwhile.
bool Surface::locked() const { return mContainer ? mContainer->levelLocked(mLevel) : mLocked; }

HRESULT Surface::info(SurfaceInfo* info) const {
  if (!info || !device().usable()) return D3DERR_INVALIDCALL;
  info->format = mFormat;
  info->type = D3DRTYPE_SURFACE;
  info->pool = resourcePool();
  info->width = static_cast<UINT>(mWidth);
  info->height = static_cast<UINT>(mHeight);
  switch (mRole) {
    case SurfaceRole::TextureLevel:
      // The container is set here, as the constructor that gives this role also sets it.
      info->usage = mContainer->usage();
      break;
    case SurfaceRole::BackBuffer:
      info->usage = D3DUSAGE_RENDERTARGET;
      break;
    case SurfaceRole::DepthStencil:
      info->usage = D3DUSAGE_DEPTHSTENCIL;
      break;
  }
  return D3D_OK;
}

HRESULT Surface::lockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (mContainer) return mContainer->lockRect(mLevel, locked, rect, flags);
  if (!locked || !device().usable() || mLocked) return D3DERR_INVALIDCALL;
  // Only a back buffer made lockable can be locked, and only to read it.
  if (mRole != SurfaceRole::BackBuffer ||
      !(device().swapChain().flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) ||
      (flags & ~(D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE)) != 0)
    return D3DERR_INVALIDCALL;
  TexelRect area;
  if (checkLockRect(rect, mWidth, mHeight, &area) != D3D_OK) return D3DERR_INVALIDCALL;
  // Checked after the arguments, so a bad call gives D3DERR_INVALIDCALL even on a lost device.
  if (device().lost()) return D3DERR_DEVICELOST;
  if (!device().mayCallExecutor()) return D3DERR_INVALIDCALL;
  // Only the locked rectangle is read, into its place in a copy of the whole surface.
  const int pitch = rowPitch(mFormat, mWidth);
  // Sized before the pointer is taken, because a resize may move the data.
  mReadBack.resize(static_cast<std::size_t>(pitch) * mHeight);
  // For left 10 and top 2 in a 640 wide X8R8G8B8 surface the pitch is 2560, so this is byte 2 *
  // 2560 + 10 * 4 = 5160.
  std::uint8_t* first = mReadBack.data() + static_cast<std::size_t>(area.top) * pitch +
                        static_cast<std::size_t>(area.left) * bytesPerTexel(mFormat);
  device().executor().flush();
  // A failed read leaves the surface unlocked and the caller's record untouched.
  if (!device().executor().readBackBuffer(area, first, pitch, mFormat)) return D3DERR_INVALIDCALL;
  mLocked = true;
  locked->Pitch = pitch;
  locked->pBits = first;
  return D3D_OK;
}

HRESULT Surface::unlockRect() {
  if (mContainer) return mContainer->unlockRect(mLevel);
  if (!mLocked || !device().usable()) return D3DERR_INVALIDCALL;
  // The copy keeps its memory for the next lock, which reads the pixels again.
  mLocked = false;
  return D3D_OK;
}

}  // namespace platform::d3d
