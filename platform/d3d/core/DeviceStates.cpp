// The device's state setters: every value is checked, and only a real change moves the draw
// state's version on.
#include <cmath>
#include <cstring>

#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/PixelShader.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/core/Texture.h"
#include "platform/d3d/core/VertexBuffer.h"
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {
namespace {

// Inclusive upper bound for setStreamSource, in bytes: a stride of 256 passes and 257 is refused.
constexpr DWORD kMaxStreamStride = 256;

// The render state's field and whether a value is one it takes.
DWORD* renderStateField(RenderStates& states, D3DRENDERSTATETYPE state, DWORD value, bool* valid) {
  // DWORD is unsigned, so this admits exactly 0 and 1. Any other nonzero value, such as 2, is
  // refused rather than read as true.
  const bool boolean = value <= 1;
  switch (state) {
    case D3DRS_ZENABLE:
      *valid = value == D3DZB_FALSE || value == D3DZB_TRUE;
      return &states.zEnable;
    case D3DRS_ZWRITEENABLE:
      *valid = boolean;
      return &states.zWriteEnable;
    case D3DRS_ALPHABLENDENABLE:
      *valid = boolean;
      return &states.alphaBlendEnable;
    case D3DRS_SRCBLEND:
      *valid = value >= D3DBLEND_ZERO && value <= D3DBLEND_SRCALPHASAT;
      return &states.srcBlend;
    case D3DRS_DESTBLEND:
      *valid = value >= D3DBLEND_ZERO && value <= D3DBLEND_SRCALPHASAT;
      return &states.destBlend;
    case D3DRS_CULLMODE:
      *valid = value >= D3DCULL_NONE && value <= D3DCULL_CCW;
      return &states.cullMode;
    case D3DRS_DITHERENABLE:
      *valid = boolean;
      return &states.ditherEnable;
    case D3DRS_SPECULARENABLE:
      *valid = boolean;
      return &states.specularEnable;
    case D3DRS_LIGHTING:
      *valid = boolean;
      return &states.lighting;
    case D3DRS_AMBIENT:
      *valid = true;
      return &states.ambient;
    case D3DRS_COLORVERTEX:
      *valid = boolean;
      return &states.colorVertex;
  }
  *valid = false;
  return nullptr;
}

// Works like renderStateField: the field comes back even when the value is refused, so a setter
// must test both the pointer and `valid` before it writes. Null means only that the type is
// unknown.
DWORD* stageStateField(StageState& stage, D3DTEXTURESTAGESTATETYPE type, DWORD value, bool* valid) {
  const bool operation = value >= D3DTOP_DISABLE && value <= D3DTOP_MODULATE;
  // Compared for equality, not masked, so an argument carrying a modifier bit such as
  // D3DTA_COMPLEMENT is refused.
  const bool argument = value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE;
  switch (type) {
    case D3DTSS_COLOROP:
      *valid = operation;
      return &stage.colorOp;
    case D3DTSS_COLORARG1:
      *valid = argument;
      return &stage.colorArg1;
    case D3DTSS_COLORARG2:
      *valid = argument;
      return &stage.colorArg2;
    case D3DTSS_ALPHAOP:
      *valid = operation;
      return &stage.alphaOp;
    case D3DTSS_ALPHAARG1:
      *valid = argument;
      return &stage.alphaArg1;
    case D3DTSS_ALPHAARG2:
      *valid = argument;
      return &stage.alphaArg2;
    // With two stages only 0 and 1 pass. Direct3D's coordinate generation flags sit in the high
    // word, so a value carrying one is far above the limit and is refused.
    case D3DTSS_TEXCOORDINDEX:
      *valid = value < static_cast<DWORD>(kStages);
      return &stage.texCoordIndex;
  }
  *valid = false;
  return nullptr;
}

// Sampler states live in the same StageState as the stage's operations, so the caller passes an
// entry of `stages` here too.
DWORD* samplerStateField(StageState& stage, SamplerState type, DWORD value, bool* valid) {
  const bool address = value >= D3DTADDRESS_WRAP && value <= D3DTADDRESS_CLAMP;
  const bool filter = value == D3DTEXF_POINT || value == D3DTEXF_LINEAR;
  switch (type) {
    case SamplerState::AddressU:
      *valid = address;
      return &stage.addressU;
    case SamplerState::AddressV:
      *valid = address;
      return &stage.addressV;
    case SamplerState::MagFilter:
      *valid = filter;
      return &stage.magFilter;
    case SamplerState::MinFilter:
      *valid = filter;
      return &stage.minFilter;
    // Only the mip filter may be NONE, which is also its initial value in StageState; the other
    // two filters must be point or linear.
    case SamplerState::MipFilter:
      *valid = filter || value == D3DTEXF_NONE;
      return &stage.mipFilter;
  }
  *valid = false;
  return nullptr;
}

// Gives a pointer into the draw state itself, so writing through it changes what draws read. Null
// for any other transform, which both callers answer with D3DERR_INVALIDCALL.
D3DMATRIX* transformField(DrawState& state, D3DTRANSFORMSTATETYPE type) {
  switch (type) {
    case D3DTS_VIEW:
      return &state.view;
    case D3DTS_PROJECTION:
      return &state.projection;
    case D3DTS_WORLD:
      return &state.world;
  }
  return nullptr;
}

// Byte-wise, so that a matrix or light holding NaN counts as unchanged when set again.
template <class T>
bool sameBytes(const T& a, const T& b) {
  // Zero and negative zero differ here although they compare equal as floats; setting one over the
  // other merely moves the version on.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// White diffuse light shining along +Z; the value initialisation leaves the other colours, the
// position and the range at zero.
D3DLIGHT9 defaultLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

}  // namespace

// The pattern of the setters below: freeRetired runs first, even for a call that is then refused;
// the arguments are checked before anything is written; an equal value returns D3D_OK without a
// new version, so the executor's queued batch can stay open.
HRESULT Device::setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  freeRetired();
  D3DMATRIX* field = transformField(mState, state);
  if (!usable() || !matrix || !field) return D3DERR_INVALIDCALL;
  if (sameBytes(*field, *matrix)) return D3D_OK;
  *field = *matrix;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::transform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  const D3DMATRIX* field = transformField(mState, state);
  // A refused call leaves the caller's matrix untouched.
  if (!usable() || !matrix || !field) return D3DERR_INVALIDCALL;
  *matrix = *field;
  return D3D_OK;
}

HRESULT Device::setViewport(const D3DVIEWPORT9* viewport) {
  freeRetired();
  // The extent is checked against the current target, so without one no viewport can be accepted.
  if (!usable() || !viewport || !mTarget) return D3DERR_INVALIDCALL;
  if (d3dSeams().setViewportFails) return D3DERR_INVALIDCALL;
  // Summed in 64 bits because the fields are 32-bit: X = 0xFFFFFFFF with Width = 2 would wrap to 1
  // and pass the test against the target's width.
  const std::uint64_t right = std::uint64_t{viewport->X} + viewport->Width;
  const std::uint64_t bottom = std::uint64_t{viewport->Y} + viewport->Height;
  if (viewport->Width == 0 || viewport->Height == 0 ||
      right > static_cast<std::uint64_t>(mTarget->width()) ||
      bottom > static_cast<std::uint64_t>(mTarget->height()))
    return D3DERR_INVALIDCALL;
  // Phrased as the negation of what is allowed, so a NaN depth, for which every comparison is
  // false, is refused too. MinZ equal to MaxZ is accepted.
  if (!(viewport->MinZ >= 0.0f && viewport->MinZ <= viewport->MaxZ && viewport->MaxZ <= 1.0f))
    return D3DERR_INVALIDCALL;
  if (sameBytes(mState.viewport, *viewport)) return D3D_OK;
  mState.viewport = *viewport;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::viewport(D3DVIEWPORT9* viewport) {
  if (!usable() || !viewport) return D3DERR_INVALIDCALL;
  *viewport = mState.viewport;
  return D3D_OK;
}

HRESULT Device::setMaterial(const D3DMATERIAL9* material) {
  freeRetired();
  if (!usable() || !material) return D3DERR_INVALIDCALL;
  if (sameBytes(mState.material, *material)) return D3D_OK;
  mState.material = *material;
  bumpVersion();
  return D3D_OK;
}

// Stores the light without touching `enabled`, so a light can be set before or after it is
// switched on. Changing a light that is off still moves the version on.
HRESULT Device::setLight(DWORD index, const D3DLIGHT9* light) {
  freeRetired();
  if (!usable() || !light || index >= static_cast<DWORD>(kLights)) return D3DERR_INVALIDCALL;
  // Point and directional lights are the only kinds taken, matching kVertexProcessingCaps; a spot
  // light is refused.
  if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  LightSlot& slot = mState.lights[index];
  if (slot.set && sameBytes(slot.light, *light)) return D3D_OK;
  slot.light = *light;
  // Tells lightEnable to keep this light instead of putting the default one in the slot.
  slot.set = true;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::lightEnable(DWORD index, BOOL enable) {
  freeRetired();
  if (!usable() || index >= static_cast<DWORD>(kLights)) return D3DERR_INVALIDCALL;
  LightSlot& slot = mState.lights[index];
  // BOOL is an integer, so any nonzero value is folded to true before the comparison.
  const bool enabled = enable != FALSE;
  // Slots start disabled, so disabling an untouched one ends here and stays unset; the default
  // light below is therefore only installed when enabling.
  if (slot.enabled == enabled) return D3D_OK;
  // A light enabled before it was set shines as the runtime's default light.
  if (!slot.set) {
    slot.light = defaultLight();
    slot.set = true;
  }
  slot.enabled = enabled;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::setRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  freeRetired();
  bool valid = false;
  DWORD* field = renderStateField(mState.render, state, value, &valid);
  if (!usable() || !field || !valid) return D3DERR_INVALIDCALL;
  if (*field == value) return D3D_OK;
  *field = value;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::renderState(D3DRENDERSTATETYPE state, DWORD* value) {
  bool valid = false;
  // The 0 is a placeholder and `valid` is ignored. For D3DRS_SRCBLEND, 0 is not a legal blend
  // factor, yet the field is still returned and can be read.
  DWORD* field = renderStateField(mState.render, state, 0, &valid);
  if (!usable() || !field || !value) return D3DERR_INVALIDCALL;
  *value = *field;
  return D3D_OK;
}

HRESULT Device::setTexture(DWORD stage, Texture* texture) {
  freeRetired();
  if (!usable() || stage >= static_cast<DWORD>(kStages)) return D3DERR_INVALIDCALL;
  // Null is allowed and unbinds the stage. A texture must belong to this device and must not live
  // in system memory.
  if (texture && (&texture->device() != this || texture->resourcePool() == D3DPOOL_SYSTEMMEM))
    return D3DERR_INVALIDCALL;
  if (mTextures[stage].get() == texture) return D3D_OK;
  // mTextures holds the core texture while the draw state holds the executor's object for it. The
  // two must change together, or draws would use a texture other than the bound one.
  mTextures[stage].reset(texture);
  mState.textures[stage] = texture ? texture->gl() : nullptr;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  freeRetired();
  // Must come before the field lookup, which indexes `stages` without a bounds check of its own.
  if (!usable() || stage >= static_cast<DWORD>(kStages)) return D3DERR_INVALIDCALL;
  bool valid = false;
  DWORD* field = stageStateField(mState.stages[stage], type, value, &valid);
  if (!field || !valid) return D3DERR_INVALIDCALL;
  if (*field == value) return D3D_OK;
  *field = value;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::setSamplerState(DWORD sampler, SamplerState type, DWORD value) {
  freeRetired();
  if (!usable() || sampler >= static_cast<DWORD>(kStages)) return D3DERR_INVALIDCALL;
  bool valid = false;
  DWORD* field = samplerStateField(mState.stages[sampler], type, value, &valid);
  if (!field || !valid) return D3DERR_INVALIDCALL;
  if (*field == value) return D3D_OK;
  *field = value;
  bumpVersion();
  return D3D_OK;
}

HRESULT Device::setFvf(DWORD fvf) {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  // Zero is the initial format and means none was set, so it is not passed as unchanged but goes
  // on to the stride check.
  if (mState.fvf == fvf && fvf != 0) return D3D_OK;
  // A stride of zero marks a format that is not accepted; the previous format then stays in place.
  if (vertexStride(fvf) == 0) return D3DERR_INVALIDCALL;
  mState.fvf = fvf;
  bumpVersion();
  return D3D_OK;
}

// Leaves the version alone: the stream is not part of DrawState, and the executor receives the
// vertices and stride as separate arguments of each draw.
HRESULT Device::setStreamSource(UINT stream, VertexBuffer* buffer, UINT offset, UINT stride) {
  freeRetired();
  if (!usable() || stream != 0) return D3DERR_INVALIDCALL;
  // The offset must lie inside the buffer, so one equal to its length is refused. With a null
  // buffer, offset and stride are not checked and are stored as zero.
  if (buffer && (&buffer->device() != this || offset >= buffer->length() || stride == 0 ||
                 stride > kMaxStreamStride))
    return D3DERR_INVALIDCALL;
  mStream.reset(buffer);
  mStreamOffset = buffer ? offset : 0;
  mStreamStride = buffer ? stride : 0;
  return D3D_OK;
}

HRESULT Device::setPixelShader(PixelShader* shader) {
  freeRetired();
  // Null is accepted and clears the shader; a shader of another device is refused.
  if (!usable() || (shader && &shader->device() != this)) return D3DERR_INVALIDCALL;
  mPixelShader.reset(shader);
  return D3D_OK;
}

HRESULT Device::setPixelShaderConstants(UINT startRegister, const float* data, UINT vectorCount) {
  freeRetired();
  // The 64-bit sum keeps a huge start register from wrapping: 0xFFFFFFFF plus 1 would be 0 in 32
  // bits and pass.
  if (!usable() || !data || vectorCount == 0 ||
      std::uint64_t{startRegister} + vectorCount >
          static_cast<std::uint64_t>(kPixelShaderConstants))
    return D3DERR_INVALIDCALL;
  // A register is four floats: start register 2 begins at float 8, and three vectors copy 48
  // bytes.
  std::memcpy(&mPixelShaderConstants[startRegister * 4], data, vectorCount * 4 * sizeof(float));
  return D3D_OK;
}

}  // namespace platform::d3d
