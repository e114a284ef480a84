// The Direct3D 9 game window.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

struct KDirect3D9Api {
  static constexpr const char* kLogPrefix = "D3D9";
  static constexpr const char* kRuntime = "d3d9.dll";
  static constexpr const wchar_t* kRuntimeWide = L"d3d9.dll";
  static constexpr const char* kInterface = "Direct3D9";
};

class KWindowD3D9 : public KDirect3DWindowPlaceholder<KDirect3D9Api> {
 public:
  explicit KWindowD3D9(bool wantsDepthBuffer);
  ~KWindowD3D9() override;
};
