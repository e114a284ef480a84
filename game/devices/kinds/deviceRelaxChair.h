// The relax chair: a carried client can be parked in it for as long as the player likes; it runs
// no cycle. It draws the seated client with its mood and order, and plays its work sound while
// the client sits.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace gameSystem {

class deviceRelaxChair : public Plumo::TDevice {
 public:
  static constexpr const char* kChairPicture = "data/devices/relaxChair/image";
  static constexpr const char* kWorkPicture = "data/devices/relaxChair/work";
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kWorkLength = 1000;
  static constexpr std::int32_t kPreviewAlpha = 170;
  // Where the client lands, from (x, y).
  static constexpr float kSpotDx = 64.0f;
  static constexpr float kSpotDy = 128.0f;
  // The seated client's voice.
  static constexpr std::int32_t kSitVoice = 5;

  deviceRelaxChair();
  ~deviceRelaxChair() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);

  void Draw(Plumo::Graphics& g) override;
  void StartUse() override;
  void DrawWithClient(Plumo::Graphics& g) override;
  // The drop preview of the carried client.
  void DrawClientFront(Plumo::Graphics& g) override;
  void Update() override;
  void MouseDown() override;

  Plumo::SharedItemRef<Plumo::PlumoImage> chairImage;
  Plumo::SharedItemRef<Plumo::PlumoImage> chairWorkImage;

 private:
  std::int32_t PictureX() const;
  std::int32_t PictureY() const;
  void StopWorkSound();
};

}  // namespace gameSystem
