// Text helpers of the framework: number parsing, ASCII case mapping, Latin-1 conversion between
// 8-bit and wide text, printf-style formatting, XML escaping and splitting. Wide text holds
// UTF-16 units; 8-bit text is a byte string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

// Decimal, or hexadecimal after "0x"/"0X"; an optional leading '-'. False, with out 0, for any
// other text and for a value beyond 32 bits (hexadecimal may use all 32 bits as a pattern).
bool StringToInt(const std::wstring& text, std::int32_t& out);
// Digits with an optional '.' and fraction, optional leading '-'; no exponent.
bool StringToDouble(const std::wstring& text, double& out);

// Only the ASCII letters change.
std::wstring StringToUpper(const std::wstring& text);
std::wstring StringToLower(const std::wstring& text);

// Latin-1: each byte is the unit of the same value. A wide text holding a unit above 255 gives
// an empty 8-bit text.
std::wstring StringToWString(const std::string& text);
void StringToWString(std::wstring& result, const std::string& text);
std::string WStringToString(const std::wstring& text);
void WStringToString(std::string& result, const std::wstring& text);
// UTF-16 units to UTF-8, for names handed to the engine and the file system; a lone surrogate
// becomes U+FFFD.
std::string WStringToUtf8(const std::wstring& text);
// UTF-8 bytes to UTF-16 units (pairs above U+FFFF); a malformed sequence becomes U+FFFD.
std::wstring Utf8ToWString(const std::string& text);

// printf-style formatting to any length. The wide form reads "%s" and "%c" as wide arguments
// (and "%S", "%hs" as 8-bit ones), the convention the program's wide formats are written in.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring StrFormat(const wchar_t* format, ...);

// Line feed "&cr;", '"' "&quot;", '&' "&amp;", '\'' "&apos;", '<' "&lt;", '>' "&gt;", and every
// blank after the first of a run "&nbsp;".
std::wstring EncodeXmlEntities(const std::wstring& text);

// Appends the tokens between delimiters (words between white space for an empty set) and
// returns the last end position, npos when the text was used up.
std::wstring::size_type SplitText(const std::wstring& text, std::vector<std::wstring>& tokens,
                                  const std::wstring& delimiters);

// The white space of the "C" locale: blank, tab, line feed, vertical tab, form feed, return.
bool IsWhiteSpace(std::uint32_t c);

}  // namespace Plumo
