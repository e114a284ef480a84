/*
 * Keeps a device's OpenGL context on its window from creation to shutdown, and manages its back
 * buffer, render target and presenting. The executor's calls ask current() before they touch
 * OpenGL, and flush() queued draws before the target under them changes. The chosen target lives
 * in mTarget; bindTarget turns it into a framebuffer binding and a shape for the state binder, and
 * clears mStateApplied so that the next draw sends its state again. start() must succeed first,
 * since it loads the entry points and the size limit that setUpBackBuffer checks against.
 */
#include "platform/d3d/gl/OpenGlExecutor.h"

#include "platform/d3d/gl/GlExecutor.h"
#include "platform/seams/Seams.h"
#include "platform/wgl/Wgl.h"
#include "platform/win32/Window.h"

namespace platform::d3d {
namespace {

bool gQueueEnabled = true;
std::uint64_t gDrawCalls = 0;

}  // namespace

void countGlDrawCall() { ++gDrawCalls; }

void setGlDrawQueueEnabled(bool enabled) { gQueueEnabled = enabled; }
bool glDrawQueueEnabled() { return gQueueEnabled; }
std::uint64_t glDrawCalls() { return gDrawCalls; }

// The executor owns the context from construction on, so when start() fails its destructor deletes
// the context along with it.
std::unique_ptr<Executor> makeGlExecutor(HWND window) {
  WindowRecord* record = windowRecord(window);
  if (!record || !record->sdl) return nullptr;
  SDL_GLContext context = createWindowContext(record->sdl);
  if (!context) return nullptr;
  auto executor = std::make_unique<OpenGlExecutor>(window, record->sdl, context);
  if (!executor->start()) return nullptr;
  keepHeapBetweenFrames();
  return executor;
}

OpenGlExecutor::OpenGlExecutor(HWND window, SDL_Window* sdl, SDL_GLContext context)
    : mWindow(window), mSdl(sdl), mWindowId(SDL_GetWindowID(sdl)), mContext(context) {}

OpenGlExecutor::~OpenGlExecutor() { shutDown(); }

bool OpenGlExecutor::start() {
  if (!current()) return false;
  loadFramebufferFunctions();
  if (!framebufferFunctions().available || !mGl.load()) return false;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
  mBinder.invalidate();
  return true;
}

bool OpenGlExecutor::current() {
  if (mWindowGone || !mContext) return false;
  if (SDL_GL_GetCurrentContext() == mContext && SDL_GL_GetCurrentWindow() == mSdl) return true;
  const WindowRecord* record = windowRecord(mWindow);
  // The record is compared before SDL is asked, so a window pointer the record no longer has is
  // not handed to SDL; the id then catches a new window at the same address. mWindowGone makes the
  // answer final.
  if (!record || record->sdl != mSdl || SDL_GetWindowID(mSdl) != mWindowId) {
    mWindowGone = true;
    return false;
  }
  return SDL_GL_MakeCurrent(mSdl, mContext) == 0;
}

bool OpenGlExecutor::setUpBackBuffer(const BackBufferSetup& setup) {
  if (setup.width <= 0 || setup.height <= 0 || setup.width > mMaxTextureSize ||
      setup.height > mMaxTextureSize || !colorFormatGl(setup.format) || !current())
    return false;
  flush();
  mSetup = setup;
  if (setup.windowed)
    leaveDisplayMode();
  else
    enterDisplayMode(setup.width, setup.height);
  SDL_GL_SetSwapInterval(setup.interval ? 1 : 0);
  // The new back buffer also becomes the target, whatever texture was bound before, with a depth
  // buffer only if the setup names a depth format.
  mTarget = TargetBinding{};
  mTarget.automaticDepth = setup.depthFormat != D3DFMT_UNKNOWN;
  chooseBackBuffer();
  bindTarget();
  return true;
}

// A swap chain that is not windowed takes the display as a display mode of its size does: the
// window covers it borderless and the back buffer is scaled onto the desktop at each present.
void OpenGlExecutor::enterDisplayMode(int width, int height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return;
  mModeSet = true;
  SetWindowPos(mWindow, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void OpenGlExecutor::leaveDisplayMode() {
  if (!mModeSet) return;
  mModeSet = false;
  ChangeDisplaySettingsW(nullptr, 0);
}

void OpenGlExecutor::chooseBackBuffer() {
  const WindowRecord* record = windowRecord(mWindow);
  if (!record) return;
  const ClientPlacement p = clientPlacement(*record);
  // A 640 by 480 back buffer in a 1280 by 960 drawable needs a framebuffer of its own; at equal
  // size and unscaled the window's own will do.
  const bool separate =
      p.scaled() || mSetup.width != p.drawableWidth || mSetup.height != p.drawableHeight;
  mBackBuffer =
      mSurface.backBuffer(separate, mSetup.width, mSetup.height, depthFormatGl(mSetup.depthFormat));
}

GLuint OpenGlExecutor::targetFramebuffer() const {
  return mTarget.colorTexture ? mTarget.colorTexture->framebuffer : mBackBuffer;
}

void OpenGlExecutor::bindTarget() {
  TargetShape shape;
  if (GlTexture* texture = mTarget.colorTexture) {
    // Comes before the shape, which reads attachedDepth, and before the bind below, since
    // attachDepth can change the framebuffer binding.
    attachDepth(*texture, mTarget.depth);
    shape = {texture->width, texture->height, false, texture->attachedDepth != 0};
  } else {
    shape = {mSetup.width, mSetup.height, true,
             mTarget.automaticDepth && mSetup.depthFormat != D3DFMT_UNKNOWN};
  }
  framebufferFunctions().bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  mBinder.setTarget(shape);
  mStateApplied = false;
}

void OpenGlExecutor::attachDepth(GlTexture& texture, const GlDepthSurface* depth) {
  const GLuint want = depth ? depth->renderbuffer : 0;
  if (texture.attachedDepth == want) return;
  const FramebufferFunctions& f = framebufferFunctions();
  f.bindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
  // The old surface comes off at the point its own format used: one with stencil sits on the
  // combined point, and a depth-only successor would otherwise leave its stencil part attached.
  if (texture.attachedDepth)
    f.framebufferRenderbuffer(
        GL_FRAMEBUFFER,
        hasStencil(texture.attachedDepthFormat) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, 0);
  if (want)
    f.framebufferRenderbuffer(
        GL_FRAMEBUFFER,
        hasStencil(depth->format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, want);
  texture.attachedDepth = want;
  texture.attachedDepthFormat = depth ? depth->format : 0;
}

void OpenGlExecutor::setTarget(const TargetBinding& target) {
  if (!current()) return;
  flush();
  mTarget = target;
  // Only a render target has a framebuffer to draw into.
  if (mTarget.colorTexture && !mTarget.colorTexture->framebuffer) mTarget.colorTexture = nullptr;
  bindTarget();
}

void OpenGlExecutor::present() {
  if (!current()) return;
  flush();
  const WindowRecord* record = windowRecord(mWindow);
  if (!record) return;
  // The target may be a texture at this moment, so the back buffer is bound for presenting and
  // bindTarget puts the target back afterwards.
  framebufferFunctions().bindFramebuffer(GL_FRAMEBUFFER, mBackBuffer);
  mSurface.present(*record);
  platform::presentWait();
  // The window may have changed its place since the last frame.
  chooseBackBuffer();
  bindTarget();
  mWorkSinceFence = true;
}

bool OpenGlExecutor::finished() {
  if (!current()) return true;
  flush();
  if (!mGl.hasFences()) {
    glFlush();
    return true;
  }
  // A fence is replaced only after new work, so repeated calls poll the same one; a fresh fence
  // each time would keep moving the end being waited for.
  if (mWorkSinceFence || !mFence) {
    if (mFence) mGl.deleteSync(mFence);
    mFence = mGl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mWorkSinceFence = false;
  }
  const GLenum status = mGl.clientWaitSync(mFence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
  return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

void OpenGlExecutor::shutDown() {
  // mContext is null after the first run, so the destructor does nothing after an explicit
  // shutDown.
  if (!mContext) return;
  if (current()) {
    // Names can be deleted only while the context is current; draws still queued are dropped, not
    // drawn.
    mQueue.clear();
    for (auto& [key, texture] : mTextures) deleteNames(*texture);
    for (auto& [key, surface] : mDepthSurfaces)
      framebufferFunctions().deleteRenderbuffers(1, &surface->renderbuffer);
    mSurface.release();
    if (mFence) mGl.deleteSync(mFence);
    SDL_GL_MakeCurrent(mSdl, nullptr);
  }
  mFence = nullptr;
  mTextures.clear();
  mDepthSurfaces.clear();
  leaveDisplayMode();
  SDL_GL_DeleteContext(mContext);
  mContext = nullptr;
}

}  // namespace platform::d3d
