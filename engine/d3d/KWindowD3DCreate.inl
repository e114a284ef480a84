// KWindowD3DBase: construction, createGameWindow, clean-up and the destructor.
#pragma once

#include "engine/core/KMiscTools.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "platform/win32/Kernel32.h"

template <class Traits>
KWindowD3DBase<Traits>::KWindowD3DBase(bool useDepthBuffer) : mUseDepthBuffer(useDepthBuffer) {
  Module::displayChangeBlock = false;
}

template <class Traits>
KWindowD3DBase<Traits>::~KWindowD3DBase() {
  mEventCallback = nullptr;
  mMessageHook = nullptr;
  cleanUp();
  Module::forgetWindow(this);
}

template <class Traits>
bool KWindowD3DBase<Traits>::createGameWindow(std::int32_t width, std::int32_t height, std::int32_t,
                                              bool windowed, const char*, std::int32_t) {
  engineLog("%screating %dx%d game window (%s mode)", Traits::kPrefix, width, height,
            windowed ? "windowed" : "fullscreen");
  mD3DLibrary = LoadLibraryW(Traits::kLibrary);
  if (!mD3DLibrary) {
    engineLog("%scouldn't open %s, ERROR", Traits::kPrefix, Traits::kLibraryName);
    return false;
  }
  engineLog("%sfailed to initialize %s interface, ERROR", Traits::kPrefix, Traits::kInterfaceName);
  cleanUp();
  return false;
}

template <class Traits>
void KWindowD3DBase<Traits>::cleanUp() {
  if (mD3DLibrary) {
    FreeLibrary(mD3DLibrary);
    mD3DLibrary = nullptr;
  }
}

template <class Traits>
bool KWindowD3DBase<Traits>::fail(const char*, ...) {
  cleanUp();
  return false;
}

template <class Traits>
void KWindowD3DBase<Traits>::applyAspectCorrection(std::int32_t, std::int32_t, std::int32_t&,
                                                   std::int32_t&) {}

template <class Traits>
void KWindowD3DBase<Traits>::copyTitle(const char*) {}

template <class Traits>
void KWindowD3DBase<Traits>::loadSideFrames() {}
