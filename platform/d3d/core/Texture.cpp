/*
 * Keeps a texture's levels, each with its texels in memory unless the pool is D3DPOOL_DEFAULT.
 * lockRect gives a pointer into those texels and notes the area; unlockLevel sends that area to
 * the executor unless the lock was read-only. surfaceLevel makes a level's Surface on first
 * request, and that surface brings its locks back here. The device's lock count rises in lockRect
 * and falls in unlockLevel, so every lock has to end there.
 */
#include "platform/d3d/core/Texture.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/Formats.h"
#include "platform/d3d/core/Surface.h"

namespace platform::d3d {
namespace {

constexpr DWORD kTextureLockFlags = D3DLOCK_READONLY | D3DLOCK_DISCARD | D3DLOCK_NO_DIRTY_UPDATE;

}  // namespace

// Right and bottom are exclusive, and a null rect means the whole level. In a 64 x 64 level {0, 0,
// 64, 64} passes, while {10, 10, 10, 20} is empty and refused. On refusal the area is not written.
HRESULT checkLockRect(const RECT* rect, int width, int height, TexelRect* area) {
  if (!rect) {
    *area = {0, 0, width, height};
    return D3D_OK;
  }
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
      rect->right > width || rect->bottom > height)
    return D3DERR_INVALIDCALL;
  *area = {static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
           static_cast<int>(rect->bottom)};
  return D3D_OK;
}

// Counts down to 1 x 1, holding the shorter side at 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1 gives 4.
int Texture::fullChainLength(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++levels;
  }
  return levels;
}

Texture::Texture(Device& device, int width, int height, int levels, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool, GlTexture* gl)
    : Resource(device, ObjectKind::Texture, pool), mFormat(format), mUsage(usage), mGl(gl) {
  mLevels.resize(static_cast<std::size_t>(levels));
  // Sizes halve in the same way as in fullChainLength. Default pool levels get no texels, which is
  // why lockRect must refuse that pool.
  for (Level& level : mLevels) {
    level.width = width;
    level.height = height;
    level.pitch = rowPitch(format, width);
    if (pool != D3DPOOL_DEFAULT)
      level.texels.assign(static_cast<std::size_t>(level.pitch) * height, 0);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
}

Texture::~Texture() { device().retireTexture(mGl); }

void Texture::onApplicationReleased() {
  for (UINT level = 0; level < levelCount(); ++level)
    if (mLevels[level].locked) {
      recordFault(id(), "released while locked");
      // Ends the lock in full instead of just clearing the flag, so the device's count falls and
      // written texels are still uploaded.
      unlockLevel(level);
    }
}

bool Texture::locked() const {
  return std::any_of(mLevels.begin(), mLevels.end(),
                     [](const Level& level) { return level.locked; });
}

HRESULT Texture::levelInfo(UINT level, SurfaceInfo* info) const {
  if (!info || level >= levelCount() || !device().usable()) return D3DERR_INVALIDCALL;
  info->format = mFormat;
  info->type = D3DRTYPE_SURFACE;
  info->usage = mUsage;
  info->pool = resourcePool();
  info->width = static_cast<UINT>(mLevels[level].width);
  info->height = static_cast<UINT>(mLevels[level].height);
  return D3D_OK;
}

HRESULT Texture::surfaceLevel(UINT level, Surface** surface) {
  // Checked on its own first, because the result is set to null before the other checks can fail.
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= levelCount() || !device().usable()) return D3DERR_INVALIDCALL;
  if (d3dSeams().surfaceLevelFails) return D3DERR_INVALIDCALL;
  // The level owns its surface, so repeated calls give the same pointer. The addRef below lands on
  // the texture, which therefore lives as long as the application holds the level.
  std::unique_ptr<Surface>& held = mLevels[level].surface;
  if (!held) held = std::make_unique<Surface>(*this, level);
  held->addRef();
  *surface = held.get();
  return D3D_OK;
}

HRESULT Texture::lockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || level >= levelCount() || !device().usable()) return D3DERR_INVALIDCALL;
  // Render targets live in the executor alone.
  if (resourcePool() == D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  if ((flags & ~kTextureLockFlags) != 0 ||
      ((flags & D3DLOCK_READONLY) && (flags & D3DLOCK_DISCARD)))
    return D3DERR_INVALIDCALL;
  Level& target = mLevels[level];
  // A level takes one lock at a time; the other levels stay free to be locked.
  if (target.locked) return D3DERR_INVALIDCALL;
  TexelRect area;
  if (checkLockRect(rect, target.width, target.height, &area) != D3D_OK) return D3DERR_INVALIDCALL;
  // D3DLOCK_NO_DIRTY_UPDATE counts as read-only too: what is written under it stays in the texels
  // and is not uploaded at unlock.
  const bool readOnly = (flags & (D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE)) != 0;
  // Comes before the caller gets a pointer to change the texels. A read-only lock uploads nothing
  // and needs no flush.
  if (!readOnly) device().flushIfBound(this);
  // Discarding keeps the contents: pieces of one picture lock the same texture in turn.
  if ((flags & D3DLOCK_DISCARD) && d3dSeams().poisonDiscarded)
    std::memset(target.texels.data(), kPoisonByte, target.texels.size());
  target.locked = true;
  device().countLock(true);
  target.readOnly = readOnly;
  // Kept because unlocking is told only the level, not the rectangle.
  target.lockArea = area;
  locked->Pitch = target.pitch;
  // In a 64 wide R5G6B5 level the pitch is 128, so left 4 and top 2 start at byte 2 * 128 + 4 * 2
  // = 264.
  locked->pBits = target.texels.data() + static_cast<std::size_t>(area.top) * target.pitch +
                  static_cast<std::size_t>(area.left) * bytesPerTexel(mFormat);
  return D3D_OK;
}

HRESULT Texture::unlockRect(UINT level) {
  if (level >= levelCount() || !mLevels[level].locked || !device().usable())
    return D3DERR_INVALIDCALL;
  unlockLevel(level);
  return D3D_OK;
}

void Texture::unlockLevel(UINT level) {
  Level& source = mLevels[level];
  // The flag and the device's count are settled before the early return, so a lock ends even when
  // nothing is uploaded.
  source.locked = false;
  device().countLock(false);
  if (source.readOnly || !mGl || !device().mayCallExecutor()) return;
  const TexelRect& area = source.lockArea;
  const std::uint8_t* first = source.texels.data() +
                              static_cast<std::size_t>(area.top) * source.pitch +
                              static_cast<std::size_t>(area.left) * bytesPerTexel(mFormat);
  // The pitch is that of the whole level, as the area's rows lie that far apart in the texels.
  device().executor().uploadTexture(mGl, static_cast<int>(level), area, first, source.pitch);
}

}  // namespace platform::d3d
