/*
 * Takes over the picture and its pixels; moving the vector keeps the pixels at the same address.
 */
#include "game/shell/particles/CTexture_Dalo.h"

namespace PyroParticles {

CTexture_Dalo::CTexture_Dalo(CGraphics_Dalo* device, std::unique_ptr<KGraphic> graphic,
                             std::vector<std::uint32_t> pixels)
    : mDevice(device), mPixels(std::move(pixels)), mGraphic(std::move(graphic)) {}

CTexture_Dalo::~CTexture_Dalo() = default;

}  // namespace PyroParticles
