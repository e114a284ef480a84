// The calls a recording fake was given, in order, with their arguments, so that a test can check
// exactly what the code under test asked of a picture or batch.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class KGraphic;

namespace testsupport {

// One call: the member's name and its arguments, by kind, each in call order.
struct RecordedCall {
  std::string name;
  std::vector<double> numbers;      // numbers and flags (flags as 0 or 1)
  std::vector<KGraphic*> pictures;  // picture arguments
  std::vector<std::string> texts;   // file names and byte buffers

  double number(std::size_t index) const { return numbers.at(index); }
  bool flag(std::size_t index) const { return numbers.at(index) != 0.0; }
};

// Builds a call from its name and numeric arguments.
template <class... Numbers>
RecordedCall makeCall(std::string name, Numbers... numbers) {
  return {std::move(name), {static_cast<double>(numbers)...}, {}, {}};
}

// Safe to add to from another thread (a decoding thread, say) while the test reads.
class CallLog {
 public:
  void add(RecordedCall call);
  void clear();

  // Copies, so that a caller may keep them while the fake goes on recording.
  std::vector<RecordedCall> all() const;
  std::vector<RecordedCall> named(std::string_view name) const;
  // The names alone, in order: the shape of a drawing sequence.
  std::vector<std::string> names() const;
  int count(std::string_view name) const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The latest call of that name; an empty call (no name) when there was none.
  RecordedCall last(std::string_view name) const;

 private:
  mutable std::mutex mMutex;
  std::vector<RecordedCall> mCalls;
};

}  // namespace testsupport
