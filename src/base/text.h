#pragma once
// Text helpers shared by the whole program. Everything in memory is UTF-16 in a
// std::wstring; natively wchar_t is 32 bits, so the codecs work on code points and
// emit surrogate pairs only where wchar_t is 16 bits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

inline constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

// Decodes UTF-8; malformed sequences become U+FFFD, never a read past the end.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// UTF-16 little- or big-endian bytes (no byte-order mark) to text; an odd last
// byte is dropped.
std::wstring Utf16BytesToWide(std::string_view bytes, bool big_endian);
// Text as UTF-16 little-endian bytes, without a byte-order mark.
std::string WideToUtf16LeBytes(std::wstring_view wide);

// Latin-1 (each byte one character): the portable stand-in for an 8-bit code page.
std::wstring Latin1ToWide(std::string_view bytes);

std::wstring_view TrimView(std::wstring_view s);
std::wstring Trim(std::wstring_view s);
bool IsBlank(std::wstring_view s);

// Locale-independent, ordinal case folding (the same answer on every machine).
wchar_t UpperChar(wchar_t c);
std::wstring UpperCase(std::wstring_view s);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWithNoCase(std::wstring_view s, std::wstring_view prefix);
bool ContainsNoCase(std::wstring_view s, std::wstring_view part);
std::size_t FindNoCase(std::wstring_view s, std::wstring_view part, std::size_t from = 0);
int CompareNoCase(std::wstring_view a, std::wstring_view b);

// Ordering for maps keyed by text without regard to case.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const { return CompareNoCase(a, b) < 0; }
};

}  // namespace nimbril
