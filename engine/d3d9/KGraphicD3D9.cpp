#include "engine/d3d9/KGraphicD3D9.h"

KGraphicD3D9::KGraphicD3D9() { KList<KGraphicD3D9>::instance().append(this); }

KGraphicD3D9::~KGraphicD3D9() {
  freePicture();
  KList<KGraphicD3D9>::instance().remove(this);
}
