#include "engine/d3d8/KWindowD3D.h"

KWindowD3D::KWindowD3D(bool wantsDepthBuffer) : KDirect3DWindowPlaceholder(wantsDepthBuffer) {}

KWindowD3D::~KWindowD3D() = default;
