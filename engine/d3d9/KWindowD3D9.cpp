#include "engine/d3d9/KWindowD3D9.h"

KWindowD3D9::KWindowD3D9(bool wantsDepthBuffer) : KDirect3DWindowPlaceholder(wantsDepthBuffer) {}

KWindowD3D9::~KWindowD3D9() = default;
