/*
 * Checks and converts the bytes that go into an XML tree. Input is first tested by a fast
 * validator that only answers yes or no; the slower repairs decode one character at a time and
 * decide what to drop, replace or refuse. Two further helpers serve the reader before validation:
 * one finds the encoding a declaration names, the other turns UTF-16 into UTF-8. The functions
 * share no state.
 */
#include "base/xml_encoding.h"

#include <cstdint>
#include <cstring>

#include "base/xml_scan.h"

namespace nimbril {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One UTF-8 sequence at s[i]: the character and the bytes it takes. A malformed
// one (short, overlong, a surrogate, beyond U+10FFFF) gives false, with `length`
// the bytes it spans so far, as Utf8ToWide replaces them.
bool DecodeUtf8At(std::string_view s, std::size_t i, char32_t& c, std::size_t& length) {
  // Needs i < s.size(). The length is at least 1 even on failure, so a caller that adds it to i
  // moves on.
  const auto b = static_cast<unsigned char>(s[i]);
  length = 1;
  if (b < 0x80) {
    c = b;
    return true;
  }
  std::size_t need;
  char32_t min;
  if ((b & 0xE0) == 0xC0) { need = 2; c = b & 0x1F; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { need = 3; c = b & 0x0F; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { need = 4; c = b & 0x07; min = 0x10000; }
  else return false;
  // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. A byte that
  // does not continue the sequence is left for the next call.
  while (length < need && i + length < s.size() &&
         (static_cast<unsigned char>(s[i + length]) & 0xC0) == 0x80) {
    c = (c << 6) | (static_cast<unsigned char>(s[i + length]) & 0x3F);
    ++length;
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, and fails with length 2.
  if (length < need || c < min) return false;
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

#if defined(NIMBRIL_XML_SSE2)
using xml_scan::Control;
using xml_scan::Eq;
using xml_scan::Load16;
#endif

bool IsValidXmlUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
#if defined(NIMBRIL_XML_SSE2)
    // Sixteen ASCII bytes at a time: no high bit, and below 0x20 only tab, LF, CR.
    if (end - p >= 16) {
      const __m128i v = Load16(reinterpret_cast<const char*>(p));
      if (_mm_movemask_epi8(v) == 0) {
        // Tab, LF and CR are control bytes too, so they show in both masks; a bit set in only one
        // is a byte XML forbids.
        const int control = _mm_movemask_epi8(Control(v));
        const int allowed = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(Eq(v, '\t'), Eq(v, '\n')), Eq(v, '\r')));
        if (control != allowed) return false;
        p += 16;
        continue;
      }
    }
#endif
    // Eight plain ASCII bytes at a time: no high bit and nothing below 0x20.
    if (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      constexpr std::uint64_t kHigh = 0x8080808080808080ull;
      // Subtracting 0x20 from each byte borrows into the high bit when the byte is smaller: 0x1F
      // gives 0xFF, 0x20 gives 0. A borrow can also mark the next byte, but only when a low one is
      // present. Tabs and line ends fail here as well, so a miss means a closer look below, not an
      // error.
      if (((w | (w - kOnes * 0x20)) & kHigh) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char b = *p;
    if (b < 0x80) {
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
      ++p;
      continue;
    }
    int len;
    char32_t c;
    char32_t min;
    if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; min = 0x10000; }
    else return false;
    // Comes before the loop, which reads p[1] to p[len - 1] without testing the end.
    if (end - p < len) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (p[k] & 0x3F);
    }
    // IsXmlChar also refuses surrogates and values past U+10FFFF: ED A0 80 has the right shape but
    // decodes to 0xD800.
    if (c < min || !IsXmlChar(c)) return false;
    p += len;
  }
  return true;
}

// Malformed sequences are replaced, while well-formed characters XML forbids vanish: 'a', 01, 'b',
// FF becomes "ab" and U+FFFD. The result can be longer than the input, since one bad byte turns
// into three.
std::string ToXmlCarriable(std::string_view utf8) {
  if (IsValidXmlUtf8(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  char units[4];
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    std::size_t length = 0;
    const bool ok = DecodeUtf8At(utf8, i, c, length);
    if (!ok) out.append(units, EncodeUtf8(kReplacement, units));
    else if (IsXmlChar(c)) out.append(utf8.substr(i, length));
    i += length;
  }
  return out;
}

std::optional<std::string> DropXmlNoncharacters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t kept = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    std::size_t length = 0;
    if (!DecodeUtf8At(utf8, i, c, length)) return std::nullopt;
    if (c == 0xFFFE || c == 0xFFFF) {
      // Copies the good run before the noncharacter and restarts after it. For 'a', EF BF BE, 'b'
      // this appends "a" at i = 1 and sets kept to 4; the append after the loop adds "b".
      out.append(utf8.substr(kept, i - kept));
      kept = i + length;
    } else if (!IsXmlChar(c)) {
      return std::nullopt;
    }
    i += length;
  }
  out.append(utf8.substr(kept));
  return out;
}

// The result is a view into bytes, valid only as long as they are.
std::string_view DeclaredXmlEncoding(std::string_view bytes) {
  constexpr std::string_view kOpen = "<?xml";
  // The white space test keeps out targets that merely begin the same way, such as
  // "<?xml-stylesheet".
  if (!bytes.starts_with(kOpen) || bytes.size() <= kOpen.size() || !IsAsciiSpace(bytes[kOpen.size()])) {
    return {};
  }
  std::size_t i = kOpen.size();
  auto skip_space = [&] {
    while (i < bytes.size() && IsAsciiSpace(bytes[i])) ++i;
  };
  for (;;) {
    skip_space();
    const std::size_t name_start = i;
    while (i < bytes.size() && IsAsciiLetter(bytes[i])) ++i;
    const std::string_view name = bytes.substr(name_start, i - name_start);
    // The closing "?>" ends the search here, as '?' is no letter and gives an empty name.
    if (name.empty()) return {};
    skip_space();
    if (i >= bytes.size() || bytes[i] != '=') return {};
    ++i;
    skip_space();
    if (i >= bytes.size() || (bytes[i] != '"' && bytes[i] != '\'')) return {};
    const char quote = bytes[i++];
    const std::size_t close = bytes.find(quote, i);
    if (close == std::string_view::npos) return {};
    if (name == "encoding") return bytes.substr(i, close - i);
    i = close + 1;
  }
}

std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The low half occupies bytes i + 2 and i + 3, so both must exist before unit reads them.
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t d = unit(i + 2);
      if (d < 0xDC00 || d > 0xDFFF) return std::nullopt;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      // Skips the low half; the loop's own step skips the high one.
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    char units[4];
    // Characters XML forbids pass through here; ParseXml validates the result afterwards.
    out.append(units, EncodeUtf8(c, units));
  }
  return out;
}

}  // namespace nimbril
