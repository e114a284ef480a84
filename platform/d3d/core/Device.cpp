/*
 * Runs a Direct3D device on top of an executor: it checks swap chain parameters, owns the back
 * buffer and automatic depth surface, tracks whether the device works, is lost or waits for a
 * reset, and carries out reset and present. GL objects are destroyed on the device's thread while
 * its window lives; those let go on another thread are queued, which is why calls such as present
 * and reset begin with freeRetired. One mutex guards the resource list and those queues. A swap
 * chain's surfaces must exist before restoreDefaults binds them.
 */
#include "platform/d3d/core/Device.h"

#include <algorithm>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/Formats.h"
#include "platform/d3d/core/PixelShader.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/core/Texture.h"
#include "platform/d3d/core/VertexBuffer.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"

namespace platform::d3d {
namespace {

constexpr UINT kMaxBackBufferEdge = 16384;

// A plain pointer without a reference: the constructor sets it and the destructor clears it.
std::atomic<Device*>& currentDevice() {
  static std::atomic<Device*> device{nullptr};
  return device;
}

HRESULT cooperationCode(Cooperation cooperation) {
  switch (cooperation) {
    case Cooperation::Ok:
      return D3D_OK;
    case Cooperation::Lost:
      return D3DERR_DEVICELOST;
    case Cooperation::NotReset:
      return D3DERR_DEVICENOTRESET;
  }
  return D3DERR_DEVICELOST;
}

Cooperation cooperationFromCode(HRESULT code) {
  if (code == D3D_OK) return Cooperation::Ok;
  return code == D3DERR_DEVICENOTRESET ? Cooperation::NotReset : Cooperation::Lost;
}

// Answers DirectDraw's free figure, not its total, and 0 when DirectDraw or the query fails.
std::uint64_t directDrawVideoMemory() {
  void* object = nullptr;
  if (DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr) != DD_OK || !object) return 0;
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  DWORD free = 0;
  const bool known = directDraw->GetAvailableVidMem(&caps, &total, &free) == DD_OK;
  directDraw->Release();
  return known ? free : 0;
}

}  // namespace

// Fills in defaults in the caller's parameters while checking them, so they can be changed even
// when the answer is D3DERR_INVALIDCALL. Width and height may be left at 0 only for a windowed
// chain: 0 by 0 over an 800 by 600 client area becomes 800 by 600.
HRESULT Device::completeSwapChain(SwapChainParameters& parameters, HWND focusWindow) {
  if (!parameters.window) parameters.window = focusWindow;
  if (!parameters.window || !IsWindow(parameters.window)) return D3DERR_INVALIDCALL;
  if (parameters.count == 0) parameters.count = 1;
  if (parameters.count != 1) return D3DERR_INVALIDCALL;
  if (parameters.swapEffect != D3DSWAPEFFECT_DISCARD && parameters.swapEffect != D3DSWAPEFFECT_COPY)
    return D3DERR_INVALIDCALL;
  if ((parameters.flags & ~D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0) return D3DERR_INVALIDCALL;
  if (parameters.interval != D3DPRESENT_INTERVAL_DEFAULT &&
      parameters.interval != D3DPRESENT_INTERVAL_ONE &&
      parameters.interval != D3DPRESENT_INTERVAL_IMMEDIATE)
    return D3DERR_INVALIDCALL;
  if (parameters.windowed) {
    if (parameters.refreshRate != 0) return D3DERR_INVALIDCALL;
    RECT client{};
    if (parameters.width == 0 || parameters.height == 0) GetClientRect(parameters.window, &client);
    // An empty client area gives an edge of 1, which keeps the zero check below from refusing it.
    if (parameters.width == 0) parameters.width = std::max<LONG>(client.right - client.left, 1);
    if (parameters.height == 0) parameters.height = std::max<LONG>(client.bottom - client.top, 1);
    if (parameters.format == D3DFMT_UNKNOWN) parameters.format = Direct3D::desktopFormat();
  }
  if (parameters.width == 0 || parameters.height == 0 || parameters.width > kMaxBackBufferEdge ||
      parameters.height > kMaxBackBufferEdge)
    return D3DERR_INVALIDCALL;
  if (!isDisplayFormat(parameters.format)) return D3DERR_INVALIDCALL;
  if (parameters.autoDepth && checkDeviceFormat(parameters.format, D3DUSAGE_DEPTHSTENCIL,
                                                D3DRTYPE_SURFACE, parameters.depthFormat) != D3D_OK)
    return D3DERR_INVALIDCALL;
  if (!parameters.autoDepth) parameters.depthFormat = D3DFMT_UNKNOWN;
  return D3D_OK;
}

BackBufferSetup Device::backBufferSetup(const SwapChainParameters& parameters) {
  BackBufferSetup setup;
  setup.window = parameters.window;
  setup.width = static_cast<int>(parameters.width);
  setup.height = static_cast<int>(parameters.height);
  setup.format = parameters.format;
  setup.windowed = parameters.windowed;
  // DEFAULT and ONE both become an interval of 1; IMMEDIATE becomes 0, no wait for the display.
  setup.interval = parameters.interval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
  setup.depthFormat = parameters.autoDepth ? parameters.depthFormat : D3DFMT_UNKNOWN;
  return setup;
}

Device::Device(Direct3D& direct3D, HWND focusWindow, DWORD behaviorFlags,
               const SwapChainParameters& parameters, std::unique_ptr<Executor> executor)
    : Counted(ObjectKind::Device, kNoPool),
      mDirect3D(direct3D),
      mFocusWindow(focusWindow),
      mBehaviorFlags(behaviorFlags),
      mSwapChain(parameters),
      mExecutor(std::move(executor)),
      mThread(threadMarker()) {
  // Held until the destructor drops it, so the Direct3D object outlives the device.
  mDirect3D.holdInternally();
  currentDevice().store(this);
  setUpSwapChainSurfaces();
  restoreDefaults();
}

Device::~Device() {
  freeRetired();
  // Without its window the executor has no context: it goes without a call.
  if (mayCallExecutor()) mExecutor->shutDown();
  Device* self = this;
  // Clears the pointer only if it still names this device, so a newer device stays current.
  currentDevice().compare_exchange_strong(self, nullptr);
  mDirect3D.dropInternal();
}

Device* Device::current() { return currentDevice().load(); }

// Reset calls this too. It drops the device's references to its children: a bound child that keeps
// its device would otherwise hold it alive, and neither would be freed.
void Device::onApplicationReleased() {
  for (auto& texture : mTextures) texture.reset();
  mStream.reset();
  mPixelShader.reset();
  mTarget.reset();
  mDepth.reset();
  mBackBuffer.reset();
  mAutoDepth.reset();
}

// Asked on every call: the window is looked up again only once a window has been destroyed.
bool Device::lookUpWindow() {
  if (mInert) return false;
  const bool deviceThread = onDeviceThread();
  // Read before IsWindow: a window destroyed between the two leaves an outdated count in the
  // cache, so the next check looks again.
  const std::uint64_t destroyed = platform::windowsDestroyed();
  if (!IsWindow(mSwapChain.window)) {
    // This lasts: later calls answer false even if the handle comes to name a new window.
    mInert = true;
    return false;
  }
  if (deviceThread) {
    mLiveWindow = mSwapChain.window;
    mLiveAtDestroyed = destroyed;
  }
  return true;
}

bool Device::mayCallExecutor() { return onDeviceThread() && usable(); }

void Device::addResource(Resource* resource) {
  std::lock_guard lock(mMutex);
  // The list holds plain pointers, so a resource must leave it before it dies; reset and
  // anyResourceLocked walk through it.
  mResources.push_back(resource);
}

void Device::removeResource(Resource* resource) {
  std::lock_guard lock(mMutex);
  mResources.erase(std::remove(mResources.begin(), mResources.end(), resource), mResources.end());
}

template <class GlObject>
void Device::retire(GlObject* object, std::vector<GlObject*>& queue,
                    void (Executor::*destroy)(GlObject*)) {
  if (!object) return;
  // On the device's thread the object is destroyed at once, or just forgotten when the window is
  // gone and the executor has no context. On another thread it waits in the queue for
  // freeRetiredNow.
  if (onDeviceThread()) {
    if (usable()) (mExecutor.get()->*destroy)(object);
    return;
  }
  std::lock_guard lock(mMutex);
  queue.push_back(object);
  mRetiredWaiting.store(true, std::memory_order_release);
}

void Device::retireTexture(GlTexture* texture) {
  retire(texture, mRetiredTextures, &Executor::destroyTexture);
}

void Device::retireDepthSurface(GlDepthSurface* surface) {
  retire(surface, mRetiredDepthSurfaces, &Executor::destroyDepthSurface);
}

void Device::freeRetiredNow() {
  if (!onDeviceThread()) return;
  std::vector<GlTexture*> textures;
  std::vector<GlDepthSurface*> depthSurfaces;
  {
    // The queues are taken over under the lock and destroyed after it, so other threads can go on
    // retiring meanwhile. The flag falls together with the emptying, so a later arrival raises it
    // again.
    std::lock_guard lock(mMutex);
    textures.swap(mRetiredTextures);
    depthSurfaces.swap(mRetiredDepthSurfaces);
    mRetiredWaiting.store(false, std::memory_order_release);
  }
  if (!usable()) return;
  for (GlTexture* texture : textures) mExecutor->destroyTexture(texture);
  for (GlDepthSurface* surface : depthSurfaces) mExecutor->destroyDepthSurface(surface);
}

void Device::flushIfBound(const Texture* texture) {
  if (!mayCallExecutor()) return;
  for (const auto& bound : mTextures)
    if (bound.get() == texture) {
      mExecutor->flush();
      return;
    }
}

void Device::setUpSwapChainSurfaces() {
  mBackBuffer.reset(new Surface(*this, SurfaceRole::BackBuffer, mSwapChain.format,
                                static_cast<int>(mSwapChain.width),
                                static_cast<int>(mSwapChain.height), nullptr, 0));
  // Without automatic depth mAutoDepth stays as it is, so reset must have emptied it before.
  if (mSwapChain.autoDepth)
    mAutoDepth.reset(new Surface(*this, SurfaceRole::DepthStencil, mSwapChain.depthFormat,
                                 static_cast<int>(mSwapChain.width),
                                 static_cast<int>(mSwapChain.height), nullptr, 0));
}

void Device::restoreDefaults() {
  const std::uint64_t version = mState.version;
  mState = DrawState{};
  // The version counts on across the fresh state: 41 becomes 42 instead of falling back to the
  // default, so a reader comparing versions sees a change.
  mState.version = version + 1;
  for (auto& texture : mTextures) texture.reset();
  mStream.reset();
  mStreamOffset = 0;
  mStreamStride = 0;
  mPixelShader.reset();
  mPixelShaderConstants.fill(0.0f);
  mTarget.reset(mBackBuffer.get());
  mDepth.reset(mAutoDepth.get());
  mState.viewport = {0, 0, mSwapChain.width, mSwapChain.height, 0.0f, 1.0f};
  mInScene = false;
  applyTarget();
}

void Device::updateCooperation() {
  // While scripted answers remain, the window does not touch the cooperation they set.
  if (d3dSeams().cooperativeScript.empty()) followWindowCooperation();
}

// Never sets Ok: a lost device moves on to NotReset, and from there Ok comes from reset or a
// scripted D3D_OK.
void Device::followWindowCooperation() {
  if (!mSwapChain.windowed) {
    // Full screen is lost when its window leaves the front, not before the window first gets
    // there: without a window manager it may never.
    if (GetForegroundWindow() == mSwapChain.window) {
      mWindowBeenInFront = true;
    } else if (mWindowBeenInFront) {
      mCooperation = Cooperation::Lost;
      return;
    }
  }
  // A loss ends when the script does, or when the full-screen window is in front again.
  if (mCooperation == Cooperation::Lost) mCooperation = Cooperation::NotReset;
}

HRESULT Device::testCooperativeLevel() {
  freeRetired();
  if (!usable()) return D3DERR_DEVICELOST;
  auto& script = d3dSeams().cooperativeScript;
  if (!script.empty()) {
    const HRESULT answer = script.front();
    script.pop_front();
    // The caller gets the scripted code as it is, while the state keeps its nearest match. If a
    // windowed device's last entry is D3DERR_DEVICELOST, the next call finds the script empty and
    // answers D3DERR_DEVICENOTRESET.
    mCooperation = cooperationFromCode(answer);
    return answer;
  }
  followWindowCooperation();
  return cooperationCode(mCooperation);
}

UINT Device::availableTextureMemory() {
  freeRetired();
  if (!usable()) return 0;
  const std::uint64_t bytes = d3dSeams().textureMemory.value_or(directDrawVideoMemory());
  // DirectDraw's figure already fits a DWORD; a larger seam value such as 6 GiB is answered as
  // 0xFFFFFFFF.
  return static_cast<UINT>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
}

HRESULT Device::deviceCaps(D3DCAPS9* caps) {
  freeRetired();
  if (!caps || !usable()) return D3DERR_INVALIDCALL;
  if (d3dSeams().deviceCapsFail) return D3DERR_NOTAVAILABLE;
  *caps = runtimeCaps(mExecutor.get());
  return D3D_OK;
}

HRESULT Device::creationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  if (!parameters || !usable()) return D3DERR_INVALIDCALL;
  parameters->AdapterOrdinal = D3DADAPTER_DEFAULT;
  parameters->DeviceType = D3DDEVTYPE_HAL;
  parameters->hFocusWindow = mFocusWindow;
  parameters->BehaviorFlags = mBehaviorFlags;
  return D3D_OK;
}

bool Device::anyResourceLocked() {
  std::lock_guard lock(mMutex);
  return std::any_of(mResources.begin(), mResources.end(),
                     [](const Resource* resource) { return resource->locked(); });
}

HRESULT Device::reset(SwapChainParameters& parameters) {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  // A refused reset loses a device that was working; one waiting for its reset still waits.
  const auto refuse = [this](HRESULT hr) {
    if (mCooperation == Cooperation::Ok) mCooperation = Cooperation::Lost;
    return hr;
  };
  if (const HRESULT hr = completeSwapChain(parameters, mFocusWindow); hr != D3D_OK)
    return refuse(hr);
  updateCooperation();
  // Without a script, a windowed device that was lost has just become NotReset and goes on; a
  // full-screen one that lost the front and is still behind stops here.
  if (mCooperation == Cooperation::Lost) return D3DERR_DEVICELOST;
  bool refused = false;
  {
    std::lock_guard lock(mMutex);
    // Goes through the whole list even after an offender, so each one is recorded. The lock ends
    // before bindings are dropped, because removeResource takes the same mutex.
    for (const Resource* resource : mResources) {
      if (resource->locked()) {
        recordFault(resource->id(), "Reset while the resource is locked");
        refused = true;
      }
      if (resource->resourcePool() == D3DPOOL_DEFAULT && resource->applicationRefs() > 0) {
        recordFault(resource->id(), "Reset while the application holds a default-pool object");
        refused = true;
      }
    }
  }
  if (refused) return refuse(D3DERR_INVALIDCALL);
  auto& failures = d3dSeams().resetFailures;
  if (!failures.empty()) {
    const HRESULT failure = failures.front();
    failures.pop_front();
    mCooperation = Cooperation::NotReset;
    return failure;
  }
  if (mayCallExecutor()) {
    mExecutor->flush();
    // Done before the bindings and mSwapChain change, so a failure leaves the old ones in place.
    if (!mExecutor->setUpBackBuffer(backBufferSetup(parameters))) {
      mCooperation = Cooperation::NotReset;
      return D3DERR_NOTAVAILABLE;
    }
  }
  // Bindings go first, so the default-pool objects only the device held are freed.
  onApplicationReleased();
  mSwapChain = parameters;
  setUpSwapChainSurfaces();
  restoreDefaults();
  mCooperation = Cooperation::Ok;
  return D3D_OK;
}

HRESULT Device::present(bool argumentsGiven) {
  freeRetired();
  if (!usable() || argumentsGiven) return D3DERR_INVALIDCALL;
  updateCooperation();
  if (lost()) return D3DERR_DEVICELOST;
  // A held lock is noted as a fault but does not stop the present.
  if (anyResourceLocked()) recordFault(id(), "Present while a resource is locked");
  if (mayCallExecutor()) mExecutor->present();
  return D3D_OK;
}

}  // namespace platform::d3d
