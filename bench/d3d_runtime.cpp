// Our Direct3D 9 runtime against the OpenGL engine it must keep up with: 20,000 quads of 1 x 1
// pixel per frame (fill does not count) into a 1024 x 768 render target, recorder off, one run:
// - dots/d3d_strips beside dots/blits (one KGraphicGL::blitAlphaRect per quad): one
//   DrawPrimitiveUP strip of four XYZ|DIFFUSE|TEX1 vertices per quad, as the Direct3D picture's
//   blitAlphaRect sends it: the cooperative level asked and the vertex format set before each,
//   under the world, view and projection the window sets for a render target, one texture and
//   states that do not change;
// - dots/d3d_list_ring beside dots/kbatch (KBatchGL): the quads as triangle lists of six
//   pre-transformed XYZRHW|DIFFUSE|TEX1 vertices from a 500-vertex dynamic write-only buffer,
//   filled as the drawing context's batch fills it: one batch a frame, drawn whenever the next
//   quad would not fit, each fill locked with discard when it starts the ring (so every fill,
//   since the ring restarts at 0 when full) and with no-overwrite when it follows another;
// - dots/d3d_list_one_lock, also beside dots/kbatch: the same lists from one buffer that holds the
//   frame, locked once with discard and drawn by one DrawPrimitive.
// The Direct3D target is a D3DUSAGE_RENDERTARGET texture in D3DPOOL_DEFAULT (1024 x 1024, as the
// picture makes it) set with SetRenderTarget and a 1024 x 768 viewport; the OpenGL target is
// KGraphicGL's. Each frame is finished (glFinish on the context that drew it) before the clock
// stops. Every case keeps the heap between frames and runs one untimed frame first; all renderers
// exist before the first case. Items per second are quads per second of wall time (Mesa's
// rasteriser fills on threads of its own). Needs a display (Xvfb).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/QuadFrames.h"
#include "platform/d3d/D3D9.h"
#include "platform/win32/Window.h"

namespace {

using namespace bench;

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
// The drawing context's batch: vertices of its buffer.
constexpr int kRingVertices = 500;
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kBatchUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
// The texture a 1024 x 768 render target gets: each edge up to a power of two.
constexpr int kTargetTexture = 1024;
constexpr wchar_t kWindowClass[] = L"D3dRuntimeBench";

struct LitVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Releaser>;

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class BenchWindow {
 public:
  BenchWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &plainProc;
    wc.lpszClassName = kWindowClass;
    if (RegisterClassExW(&wc) == 0) return;
    mHandle = CreateWindowExW(0, kWindowClass, L"d3d bench", WS_POPUP | WS_VISIBLE, 0, 0,
                              kTargetWidth, kTargetHeight, nullptr, nullptr, nullptr, nullptr);
  }
  ~BenchWindow() {
    if (mHandle) DestroyWindow(mHandle);
    UnregisterClassW(kWindowClass, nullptr);
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  HWND handle() const { return mHandle; }

 private:
  HWND mHandle = nullptr;
};

D3DMATRIX translation(float x, float y) {
  D3DMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  m._41 = x;
  m._42 = y;
  return m;
}

// The window's orthographic projection of a target w x h, depth 0 to 1.
D3DMATRIX ortho(float w, float h) {
  D3DMATRIX m = {};
  m._11 = 2.0f / w;
  m._22 = 2.0f / h;
  m._33 = 1.0f;
  m._44 = 1.0f;
  return m;
}

// The Direct3D 9 runtime drawing the quads as the Direct3D renderer would.
struct Direct3DQuads {
  BenchWindow window;
  Held<IDirect3D9> direct3D;
  Held<IDirect3DDevice9> device;
  Held<IDirect3DTexture9> picture;
  Held<IDirect3DTexture9> target;
  Held<IDirect3DSurface9> targetSurface;
  Held<IDirect3DSurface9> backBuffer;
  Held<IDirect3DVertexBuffer9> ring;
  Held<IDirect3DVertexBuffer9> frameBuffer;
  // The batch's system copy, ring position and vertices added since the last draw.
  std::vector<ScreenVertex> batchCopy = std::vector<ScreenVertex>(kRingVertices);
  int ringStart = 0;
  int batchCount = 0;
  // The picture's cache of what it set last: cleared when drawing into the target begins.
  bool pictureBound = false;
  bool ready = false;

  Direct3DQuads() { ready = window.handle() && makeDevice() && makeResources(); }

  bool makeDevice() {
    direct3D.reset(Direct3DCreate9(D3D_SDK_VERSION));
    if (!direct3D) return false;
    D3DDISPLAYMODE mode{};
    direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = kTargetWidth;
    parameters.BackBufferHeight = kTargetHeight;
    parameters.BackBufferFormat = mode.Format;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* made = nullptr;
    if (direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.handle(),
                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &made) != D3D_OK)
      return false;
    device.reset(made);
    applyDefaultStates();
    return true;
  }

  // What the window sets after making its device.
  void applyDefaultStates() {
    IDirect3DDevice9& d = *device;
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d.SetRenderState(D3DRS_DITHERENABLE, FALSE);
    d.SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    d.SetRenderState(D3DRS_LIGHTING, FALSE);
    d.SetRenderState(D3DRS_COLORVERTEX, TRUE);
    d.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    d.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d.SetPixelShader(nullptr);
  }

  bool makeResources() {
    IDirect3DDevice9& d = *device;
    IDirect3DTexture9* texture = nullptr;
    if (d.CreateTexture(kPicture, kPicture, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                        nullptr) != D3D_OK)
      return false;
    picture.reset(texture);
    if (!fillPicture()) return false;
    if (d.CreateTexture(kTargetTexture, kTargetTexture, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                        D3DPOOL_DEFAULT, &texture, nullptr) != D3D_OK)
      return false;
    target.reset(texture);
    IDirect3DSurface9* surface = nullptr;
    if (target->GetSurfaceLevel(0, &surface) != D3D_OK) return false;
    targetSurface.reset(surface);
    if (d.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface) != D3D_OK) return false;
    backBuffer.reset(surface);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (d.CreateVertexBuffer(kRingVertices * sizeof(ScreenVertex), kBatchUsage, kScreenFvf,
                             D3DPOOL_DEFAULT, &buffer, nullptr) != D3D_OK)
      return false;
    ring.reset(buffer);
    if (d.CreateVertexBuffer(kDots * 6 * sizeof(ScreenVertex), kBatchUsage, kScreenFvf,
                             D3DPOOL_DEFAULT, &buffer, nullptr) != D3D_OK)
      return false;
    frameBuffer.reset(buffer);
    // The target starts transparent black, as the picture clears it when first drawn into.
    beginTarget();
    const bool cleared = d.Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0) == D3D_OK;
    endTarget();
    return cleared;
  }

  bool fillPicture() {
    const std::vector<std::uint32_t> pixels = picturePixels();
    D3DLOCKED_RECT locked{};
    if (picture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return false;
    auto* rows = static_cast<unsigned char*>(locked.pBits);
    for (int y = 0; y < kPicture; ++y)
      std::memcpy(rows + y * locked.Pitch, &pixels[y * kPicture], kPicture * sizeof pixels[0]);
    return picture->UnlockRect(0) == D3D_OK;
  }

  // The picture's beginRenderToTarget: target, viewport, scene, the window's view of the target
  // and the picture's cache reset.
  void beginTarget() {
    IDirect3DDevice9& d = *device;
    d.SetRenderTarget(0, targetSurface.get());
    const D3DVIEWPORT9 viewport{0, 0, kTargetWidth, kTargetHeight, 0.0f, 1.0f};
    d.SetViewport(&viewport);
    d.BeginScene();
    const D3DMATRIX projection = ortho(kTargetWidth, kTargetHeight);
    const D3DMATRIX view = translation(-kTargetWidth / 2, kTargetHeight / 2);
    const D3DMATRIX identity = translation(0, 0);
    d.SetTransform(D3DTS_PROJECTION, &projection);
    d.SetTransform(D3DTS_VIEW, &view);
    d.SetTransform(D3DTS_WORLD, &identity);
    d.SetTexture(0, nullptr);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pictureBound = false;
  }

  void endTarget() {
    IDirect3DDevice9& d = *device;
    d.EndScene();
    d.SetRenderTarget(0, backBuffer.get());
    const D3DVIEWPORT9 viewport{0, 0, kTargetWidth, kTargetHeight, 0.0f, 1.0f};
    d.SetViewport(&viewport);
  }

  // One frame into the target, finished.
  template <class Draw>
  void frame(Draw draw) {
    beginTarget();
    draw();
    endTarget();
    glFinish();
  }

  // The picture's blended texture state: the texture, point filtering, clamping and alpha
  // blending, sent once after the cache was reset.
  void bindPicture() {
    if (pictureBound) return;
    IDirect3DDevice9& d = *device;
    d.SetTexture(0, picture.get());
    for (const D3DSAMPLERSTATETYPE filter :
         {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER})
      d.SetSamplerState(0, filter, D3DTEXF_POINT);
    d.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pictureBound = true;
  }

  // blitAlphaRect: the quad moved by half a pixel, y negated for the window's view.
  void drawStrips(const std::vector<Placement>& quads) {
    IDirect3DDevice9& d = *device;
    constexpr float texel = 1.0f / kPicture;
    for (const Placement& q : quads) {
      bindPicture();
      const float x1 = static_cast<float>(q.dx) - 0.5f;
      const float y1 = 0.5f - static_cast<float>(q.dy);
      const float x2 = x1 + static_cast<float>(q.size);
      const float y2 = y1 - static_cast<float>(q.size);
      const float u1 = static_cast<float>(q.sx) * texel;
      const float u2 = static_cast<float>(q.sx + q.size) * texel;
      const float v1 = static_cast<float>(q.sy) * texel;
      const float v2 = static_cast<float>(q.sy + q.size) * texel;
      const LitVertex strip[4] = {{x1, y1, 0, kWhite, u1, v1},
                                  {x2, y1, 0, kWhite, u2, v1},
                                  {x1, y2, 0, kWhite, u1, v2},
                                  {x2, y2, 0, kWhite, u2, v2}};
      if (d.TestCooperativeLevel() != D3D_OK) continue;
      d.SetFVF(kLitFvf);
      d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof strip[0]);
    }
  }

  // addRectFlags of a pre-transformed batch: six vertices, the destination moved by half a pixel.
  static void writeRect(ScreenVertex* out, const Placement& q) {
    constexpr float texel = 1.0f / kPicture;
    const float l = static_cast<float>(q.dx) - 0.5f;
    const float t = static_cast<float>(q.dy) - 0.5f;
    const float r = l + static_cast<float>(q.size);
    const float b = t + static_cast<float>(q.size);
    const float u1 = static_cast<float>(q.sx) * texel;
    const float u2 = static_cast<float>(q.sx + q.size) * texel;
    const float v1 = static_cast<float>(q.sy) * texel;
    const float v2 = static_cast<float>(q.sy + q.size) * texel;
    out[0] = {l, t, 0, 1, kWhite, u1, v1};
    out[1] = {r, t, 0, 1, kWhite, u2, v1};
    out[2] = {l, b, 0, 1, kWhite, u1, v2};
    out[3] = {r, t, 0, 1, kWhite, u2, v1};
    out[4] = {r, b, 0, 1, kWhite, u2, v2};
    out[5] = {l, b, 0, 1, kWhite, u1, v2};
  }

  // The batch's endBatch: the added vertices copied into the ring where they lie in the system
  // copy, and drawn as one list.
  void drawRingBatch() {
    if (batchCount <= 0) return;
    bindPicture();
    void* locked = nullptr;
    const DWORD flags = ringStart == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    if (ring->Lock(0, 0, &locked, flags) != D3D_OK || !locked) return;
    std::memcpy(static_cast<ScreenVertex*>(locked) + ringStart, &batchCopy[ringStart],
                batchCount * sizeof(ScreenVertex));
    ring->Unlock();
    IDirect3DDevice9& d = *device;
    d.SetFVF(kScreenFvf);
    d.SetStreamSource(0, ring.get(), 0, sizeof(ScreenVertex));
    d.DrawPrimitive(D3DPT_TRIANGLELIST, ringStart, batchCount / 3);
    ringStart = (ringStart + batchCount) % kRingVertices;
    batchCount = 0;
  }

  void drawListRing(const std::vector<Placement>& quads) {
    ringStart = 0;  // the window's present starts every frame's batches at the ring's start
    batchCount = 0;
    for (const Placement& q : quads) {
      if (ringStart + batchCount + 6 > kRingVertices) {
        drawRingBatch();
        ringStart = 0;
      }
      writeRect(&batchCopy[ringStart + batchCount], q);
      batchCount += 6;
    }
    drawRingBatch();
  }

  void drawListOneLock(const std::vector<Placement>& quads) {
    bindPicture();
    void* locked = nullptr;
    if (frameBuffer->Lock(0, 0, &locked, D3DLOCK_DISCARD) != D3D_OK || !locked) return;
    auto* out = static_cast<ScreenVertex*>(locked);
    for (const Placement& q : quads) {
      writeRect(out, q);
      out += 6;
    }
    frameBuffer->Unlock();
    IDirect3DDevice9& d = *device;
    d.SetFVF(kScreenFvf);
    d.SetStreamSource(0, frameBuffer.get(), 0, sizeof(ScreenVertex));
    d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(quads.size() * 2));
  }
};

Direct3DQuads& direct3DQuads() {
  static Direct3DQuads q;
  return q;
}

enum class Direct3DPath { Strips, ListRing, ListOneLock };

void direct3DFrames(benchmark::State& state, Direct3DPath path) {
  Direct3DQuads& q = direct3DQuads();
  if (!q.ready) {
    state.SkipWithError("no Direct3D device");
    return;
  }
  const auto quads = placements(Shape::Dots);
  runFrames(state, static_cast<int>(quads.size()), Heap::Kept, [&] {
    q.frame([&] {
      if (path == Direct3DPath::Strips)
        q.drawStrips(quads);
      else if (path == Direct3DPath::ListRing)
        q.drawListRing(quads);
      else
        q.drawListOneLock(quads);
    });
  });
}

void registerCases() {
  addCase("dots/blits",
          [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, EnginePath::Blits); });
  addCase("dots/d3d_strips", [](benchmark::State& s) { direct3DFrames(s, Direct3DPath::Strips); });
  addCase("dots/kbatch",
          [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, EnginePath::Batch); });
  addCase("dots/d3d_list_ring",
          [](benchmark::State& s) { direct3DFrames(s, Direct3DPath::ListRing); });
  addCase("dots/d3d_list_one_lock",
          [](benchmark::State& s) { direct3DFrames(s, Direct3DPath::ListOneLock); });
}

void printRatios(const RateReporter& r) {
  std::printf("\nRatios of quads per second (medians when repeated), Direct3D / OpenGL:\n");
  r.ratio("dots/d3d_strips", "dots/blits", "UP strips / blitAlphaRect (goal >= 0.9)");
  r.ratio("dots/d3d_list_ring", "dots/kbatch", "ring lists / KBatchGL (goal >= 0.9)");
  r.ratio("dots/d3d_list_one_lock", "dots/kbatch", "one-lock lists / KBatchGL");
}

}  // namespace

int main(int argc, char** argv) {
  return runWithRatios(
      argc, argv,
      [] {
        registerCases();
        engine();
        direct3DQuads();
      },
      printRatios);
}
