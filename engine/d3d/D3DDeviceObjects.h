// What a Direct3D window asks of its renderer's pictures and batches around the device's life.
// Each runtime specialises this for its traits type, in a header of its own folder, and defines
// the operations with its pictures and batches; every operation does nothing without a device.
#pragma once

template <class Traits>
class KWindowD3DBase;

template <class Traits>
struct D3DDeviceObjects;
