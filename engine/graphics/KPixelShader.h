// A pixel shader the window binds for the draws that follow (KWindow::setPixelShader). Each
// renderer derives its own record, which holds the program and the device's shader made from it
// and sits in that renderer's list; the game itself makes none.
#pragma once

#include "engine/core/KList.h"

class KPixelShader : public KObjectListable {
 public:
  KPixelShader() = default;
  KPixelShader(const KPixelShader&) = delete;
  KPixelShader& operator=(const KPixelShader&) = delete;
  virtual ~KPixelShader() = default;
};
