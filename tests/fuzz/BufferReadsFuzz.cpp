// The byte buffer's reads over arbitrary data, in an order the input chooses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/util/Buffer.h"

namespace {

// The first bytes of the input serve both as the list of operations and as data to be read.
constexpr std::size_t kScriptLength = 16;
// A limit is needed because a read may take nothing: operation byte 18 selects ReadBytes (18 % 5 =
// 3) with length 18 % 9 = 0, so a script of such bytes would never reach the end.
constexpr int kMaxReads = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::Buffer buffer;
  buffer.SetData(data, static_cast<std::int32_t>(size));
  if (buffer.GetDataLen() != static_cast<std::int32_t>(size)) std::abort();
  buffer.GetCRC32(0);
  const std::size_t scriptLength = size < kScriptLength ? size : kScriptLength;
  std::uint8_t scratch[8];
  for (int i = 0; i < kMaxReads && !buffer.AtEnd(); ++i) {
    // The script repeats when it runs out: with 16 bytes, step 17 uses byte 1 again.
    const std::uint8_t op = scriptLength ? data[static_cast<std::size_t>(i) % scriptLength] : 0;
    const std::int32_t before = buffer.GetReadBitPos();
    switch (op % 5) {
      case 0:
        buffer.ReadByte();
        break;
      case 1:
        buffer.ReadBoolean();
        break;
      case 2:
        buffer.ReadLong();
        break;
      case 3:
        // The length is 0 to 8, which just fits scratch.
        buffer.ReadBytes(scratch, op % 9);
        break;
      default: {
        const std::wstring text = buffer.ReadString();
        if (text.size() > 32767) std::abort();
        break;
      }
    }
    // Reads never move backwards nor past the data.
    if (buffer.GetReadBitPos() < before || buffer.GetReadBitPos() > 8 * buffer.GetDataLen() + 8)
      std::abort();
  }
  return 0;
}
