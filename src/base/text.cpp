/*
 * Converts text between UTF-8, UTF-16 bytes, Latin-1 and wide strings, and trims, compares and
 * searches it. Encoders that need whole code points read them through NextCodePoint, and the UTF-8
 * decoder writes through AppendCodePoint; both turn invalid values into U+FFFD instead of failing.
 * The comparisons rest on UpperChar through CompareNoCase, so equality, prefix tests and searches
 * agree on what counts as the same letter.
 */
#include "base/text.h"

namespace nimbril {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogate values and values above 0x10FFFF are replaced first, so the split below sees only
// valid input. With 16-bit wchar_t, U+1F600 leaves 0xF600 and is stored as D83D DE00.
void AppendCodePoint(std::wstring& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if constexpr (kWideIsUtf16) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out.push_back(static_cast<wchar_t>(cp));
}

// Reads one code point from wide text, joining surrogate pairs; a lone surrogate
// becomes U+FFFD.
char32_t NextCodePoint(std::wstring_view s, std::size_t& i) {
  char32_t c = static_cast<char32_t>(s[i++]);
  if constexpr (kWideIsUtf16) c &= 0xFFFF;
  if (c >= 0xD800 && c <= 0xDBFF) {
    if (i < s.size()) {
      char32_t d = static_cast<char32_t>(s[i]) & 0xFFFF;
      if (d >= 0xDC00 && d <= 0xDFFF) {
        ++i;
        return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      }
    }
    // The unit after the lone high surrogate stays unread, so it is decoded on its own next time.
    return kReplacement;
  }
  if (c >= 0xDC00 && c <= 0xDFFF) return kReplacement;
  if (c > 0x10FFFF) return kReplacement;
  return c;
}

// NUL counts as space too, so trimming also removes terminators left at the end of a text.
bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view in) {
  std::wstring out;
  // Enough for any input, since no byte yields more than one unit; a four-byte sequence makes at
  // most two.
  out.reserve(in.size());
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    if (b0 < 0x80) {
      out.push_back(static_cast<wchar_t>(b0));
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // min is the smallest value that needs this length; it exposes overlong forms such as C0 80,
    // which decodes to 0.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else { AppendCodePoint(out, kReplacement); ++i; continue; }
    int got = 1;
    while (got < len && i + got < n && (static_cast<unsigned char>(in[i + got]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(in[i + got]) & 0x3F);
      ++got;
    }
    if (got < len || cp < min) {
      AppendCodePoint(out, kReplacement);
      // Only the bytes accepted so far are skipped: E2 82 41 gives one U+FFFD and then "A".
      i += got;
      continue;
    }
    // A surrogate written as UTF-8, such as ED A0 80, passes the checks above and is replaced in
    // this call.
    AppendCodePoint(out, cp);
    i += len;
  }
  return out;
}

std::string WideToUtf8(std::wstring_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const char32_t cp = NextCodePoint(in, i);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // U+20AC takes this branch and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring Utf16BytesToWide(std::string_view bytes, bool big_endian) {
  std::wstring out;
  const std::size_t units = bytes.size() / 2;
  out.reserve(units);
  for (std::size_t u = 0; u < units; ++u) {
    const auto a = static_cast<unsigned char>(bytes[2 * u]);
    const auto b = static_cast<unsigned char>(bytes[2 * u + 1]);
    const char32_t unit = big_endian ? (a << 8 | b) : (b << 8 | a);
    if constexpr (kWideIsUtf16) {
      // Units are kept as they come, so an unpaired surrogate survives here, unlike in the other
      // branch.
      out.push_back(static_cast<wchar_t>(unit));
    } else {
      if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
        const auto c = static_cast<unsigned char>(bytes[2 * u + 2]);
        const auto d = static_cast<unsigned char>(bytes[2 * u + 3]);
        const char32_t low = big_endian ? (c << 8 | d) : (d << 8 | c);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
          // Steps over the low half; the loop's own increment covers the high one.
          ++u;
          continue;
        }
      }
      AppendCodePoint(out, unit);
    }
  }
  return out;
}

std::string WideToUtf16LeBytes(std::wstring_view in) {
  std::string out;
  out.reserve(in.size() * 2);
  auto put = [&out](char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  if constexpr (kWideIsUtf16) {
    for (wchar_t c : in) put(static_cast<char32_t>(c) & 0xFFFF);
  } else {
    std::size_t i = 0;
    while (i < in.size()) {
      char32_t cp = NextCodePoint(in, i);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        put(0xD800 + (cp >> 10));
        put(0xDC00 + (cp & 0x3FF));
      } else {
        put(cp);
      }
    }
  }
  return out;
}

std::wstring Latin1ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // Goes through unsigned char, as a signed char would turn E9 into a negative number and not into
  // U+00E9.
  for (char c : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

// The result points into the caller's text, which has to outlive it.
std::wstring_view TrimView(std::wstring_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::wstring Trim(std::wstring_view s) { return std::wstring(TrimView(s)); }

bool IsBlank(std::wstring_view s) { return TrimView(s).empty(); }

std::wstring UpperCase(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = UpperChar(c);
  return out;
}

int CompareNoCase(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned numbers because wchar_t is signed on some platforms.
    const auto x = static_cast<std::uint32_t>(UpperChar(a[i]));
    const auto y = static_cast<std::uint32_t>(UpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // With equal beginnings the shorter text sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::wstring_view s, std::wstring_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::size_t FindNoCase(std::wstring_view s, std::wstring_view part, std::size_t from) {
  // An empty part is found at from itself, as long as that lies within the text or at its end.
  if (part.empty()) return from <= s.size() ? from : std::wstring_view::npos;
  for (std::size_t i = from; i + part.size() <= s.size(); ++i) {
    if (EqualsNoCase(s.substr(i, part.size()), part)) return i;
  }
  return std::wstring_view::npos;
}

bool ContainsNoCase(std::wstring_view s, std::wstring_view part) {
  return FindNoCase(s, part) != std::wstring_view::npos;
}

}  // namespace nimbril
