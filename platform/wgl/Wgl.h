// WGL and the pixel-format calls of gdi32 over SDL's OpenGL contexts on Mesa. Contexts are
// compatibility-profile contexts; pbuffers are framebuffer objects drawn with the window's context.
#pragma once

#include "platform/win32/Win32Types.h"
#include "platform/win32/Window.h"

using HGLRC = struct HGLRC__*;
using HPBUFFERARB = struct HPBUFFERARB__*;
using PROC = void (*)();
using FLOAT = float;

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

// A window's device context has one format: RGBA, double-buffered, with a depth buffer.
int ChoosePixelFormat(HDC context, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC context, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Presents the window's back buffer; in a display mode the picture is scaled to the desktop.
BOOL SwapBuffers(HDC context);

// A context is made for a window's or a pbuffer's device context and is not current until
// wglMakeCurrent. Every pbuffer context shares the objects of its window's context.
HGLRC wglCreateContext(HDC context);
BOOL wglDeleteContext(HGLRC glContext);
BOOL wglMakeCurrent(HDC context, HGLRC glContext);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
BOOL wglShareLists(HGLRC first, HGLRC second);
// The layer's WGL extensions by name, else the driver's OpenGL entry points.
PROC wglGetProcAddress(LPCSTR name);

namespace platform {

// Free heap memory up to this much stays in the process.
constexpr int kKeptHeapBytes = 64 << 20;
// Keeps freed heap memory in the process: Mesa's software rasteriser frees megabytes at the end of
// every frame and takes them again on the next, and giving them back to the kernel in between
// costs page faults on every frame. The first window context sets it.
void keepHeapBetweenFrames();

}  // namespace platform

// WGL_ARB_pixel_format, WGL_ARB_pbuffer and WGL_ARB_render_texture (with rectangle textures):
// the attribute names the engine passes.
constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_PIXEL_TYPE_ARB = 0x2013;
constexpr int WGL_RED_BITS_ARB = 0x2015;
constexpr int WGL_GREEN_BITS_ARB = 0x2017;
constexpr int WGL_BLUE_BITS_ARB = 0x2019;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_TYPE_RGBA_ARB = 0x202B;
constexpr int WGL_DRAW_TO_PBUFFER_ARB = 0x202D;
constexpr int WGL_PBUFFER_WIDTH_ARB = 0x2034;
constexpr int WGL_PBUFFER_HEIGHT_ARB = 0x2035;
constexpr int WGL_PBUFFER_LOST_ARB = 0x2036;
constexpr int WGL_BIND_TO_TEXTURE_RGB_ARB = 0x2070;
constexpr int WGL_BIND_TO_TEXTURE_RGBA_ARB = 0x2071;
constexpr int WGL_TEXTURE_FORMAT_ARB = 0x2072;
constexpr int WGL_TEXTURE_TARGET_ARB = 0x2073;
constexpr int WGL_MIPMAP_TEXTURE_ARB = 0x2074;
constexpr int WGL_TEXTURE_RGB_ARB = 0x2075;
constexpr int WGL_TEXTURE_RGBA_ARB = 0x2076;
constexpr int WGL_TEXTURE_2D_ARB = 0x207A;
constexpr int WGL_FRONT_LEFT_ARB = 0x2083;
constexpr int WGL_TEXTURE_RECTANGLE_NV = 0x20A2;

// The extension entry points' forms, for the engine's pointers.
using PFNWGLSWAPINTERVALEXTPROC = BOOL (*)(int interval);
using PFNWGLGETEXTENSIONSSTRINGARBPROC = const char* (*)(HDC context);
using PFNWGLGETEXTENSIONSSTRINGEXTPROC = const char* (*)();
using PFNWGLCHOOSEPIXELFORMATARBPROC = BOOL (*)(HDC context, const int* intAttributes,
                                                const FLOAT* floatAttributes, UINT maxFormats,
                                                int* formats, UINT* formatCount);
using PFNWGLCREATEPBUFFERARBPROC = HPBUFFERARB (*)(HDC context, int format, int width, int height,
                                                   const int* attributes);
using PFNWGLGETPBUFFERDCARBPROC = HDC (*)(HPBUFFERARB pbuffer);
using PFNWGLRELEASEPBUFFERDCARBPROC = int (*)(HPBUFFERARB pbuffer, HDC context);
using PFNWGLDESTROYPBUFFERARBPROC = BOOL (*)(HPBUFFERARB pbuffer);
using PFNWGLQUERYPBUFFERARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int attribute, int* value);
using PFNWGLBINDTEXIMAGEARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int buffer);
using PFNWGLRELEASETEXIMAGEARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int buffer);
