/*
 * Forwards the query calls to the core; the GetData record omits the data pointer.
 */
#include "platform/d3d/runtime9/Query9.h"

namespace platform::d3d {

HRESULT Query9::Issue(DWORD flags) { return record("Issue", core().issue(flags), Flags{flags}); }

HRESULT Query9::GetData(void* data, DWORD size, DWORD flags) {
  return record("GetData", core().data(data, size, flags), size, Flags{flags});
}

}  // namespace platform::d3d
