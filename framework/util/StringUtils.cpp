/*
 * Converts text between numbers, Latin-1, UTF-8 and wide strings of UTF-16 units, and formats,
 * escapes and splits it. No function keeps state between calls, so there is no order to observe.
 * Number parsing goes through the whole text and sets its output only on success, while the UTF-8
 * converters carry on past bad input with a replacement character. Wide formatting first rewrites
 * the format for glibc, then retries with a growing buffer.
 */
#include "framework/util/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <limits>

namespace Plumo {
namespace {

// Characters tried first, without the terminator; both formatters add one for it.
constexpr std::size_t kFormatBufferSize = 160;
// The wide formatter does not report the needed length; give up doubling beyond this.
constexpr std::size_t kMaxWideFormatSize = std::size_t{1} << 24;
constexpr std::uint32_t kMaxLatin1 = 255;

// Letters count as digits only in radix 16. In decimal an 'x' therefore gives -1, which is how
// StringToInt comes to look for the prefix.
int digitValue(wchar_t c, int radix) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (radix == 16) {
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  }
  return -1;
}

// Wide formats are written with "%s" and "%c" meaning wide text ("%S", "%hs" 8-bit text);
// glibc's wide formatter reads "%s" as 8-bit text and "%ls" as wide text.
std::wstring toGlibcWideFormat(const wchar_t* format) {
  // Examples: "%5s" becomes "%5ls", "%hs" becomes "%s", "%S" becomes "%s", and "%ld" stays as it
  // is.
  std::wstring out;
  for (const wchar_t* p = format; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
    // Held back rather than copied at once, because for text conversions they are replaced, not
    // kept.
    std::wstring modifiers;
    while (*p && std::wcschr(L"hlLqjztw", *p)) modifiers += *p++;
    // The format ended inside a conversion. Stopping here keeps the loop's ++p from stepping past
    // the terminator.
    if (!*p) break;
    const wchar_t conversion = *p;
    if (conversion == L's' || conversion == L'c') {
      const bool narrow = modifiers.find(L'h') != std::wstring::npos;
      if (!narrow) out += L'l';
      out += conversion;
    } else if (conversion == L'S' || conversion == L'C') {
      out += conversion == L'S' ? L's' : L'c';
    } else {
      // Numbers, pointers and "%%" come here and keep their modifiers.
      out += modifiers;
      out += conversion;
    }
  }
  return out;
}

}  // namespace

bool IsWhiteSpace(std::uint32_t c) { return c == L' ' || (c >= 0x09 && c <= 0x0D); }

bool StringToInt(const std::wstring& text, std::int32_t& out) {
  // Stays 0 on every failing path; the value is stored only after the last character has been
  // accepted.
  out = 0;
  if (text.empty()) return false;
  std::size_t i = 0;
  const bool negative = text[0] == L'-';
  if (negative) i = 1;
  int radix = 10;
  // 64 bits wide, and checked after each digit, so the next multiplication by 10 or 16 cannot wrap
  // before the limit is tested.
  std::uint64_t value = 0;
  // Decimal stops at the signed range; hexadecimal at 32 bits.
  const std::uint64_t decimalLimit =
      negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
  constexpr std::uint64_t kHexLimit = std::numeric_limits<std::uint32_t>::max();
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const int digit = digitValue(c, radix);
    if (digit < 0) {
      // The prefix is recognised only at index 1 with nothing but zero read so far: "0x1F"
      // switches to radix 16 here and ends as 31.
      if ((c == L'x' || c == L'X') && i == 1 && value == 0) {
        radix = 16;
        continue;
      }
      return false;
    }
    value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
    if (value > (radix == 16 ? kHexLimit : decimalLimit)) return false;
  }
  if (radix == 16) {
    // The 32 bits are taken as a pattern, so "0xFFFFFFFF" gives -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  } else {
    // Negated in 64 bits because 2147483648, allowed after a '-', has no positive 32-bit form.
    out = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                   : static_cast<std::int32_t>(value);
  }
  return true;
}

bool StringToDouble(const std::wstring& text, double& out) {
  out = 0.0;
  if (text.empty()) return false;
  std::size_t i = 0;
  const bool negative = text[0] == L'-';
  if (negative) i = 1;
  double value = 0.0;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'.') {
      // Steps over the point, so a second one meets the fraction loop and fails as a non-digit.
      ++i;
      break;
    }
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  // Weight of the next fraction digit: "12.25" adds 2 * 0.1, then 5 * 0.01 to 12.
  double factor = 0.1;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c < L'0' || c > L'9') return false;
    value += (c - L'0') * factor;
    factor /= 10;
  }
  out = negative ? -value : value;
  return true;
}

std::wstring StringToUpper(const std::wstring& text) {
  std::wstring result(text);
  for (wchar_t& c : result)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return result;
}

std::wstring StringToLower(const std::wstring& text) {
  std::wstring result(text);
  for (wchar_t& c : result)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return result;
}

std::wstring StringToWString(const std::string& text) {
  std::wstring result;
  StringToWString(result, text);
  return result;
}

void StringToWString(std::wstring& result, const std::string& text) {
  result.clear();
  result.reserve(text.size());
  // By way of unsigned char, since a signed char would turn byte 0xE9 into a negative unit instead
  // of 233.
  for (const char c : text) result += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

std::string WStringToString(const std::wstring& text) {
  std::string result;
  WStringToString(result, text);
  return result;
}

void WStringToString(std::string& result, const std::wstring& text) {
  result.clear();
  for (const wchar_t c : text) {
    // The unsigned cast makes a negative wchar_t a large value, so it is refused too. What was
    // converted so far is dropped: the result is the whole text or nothing.
    if (static_cast<std::uint32_t>(c) > kMaxLatin1) {
      result.clear();
      return;
    }
    result += static_cast<char>(static_cast<unsigned char>(c));
  }
}

std::string WStringToUtf8(const std::wstring& text) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // wchar_t has 32 bits under glibc; only the low 16 are used as the unit.
    std::uint32_t c = static_cast<std::uint32_t>(text[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      const std::uint32_t low = static_cast<std::uint32_t>(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra ++i skips the low half, which is now used up.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // A joined pair is at least 0x10000, so whatever is still in this range has no partner.
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else if (c < 0x800) {
      result += static_cast<char>(0xC0 | (c >> 6));
      result += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      result += static_cast<char>(0xE0 | (c >> 12));
      result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      result += static_cast<char>(0xF0 | (c >> 18));
      result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return result;
}

std::wstring Utf8ToWString(const std::string& text) {
  constexpr wchar_t kReplacement = 0xFFFD;
  std::wstring result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t c = lead;
    // Smallest code point that needs this many bytes. It exposes overlong forms: E0 80 80 decodes
    // to 0, below 0x800.
    std::uint32_t lowest = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      c = lead & 0x07;
      lowest = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      c = lead & 0x0F;
      lowest = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      c = lead & 0x1F;
      lowest = 0x80;
    } else if (lead >= 0x80) {
      // A continuation byte without a lead, or a byte that can start no valid sequence; only this
      // byte is skipped.
      result += kReplacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k <= extra && i + k < text.size(); ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      // The byte that breaks the sequence is not counted in k, so it is read again as a new lead:
      // E2 82 41 gives U+FFFD and then 'A'.
      if ((next & 0xC0) != 0x80) break;
      c = c << 6 | (next & 0x3F);
    }
    // k <= extra means the sequence was cut short. Otherwise all its bytes are present, and
    // overlong forms, surrogates and values past U+10FFFF are replaced as one unit.
    if (k <= extra || c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      result += kReplacement;
      i += k;
      continue;
    }
    i += k;
    if (c >= 0x10000) {
      // The reverse of the joining in WStringToUtf8: 0x1F600 leaves 0xF600, which splits into D83D
      // and DE00.
      c -= 0x10000;
      result += static_cast<wchar_t>(0xD800 + (c >> 10));
      result += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      result += static_cast<wchar_t>(c);
    }
  }
  return result;
}

std::string StrFormat(const char* format, ...) {
  if (!format) return {};
  char small[kFormatBufferSize + 1];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first formatting pass uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  const int count = std::vsnprintf(small, sizeof(small), format, args);
  va_end(args);
  std::string result;
  if (count >= 0 && static_cast<std::size_t>(count) <= kFormatBufferSize) {
    result.assign(small, static_cast<std::size_t>(count));
  } else if (count > 0) {
    // The formatter told the exact length.
    result.resize(static_cast<std::size_t>(count));
    // The extra one is room for the terminator, which lands on the string's own. A 200-character
    // result is sized 200 and written with a limit of 201.
    std::vsnprintf(result.data(), result.size() + 1, format, again);
  }
  va_end(again);
  return result;
}

std::wstring StrFormat(const wchar_t* format, ...) {
  if (!format) return {};
  const std::wstring glibcFormat = toGlibcWideFormat(format);
  std::wstring buffer(kFormatBufferSize + 1, L'\0');
  for (;;) {
    va_list args;
    // Started afresh on each pass, because the formatter consumes the arguments even when the
    // buffer is too small.
    va_start(args, format);
    const int count = std::vswprintf(buffer.data(), buffer.size(), glibcFormat.c_str(), args);
    va_end(args);
    if (count >= 0 && static_cast<std::size_t>(count) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(count));
      return buffer;
    }
    // -1: too small, or a text the formatter could not convert.
    if (buffer.size() > kMaxWideFormatSize) return {};
    // Doubles the characters and keeps one place for the terminator: 161, 321, 641 and so on. A
    // failure that no size cures ends in an empty text.
    buffer.assign((buffer.size() - 1) * 2 + 1, L'\0');
  }
}

std::wstring EncodeXmlEntities(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size());
  wchar_t previous = 0;
  for (const wchar_t c : text) {
    switch (c) {
      case L'\n':
        result += L"&cr;";
        break;
      case L'"':
        result += L"&quot;";
        break;
      case L'&':
        result += L"&amp;";
        break;
      case L'\'':
        result += L"&apos;";
        break;
      case L'<':
        result += L"&lt;";
        break;
      case L'>':
        result += L"&gt;";
        break;
      case L' ':
        // previous is the input character, not the output, so three blanks become one blank and
        // two "&nbsp;".
        result += previous == L' ' ? L"&nbsp;" : L" ";
        break;
      default:
        result += c;
        break;
    }
    previous = c;
  }
  return result;
}

std::wstring::size_type SplitText(const std::wstring& text, std::vector<std::wstring>& tokens,
                                  const std::wstring& delimiters) {
  if (delimiters.empty()) {
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && IsWhiteSpace(static_cast<std::uint32_t>(text[i]))) ++i;
      const std::size_t start = i;
      while (i < text.size() && !IsWhiteSpace(static_cast<std::uint32_t>(text[i]))) ++i;
      // The test drops the empty word that trailing white space would otherwise add.
      if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return std::wstring::npos;
  }
  std::wstring::size_type start = text.find_first_not_of(delimiters);
  std::wstring::size_type end = text.find_first_of(delimiters, start);
  while (start != std::wstring::npos) {
    // Runs of delimiters give no empty tokens: "a,,b" split at "," yields "a" and "b". With end at
    // npos the count is npos too, which takes the rest of the text.
    tokens.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
    start = text.find_first_not_of(delimiters, end);
    end = text.find_first_of(delimiters, start);
  }
  // The loop ends with start at npos, and a search from there finds nothing, so end is npos here
  // as well.
  return end;
}

}  // namespace Plumo
