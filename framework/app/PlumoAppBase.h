// The application object, reached through the global application pointer: the game size, the
// window, the two edge images the drawing context reads, and what the widget tree asks of it.
#pragma once

#include <cstdint>

class KWindow;

namespace Plumo {

class PlumoImage;
class WidgetContainer;

class PlumoAppBase {
 public:
  // Stores itself as the global application pointer.
  PlumoAppBase();
  virtual ~PlumoAppBase();
  PlumoAppBase(const PlumoAppBase&) = delete;
  PlumoAppBase& operator=(const PlumoAppBase&) = delete;

  virtual std::int32_t GetWidth() { return mWidth; }
  virtual std::int32_t GetHeight() { return mHeight; }
  virtual KWindow* GetWindow() { return mWindow; }
  // True while the game window is in front; true without a window.
  virtual bool IsForeground() { return true; }
  virtual void QueueForDeletion(WidgetContainer* object) { (void)object; }
  virtual void SetCursor(int cursor) { (void)cursor; }

  std::int32_t mWidth = 1024;
  std::int32_t mHeight = 768;
  KWindow* mWindow = nullptr;
  // Drawn beside the game picture by the drawing context when it shows edge images.
  PlumoImage* mLeftEdgeImage = nullptr;
  PlumoImage* mRightEdgeImage = nullptr;
};

extern PlumoAppBase* gApp;

}  // namespace Plumo
