// WGL over SDL. A window's context is an SDL OpenGL context on the window; a pbuffer is a
// framebuffer object drawn with the window's context. The first wglBindTexImageARB copies what was
// drawn into the bound texture and attaches that texture to the framebuffer, so that later drawing
// lands in the texture itself. In a display mode the window's back buffer is a framebuffer object
// of the mode's size, scaled onto the desktop at every swap.
#include "platform/wgl/Wgl.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/wgl/WindowSurface.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace platform {
namespace {

// The framebuffer entry points every pbuffer and scaled back buffer uses.
FramebufferFunctions& gFbo = framebufferFunctions();

struct Pbuffer;

// One per window, made by the first lookup in the map; format 0 means SetPixelFormat has not
// succeeded for it yet.
struct WindowGl {
  int format = 0;
  WindowSurface surface;  // a back buffer of its own only while the client area is scaled
};

// There are two kinds: a window's context owns an SDL context and has no pbuffer, while a
// pbuffer's context has a null sdl and borrows the one made for its window. A null window marks a
// context that can no longer be made current.
struct Context {
  SDL_GLContext sdl = nullptr;
  HWND window = nullptr;
  Pbuffer* pbuffer = nullptr;  // a pbuffer's context draws into it with its window's context
};

// Its colour storage is a renderbuffer at first; once a bind has attached the program's texture,
// that texture is the storage and the renderbuffer is deleted.
struct Pbuffer {
  HWND window = nullptr;
  int format = 0;
  int textureFormat = WGL_TEXTURE_RGBA_ARB;
  int textureTarget = WGL_TEXTURE_2D_ARB;
  Framebuffer target;
};

// Pixel formats of pbuffers: 2 plus 1 for alpha and 2 for depth.
constexpr int kWindowFormat = 1;
constexpr int kPbufferFormatBase = 2;
constexpr int kAlphaFlag = 1;
constexpr int kDepthFlag = 2;

// Handles given to the program are the addresses of these contexts and pbuffers, so they are held
// by unique_ptr: growing the vectors moves the pointers but not the objects. There is no lock, so
// calls must not overlap between threads.
struct State {
  std::map<HWND, WindowGl> windows;
  std::vector<std::unique_ptr<Context>> contexts;
  std::vector<std::unique_ptr<Pbuffer>> pbuffers;
  HDC currentDC = nullptr;
  Context* current = nullptr;
};

State& state() {
  static State s;
  return s;
}

// The handle is only compared with the objects in the list, never dereferenced, so a null or
// unknown one gives null.
Context* asContext(HGLRC handle) {
  for (auto& c : state().contexts)
    if (reinterpret_cast<HGLRC>(c.get()) == handle) return c.get();
  return nullptr;
}

Pbuffer* asPbuffer(HPBUFFERARB handle) {
  for (auto& p : state().pbuffers)
    if (reinterpret_cast<HPBUFFERARB>(p.get()) == handle) return p.get();
  return nullptr;
}

// A pbuffer's device context is the pbuffer itself.
Pbuffer* pbufferOfDC(HDC context) { return asPbuffer(reinterpret_cast<HPBUFFERARB>(context)); }

SDL_Window* sdlOf(HWND window) {
  WindowRecord* record = windowRecord(window);
  return record ? record->sdl : nullptr;
}

// The framebuffer that stands for the window's back buffer: the default one, or one of the
// client area's size while a display mode scales it.
GLuint windowFramebuffer(HWND window) {
  WindowRecord* record = windowRecord(window);
  WindowGl& gl = state().windows[window];
  const bool scaled = record && clientPlacement(*record).scaled();
  return gl.surface.backBuffer(scaled, record ? record->clientWidth : 0,
                               record ? record->clientHeight : 0, GL_DEPTH_COMPONENT16);
}

// Points drawing at whatever the current context stands for. Code that binds another framebuffer,
// or changes which one stands for the window, must call this afterwards or restore the binding
// itself. Without a current context or the framebuffer functions it does nothing.
void bindCurrentTarget() {
  Context* c = state().current;
  if (!c || !gFbo.available) return;
  if (c->pbuffer)
    gFbo.bindFramebuffer(GL_FRAMEBUFFER, c->pbuffer->target.fbo);
  else
    gFbo.bindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer(c->window));
}

constexpr char kBaseExtensions[] =
    "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_EXT_swap_control";
constexpr char kPbufferExtensions[] =
    " WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture WGL_NV_render_texture_rectangle";

const char* extensionText() {
  // Static so that the returned pointer stays valid after the call. The shorter text agrees with
  // kEntries, where the same condition hides the pbuffer functions.
  static std::string withPbuffers = std::string(kBaseExtensions) + kPbufferExtensions;
  return gFbo.available ? withPbuffers.c_str() : kBaseExtensions;
}

// Extension entry points
// ---------------------------------------------------------------------------

BOOL swapIntervalExt(int interval) { return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE; }
const char* extensionsStringArb(HDC) { return extensionText(); }
const char* extensionsStringExt() { return extensionText(); }

// The list is name and value pairs ended by a zero name, and the first match wins. With
// {WGL_ALPHA_BITS_ARB, 8, 0} the alpha bits give 8 and the depth bits give the fallback.
int attributeValue(const int* attributes, int name, int fallback) {
  if (!attributes) return fallback;
  for (const int* a = attributes; a[0] != 0; a += 2)
    if (a[0] == name) return a[1];
  return fallback;
}

BOOL choosePixelFormatArb(HDC, const int* intAttributes, const FLOAT*, UINT maxFormats,
                          int* formats, UINT* formatCount) {
  if (formatCount) *formatCount = 0;
  if (!gFbo.available || !formats || maxFormats == 0) return FALSE;
  if (attributeValue(intAttributes, WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB) != WGL_TYPE_RGBA_ARB)
    return TRUE;  // no such format
  // Alpha and depth both asked for give 2 + 1 + 2 = 5, neither gives 2. Only whether the bits are
  // above 0 matters, and a single format is reported however many the caller has room for.
  int format = kPbufferFormatBase;
  if (attributeValue(intAttributes, WGL_ALPHA_BITS_ARB, 0) > 0) format += kAlphaFlag;
  if (attributeValue(intAttributes, WGL_DEPTH_BITS_ARB, 0) > 0) format += kDepthFlag;
  formats[0] = format;
  if (formatCount) *formatCount = 1;
  return TRUE;
}

HPBUFFERARB createPbufferArb(HDC context, int format, int width, int height,
                             const int* attributes) {
  const HWND window = WindowFromDC(context);
  // A current context is needed because the buffers are made in it right away. Formats 2 to 5 are
  // accepted, so the window format 1 is refused.
  if (!gFbo.available || !window || !state().current || format < kPbufferFormatBase ||
      format > kPbufferFormatBase + kAlphaFlag + kDepthFlag || width <= 0 || height <= 0)
    return nullptr;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return nullptr;
  auto pbuffer = std::make_unique<Pbuffer>();
  pbuffer->window = window;
  pbuffer->format = format;
  pbuffer->textureFormat = attributeValue(attributes, WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB);
  pbuffer->textureTarget = attributeValue(attributes, WGL_TEXTURE_TARGET_ARB, WGL_TEXTURE_2D_ARB);
  Framebuffer& fb = pbuffer->target;
  fb.width = width;
  fb.height = height;
  const bool alpha = ((format - kPbufferFormatBase) & kAlphaFlag) != 0;
  fb.colorBuffer = makeRenderbuffer(alpha ? GL_RGBA8 : GL_RGB8, width, height);
  if ((format - kPbufferFormatBase) & kDepthFlag)
    fb.depthBuffer = makeRenderbuffer(GL_DEPTH_COMPONENT16, width, height);
  gFbo.genFramebuffers(1, &fb.fbo);
  gFbo.bindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  gFbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               fb.colorBuffer);
  if (fb.depthBuffer)
    gFbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 fb.depthBuffer);
  const bool complete = gFbo.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Goes back to the current context's target before the result is looked at, so that the failing
  // and the succeeding path both leave it bound.
  bindCurrentTarget();
  if (!complete) {
    fb.release();
    return nullptr;
  }
  state().pbuffers.push_back(std::move(pbuffer));
  return reinterpret_cast<HPBUFFERARB>(state().pbuffers.back().get());
}

HDC getPbufferDcArb(HPBUFFERARB pbuffer) {
  // Nothing is acquired: the handle itself serves as the device context, and pbufferOfDC turns it
  // back.
  return asPbuffer(pbuffer) ? reinterpret_cast<HDC>(pbuffer) : nullptr;
}

int releasePbufferDcArb(HPBUFFERARB pbuffer, HDC context) {
  return asPbuffer(pbuffer) && reinterpret_cast<HDC>(pbuffer) == context ? 1 : 0;
}

BOOL destroyPbufferArb(HPBUFFERARB handle) {
  Pbuffer* pbuffer = asPbuffer(handle);
  if (!pbuffer) return FALSE;
  State& s = state();
  // Contexts may outlive their pbuffer. Clearing both pointers leaves none dangling, and the null
  // window makes wglMakeCurrent refuse them.
  for (auto& c : s.contexts)
    if (c->pbuffer == pbuffer) c->pbuffer = nullptr, c->window = nullptr;
  // The current context is dropped before bindCurrentTarget below, which would otherwise take it
  // for a window's context, its pbuffer being null already.
  if (s.current && s.current->window == nullptr) s.current = nullptr;
  if (gFbo.available && SDL_GL_GetCurrentContext()) {
    pbuffer->target.release();
    bindCurrentTarget();
  }
  s.pbuffers.erase(std::remove_if(s.pbuffers.begin(), s.pbuffers.end(),
                                  [&](const auto& p) { return p.get() == pbuffer; }),
                   s.pbuffers.end());
  return TRUE;
}

BOOL queryPbufferArb(HPBUFFERARB handle, int attribute, int* value) {
  Pbuffer* pbuffer = asPbuffer(handle);
  if (!pbuffer || !value) return FALSE;
  switch (attribute) {
    case WGL_PBUFFER_WIDTH_ARB:
      *value = pbuffer->target.width;
      return TRUE;
    case WGL_PBUFFER_HEIGHT_ARB:
      *value = pbuffer->target.height;
      return TRUE;
    case WGL_PBUFFER_LOST_ARB:
      *value = 0;
      return TRUE;  // a framebuffer object is never lost
    case WGL_TEXTURE_FORMAT_ARB:
      *value = pbuffer->textureFormat;
      return TRUE;
    case WGL_TEXTURE_TARGET_ARB:
      *value = pbuffer->textureTarget;
      return TRUE;
    default:
      return FALSE;
  }
}

// The pbuffer's picture goes into the texture bound to its target, as a bound pbuffer shows it.
// Once that texture is the framebuffer's colour attachment there is nothing left to copy.
BOOL bindTexImageArb(HPBUFFERARB handle, int buffer) {
  Pbuffer* pbuffer = asPbuffer(handle);
  if (!pbuffer || buffer != WGL_FRONT_LEFT_ARB || !state().current || !gFbo.available) return FALSE;
  const bool rectangle = pbuffer->textureTarget == WGL_TEXTURE_RECTANGLE_NV;
  const GLenum target = rectangle ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
  GLint texture = 0;
  // The program chooses the texture by binding it before the call. glCopyTexSubImage2D fills
  // existing storage only, so the texture must already be at least the pbuffer's size.
  glGetIntegerv(rectangle ? GL_TEXTURE_BINDING_RECTANGLE : GL_TEXTURE_BINDING_2D, &texture);
  Framebuffer& fb = pbuffer->target;
  if (texture == 0) return FALSE;
  if (static_cast<GLuint>(texture) == fb.attachedTexture) return TRUE;
  GLint drawBinding = 0;
  GLint readBinding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  // The copy reads from the pbuffer's framebuffer. When an earlier bind attached another texture,
  // that texture's picture is what gets copied into the new one.
  gFbo.bindFramebuffer(GL_READ_FRAMEBUFFER, fb.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glCopyTexSubImage2D(target, 0, 0, 0, 0, 0, fb.width, fb.height);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  // From now on the pbuffer draws straight into the texture.
  gFbo.bindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  gFbo.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target,
                            static_cast<GLuint>(texture), 0);
  if (gFbo.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // The texture is now the colour storage, so the renderbuffer is freed and set to 0. That 0
    // later tells a failed attach that there is no renderbuffer to go back to.
    fb.attachedTexture = static_cast<GLuint>(texture);
    if (fb.colorBuffer) gFbo.deleteRenderbuffers(1, &fb.colorBuffer);
    fb.colorBuffer = 0;
  } else if (fb.colorBuffer) {
    // The attach failed while the renderbuffer still exists: it goes back as the colour storage,
    // and the texture keeps the copied picture.
    gFbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 fb.colorBuffer);
  } else {
    // The texture it drew into went; a new one that cannot be attached is filled by copying.
    fb.colorBuffer = makeRenderbuffer(GL_RGBA8, fb.width, fb.height);
    gFbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 fb.colorBuffer);
    fb.attachedTexture = 0;
  }
  gFbo.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  gFbo.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  // The default framebuffer has no colour attachments and a framebuffer object has no back buffer,
  // so the read buffer depends on which one was restored.
  glReadBuffer(readBinding ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  return TRUE;
}

BOOL releaseTexImageArb(HPBUFFERARB handle, int buffer) {
  // Nothing is undone: a texture that was attached stays so, and later drawing goes on landing in
  // it.
  return asPbuffer(handle) && buffer == WGL_FRONT_LEFT_ARB ? TRUE : FALSE;
}

struct Entry {
  const char* name;
  PROC function;
  bool needsFramebuffers;
};

// The casts drop each signature, so a caller must cast the PROC back to the function's exact type
// before calling it.
const Entry kEntries[] = {
    {"wglSwapIntervalEXT", reinterpret_cast<PROC>(&swapIntervalExt), false},
    {"wglGetExtensionsStringARB", reinterpret_cast<PROC>(&extensionsStringArb), false},
    {"wglGetExtensionsStringEXT", reinterpret_cast<PROC>(&extensionsStringExt), false},
    {"wglChoosePixelFormatARB", reinterpret_cast<PROC>(&choosePixelFormatArb), true},
    {"wglCreatePbufferARB", reinterpret_cast<PROC>(&createPbufferArb), true},
    {"wglGetPbufferDCARB", reinterpret_cast<PROC>(&getPbufferDcArb), true},
    {"wglReleasePbufferDCARB", reinterpret_cast<PROC>(&releasePbufferDcArb), true},
    {"wglDestroyPbufferARB", reinterpret_cast<PROC>(&destroyPbufferArb), true},
    {"wglQueryPbufferARB", reinterpret_cast<PROC>(&queryPbufferArb), true},
    {"wglBindTexImageARB", reinterpret_cast<PROC>(&bindTexImageArb), true},
    {"wglReleaseTexImageARB", reinterpret_cast<PROC>(&releaseTexImageArb), true},
};

}  // namespace

// glibc gives free memory at the top of the heap back to the system once it passes this threshold;
// below it the memory stays for later allocations.
void keepHeapBetweenFrames() { mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes); }

// When a window's scaling or size changes, windowFramebuffer may pick another framebuffer, and the
// binding has to follow at once if the window's own context is current. Otherwise the next
// wglMakeCurrent binds it.
void windowSurfaceChanged(HWND window) {
  Context* c = state().current;
  if (c && !c->pbuffer && c->window == window && SDL_GL_GetCurrentContext() == c->sdl)
    bindCurrentTarget();
}

void forgetWindowGl(HWND window) {
  State& s = state();
  auto it = s.windows.find(window);
  if (it != s.windows.end()) {
    if (it->second.surface.separate() && SDL_GL_GetCurrentContext()) it->second.surface.release();
    s.windows.erase(it);
  }
  // A pbuffer's context carries its window too, so it stops being current along with the window.
  // The Context objects stay in the list until wglDeleteContext.
  if (s.current && s.current->window == window) {
    s.current = nullptr;
    s.currentDC = nullptr;
  }
}

}  // namespace platform

using namespace platform;

int ChoosePixelFormat(HDC context, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (!descriptor || !WindowFromDC(context)) return 0;
  if (!(descriptor->dwFlags & PFD_SUPPORT_OPENGL) || descriptor->iPixelType != PFD_TYPE_RGBA)
    return 0;
  return kWindowFormat;
}

BOOL SetPixelFormat(HDC context, int format, const PIXELFORMATDESCRIPTOR*) {
  const HWND window = WindowFromDC(context);
  if (!window || format != kWindowFormat) return FALSE;
  WindowGl& gl = state().windows[window];
  // A window's format is set once.
  if (gl.format != 0 && gl.format != format) return FALSE;
  gl.format = format;
  return TRUE;
}

HGLRC wglCreateContext(HDC context) {
  State& s = state();
  // No SDL context is made here: sdl stays null, and wglMakeCurrent looks up the window's.
  if (Pbuffer* pbuffer = pbufferOfDC(context)) {
    if (platform::pbufferContextsRefused()) return nullptr;
    auto made = std::make_unique<Context>();
    made->window = pbuffer->window;
    made->pbuffer = pbuffer;
    s.contexts.push_back(std::move(made));
    return reinterpret_cast<HGLRC>(s.contexts.back().get());
  }
  const HWND window = WindowFromDC(context);
  SDL_Window* sdl = sdlOf(window);
  // SetPixelFormat has to succeed first; until then the format is 0 and no context is made.
  if (!sdl || s.windows[window].format == 0) return nullptr;
  static const bool heapKept = (keepHeapBetweenFrames(), true);
  (void)heapKept;
  SDL_GLContext made = createWindowContext(sdl);
  if (!made) return nullptr;
  auto record = std::make_unique<Context>();
  record->sdl = made;
  record->window = window;
  s.contexts.push_back(std::move(record));
  return reinterpret_cast<HGLRC>(s.contexts.back().get());
}

BOOL wglDeleteContext(HGLRC handle) {
  State& s = state();
  Context* c = asContext(handle);
  if (!c) return FALSE;
  if (c->sdl) {
    if (SDL_GL_GetCurrentContext() == c->sdl) {
      // The surface is released while this context is still current, since its OpenGL objects can
      // no longer be deleted once the context is unbound.
      if (s.windows.count(c->window)) s.windows[c->window].surface.release();
      SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    // Contexts of pbuffers drawn through this one go with it.
    for (auto& other : s.contexts)
      if (other->pbuffer && other->window == c->window) other->window = nullptr;
    SDL_GL_DeleteContext(c->sdl);
  }
  if (s.current == c) {
    s.current = nullptr;
    s.currentDC = nullptr;
  }
  s.contexts.erase(std::remove_if(s.contexts.begin(), s.contexts.end(),
                                  [&](const auto& x) { return x.get() == c; }),
                   s.contexts.end());
  return TRUE;
}

BOOL wglMakeCurrent(HDC context, HGLRC handle) {
  State& s = state();
  if (!handle) {
    if (s.current) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    s.current = nullptr;
    s.currentDC = nullptr;
    return TRUE;
  }
  Context* c = asContext(handle);
  if (!c || !c->window) return FALSE;
  // A pbuffer's context draws with the context made for its window.
  SDL_GLContext sdl = c->sdl;
  if (c->pbuffer) {
    if (pbufferOfDC(context) != c->pbuffer) return FALSE;
    // With several contexts on the window the last one made is taken; with none, sdl stays null
    // and the call fails below.
    for (auto& other : s.contexts)
      if (other->sdl && other->window == c->window) sdl = other->sdl;
  } else if (WindowFromDC(context) != c->window) {
    return FALSE;
  }
  SDL_Window* window = sdlOf(c->window);
  if (!sdl || !window) return FALSE;
  // Moving between a window and its pbuffers keeps the same SDL context, so no switch is made and
  // only the framebuffer changes.
  if (SDL_GL_GetCurrentContext() != sdl || SDL_GL_GetCurrentWindow() != window) {
    if (SDL_GL_MakeCurrent(window, sdl) != 0) return FALSE;
  }
  s.current = c;
  s.currentDC = context;
  // Comes after a context is current and before bindCurrentTarget, which does nothing while the
  // functions are marked unavailable.
  loadFramebufferFunctions();
  bindCurrentTarget();
  return TRUE;
}

HGLRC wglGetCurrentContext() { return reinterpret_cast<HGLRC>(state().current); }
// destroyPbufferArb clears current but leaves currentDC, so the device context is reported only
// together with a current context.
HDC wglGetCurrentDC() { return state().current ? state().currentDC : nullptr; }

BOOL wglShareLists(HGLRC first, HGLRC second) {
  // A pbuffer's context is its window's context, so everything is shared already.
  Context* a = asContext(first);
  Context* b = asContext(second);
  return a && b && a->window == b->window ? TRUE : FALSE;
}

PROC wglGetProcAddress(LPCSTR name) {
  if (!name) return nullptr;
  for (const Entry& entry : kEntries) {
    if (std::strcmp(entry.name, name) != 0) continue;
    // A known name that needs framebuffers ends here with null when there are none; it is not
    // passed on to the driver.
    if (entry.needsFramebuffers && !gFbo.available) return nullptr;
    return entry.function;
  }
  // WGL names are the layer's own; the driver answers for OpenGL ones.
  if (std::strncmp(name, "wgl", 3) == 0 || !SDL_GL_GetCurrentContext()) return nullptr;
  return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

BOOL SwapBuffers(HDC context) {
  const HWND window = WindowFromDC(context);
  WindowRecord* record = windowRecord(window);
  if (!record || !record->sdl) return FALSE;
  State& s = state();
  auto it = s.windows.find(window);
  // The surface presents only when the window's own context is current; with a pbuffer's context
  // or none, SDL swaps the window directly.
  const bool drawing = s.current && !s.current->pbuffer && s.current->window == window;
  if (drawing && it != s.windows.end())
    it->second.surface.present(*record);
  else
    SDL_GL_SwapWindow(record->sdl);
  if (drawing) bindCurrentTarget();
  platform::presentWait();
  return TRUE;
}
