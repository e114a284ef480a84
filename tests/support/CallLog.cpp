/*
 * Keeps a mutex-guarded list of recorded calls that one thread can append to while another reads.
 * Readers get copies, made before the lock is released, so later adds or a clear don't touch what
 * they hold. The mutex is not recursive, so a method that holds it must not call another one here.
 */
#include "tests/support/CallLog.h"

#include <algorithm>

namespace testsupport {

void CallLog::add(RecordedCall call) {
  std::lock_guard<std::mutex> lock(mMutex);
  mCalls.push_back(std::move(call));
}

void CallLog::clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  mCalls.clear();
}

std::vector<RecordedCall> CallLog::all() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mCalls;
}

std::vector<RecordedCall> CallLog::named(std::string_view name) const {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<RecordedCall> result;
  for (const RecordedCall& call : mCalls) {
    if (call.name == name) result.push_back(call);
  }
  return result;
}

std::vector<std::string> CallLog::names() const {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<std::string> result;
  result.reserve(mCalls.size());
  for (const RecordedCall& call : mCalls) result.push_back(call.name);
  return result;
}

int CallLog::count(std::string_view name) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(),
                                        [&](const RecordedCall& c) { return c.name == name; }));
}

std::size_t CallLog::size() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mCalls.size();
}

// Searches from the newest entry back, so with calls A, B, A it returns the third one for A.
RecordedCall CallLog::last(std::string_view name) const {
  std::lock_guard<std::mutex> lock(mMutex);
  for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it) {
    if (it->name == name) return *it;
  }
  return {};
}

}  // namespace testsupport
