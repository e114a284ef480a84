// A dialog box shown by the widget manager under an id, optionally modal. Placeholder: only what
// the widget manager calls, until the real dialog replaces this file.
#pragma once

#include <cstdint>
#include <string>

#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoImage;

class Dialog : public Widget {
 public:
  Dialog(PlumoImage* frameImage, PlumoImage* buttonImage, std::int32_t id, bool modal,
         const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
         std::int32_t buttonMode)
      : mId(id), mIsModal(modal) {
    (void)frameImage, (void)buttonImage, (void)header, (void)lines, (void)footer, (void)buttonMode;
  }

  virtual bool IsModal() { return mIsModal; }
  virtual std::int32_t GetPreferredHeight(std::int32_t width) {
    (void)width;
    return 0;
  }

  std::int32_t mId = 0;
  bool mIsModal = false;
};

}  // namespace Plumo
