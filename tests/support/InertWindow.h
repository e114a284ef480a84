// A window with no system window and no device: the pure operations of KWindow do nothing and the
// shared ones keep their bodies. Tests derive from it to record what reaches a window.
#pragma once

#include <cstdint>

#include "engine/window/KWindow.h"

class InertWindow : public KWindow {
 public:
  bool createGameWindow(std::int32_t, std::int32_t, std::int32_t, bool, const char*,
                        std::int32_t) override {
    return false;
  }
  bool toggleFullScreen(bool) override { return false; }
  void setTitle(const char*) override {}
  HWND getWindowHandle() override { return nullptr; }
  bool isAccelerated() override { return true; }
  bool isWideScreen() override { return false; }
  std::int32_t getVideoMemoryKB() override { return 0; }
  std::int32_t getAvailableTextureMemoryKB() override { return 0; }
  bool supportsNonPow2Textures() override { return false; }
  void setWorldView(float, float, float, float, bool) override {}
  void setWorldMatrix(const KMatrix*) override {}
  void setClipRect(bool, float, float, float, float) override {}
  void begin3D(bool, std::int32_t, bool) override {}
  void setMatrix(const KMatrix*, std::int32_t) override {}
  void setAmbientLight(float, float, float, float) override {}
  void setLight(std::int32_t, const KLight*) override {}
  void setMaterial(float, float, float, float) override {}
  void end3D() override {}
  void processEvents() override {}
  void flipBackBuffer(bool) override { keepFrameTiming(); }
  bool saveBackBuffer(const char*, KImageKind, std::int32_t, std::int32_t) override {
    return false;
  }
  void setPixelShader(KPixelShader*) override {}
  void setPixelShaderConstant(std::int32_t, const float*) override {}
};
