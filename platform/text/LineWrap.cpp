#include "platform/text/LineWrap.h"

namespace platform {

namespace {

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// One line without line breaks, broken as wrapLines says.
void wrapLine(std::string_view line, std::size_t maxChars, std::string& out) {
  while (!line.empty()) {
    // The byte offset after maxChars characters, and the last blank before it.
    std::size_t chars = 0;
    std::size_t end = 0;
    std::size_t blank = std::string_view::npos;
    while (end < line.size()) {
      if (startsCharacter(line[end])) {
        if (chars == maxChars) break;
        ++chars;
        if (line[end] == ' ') blank = end;
      }
      ++end;
    }
    if (end == line.size()) {
      out.append(line);
      return;
    }
    // A blank right at the limit breaks there too.
    if (line[end] == ' ') blank = end;
    const std::size_t cut = blank != std::string_view::npos && blank > 0 ? blank : end;
    out.append(line.substr(0, cut));
    out += '\n';
    line.remove_prefix(cut == blank ? cut + 1 : cut);
  }
}

}  // namespace

std::string wrapLines(std::string_view text, std::size_t maxChars) {
  if (maxChars == 0) return std::string(text);
  std::string out;
  for (;;) {
    const std::size_t breakAt = text.find('\n');
    wrapLine(text.substr(0, breakAt), maxChars, out);
    if (breakAt == std::string_view::npos) return out;
    out += '\n';
    text.remove_prefix(breakAt + 1);
  }
}

}  // namespace platform
