// The DirectDraw stand-in's video-memory query.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ddraw/DDraw.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/ChildProcess.h"

namespace {

TEST(DirectDraw, VideoMemoryWithoutARendererIsTheFixedFigure) {
  void* object = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  DWORD free = 0;
  // No window or GL context is made in this test, so the fixed fallback is expected, and all of it
  // is reported as free.
  EXPECT_EQ(directDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  EXPECT_EQ(total, platform::kFallbackVideoMemory);
  EXPECT_EQ(free, total);
  // A query without the video memory flag is refused, and so is one without caps.
  caps.dwCaps = 0;
  EXPECT_NE(directDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  EXPECT_NE(directDraw->GetAvailableVidMem(nullptr, &total, &free), DD_OK);
  directDraw->Release();
}

TEST(DirectDraw, OnlyTheSeventhInterfaceIsMade) {
  GUID other = IID_IDirectDraw7;
  // Flipping one bit is enough to make an identifier that is not the seventh interface.
  other.Data1 ^= 1;
  // Starts as a non-null value that is never followed, so the null below proves that the failing
  // call cleared it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_NE(DirectDrawCreateEx(nullptr, &object, other, nullptr), DD_OK);
  EXPECT_EQ(object, nullptr);
  EXPECT_NE(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DD_OK);
}

// Gives 0 when no object can be made, which the child below treats as a failure. The free figure
// is not needed, so null is passed for it.
DWORD totalVideoMemory() {
  void* object = nullptr;
  if (DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr) != DD_OK) return 0;
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  directDraw->GetAvailableVidMem(&caps, &total, nullptr);
  directDraw->Release();
  return total;
}

TEST(DirectDraw, MesaTellsTheMemoryOfItsRenderer) {
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  // SDL's video setup and the GL context live in a child process and leave this one untouched. The
  // exit status tells the step: 10 to 12 for SDL, 1 for no memory figure, 2 for the fallback
  // figure under Mesa.
  const auto result = testsupport::runInChild([] {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 10;
    SDL_Window* window =
        SDL_CreateWindow("memory", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return 11;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 12;
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const auto* version = reinterpret_cast<const char*>(getString(0x1F02));
    const bool mesa = version && std::strstr(version, "Mesa");
    // The query has to run while the context is current, so it comes before the context is
    // deleted.
    const DWORD total = totalVideoMemory();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    if (total == 0) return 1;
    // The fallback figure counts as a failure only under Mesa; with another driver any figure
    // above zero passes.
    if (mesa && total == platform::kFallbackVideoMemory) return 2;
    return 0;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

}  // namespace
