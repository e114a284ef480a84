// The behaviour every exercise device shares: a client whose order holds the kind trains through
// a cycle, sped up by an assisting staff member and a working fan; the device wears with every
// use and breaks, a click calls staff to repair it or to help the client, or buys the device while
// it stands for sale; carried towels and juices are handed to its client; a looping work sound
// plays while a client trains. The kinds give their pictures and layout through LoadKind.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace Plumo {
class Client;
}

namespace gameSystem {

class deviceExercise : public Plumo::TDevice {
 public:
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kWorkLength = 1000;
  // The hover look of a device dragged over, and of its glow.
  static constexpr std::int32_t kHighlightAlpha = 170;

  // A point relative to the level position.
  struct Offset {
    float dx = 0.0f;
    float dy = 0.0f;
  };
  // What makes a kind itself. Bar and sign offsets may be centred: half the bar background's
  // (the broken sign's) size, halved in integers, is then taken off.
  struct KindLayout {
    const char* workPicture = nullptr;
    const char* brokenPicture = nullptr;
    const char* idlePicture = nullptr;
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    std::int32_t workOffsetX = 0;
    std::int32_t workOffsetY = 0;
    std::int32_t depthBias = 0;
    Offset spot1, spot2, effect, smoke;
    Offset bar;
    bool barCentred = true;
    Offset sign;
    bool signCentred = true;
    Offset walkPoint{128.0f, 128.0f};
    // The kind steps its own cel counter (AnimStep).
    bool animates = false;
  };

  deviceExercise();
  ~deviceExercise() override;

  // Variant A: the rest picture (the broken one while broken) unless a client trains.
  void Draw(Plumo::Graphics& g) override;
  void StartUse() override;
  // Cel 0 of the work sheet; a kind with a rest picture draws it (the broken one while broken).
  void DrawBack(Plumo::Graphics& g) override;
  // The sheet at the client's frame, then the client's pose on it.
  void DrawWithClient(Plumo::Graphics& g) override;
  // The carried client's preview on the device.
  void DrawClientFront(Plumo::Graphics& g) override;
  void Update() override;
  // The own cel counter of the animating kinds: a cel every second tick, wrapping at the sheet.
  void AnimStep() override;
  void UpdateF(float dt) override;
  void MouseDown() override;
  void CancelStaffCall() override;
  void MouseEnter() override;
  void MouseLeave() override;

  // Where the pictures are drawn: the whole position plus the work offset.
  std::int32_t PictureX() const;
  std::int32_t PictureY() const;

  Plumo::SharedItemRef<Plumo::PlumoImage> idlePicture;
  Plumo::SharedItemRef<Plumo::PlumoImage> brokenPicture;
  // Cels of the work sheet's grid (at least 1), whether AnimStep runs, and whether the kind has
  // a rest picture of its own.
  std::int32_t sheetCels = 1;
  bool animates = false;
  bool hasRestPicture = false;

 protected:
  // Stores the position and layer, loads the pictures and lays the kind out.
  void LoadKind(std::int32_t px, std::int32_t py, std::int32_t layer, const KindLayout& layout);
  // The same with the layout of that type id from the kinds' table.
  void LoadKindOf(std::int32_t type, std::int32_t px, std::int32_t py, std::int32_t layer);
  // The picture drawn while no client trains; variant B kinds choose it in DrawBack.
  virtual void DrawRest(Plumo::Graphics& g);
  // A cycle has just ended, before the shared handling (the tracks' tutorial hooks).
  virtual void OnCycleEnded() {}
  // The kind's picture of a client not on it yet (the carried client's preview), or none.
  Plumo::PlumoImage* ClientPose(const Plumo::Client* who) const;
  // The training client's picture for its animation state, which also sets the cel grid its
  // frame wraps at; the client no longer draws itself.
  static Plumo::PlumoImage* TrainingPose(Plumo::Client& who);

 private:
  void EndRepair();
  void EndExercise();
  void ReleaseStaff();
  void StartRepair();
  void UpdateFanEffect();
  void DropHeldObject();
  void ClickEmptyHanded();
};

}  // namespace gameSystem
