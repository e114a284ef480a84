// The XML reader over arbitrary bytes: every encoding, every element kind, every error path.
#include <cstddef>
#include <cstdint>

#include "framework/xml/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::XMLParser parser;
  parser.mReturnComments = size > 0 && (data[0] & 1);
  if (!parser.OpenData(data, size, L"fuzz.xml")) return 0;
  parser.GetFileText();
  Plumo::XMLElement element;
  int count = 0;
  while (parser.NextElement(&element)) {
    for (const auto& [name, value] : element.attributes) parser.HasAttribute(&element, name);
    ++count;
  }
  parser.GetErrorText();
  parser.GetChecksumText();
  return 0;
}
