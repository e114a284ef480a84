// The two Direct3D renderers as the shared test tables see them: their classes, their runtime
// library and their log prefix, and their recorded calls put in Direct3D 9's terms so that one
// table's expectations serve both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/d3d8/KWindowD3D.h"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"

namespace d3dtest {

using platform::d3d::RecordedCall;

struct Direct3D9Renderer {
  using Traits = Direct3D9Traits;
  using Window = KWindowD3D9;
  using Picture = KGraphicD3D9;
  using Batch = KBatchD3D9;
  static constexpr KRendererKind kKind = KRendererKind::Direct3D9;
  static constexpr const char* kPrefix = "D3D9: ";
  // A render target without a depth buffer of its own draws with the one bound before.
  static constexpr bool kTargetKeepsBoundDepth = true;
  static void offerLibrary() { platform::d3d::setLibrariesOffered(true, false); }
  static std::vector<RecordedCall> inDirect3D9Terms(std::vector<RecordedCall> calls) {
    return calls;
  }
};

// Direct3D 8 calls of other forms, as the Direct3D 9 calls they stand for: filters and addressing
// as texture-stage states, the vertex format as the vertex shader, a stream without an offset,
// the render-target read-back through CopyRects and one call binding a surface with its depth
// buffer.
inline std::vector<RecordedCall> direct3D8InDirect3D9Terms(std::vector<RecordedCall> calls) {
  // Texture-stage state types 13, 14, 16, 17, 18 as sampler state types.
  const auto samplerType = [](const std::string& stageType) -> std::string {
    if (stageType == "13") return "1";
    if (stageType == "14") return "2";
    if (stageType == "16") return "5";
    if (stageType == "17") return "6";
    if (stageType == "18") return "7";
    return {};
  };
  std::vector<RecordedCall> out;
  for (RecordedCall& call : calls) {
    std::vector<std::string>& a = call.arguments;
    if (call.method == "SetTextureStageState" && a.size() == 3 && !samplerType(a[1]).empty()) {
      call.method = "SetSamplerState";
      a[1] = samplerType(a[1]);
    } else if (call.method == "SetVertexShader") {
      call.method = "SetFVF";
    } else if (call.method == "SetStreamSource" && a.size() == 3) {
      a.insert(a.begin() + 2, "0");
    } else if (call.method == "CopyRects" && a.size() >= 4) {
      call.method = "GetRenderTargetData";
      a = {a[0], a[3]};
    } else if (call.method == "SetRenderTarget" && a.size() == 2) {
      RecordedCall depth = call;
      depth.method = "SetDepthStencilSurface";
      depth.arguments = {a[1]};
      a = {"0", a[0]};
      out.push_back(std::move(call));
      if (depth.arguments[0] != "null") out.push_back(std::move(depth));
      continue;
    }
    out.push_back(std::move(call));
  }
  return out;
}

struct Direct3D8Renderer {
  using Traits = Direct3D8Traits;
  using Window = KWindowD3D;
  using Picture = KGraphicD3D;
  using Batch = KBatchD3D;
  static constexpr KRendererKind kKind = KRendererKind::Direct3D8;
  static constexpr const char* kPrefix = "D3D8: ";
  // A render target without a depth buffer of its own draws with none.
  static constexpr bool kTargetKeepsBoundDepth = false;
  static void offerLibrary() { platform::d3d::setLibrariesOffered(false, true); }
  static std::vector<RecordedCall> inDirect3D9Terms(std::vector<RecordedCall> calls) {
    return direct3D8InDirect3D9Terms(std::move(calls));
  }
};

using Renderers = testing::Types<Direct3D9Renderer, Direct3D8Renderer>;

// Test names end in the renderer's runtime.
struct RendererNames {
  template <class Renderer>
  static std::string GetName(int) {
    return Renderer::kKind == KRendererKind::Direct3D9 ? "Direct3D9" : "Direct3D8";
  }
};

// A text logged by the renderer: its prefix and the rest.
template <class Renderer>
std::string logged(const std::string& text) {
  return Renderer::kPrefix + text;
}

}  // namespace d3dtest
