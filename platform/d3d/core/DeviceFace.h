// The device methods the Direct3D 9 and 8 interfaces declare alike, forwarded to the shared device
// and named to the recorder by the runtime's interface. Each runtime's device class adds its own.
#pragma once

#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {

// Forwards interface calls to the shared device, then gives the recorder the method's name, its
// result and chosen arguments. The device call is itself an argument of record, so it has finished
// before record's body runs, and structures the device fills can be read there. The HRESULT
// methods return what record returns, except for a shortcut in DrawPrimitiveUP. No checks or state
// live here: validation belongs to the device, so both runtimes behave alike.
template <class Interface>
class DeviceFace : public FaceOf<Interface, Device> {
 public:
  using FaceOf<Interface, Device>::FaceOf;

  HRESULT TestCooperativeLevel() override {
    return this->record("TestCooperativeLevel", this->core().testCooperativeLevel());
  }

  UINT GetAvailableTextureMem() override {
    // This method returns a size and no HRESULT, so the recorder is given D3D_OK as the result and
    // the size as an argument.
    const UINT bytes = this->core().availableTextureMemory();
    this->record("GetAvailableTextureMem", D3D_OK, bytes);
    return bytes;
  }

  HRESULT GetDeviceCaps(D3DCAPS9* caps) override {
    return this->record("GetDeviceCaps", this->core().deviceCaps(caps), caps);
  }

  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override {
    return this->record("GetCreationParameters", this->core().creationParameters(parameters),
                        parameters);
  }

  HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                  const void* dirtyRegion) override {
    // The device learns just whether any argument was given; the values themselves go to the
    // recorder alone.
    const bool argumentsGiven = source || destination || window || dirtyRegion;
    return this->record("Present", this->core().present(argumentsGiven), source, destination,
                        window, dirtyRegion);
  }

  HRESULT BeginScene() override { return this->record("BeginScene", this->core().beginScene()); }

  HRESULT EndScene() override { return this->record("EndScene", this->core().endScene()); }

  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override {
    // Rects carries the count along with the pointer, since the pointer alone does not tell how
    // many rectangles follow. The colour is wrapped like the flag word.
    return this->record("Clear", this->core().clear(count, rects, flags, color, z, stencil), count,
                        Rects{rects, count}, Flags{flags}, Flags{color}, z, stencil);
  }

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    return this->record("SetTransform", this->core().setTransform(state, matrix), state, matrix);
  }

  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
    // Names the transform that was asked for; the matrix read back is not passed to the recorder.
    return this->record("GetTransform", this->core().transform(state, matrix), state);
  }

  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override {
    return this->record("SetViewport", this->core().setViewport(viewport), viewport);
  }

  HRESULT GetViewport(D3DVIEWPORT9* viewport) override {
    return this->record("GetViewport", this->core().viewport(viewport));
  }

  HRESULT SetMaterial(const D3DMATERIAL9* material) override {
    return this->record("SetMaterial", this->core().setMaterial(material), material);
  }

  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override {
    return this->record("SetLight", this->core().setLight(index, light), index, light);
  }

  HRESULT LightEnable(DWORD index, BOOL enable) override {
    return this->record("LightEnable", this->core().lightEnable(index, enable), index, enable);
  }

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    return this->record("SetRenderState", this->core().setRenderState(state, value), state, value);
  }

  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
    // As with GetTransform, the state asked for is recorded but not the value read.
    return this->record("GetRenderState", this->core().renderState(state, value), state);
  }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override {
    return this->record("DrawPrimitive",
                        this->core().drawPrimitive(type, startVertex, primitiveCount), type,
                        startVertex, primitiveCount);
  }

  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride) override {
    // The draw runs first because its result decides whether the vertices may be described. When
    // nothing records, the method returns here and skips counting them.
    const HRESULT hr = this->core().drawPrimitiveUP(type, primitiveCount, vertices, stride);
    if (!recording()) [[likely]]
      return hr;
    // A refused draw may have had null vertices or a bad type or count, so the recorder is told of
    // 0 vertices and has none to read. After D3D_OK the pointer is not null and the stride matches
    // the current format.
    const UINT count = hr == D3D_OK ? verticesForPrimitives(type, primitiveCount) : 0;
    return this->record("DrawPrimitiveUP", hr, type, primitiveCount,
                        Vertices{vertices, count, stride, this->core().drawState().fvf}, stride);
  }
};

}  // namespace platform::d3d
