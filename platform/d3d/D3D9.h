// The Direct3D 9 runtime of this layer: only the interfaces, methods and records the Direct3D 9
// renderer calls, drawn with OpenGL (see D3DCommon.h for the shared values).
#pragma once

#include "platform/d3d/D3DCommon.h"

// Gives the renderer abstract interfaces to draw through, in the order root object, device,
// resources: Direct3DCreate9 returns the first, CreateDevice the second, and the device's Create
// methods the rest. Results come back through out pointers beside an HRESULT, and each object's
// lifetime is counted through IUnknown. The device holds the current state, which the Set methods
// change and the draw calls read, so state must be in place before the draw that needs it. Against
// the Direct3D 8 interfaces, sampling has its own state call, pixel shaders are counted objects,
// and event queries can be issued and polled.
constexpr UINT D3D_SDK_VERSION = 32;

// These numbers overlap the texture-stage states (5 is both D3DSAMP_MAGFILTER and
// D3DTSS_ALPHAARG1), so they must go through SetSamplerState. The separate enum type makes the
// compiler refuse one passed to SetTextureStageState.
enum D3DSAMPLERSTATETYPE : int {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};

enum D3DQUERYTYPE : int { D3DQUERYTYPE_EVENT = 8 };
constexpr DWORD D3DISSUE_END = 0x1;
constexpr DWORD D3DGETDATA_FLUSH = 0x1;

// MultiSampleQuality here pushes SwapEffect and all later fields one place on from the d3d8
// record, so the two must be filled field by field rather than copied as a block.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

// Holds MultiSampleQuality but no byte size; the storage a surface needs has to be worked out from
// Format, Width and Height.
struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  UINT Width;
  UINT Height;
};

// DeviceName sits between Description and DriverVersion, so the numeric fields lie at other
// offsets than in D3DADAPTER_IDENTIFIER8.
struct D3DADAPTER_IDENTIFIER9 {
  char Driver[512];
  char Description[512];
  char DeviceName[32];
  LARGE_INTEGER DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
};

class IDirect3DDevice9;

class IDirect3DResource9 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* description) = 0;
  // Rows lie Pitch bytes apart, which may be more than the width in bytes, so copy row by row. By
  // Direct3D convention D3DLOCK_READONLY promises that nothing is written through the pointer.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
 public:
  virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* description) = 0;
  // The surface is a view of the texture's own level, not a copy. By COM convention it carries its
  // own reference, which the caller releases separately from the texture.
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
 public:
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
};

// Lets the renderer learn how far drawing has got: Issue with D3DISSUE_END places a marker after
// the commands sent so far, and GetData then asks whether it has been reached.
class IDirect3DQuery9 : public IUnknown {
 public:
  virtual HRESULT Issue(DWORD flags) = 0;
  // Returns S_FALSE while the result is pending and S_OK once it is there. S_FALSE is not an error
  // code, so a wait loop must compare with it exactly. D3DGETDATA_FLUSH pushes out queued
  // commands; without it, a loop could wait on a marker still sitting in the queue.
  virtual HRESULT GetData(void* data, DWORD size, DWORD flags) = 0;
};

class IDirect3DPixelShader9 : public IUnknown {
 public:
  // By Direct3D convention a null data pointer only fills in size, so a caller can ask for the
  // byte count, make room and call again.
  virtual HRESULT GetFunction(void* data, UINT* size) = 0;
};

class IDirect3DDevice9 : public IUnknown {
 public:
  // D3DERR_DEVICELOST means wait and ask again; D3DERR_DEVICENOTRESET means the device can now be
  // brought back with Reset.
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) = 0;
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** buffer, HANDLE* shared) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                            BOOL discard, IDirect3DSurface9** surface,
                                            HANDLE* shared) = 0;
  // Copies a render target into a surface the processor can lock, which in Direct3D must be in
  // D3DPOOL_SYSTEMMEM with the same size and format.
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) = 0;
  virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
  // Independent of SetRenderTarget, so when changing to a target of another size, set a fitting
  // depth surface too. Null turns depth off.
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // Vertices are read from the caller's memory, stride bytes apart, instead of from the stream: 2
  // triangles of a list at stride 24 read 144 bytes.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                  UINT stride) = 0;
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  // Offset is in bytes and has no counterpart in Direct3D 8; stride must agree with the vertex
  // layout given to SetFVF.
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                  UINT stride) = 0;
  virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
  virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  // Counts registers of four floats, not floats: startRegister 2 with vector4fCount 3 reads 12
  // floats and fills registers 2 to 4.
  virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data,
                                          UINT vector4fCount) = 0;
};

class IDirect3D9 : public IUnknown {
 public:
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                       D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  // The device may write to parameters, as Direct3D fills in values left at zero such as the back
  // buffer size, so read them back after the call.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// The library's entry point: null for any SDK version but D3D_SDK_VERSION.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
using PFN_Direct3DCreate9 = IDirect3D9* (*)(UINT sdkVersion);
