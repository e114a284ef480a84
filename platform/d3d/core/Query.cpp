/*
 * Answers an event query from the executor's finished(). issue must have succeeded before data
 * can; mIssued is never cleared, so data can be polled again and again.
 */
#include "platform/d3d/core/Query.h"

#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"

namespace platform::d3d {
namespace {

constexpr DWORD kIssueEnd = 0x1;
constexpr DWORD kGetDataFlush = 0x1;

}  // namespace

Query::Query(Device& device) : Counted(ObjectKind::Query, kNoPool), mDevice(device) {
  mDevice.holdInternally();
}

Query::~Query() { mDevice.dropInternal(); }

HRESULT Query::issue(DWORD flags) {
  if (!mDevice.usable() || flags != kIssueEnd) return D3DERR_INVALIDCALL;
  mIssued = true;
  return D3D_OK;
}

HRESULT Query::data(void* data, DWORD size, DWORD flags) {
  if (!mDevice.usable() || (flags & ~kGetDataFlush) != 0) return D3DERR_INVALIDCALL;
  // A buffer must be exactly one BOOL; a null one needs size 0 and only polls.
  if (data ? size != sizeof(BOOL) : size != 0) return D3DERR_INVALIDCALL;
  if (!mIssued) return D3DERR_INVALIDCALL;
  if (mDevice.lost()) return D3DERR_DEVICELOST;
  const bool callable = mDevice.mayCallExecutor();
  if ((flags & kGetDataFlush) && callable) mDevice.executor().flush();
  // A reference, so the count is used up across all queries: at 2, two calls give S_FALSE and the
  // third goes on.
  int& busy = d3dSeams().queryBusyAnswers;
  if (busy > 0) {
    --busy;
    return S_FALSE;
  }
  // When the executor may not be called, the query counts as done.
  if (callable && !mDevice.executor().finished()) return S_FALSE;
  if (data) *static_cast<BOOL*>(data) = TRUE;
  return S_OK;
}

}  // namespace platform::d3d
