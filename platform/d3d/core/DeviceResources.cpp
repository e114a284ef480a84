// The device's resources and targets: creation, the swap chain's surfaces, binding targets and
// reading a target back.
#include <algorithm>
#include <cstring>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/Formats.h"
#include "platform/d3d/core/PixelShader.h"
#include "platform/d3d/core/Query.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/core/Texture.h"
#include "platform/d3d/core/VertexBuffer.h"
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {
namespace {

// Creates resources in a fixed order: free retired objects, clear the out pointer, check the
// arguments, consult the test seams, then make the executor object where one is needed and wrap
// it. A failing call with a valid out pointer therefore leaves null in it. Changing a target
// stores the surface in mTarget or mDepth, raises the state version and has applyTarget build one
// binding from both. Getters add a reference for the caller before handing out a bound surface.
constexpr DWORD kVertexBufferUsages = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
// Pixel shader versions taken: 1.0 to 2.0.
constexpr DWORD kPixelShaderTokenTag = 0xFFFF0000;
constexpr DWORD kLowestPixelShaderVersion = 0x0100;
constexpr DWORD kHighestPixelShaderVersion = 0x0200;

// Each failure uses up one count: a value of 2 fails the next two creations that get this far and
// lets the third through.
bool outOfVideoMemoryBySeam() {
  int& left = d3dSeams().texturesOutOfVideoMemory;
  if (left <= 0) return false;
  --left;
  return true;
}

// Unlike the texture counter this list is not used up, so a listed format fails for as long as it
// stays there.
bool depthFormatFailsBySeam(D3DFORMAT format) {
  const auto& failing = d3dSeams().depthFormatsFailing;
  return std::find(failing.begin(), failing.end(), format) != failing.end();
}

// Accepts the back buffer or a level of a texture made as a render target. The role is tested
// before the container is read.
bool renderTargetSurface(const Surface* surface) {
  if (surface->role() == SurfaceRole::BackBuffer) return true;
  return surface->role() == SurfaceRole::TextureLevel && surface->container()->renderTarget();
}

// The token count of a shader up to and with its end token; 0 when it is not one we take.
std::size_t pixelShaderLength(const DWORD* tokens) {
  const DWORD version = tokens[0];
  if ((version & 0xFFFF0000) != kPixelShaderTokenTag) return 0;
  // The low word holds the version, major in the high byte: 0xFFFF0104 has the right tag and
  // 0x0104, version 1.4, lies within the limits.
  if ((version & 0xFFFF) < kLowestPixelShaderVersion ||
      (version & 0xFFFF) > kHighestPixelShaderVersion)
    return 0;
  // The search starts after the version token and gives up at kMaxShaderTokens. An end token at
  // index 5 gives a length of 6, so the end token is counted.
  for (std::size_t i = 1; i < kMaxShaderTokens; ++i)
    if (tokens[i] == kShaderEndToken) return i + 1;
  return 0;
}

}  // namespace

HRESULT Device::backBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, Surface** surface) {
  freeRetired();
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!usable() || swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !mBackBuffer)
    return D3DERR_INVALIDCALL;
  // The caller gets a reference of its own and has to release it; the device keeps the one it
  // holds.
  mBackBuffer->addRef();
  *surface = mBackBuffer.get();
  return D3D_OK;
}

HRESULT Device::createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, Texture** texture) {
  freeRetired();
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!usable()) return D3DERR_INVALIDCALL;
  const UINT maxEdge = static_cast<UINT>(mExecutor->maxTextureSize());
  if (width == 0 || height == 0 || width > maxEdge || height > maxEdge) return D3DERR_INVALIDCALL;
  const int chain = Texture::fullChainLength(static_cast<int>(width), static_cast<int>(height));
  // Zero levels passes here and later becomes the full chain. If that chain has 9 levels, 0 and 9
  // both give 9, and 10 is refused.
  if (levels > static_cast<UINT>(chain)) return D3DERR_INVALIDCALL;
  // Compared for equality, not tested as a bit, so a render target combined with any other usage
  // is refused below.
  const bool renderTarget = usage == D3DUSAGE_RENDERTARGET;
  if (usage != 0 && !renderTarget) return D3DERR_INVALIDCALL;
  // Render targets are single-level default-pool textures; other textures are managed or in
  // system memory.
  if (renderTarget ? (pool != D3DPOOL_DEFAULT || levels != 1)
                   : (pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM))
    return D3DERR_INVALIDCALL;
  if (checkDeviceFormat(mSwapChain.format, usage, D3DRTYPE_TEXTURE, format) != D3D_OK)
    return D3DERR_INVALIDCALL;
  // Consulted after the argument checks, so an invalid call does not use up a simulated failure.
  // The default pool here means a render target.
  if (pool == D3DPOOL_DEFAULT && outOfVideoMemoryBySeam()) return D3DERR_OUTOFVIDEOMEMORY;
  const int levelCount = levels == 0 ? chain : static_cast<int>(levels);
  GlTexture* gl = nullptr;
  // A system-memory texture has no executor object: it skips this block and keeps a null gl.
  if (pool != D3DPOOL_SYSTEMMEM) {
    if (!mayCallExecutor()) return D3DERR_INVALIDCALL;
    gl = mExecutor->createTexture(format, static_cast<int>(width), static_cast<int>(height),
                                  levelCount, renderTarget);
    // Checked before the Texture is made, so a failure leaves nothing to undo.
    if (!gl) return D3DERR_OUTOFVIDEOMEMORY;
  }
  *texture = new Texture(*this, static_cast<int>(width), static_cast<int>(height), levelCount,
                         usage, format, pool, gl);
  return D3D_OK;
}

HRESULT Device::createVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   VertexBuffer** buffer) {
  freeRetired();
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (!usable()) return D3DERR_INVALIDCALL;
  // Write-only is required; dynamic may be added to it but is not accepted alone.
  if (usage != D3DUSAGE_WRITEONLY && usage != kVertexBufferUsages) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  // Format 0 is allowed and means a buffer without a declared format; any other must have a known
  // stride.
  if (fvf != 0 && vertexStride(fvf) == 0) return D3DERR_INVALIDCALL;
  // The buffer must hold at least one vertex of its format: with a stride of 20, a length of 19 is
  // refused and 20 is accepted.
  if (length == 0 || length > kMaxVertexBufferBytes || length < vertexStride(fvf))
    return D3DERR_INVALIDCALL;
  if (d3dSeams().vertexBufferCreationFails) return D3DERR_OUTOFVIDEOMEMORY;
  *buffer = new VertexBuffer(*this, length, usage, fvf);
  return D3D_OK;
}

HRESULT Device::createDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                          Surface** surface) {
  freeRetired();
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!usable()) return D3DERR_INVALIDCALL;
  const UINT maxEdge = static_cast<UINT>(mExecutor->maxTextureSize());
  if (width == 0 || height == 0 || width > maxEdge || height > maxEdge) return D3DERR_INVALIDCALL;
  if (multiSample != D3DMULTISAMPLE_NONE || quality != 0) return D3DERR_INVALIDCALL;
  if (checkDeviceFormat(mSwapChain.format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format) !=
      D3D_OK)
    return D3DERR_INVALIDCALL;
  // Comes after the format check, so an unsupported format gives D3DERR_INVALIDCALL and a
  // simulated failure D3DERR_NOTAVAILABLE.
  if (depthFormatFailsBySeam(format)) return D3DERR_NOTAVAILABLE;
  if (!mayCallExecutor()) return D3DERR_INVALIDCALL;
  GlDepthSurface* gl =
      mExecutor->createDepthSurface(format, static_cast<int>(width), static_cast<int>(height));
  if (!gl) return D3DERR_OUTOFVIDEOMEMORY;
  *surface = new Surface(*this, SurfaceRole::DepthStencil, format, static_cast<int>(width),
                         static_cast<int>(height), gl, 1);
  return D3D_OK;
}

HRESULT Device::renderTargetData(Surface* renderTarget, Surface* destination) {
  freeRetired();
  if (!renderTarget || !destination || !usable()) return D3DERR_INVALIDCALL;
  // Both surfaces must belong to this device, because its own executor does the reading.
  if (&renderTarget->device() != this || &destination->device() != this) return D3DERR_INVALIDCALL;
  if (!renderTargetSurface(renderTarget) || destination->role() != SurfaceRole::TextureLevel ||
      destination->container()->resourcePool() != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  // The read takes its size and format from the target but writes into the destination's memory,
  // so the two must agree exactly.
  if (renderTarget->width() != destination->width() ||
      renderTarget->height() != destination->height() ||
      renderTarget->format() != destination->format())
    return D3DERR_INVALIDCALL;
  // A locked destination may be in use through the application's pointer, so it is not written to.
  if (destination->locked()) {
    recordFault(destination->id(), "GetRenderTargetData into a locked surface");
    return D3DERR_INVALIDCALL;
  }
  // Draws report success on a lost device, but here the caller expects data, so the loss is
  // returned.
  if (lost()) return D3DERR_DEVICELOST;
  if (!mayCallExecutor()) return D3DERR_INVALIDCALL;
  Texture& into = *destination->container();
  std::uint8_t* texels = into.texels(destination->level());
  const int pitch = into.pitch(destination->level());
  // Draws may still be queued; without this the read could miss them.
  mExecutor->flush();
  // The back buffer is read as a rectangle covering it whole, a render-target texture through its
  // executor object. Both write straight into the destination's texels.
  const bool read =
      renderTarget->role() == SurfaceRole::BackBuffer
          ? mExecutor->readBackBuffer({0, 0, renderTarget->width(), renderTarget->height()}, texels,
                                      pitch, renderTarget->format())
          : mExecutor->readTexture(renderTarget->container()->gl(), texels, pitch);
  return read ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::createQuery(bool eventQuery, Query** query) {
  freeRetired();
  if (!query) return D3DERR_INVALIDCALL;
  *query = nullptr;
  // Event queries are the one kind supported; for others the caller gets an error and a null
  // pointer.
  if (!usable() || !eventQuery) return D3DERR_INVALIDCALL;
  *query = new Query(*this);
  return D3D_OK;
}

HRESULT Device::createPixelShader(const DWORD* tokens, PixelShader** shader) {
  freeRetired();
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  if (!tokens || !usable()) return D3DERR_INVALIDCALL;
  // The caller passes no length, so it is found by scanning for the end token. That many tokens
  // are copied into the shader, and the caller's array need not outlive the call.
  const std::size_t length = pixelShaderLength(tokens);
  if (length == 0) return D3DERR_INVALIDCALL;
  if (d3dSeams().pixelShaderCreationFails) return D3DERR_NOTAVAILABLE;
  *shader = new PixelShader(*this, std::vector<DWORD>(tokens, tokens + length));
  return D3D_OK;
}

// Leaves colorTexture at its default when the target is the back buffer. A bound depth surface
// without an executor object of its own is marked as the automatic one; with no depth surface,
// neither depth field is touched.
TargetBinding Device::targetBinding() const {
  TargetBinding binding;
  if (mTarget && mTarget->role() == SurfaceRole::TextureLevel)
    binding.colorTexture = mTarget->container()->gl();
  if (mDepth) {
    binding.depth = mDepth->depthGl();
    binding.automaticDepth = binding.depth == nullptr;
  }
  return binding;
}

// Does nothing when the executor may not be called; mTarget and mDepth still hold the new surfaces
// and the setters still succeed.
void Device::applyTarget() {
  if (mayCallExecutor()) mExecutor->setTarget(targetBinding());
}

HRESULT Device::setRenderTarget(DWORD index, Surface* surface) {
  freeRetired();
  if (!usable() || index != 0 || !surface || &surface->device() != this ||
      !renderTargetSurface(surface))
    return D3DERR_INVALIDCALL;
  // Setting the target already bound changes nothing, so a viewport the application has set
  // survives. A different target of 256 by 256 resets it to 0, 0, 256, 256 with depth 0 to 1.
  if (surface == mTarget.get()) return D3D_OK;
  mTarget.reset(surface);
  // A new target is drawn whole until the viewport says otherwise.
  mState.viewport = {
      0,    0,   static_cast<DWORD>(surface->width()), static_cast<DWORD>(surface->height()),
      0.0f, 1.0f};
  // Raised after the viewport is written, so the new version covers the new values.
  bumpVersion();
  applyTarget();
  return D3D_OK;
}

HRESULT Device::renderTarget(DWORD index, Surface** surface) {
  freeRetired();
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!usable() || index != 0 || !mTarget) return D3DERR_INVALIDCALL;
  mTarget->addRef();
  *surface = mTarget.get();
  return D3D_OK;
}

HRESULT Device::setDepthStencilSurface(Surface* surface) {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  // Null is accepted and unbinds the depth surface, after which clear refuses depth and stencil
  // flags.
  if (surface && (&surface->device() != this || surface->role() != SurfaceRole::DepthStencil))
    return D3DERR_INVALIDCALL;
  if (surface == mDepth.get()) return D3D_OK;
  mDepth.reset(surface);
  bumpVersion();
  applyTarget();
  return D3D_OK;
}

HRESULT Device::depthStencilSurface(Surface** surface) {
  freeRetired();
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!usable()) return D3DERR_INVALIDCALL;
  // Having no depth surface bound is a normal state with its own code, distinct from an invalid
  // call.
  if (!mDepth) return D3DERR_NOTAVAILABLE;
  mDepth->addRef();
  *surface = mDepth.get();
  return D3D_OK;
}

}  // namespace platform::d3d
