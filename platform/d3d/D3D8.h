// The Direct3D 8 runtime of this layer: only the interfaces, methods and records the Direct3D 8
// renderer calls, over the same core as Direct3D 9 (see D3DCommon.h for the shared values). The
// records whose Direct3D 8 layout differs from Direct3D 9's live in namespace d3d8.
#pragma once

#include "platform/d3d/D3DCommon.h"

// Gives the renderer abstract interfaces to draw through. Direct3DCreate8 returns the root object,
// whose CreateDevice makes the device, and the device then creates the textures, vertex buffers
// and depth surfaces. New objects come back through the last parameter with an HRESULT telling of
// success, and their lifetime is counted through IUnknown. Drawing is stateful: transforms,
// lights, stage states, the stream and the shaders are set on the device first, and a draw call
// takes whatever is set at that moment. Draws belong between BeginScene and EndScene, with Present
// after them.
constexpr UINT D3D8_SDK_VERSION = 220;

// Filters and addressing are texture-stage states in Direct3D 8.
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = static_cast<D3DTEXTURESTAGESTATETYPE>(13);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = static_cast<D3DTEXTURESTAGESTATETYPE>(14);
// None of these values is listed in the shared enum, which is well defined because that enum has a
// fixed underlying type of int. They must stay clear of its own 1 to 6 and 11, since both sets
// reach the device through the same SetTextureStageState parameter.
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(16);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(17);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(18);

using D3DCAPS8 = D3DCAPS9;

namespace d3d8 {

// Has no MultiSampleQuality, so each field after MultiSampleType sits one place earlier than in
// the Direct3D 9 record of the same name. The namespace lets one source file include both headers;
// a pointer to one record must not be cast to the other.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

// Carries Size where the Direct3D 9 record has MultiSampleType, and has no quality field. Both
// records have eight fields with Width and Height last, so mixing them up would still give
// believable dimensions while the middle fields were wrong.
struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  UINT Width;
  UINT Height;
};

}  // namespace d3d8

// Lacks the DeviceName array of the Direct3D 9 record, so DriverVersion follows Description
// directly. Its own suffix keeps the name unique, which is why it can stand outside the d3d8
// namespace.
struct D3DADAPTER_IDENTIFIER8 {
  char Driver[512];
  char Description[512];
  LARGE_INTEGER DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
};

// Declared ahead because GetDevice below names the device, while the device's own methods name the
// resource classes.
class IDirect3DDevice8;

class IDirect3DResource8 : public IUnknown {
 public:
  // By COM convention the device handed back carries a reference that the caller must release.
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
};

class IDirect3DSurface8 : public IDirect3DResource8 {
 public:
  virtual HRESULT GetDesc(d3d8::D3DSURFACE_DESC* description) = 0;
  // A null rect locks the whole surface; otherwise the returned pBits is the top-left pixel of
  // rect. Each lock needs its UnlockRect before the surface is used for drawing.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8 {
 public:
  virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, d3d8::D3DSURFACE_DESC* description) = 0;
  // Level 0 is the largest and each next level halves both sides, down to 1: level 3 of a 256 by
  // 64 texture is 32 by 8.
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
 public:
  // Offset and size are in bytes, not vertices, and by Direct3D convention zero for both locks the
  // whole buffer. The out pointer is BYTE** here but void** in Direct3D 9, so shared calling code
  // needs a cast.
  virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
};

class IDirect3DDevice8 : public IUnknown {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
  // In Direct3D, resources in D3DPOOL_DEFAULT must be released before this call and made again
  // after it, and device state has to be set anew.
  virtual HRESULT Reset(d3d8::D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface8** surface) = 0;
  // In Direct3D, zero levels asks for the full mipmap chain: a 256 by 256 texture then gets 9
  // levels, from 256 down to 1.
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample,
                                            IDirect3DSurface8** surface) = 0;
  // Copies whole rectangles between surfaces of one format (null rectangles: the whole source).
  virtual HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                            IDirect3DSurface8* destination, const POINT* destinationPoints) = 0;
  // Colour target and depth surface change together in one call, where Direct3D 9 has a separate
  // method for each.
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                                  IDirect3DSurface8* depthStencil) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** surface) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  // Counts primitives, not vertices: a triangle list with startVertex 6 and primitiveCount 2 reads
  // vertices 6 to 11.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                  UINT stride) = 0;
  // A fixed-function vertex shader is the flexible vertex format itself.
  virtual HRESULT SetVertexShader(DWORD handle) = 0;
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
  // The shader is a plain DWORD handle rather than a counted object, so it is freed with
  // DeletePixelShader, not Release. By Direct3D convention, setting handle 0 goes back to the
  // texture-stage operations.
  virtual HRESULT CreatePixelShader(const DWORD* function, DWORD* handle) = 0;
  virtual HRESULT DeletePixelShader(DWORD handle) = 0;
  virtual HRESULT SetPixelShader(DWORD handle) = 0;
};

class IDirect3D8 : public IUnknown {
 public:
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                       D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               d3d8::D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice8** device) = 0;
};

// The library's entry point: null for any SDK version but D3D8_SDK_VERSION.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
using PFN_Direct3DCreate8 = IDirect3D8* (*)(UINT sdkVersion);
