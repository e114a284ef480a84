// The juice and towel tables: a click on the order sign (or a client who wants the item standing
// at the table) makes one item over a 200-point cycle, with a making effect and the work sound;
// the item lies on the table until it is handed to a client, flown or carried away.
#pragma once

#include <array>
#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/devices/kinds/deviceServicePoint.h"

namespace gameSystem {

class deviceTable : public deviceServicePoint {
 public:
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kWorkLength = 200;
  // The corner the robots fly to, the client's spot and the sign's centre, from the position.
  static constexpr float kCornerDx = 108.0f, kCornerDy = 59.0f;
  static constexpr float kSpotDx = 20.0f, kSpotDy = 128.0f;
  static constexpr std::int32_t kSignDx = 23, kSignDy = 61;
  // The hand-object parameter of a made item, and its click priority on the table.
  static constexpr std::int32_t kItemParameter = 106;
  static constexpr std::int32_t kItemPriority = 200;

  // What makes one table itself.
  struct TableKind {
    const char* tablePicture;
    const char* signPicture;
    const char* signOverPicture;
    // The bar's centre relative to the position.
    std::int32_t barDx, barDy;
    // The making effect: relative to the sign's corner, or else to the position.
    bool effectFromSign;
    float effectDx, effectDy;
    // Where the item lies, relative to the position.
    std::int32_t itemDx, itemDy;
    std::int32_t handKind;
    std::int32_t emitter;
    // Tutorial steps advanced after a direct hand-over and when an item is ready; null: none.
    const char* servedStep;
    const char* readyStep;
  };

  ~deviceTable() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // The table (unless it serves a client), the item or the sign, and the bar.
  void Draw(Plumo::Graphics& g) override;
  void Update() override;
  // A click on the sign starts a cycle with the work sound.
  void MouseDown() override;
  void MouseEnter() override { signHovered = true; }
  void MouseLeave() override { signHovered = false; }
  void Reserve(std::int32_t id) override { handObjectId = id; }
  void Unreserve(std::int32_t) override { handObjectId = -1; }

  const TableKind& Kind() const { return mKind; }

  bool signHovered = false;
  Plumo::SharedItemRef<Plumo::PlumoImage> tableImage;
  // The sign drawn while the pointer is over it, and while it is not.
  Plumo::SharedItemRef<Plumo::PlumoImage> orderSign;
  Plumo::SharedItemRef<Plumo::PlumoImage> orderSignOver;
  // Read by the particle system every frame while the effect runs.
  std::array<float, 2> makingFxPos{0.0f, 0.0f};
  std::int32_t makingFxId = -1;
  bool makingFxOn = false;
  bool tableSoundOn = false;

 protected:
  explicit deviceTable(const TableKind& kind);

 private:
  void HandOver();
  void StartForClient();
  void FinishItem();
  void StopMakingEffect();
  static void AdvanceTutorialAt(const char* step);

  const TableKind& mKind;
};

class deviceJuice : public deviceTable {
 public:
  static const TableKind kKind;
  deviceJuice() : deviceTable(kKind) {}
};

class deviceTowel : public deviceTable {
 public:
  static const TableKind kKind;
  deviceTowel() : deviceTable(kKind) {}
};

}  // namespace gameSystem
