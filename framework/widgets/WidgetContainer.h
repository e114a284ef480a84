// A node of the widget tree: its children in drawing order, its rectangle and dirty state, and the
// update, draw and notice walks that run the user interface every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/WidgetFlags.h"

namespace Plumo {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
 public:
  using WidgetList = std::vector<Widget*>;
  // mUpdateIterator while no walk runs.
  static constexpr std::size_t kNoWalk = static_cast<std::size_t>(-1);

  WidgetContainer() = default;
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  // Leaves its children without a parent; they are not deleted.
  virtual ~WidgetContainer();

  virtual Rect GetRect();
  // Overlap with positive area; touching edges do not count.
  virtual bool Intersects(Widget* other);
  virtual void AddWidget(Widget* w);
  virtual void RemoveWidget(Widget* w);
  virtual bool HasWidget(Widget* w);
  virtual void ReleaseWidgetReferences(Widget* w);
  virtual void RemoveAllWidgets(bool deleteWidgets, bool recursive);
  virtual void SetFocus(Widget* w);
  // True when a comes before b in a depth-first, pre-order walk of this subtree.
  virtual bool IsBelow(Widget* a, Widget* b);
  virtual void MarkAllDirty();
  virtual void BringToFront(Widget* w);
  virtual void SendToBack(Widget* w);
  virtual void PutBehind(Widget* w, Widget* other);
  virtual void PutInFront(Widget* w, Widget* other);
  virtual Point GetAbsPos();
  virtual void MarkDirty(Widget* child);
  virtual void MarkDirty();
  virtual void MarkDirtyFull(Widget* child);
  virtual void MarkDirtyFull();
  virtual void AddedToManager(WidgetManager* m);
  virtual void RemovedFromManager(WidgetManager* m);
  virtual void Update();
  virtual void UpdateAll(ModalFlags& f);
  virtual void UpdateF(float frac);
  virtual void UpdateFAll(ModalFlags& f, float frac);
  virtual void Draw(Graphics* g);
  virtual void DrawAll(ModalFlags& f, Graphics* g);
  virtual void TreeNoticeAll();
  virtual void TreeNotice();

  // Inserts w from start on, keeping the children sorted by ascending zOrder.
  void InsertByZOrder(std::size_t start, Widget* w);
  // The widget under (x, y), given in this container's coordinates; onWidget tells whether one
  // was found, and localX, localY (when given) receive the point in its coordinates.
  Widget* GetWidgetAt(std::int32_t x, std::int32_t y, std::int32_t flags, bool& onWidget,
                      std::int32_t* localX, std::int32_t* localY);

  WidgetList mChildren;
  WidgetManager* mManager = nullptr;
  WidgetContainer* mParent = nullptr;
  bool mUpdateIteratorModified = false;
  // Index of the child the running walk is at.
  std::size_t mUpdateIterator = kNoWalk;
  std::int32_t mLastUpdateCount = 0;
  std::int32_t mUpdateCount = 0;
  bool mDirty = false;
  std::int32_t mX = 0;
  std::int32_t mY = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  bool mTranslucent = false;
  bool mClip = true;
  FlagsMod mFlagsMod;
  std::int32_t mPriority = 0;
  std::int32_t mZOrder = 0;

 protected:
  // Runs a walk over the children that survives children being removed or moved meanwhile.
  template <typename VisitFn>
  void WalkChildren(VisitFn visit) {
    if (mChildren.empty()) return;
    // The iterator goes back to the end when the walk leaves, also through an exception.
    struct Reset {
      WidgetContainer* self;
      ~Reset() { self->mUpdateIterator = kNoWalk; }
    } reset{this};
    mUpdateIterator = 0;
    while (mUpdateIterator < mChildren.size()) {
      mUpdateIteratorModified = false;
      visit(mChildren[mUpdateIterator]);
      if (!mUpdateIteratorModified) ++mUpdateIterator;
    }
  }

 private:
  // Takes w out of the list, moving a running walk's iterator past it.
  void EraseChild(std::size_t index);
  // Erases w and inserts it again from the position start gives after the erase.
  template <typename StartFn>
  void Reorder(Widget* w, StartFn start);
  // The child's index, or the child count when it is not a child.
  std::size_t Find(Widget* w) const;
};

}  // namespace Plumo
