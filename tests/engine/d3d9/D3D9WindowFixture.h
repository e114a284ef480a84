// The Direct3D 9 window on our runtime (see tests/support/D3DWindowTest.h).
#pragma once

#include "tests/support/D3DWindowTest.h"

namespace d3d9test {

class D3D9Window : public d3dtest::D3DWindowTest<d3dtest::Direct3D9Renderer> {};

using d3dtest::liveRuntimeObjects;

}  // namespace d3d9test
