// What a button reports to its owner; every call carries the button's id.
#pragma once

#include <cstdint>

namespace Plumo {

class ButtonListener {
 public:
  virtual ~ButtonListener() = default;

  // Every press; by default passed on without the count.
  virtual void ButtonPress(std::int32_t id, std::int32_t clickCount) {
    (void)clickCount;
    ButtonPress(id);
  }
  virtual void ButtonPress(std::int32_t id) { (void)id; }
  // A release over the button: the click.
  virtual void ButtonDepress(std::int32_t id) { (void)id; }
  virtual void ButtonHeld(std::int32_t id) { (void)id; }
  virtual void ButtonMouseEnter(std::int32_t id) { (void)id; }
  virtual void ButtonMouseLeave(std::int32_t id) { (void)id; }
  virtual void ButtonMouseMove(std::int32_t id, std::int32_t x, std::int32_t y) {
    (void)id, (void)x, (void)y;
  }
};

}  // namespace Plumo
