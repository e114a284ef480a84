// The Direct3D 8 game window.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

struct KDirect3D8Api {
  static constexpr const char* kLogPrefix = "D3D8";
  static constexpr const char* kRuntime = "d3d8.dll";
  static constexpr const wchar_t* kRuntimeWide = L"d3d8.dll";
  static constexpr const char* kInterface = "Direct3D8";
};

class KWindowD3D : public KDirect3DWindowPlaceholder<KDirect3D8Api> {
 public:
  explicit KWindowD3D(bool wantsDepthBuffer);
  ~KWindowD3D() override;
};
