// A growable byte buffer with separate read and write positions (counted in bits, moved by whole
// bytes), little-endian integers, strings as a 16-bit count of UTF-16 units each stored in UTF-8,
// whole-file transfer and the framework's CRC-32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

class Buffer {
 public:
  // The longest string: its unit count is read back as a signed 16-bit number.
  static constexpr std::size_t kMaxStringUnits = 32767;

  Buffer() = default;
  virtual ~Buffer() = default;

  void Clear();
  // Replaces the bytes; the read and write positions stay where they are.
  void SetData(const std::uint8_t* data, std::int32_t count);
  // Null when the buffer holds no byte.
  const std::uint8_t* GetDataPtr() const;
  std::int32_t GetDataLen() const;
  bool AtEnd() const;

  void WriteByte(std::uint8_t value);
  void WriteBoolean(bool value);
  void WriteLong(std::int32_t value);
  void WriteBytes(const std::uint8_t* data, std::int32_t count);
  // False, with nothing written, for a string longer than kMaxStringUnits. A surrogate pair is
  // stored as one 4-byte sequence; a lone surrogate as U+FFFD.
  bool WriteString(const std::wstring& text);

  // Reads past the end give 0 and do not move the read position.
  std::uint8_t ReadByte();
  bool ReadBoolean();
  std::int32_t ReadLong();
  void ReadBytes(std::uint8_t* destination, std::int32_t count);
  // A malformed sequence ends the string, leaving the position on it.
  std::wstring ReadString();

  // CRC-32 with the polynomial 0x04C11DB7, most significant bit first, no final inversion.
  std::uint32_t GetCRC32(std::uint32_t initial) const;

  std::int32_t GetReadBitPos() const { return mReadBitPos; }
  std::int32_t GetWriteBitPos() const { return mWriteBitPos; }

 private:
  std::vector<std::uint8_t> mData;
  std::int32_t mDataBitSize = 0;
  std::int32_t mReadBitPos = 0;
  std::int32_t mWriteBitPos = 0;
};

// The whole data file (resolved as every data file) into the buffer; false leaves it untouched.
bool ReadBufferFromFile(const std::wstring& path, Buffer& buffer);
// Makes the missing folders, then replaces the file through a temporary file renamed over it;
// false, with any old file left whole, when a step fails.
bool WriteBufferToFile(const std::wstring& path, const Buffer& buffer);

}  // namespace Plumo
