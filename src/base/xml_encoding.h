#pragma once
// Encoding checks and conversions of the XML reader.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

// A character that XML allows in a document.
inline bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes the UTF-8 form of c (at most U+10FFFF) to out; returns its length, 1 to 4.
inline std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// True when the bytes are UTF-8 made only of characters XML allows.
bool IsValidXmlUtf8(std::string_view s);

// The one rule for characters XML 1.0 cannot carry (C0 controls other than tab,
// LF and CR; U+FFFE, U+FFFF): they are dropped, by the tree when a value is set
// and by the reader when a file holds them. Malformed UTF-8 (lone surrogates
// included) becomes U+FFFD, as everywhere else in the program. Text that is
// already fine comes back unchanged.
std::string ToXmlCarriable(std::string_view utf8);

// Valid UTF-8 whose only characters XML cannot carry are U+FFFE and U+FFFF, which
// earlier saves wrote as they were: the text without them. Null for anything else.
std::optional<std::string> DropXmlNoncharacters(std::string_view utf8);

// The encoding named by an XML declaration at the very start of the bytes, or
// empty when there is no declaration or it names none.
std::string_view DeclaredXmlEncoding(std::string_view bytes);

// UTF-16 bytes after the mark to UTF-8; lone surrogates and an odd length fail.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool big_endian);

}  // namespace nimbril
