/*
 * Builds a window, a Direct3D 9 object and a device by hand, fills the window's state from a
 * PresenterShape and leaves a scene open for the present to work on. attach also replaces the
 * foreground-window hook, and detach puts it back and releases the rest, device objects before the
 * device and the window before its class. The hook and the window procedure have no instance to
 * work on, so they share file-level variables, which serve one attached Presenter at a time.
 */
#include "tests/engine/d3d9/D3D9Presenter.h"

#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/window/KInput.h"
#include "platform/win32/WindowHooks.h"

namespace d3d9test {
namespace {

constexpr wchar_t kPresenterClass[] = L"VantorelPresentTest";
constexpr UINT kPresenterToFront = WM_USER + 7;

HWND gPresenterHandle = nullptr;
bool gPresenterInFront = true;
bool gPresenterPostWhenAsked = false;

}  // namespace

Presenter::Presenter() : KWindowD3D9(false) {}

Presenter::~Presenter() { detach(); }

LRESULT Presenter::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPresenterToFront) gPresenterInFront = true;
  return DefWindowProcW(window, message, wParam, lParam);
}

// The request is cleared before posting, so it posts one message. That call still answers the old
// state; the window counts as in front only once the message has been dispatched to windowProc.
HWND Presenter::inFront() {
  if (gPresenterPostWhenAsked) {
    gPresenterPostWhenAsked = false;
    PostMessageW(gPresenterHandle, kPresenterToFront, 0, 0);
  }
  return gPresenterInFront ? gPresenterHandle : nullptr;
}

void Presenter::setInFront(bool inFront) { gPresenterInFront = inFront; }
void Presenter::bringToFrontWhenAsked() { gPresenterPostWhenAsked = true; }

bool Presenter::attach(const PresenterShape& shape) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &windowProc;
  windowClass.lpszClassName = kPresenterClass;
  mClassRegistered = RegisterClassExW(&windowClass) != 0;
  mWindowHandle =
      CreateWindowExW(0, kPresenterClass, L"present", WS_POPUP | WS_VISIBLE, 0, 0, shape.backWidth,
                      shape.backHeight, nullptr, nullptr, nullptr, nullptr);
  gPresenterHandle = mWindowHandle;
  gPresenterInFront = true;
  gPresenterPostWhenAsked = false;
  auto& hooks = platform::localWindowHooks();
  mSavedForeground = hooks.foregroundWindow;
  hooks.foregroundWindow = &inFront;

  mDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
  // A failure here or below returns with the hook replaced and some objects made; detach, which
  // the destructor also runs, checks each one before releasing it.
  if (!mWindowHandle || !mDirect3D) return false;
  D3DPRESENT_PARAMETERS& parameters = Module::presentParameters;
  parameters = Direct3D9Traits::makePresentParameters(static_cast<UINT>(shape.backWidth),
                                                      static_cast<UINT>(shape.backHeight),
                                                      D3DFMT_X8R8G8B8, true, 0);
  parameters.hDeviceWindow = mWindowHandle;
  if (mDirect3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindowHandle,
                              D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &mDevice) != D3D_OK)
    return false;

  mGameWidth = shape.gameWidth;
  mGameHeight = shape.gameHeight;
  mOffsetX = shape.viewX;
  mOffsetY = shape.viewY;
  mWindowWidth = shape.viewWidth;
  mWindowHeight = shape.viewHeight;
  mAspectCorrected = shape.aspectCorrected;
  // The render target takes the game's size, not the view's: with kWideScreen it is 1024 x 768
  // while the view is 1440 x 1080.
  mTargetWidth = mTargetTextureWidth = mGameWidth;
  mTargetHeight = mTargetTextureHeight = mGameHeight;
  Module::currentWindow = this;
  D3DDeviceObjects<Direct3D9Traits>::bindDeviceState(this);
  D3DDeviceObjects<Direct3D9Traits>::bindBatchDeviceState(this);
  mDevice->BeginScene();
  mSceneOpen = true;
  // In front from the start, as a created game window is.
  noteInFront();
  return true;
}

// Handles are cleared as they are released, so the destructor can run this again after a test has
// called it.
void Presenter::detach() {
  if (mDevice) {
    if (mSceneOpen) mDevice->EndScene();
    mSceneOpen = false;
    // What the pictures and batches hold of the device goes first, as the window's clean-up does.
    releasePixelShaders();
    D3DDeviceObjects<Direct3D9Traits>::releaseBatchBuffers();
    D3DDeviceObjects<Direct3D9Traits>::releaseDeviceObjects(true);
    mDevice->Release();
    mDevice = nullptr;
  }
  if (mDirect3D) {
    mDirect3D->Release();
    mDirect3D = nullptr;
  }
  Module::forgetWindow(this);
  if (mSavedForeground) {
    platform::localWindowHooks().foregroundWindow = mSavedForeground;
    mSavedForeground = nullptr;
  }
  // The window has to go first, because Windows refuses to unregister a class that still has
  // windows.
  if (mWindowHandle) {
    DestroyWindow(mWindowHandle);
    mWindowHandle = nullptr;
  }
  gPresenterHandle = nullptr;
  if (mClassRegistered) {
    UnregisterClassW(kPresenterClass, nullptr);
    mClassRegistered = false;
  }
  ClipCursor(nullptr);
  setWindowScale(1.0f, 0, 0);
}

}  // namespace d3d9test
