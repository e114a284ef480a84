// Values and records that the Direct3D 9 and Direct3D 8 runtimes share. Numbers the renderers
// rely on are the runtimes' own; the rest are this layer's enums, meaningful only to it.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

using D3DCOLOR = DWORD;
using INT = int;

// Results. Device-not-reset and out-of-video-memory are the runtime's codes; the others are ours.
constexpr HRESULT D3D_OK = S_OK;
// A positive value and so a success code: a test for failure lets it through, and code that needs
// the full result must compare with S_OK.
constexpr HRESULT S_FALSE = 1;
// The top bit is set, so the cast makes this a negative HRESULT, which is what failure tests look
// for. The codes below follow the same pattern and must stay distinct from one another.
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760D01);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x88760D02);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x88760D03);

constexpr UINT D3DADAPTER_DEFAULT = 0;

// Names list the channels from the highest bit down. On a little-endian machine the A8R8G8B8 pixel
// 0xFFFF8000 therefore lies in memory as 00 80 FF FF: blue, green, red, alpha.
enum D3DFORMAT : int {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_D16 = 80,
};

enum D3DDEVTYPE : int { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };

enum D3DRESOURCETYPE : int {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VERTEXBUFFER = 6
};

// In Direct3D, DEFAULT resources are lost with the device and must be made again, MANAGED ones are
// restored by the runtime, and SYSTEMMEM ones stay in ordinary memory, out of reach of drawing.
enum D3DPOOL : int { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

enum D3DMULTISAMPLE_TYPE : int { D3DMULTISAMPLE_NONE = 0 };

enum D3DSWAPEFFECT : int { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_COPY = 3 };

enum D3DBACKBUFFER_TYPE : int { D3DBACKBUFFER_TYPE_MONO = 0 };

// The type fixes how many vertices a primitive count stands for: 10 triangles take 30 vertices as
// a list but 12 as a strip or fan, and 10 lines take 20 as a list but 11 as a strip.
enum D3DPRIMITIVETYPE : int {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : int {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_WORLD = 256,
};

// Render states: our numbering.
enum D3DRENDERSTATETYPE : int {
  D3DRS_ZENABLE = 1,
  D3DRS_ZWRITEENABLE = 2,
  D3DRS_ALPHABLENDENABLE = 3,
  D3DRS_SRCBLEND = 4,
  D3DRS_DESTBLEND = 5,
  D3DRS_CULLMODE = 6,
  D3DRS_DITHERENABLE = 7,
  D3DRS_SPECULARENABLE = 8,
  D3DRS_LIGHTING = 9,
  D3DRS_AMBIENT = 10,
  D3DRS_COLORVERTEX = 11,
};

enum D3DZBUFFERTYPE : int { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };

// Names the winding that is dropped, not the one that is kept: D3DCULL_CCW leaves clockwise faces
// visible.
enum D3DCULL : int { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

// Each factor scales the source or destination colour before the two are added. With SRCALPHA and
// INVSRCALPHA, a source of 200 at alpha 0.25 over 100 gives 50 + 75 = 125.
enum D3DBLEND : int {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
};

// Texture-stage states shared by both runtimes; our numbering, clear of the Direct3D 8 filter and
// address states (13 to 18).
enum D3DTEXTURESTAGESTATETYPE : int {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_TEXCOORDINDEX = 11,
};

// Texture operations and arguments: our numbering.
enum D3DTEXTUREOP : int {
  // In Direct3D the first stage whose colour operation is DISABLE ends the chain, so later stages
  // have no effect whatever they hold.
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
};
constexpr DWORD D3DTA_DIFFUSE = 0;
// The result of the stage before; at stage 0 there is none, and Direct3D uses the diffuse colour.
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

enum D3DTEXTUREFILTERTYPE : int { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };

enum D3DTEXTUREADDRESS : int {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
};

enum D3DLIGHTTYPE : int { D3DLIGHT_POINT = 1, D3DLIGHT_DIRECTIONAL = 3 };

// Usages, vertex formats and lock flags.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

// Flags are combined to describe one vertex, whose fields follow in a fixed order. XYZ, NORMAL,
// DIFFUSE and TEX1 make 0x152 and, with two-float texture coordinates, a stride of 12 + 12 + 4 + 8
// = 36 bytes.
constexpr DWORD D3DFVF_XYZ = 0x002;
// Position already in screen space, with a fourth float, so the transforms are skipped. It
// replaces D3DFVF_XYZ and is not combined with it.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
// A count of texture coordinate sets, not a flag: TEX1 and TEX2 combined would read as three sets.
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;

constexpr DWORD D3DLOCK_READONLY = 0x0010;
// Promises not to touch vertices already used by pending draws, so no wait is needed. The usual
// pattern appends with this flag and locks with D3DLOCK_DISCARD when the buffer is full and
// filling starts again at offset 0.
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;
constexpr DWORD D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;

constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;

// Records.
struct D3DCOLORVALUE {
  float r;
  float g;
  float b;
  float a;
};

struct D3DVECTOR {
  float x;
  float y;
  float z;
};

// Both views share the same 16 floats, with names counting from 1 and m from 0: _42 is m[3][1].
// Direct3D multiplies row vectors, so translation sits in _41, _42 and _43.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};

struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};

// Pitch is in bytes, so step through pBits as a byte pointer: pixel x 3, y 2 of a 32-bit surface
// with Pitch 1024 is at byte 2 * 1024 + 3 * 4 = 2060.
struct D3DLOCKED_RECT {
  INT Pitch;
  void* pBits;
};

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct D3DDEVICE_CREATION_PARAMETERS {
  UINT AdapterOrdinal;
  D3DDEVTYPE DeviceType;
  HWND hFocusWindow;
  DWORD BehaviorFlags;
};

// Viewport, material and light: the same fields for both runtimes.
struct D3DVIEWPORT9 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  float MinZ;
  float MaxZ;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  float Power;
};

struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Ambient;
  D3DVECTOR Position;
  D3DVECTOR Direction;
  float Range;
  float Falloff;
  // The light is divided by Attenuation0 + Attenuation1 * d + Attenuation2 * d * d at distance d:
  // 1, 0.5 and 0 at distance 2 halve it. All three at zero would divide by zero for a point light.
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  float Theta;
  float Phi;
};

using D3DVIEWPORT8 = D3DVIEWPORT9;
using D3DMATERIAL8 = D3DMATERIAL9;
using D3DLIGHT8 = D3DLIGHT9;

// What both runtimes' capability records carry.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD TextureCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxActiveLights;
  DWORD MaxSimultaneousTextures;
  DWORD VertexProcessingCaps;
  DWORD PixelShaderVersion;
};

// The base of every counted runtime object.
class IUnknown {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Protected, so deleting through an interface pointer does not compile and outside code has to
  // end its use with Release.
  virtual ~IUnknown() = default;
};
