// The device both runtimes share: argument checks, the draw state, bindings, scenes, resources,
// loss and reset. It hands the executor only checked calls, and none once its window is gone, while
// the device is lost, or from another thread (objects released there are freed at its next call).
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d/core/Counted.h"
#include "platform/d3d/core/DrawState.h"
#include "platform/d3d/core/Executor.h"
#include "platform/d3d/core/VertexFormats.h"
#include "platform/win32/WindowHooks.h"

namespace platform::d3d {

class Direct3D;
class PixelShader;
class Query;
class Resource;
class Surface;
class Texture;
class VertexBuffer;

// Both runtimes' present parameters in one form.
struct SwapChainParameters {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT count = 1;
  D3DSWAPEFFECT swapEffect = D3DSWAPEFFECT_DISCARD;
  HWND window = nullptr;
  bool windowed = true;
  bool autoDepth = false;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
  DWORD flags = 0;
  UINT refreshRate = 0;
  UINT interval = D3DPRESENT_INTERVAL_DEFAULT;
};

// Sampler states; Direct3D 8 sets them as texture-stage states.
enum class SamplerState { AddressU, AddressV, MagFilter, MinFilter, MipFilter };

enum class Cooperation { Ok, Lost, NotReset };

constexpr int kPixelShaderConstants = 32;
// Limits of our own on single calls.
constexpr UINT kMaxPrimitivesPerDraw = 1u << 20;
constexpr UINT kMaxVertexBufferBytes = 64u << 20;

// Tells threads apart: the address of a thread-local object is the thread's own, and reading it
// costs no call, unlike the thread's id.
inline const void* threadMarker() {
  static thread_local const char marker = 0;
  return &marker;
}

class Device final : public Counted {
 public:
  // Checks the parameters and fills in what they leave to the runtime (windowed size, format,
  // count). D3DERR_INVALIDCALL when they are outside the runtime.
  static HRESULT completeSwapChain(SwapChainParameters& parameters, HWND focusWindow);
  static BackBufferSetup backBufferSetup(const SwapChainParameters& parameters);
  // The device being made: focus window, behaviour flags, checked parameters and its executor.
  Device(Direct3D& direct3D, HWND focusWindow, DWORD behaviorFlags,
         const SwapChainParameters& parameters, std::unique_ptr<Executor> executor);

  // The one device that exists, or null.
  static Device* current();

  // Device-wide.
  HRESULT testCooperativeLevel();
  UINT availableTextureMemory();
  HRESULT deviceCaps(D3DCAPS9* caps);
  HRESULT creationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters);
  HRESULT reset(SwapChainParameters& parameters);
  HRESULT present(bool argumentsGiven);
  Direct3D& direct3D() const { return mDirect3D; }

  // Resources.
  HRESULT backBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, Surface** surface);
  HRESULT createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, Texture** texture);
  HRESULT createVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             VertexBuffer** buffer);
  HRESULT createDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                    Surface** surface);
  HRESULT renderTargetData(Surface* renderTarget, Surface* destination);
  HRESULT createQuery(bool eventQuery, Query** query);
  HRESULT createPixelShader(const DWORD* tokens, PixelShader** shader);

  // Targets.
  HRESULT setRenderTarget(DWORD index, Surface* surface);
  HRESULT renderTarget(DWORD index, Surface** surface);
  HRESULT setDepthStencilSurface(Surface* surface);
  HRESULT depthStencilSurface(Surface** surface);

  // Scenes and drawing.
  HRESULT beginScene();
  HRESULT endScene();
  HRESULT clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil);
  HRESULT drawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
  HRESULT drawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride);

  // State.
  HRESULT setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
  HRESULT transform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  HRESULT setViewport(const D3DVIEWPORT9* viewport);
  HRESULT viewport(D3DVIEWPORT9* viewport);
  HRESULT setMaterial(const D3DMATERIAL9* material);
  HRESULT setLight(DWORD index, const D3DLIGHT9* light);
  HRESULT lightEnable(DWORD index, BOOL enable);
  HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT renderState(D3DRENDERSTATETYPE state, DWORD* value);
  HRESULT setTexture(DWORD stage, Texture* texture);
  HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT setSamplerState(DWORD sampler, SamplerState type, DWORD value);
  HRESULT setFvf(DWORD fvf);
  HRESULT setStreamSource(UINT stream, VertexBuffer* buffer, UINT offset, UINT stride);
  HRESULT setPixelShader(PixelShader* shader);
  HRESULT setPixelShaderConstants(UINT startRegister, const float* data, UINT vectorCount);

  // What the recorder and tests read.
  const DrawState& drawState() const { return mState; }
  Texture* boundTexture(int stage) const { return mTextures[stage].get(); }
  VertexBuffer* streamSource() const { return mStream.get(); }
  UINT streamOffset() const { return mStreamOffset; }
  UINT streamStride() const { return mStreamStride; }
  Surface* boundRenderTarget() const { return mTarget.get(); }
  Surface* boundDepthStencil() const { return mDepth.get(); }
  PixelShader* boundPixelShader() const { return mPixelShader.get(); }
  const std::array<float, kPixelShaderConstants * 4>& pixelShaderConstants() const {
    return mPixelShaderConstants;
  }
  bool sceneOpen() const { return mInScene; }
  const SwapChainParameters& swapChain() const { return mSwapChain; }

  // For the device's objects.
  // False once the window is gone: the objects are inert and the executor is no longer called.
  bool usable() {
    return (!mInert && mLiveWindow == mSwapChain.window && onDeviceThread() &&
            mLiveAtDestroyed == platform::windowsDestroyed()) ||
           lookUpWindow();
  }
  // The executor may be called: usable, and on the device's thread.
  bool mayCallExecutor();
  bool onDeviceThread() const { return threadMarker() == mThread; }
  Executor& executor() { return *mExecutor; }
  bool lost() const { return mCooperation != Cooperation::Ok; }
  void addResource(Resource* resource);
  void removeResource(Resource* resource);
  // Frees an executor object now, or at the device thread's next call.
  void retireTexture(GlTexture* texture);
  void retireDepthSurface(GlDepthSurface* surface);
  // A bound texture is about to change: queued draws that read it go out first.
  void flushIfBound(const Texture* texture);
  // A resource of this device was locked (true) or unlocked (false); any thread.
  void countLock(bool locked) { mLockedResources.fetch_add(locked ? 1 : -1); }

 protected:
  ~Device() override;
  void onApplicationReleased() override;

 private:
  // Start of every call: frees what other threads released.
  void freeRetired() {
    if (mRetiredWaiting.load(std::memory_order_acquire)) freeRetiredNow();
  }
  void freeRetiredNow();
  // Frees an executor object now on the device's thread, else queues it for freeRetired.
  template <class GlObject>
  void retire(GlObject* object, std::vector<GlObject*>& queue,
              void (Executor::*destroy)(GlObject*));
  // The script's next answer is taken by TestCooperativeLevel; without a script the window decides.
  // usable() once the window may have gone or off the device's thread.
  bool lookUpWindow();
  void updateCooperation();
  void followWindowCooperation();
  bool anyResourceLocked();
  void setUpSwapChainSurfaces();
  void restoreDefaults();
  void applyTarget();
  TargetBinding targetBinding() const;
  bool drawReadsLockedResource(bool fromStream);
  // Bytes of a vertex of the current format, 0 without one.
  UINT currentStride() {
    if (mState.fvf != mStrideFvf) {
      mStrideFvf = mState.fvf;
      mFvfStride = vertexStride(mStrideFvf);
    }
    return mFvfStride;
  }
  void bumpVersion() { ++mState.version; }

  Direct3D& mDirect3D;
  HWND mFocusWindow;
  DWORD mBehaviorFlags;
  SwapChainParameters mSwapChain;
  std::unique_ptr<Executor> mExecutor;
  const void* mThread;
  bool mInert = false;
  // The window the device thread last found alive, and the count of destroyed windows then.
  HWND mLiveWindow = nullptr;
  std::uint64_t mLiveAtDestroyed = 0;
  Cooperation mCooperation = Cooperation::Ok;
  // Whether the full-screen window has been in front since the device was made.
  bool mWindowBeenInFront = false;
  bool mInScene = false;

  DrawState mState;
  std::array<InternalRef<Texture>, kStages> mTextures;
  InternalRef<VertexBuffer> mStream;
  UINT mStreamOffset = 0;
  UINT mStreamStride = 0;
  InternalRef<Surface> mBackBuffer;
  InternalRef<Surface> mAutoDepth;
  InternalRef<Surface> mTarget;
  InternalRef<Surface> mDepth;
  InternalRef<PixelShader> mPixelShader;
  std::array<float, kPixelShaderConstants * 4> mPixelShaderConstants{};

  std::mutex mMutex;  // guards the lists below, which other threads' releases change
  std::vector<Resource*> mResources;
  std::vector<GlTexture*> mRetiredTextures;
  std::vector<GlDepthSurface*> mRetiredDepthSurfaces;
  std::atomic<bool> mRetiredWaiting{false};
  std::atomic<int> mLockedResources{0};
  // The last vertex format whose stride was asked, and that stride.
  DWORD mStrideFvf = 0;
  UINT mFvfStride = 0;
};

}  // namespace platform::d3d
