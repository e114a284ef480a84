// What a text entry widget reports to its owner, and the checks it asks the owner for; by default
// every key, character and text is accepted.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class EditListener {
 public:
  virtual ~EditListener() = default;

  // Return was pressed.
  virtual void TextEntered(std::int32_t id, const std::wstring& text) { (void)id, (void)text; }
  virtual bool AllowKey(std::int32_t id, std::int32_t engineKeyCode) {
    (void)id, (void)engineKeyCode;
    return true;
  }
  virtual bool AllowChar(std::int32_t id, char16_t c) {
    (void)id, (void)c;
    return true;
  }
  // False restores the text from before the key.
  virtual bool AllowText(std::int32_t id, const std::wstring& newText) {
    (void)id, (void)newText;
    return true;
  }
};

}  // namespace Plumo
