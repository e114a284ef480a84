#include "game/shell/TransitionWidget.h"

#include "framework/app/PlumoAppBase.h"
#include "game/shell/ScreenRect.h"

namespace Transitions {

TransitionWidget::TransitionWidget(std::int32_t step, const Plumo::Color& color,
                                   TransitionListener* listener)
    : mStep(step), mListener(listener), mColor(color) {}

void TransitionWidget::AddedToManager(Plumo::WidgetManager* m) {
  Widget::AddedToManager(m);
  Resize(GameTheater::ScreenRect());
  mTranslucent = true;
}

void TransitionWidget::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  // The tree is still walking this widget: it is deleted at the end of the loop pass.
  if (Plumo::gApp != nullptr) Plumo::gApp->QueueForDeletion(this);
}

}  // namespace Transitions
