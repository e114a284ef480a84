// Deleting a widget whose code may still be on the call stack.
#pragma once

namespace Plumo {

class Widget;

// Deleted at the end of the run-loop pass; at once when there is no application to run it.
void DeleteLater(Widget* widget);

}  // namespace Plumo
