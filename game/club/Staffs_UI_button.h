// The HUD button that hires a staff member: paid, it runs the hiring time on its bar and then
// hires at the staff place. It pulses while a hire is possible and locks when no slot is free.
#pragma once

#include <cstdint>

#include "game/club/UI_button.h"

namespace Plumo {

class Staff_manager;

class Staffs_UI_button : public UI_button {
 public:
  static constexpr const char* kNormalPicture = "data/ui/b_staff_0";
  static constexpr const char* kDisabledPicture = "data/ui/b_staff_3";
  static constexpr const char* kAttentionPicture = "data/ui/b_staff_4";
  static constexpr const char* kScalePicture = "data/ui/b_scale_2";
  // "delay" is in seconds of 100 ticks.
  static constexpr std::int32_t kTicksPerSecond = 100;
  static constexpr const char* kTutorialStep = "WaitingStaffBuyingCompleted";

  // The price of the next hire (the staff manager's rule); while hiring, the price paid for it,
  // so that a refund gives back what was paid. -1 without a manager.
  std::int32_t GetPrice() override;
  void Init(std::int32_t folderIndex) override;
  // Without a free slot: the blink and the message; otherwise the hiring time starts.
  void Activate() override;
  // Hires at the staff place and counts the hire.
  void OnWorkDone() override;
  // The pulse, affordability, a pending hire and the lock.
  void RefreshState() override;

  // Set through a hire; a hire started and not finished is tried again on the next refresh.
  bool hireStarted = false;
  bool hireFinished = false;
  bool canAfford = false;
  // The price paid for the hire in progress.
  std::int32_t paidPrice = 0;

 private:
  Staff_manager* Manager() const;
  void RemovePulseEffect();
};

}  // namespace Plumo
