// One entry of the Stage's stack: a name, the widget shown (not owned) and the listener that hears
// about it (not owned). Copied by value.
#pragma once

#include <string>
#include <utility>

namespace Plumo {
class Widget;
}

namespace GameTheater {

class StageListener;

class StageActor {
 public:
  // The empty actor: no name, widget or listener, not replacing.
  StageActor() = default;
  StageActor(std::wstring name, Plumo::Widget* widget, StageListener* listener, bool replaces)
      : mName(std::move(name)), mWidget(widget), mListener(listener), mReplaces(replaces) {}

  std::wstring GetName() const { return mName; }
  void SetName(const std::wstring& name) { mName = name; }
  Plumo::Widget* GetWidget() const { return mWidget; }
  void SetWidget(Plumo::Widget* widget) { mWidget = widget; }
  StageListener* GetListener() const { return mListener; }
  void SetListener(StageListener* listener) { mListener = listener; }
  // Pushing a replacing actor takes every other widget off the Stage.
  bool GetReplaces() const { return mReplaces; }
  void SetReplaces(bool replaces) { mReplaces = replaces; }

 private:
  std::wstring mName;
  Plumo::Widget* mWidget = nullptr;
  StageListener* mListener = nullptr;
  bool mReplaces = false;
};

}  // namespace GameTheater
