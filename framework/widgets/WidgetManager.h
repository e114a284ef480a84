// The root of the widget tree: routes mouse input to the widget under the pointer or holding the
// press, keys to the focus widget, keeps modal levels and open dialogs, and runs the update and
// draw passes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "framework/widgets/WidgetContainer.h"

namespace Plumo {

class Dialog;
class PlumoAppBase;

class WidgetManager : public WidgetContainer {
 public:
  // A saved modal level: the widget made modal and what it replaced.
  struct ModalStackEntry {
    Widget* mModalWidget = nullptr;
    Widget* mPrevModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsMod mPrevBelowModalFlagsMod;
  };

  struct DeferredOverlay {
    Widget* mWidget = nullptr;
    std::int32_t mPriority = 0;
  };

  static constexpr std::int32_t kNoPriority = 2147483647;
  static constexpr std::int32_t kKeyCount = 255;
  // Held-button bits.
  static constexpr std::int32_t kLeftButton = 1;
  static constexpr std::int32_t kRightButton = 2;
  static constexpr std::int32_t kMiddleButton = 4;

  explicit WidgetManager(PlumoAppBase* app);
  // Deletes no widget; the widgets still in the tree are left without a manager.
  ~WidgetManager() override;

  void ReleaseWidgetReferences(Widget* w) override;
  void SetFocus(Widget* w) override;

  // Both rectangles in screen pixels; the manager's size becomes the destination's with its
  // offset on both sides.
  void SetMouseRects(const Rect& destination, const Rect& source);

  bool MouseMove(std::int32_t x, std::int32_t y);
  bool MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCode);
  bool MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCode);
  bool MouseDrag(std::int32_t x, std::int32_t y);
  void MouseWheel(std::int32_t notches);
  bool KeyDown(std::int32_t key);
  bool KeyUp(std::int32_t key);
  bool KeyChar(char16_t c);

  // Recomputes the hovered widget at the last position after the tree changed.
  void RefreshPointer();
  void UpdatePointer(std::int32_t x, std::int32_t y);

  void SetModalWidget(Widget* w, const FlagsMod& belowModal);
  void PushModal(Widget* w, const FlagsMod& belowModal);
  void PopModal(Widget* w);

  bool UpdateFrame();
  bool UpdateFrameF(float steps);
  bool DrawScreen(Graphics* g);

  void AddDeferredOverlay(Widget* w, std::int32_t priority);
  void FlushDeferredOverlays(std::int32_t maximum);

  void AddDialog(std::int32_t id, Dialog* d);
  bool RemoveDialog(std::int32_t id, bool removeFromTree, bool deleteDialog);
  bool RemoveDialog(std::int32_t id);
  bool RemoveDialog(Dialog* d);

  bool IsKeyDown(std::int32_t key) const;
  // The widget under (x, y) in screen pixels, none when it is disabled.
  Widget* HitTest(std::int32_t x, std::int32_t y, std::int32_t* localX, std::int32_t* localY);

  // Called by the tree: releases w's subtree, deepest first, and w itself.
  void ReleaseSubtree(Widget* w);
  // Called by the tree: w's subtree has no manager any more.
  void ClearManager(Widget* w);
  // Called when a widget is deleted: no record of the manager names it any more.
  void ForgetWidget(Widget* w);

  Graphics* mGraphics = nullptr;
  PlumoAppBase* mApp = nullptr;
  std::vector<DeferredOverlay> mDeferredOverlays;
  std::int32_t mMinQueuedPriority = kNoPriority;
  Widget* mFocusWidget = nullptr;
  Widget* mPressedWidget = nullptr;
  Widget* mOverWidget = nullptr;
  Widget* mModalWidget = nullptr;
  FlagsMod mBelowModalFlagsMod;
  FlagsMod mDefaultBelowModalFlagsMod{0, AllowMouseFlag | AllowFocusFlag};
  // Applied while the application is not in front; nothing sets it.
  FlagsMod mLostFocusFlagsMod;
  // Removed when a press lands outside it; nothing sets it.
  Widget* mPopupWidget = nullptr;
  std::vector<ModalStackEntry> mModalStack;
  Rect mMouseDestRect;
  Rect mMouseSourceRect;
  bool mMouseSeen = false;
  std::int32_t mLastMouseX = 0;
  std::int32_t mLastMouseY = 0;
  std::int32_t mHeldButtons = 0;
  std::array<bool, kKeyCount> mKeyDown{};
  std::int32_t mWidgetFlags = kDefaultWidgetFlags;
  std::map<std::int32_t, Dialog*> mDialogMap;
  std::vector<Dialog*> mDialogList;

 private:
  ModalFlags PassFlags() const;
  void EnterWidget(Widget* w);
  void LeaveWidget(Widget* w);
  // Clears the hovered widget, then leaves it.
  void ClearOver();
  void SendButtonsUp(Widget* w, std::int32_t mask);
  // The modal stack, the overlay queue and the popup forget w.
  void ForgetInRecords(Widget* w);
};

}  // namespace Plumo
