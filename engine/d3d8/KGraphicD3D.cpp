#include "engine/d3d8/KGraphicD3D.h"

KGraphicD3D::KGraphicD3D() { KList<KGraphicD3D>::instance().append(this); }

KGraphicD3D::~KGraphicD3D() {
  freePicture();
  KList<KGraphicD3D>::instance().remove(this);
}
