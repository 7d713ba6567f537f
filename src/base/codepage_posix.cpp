/*
 * Converts by value alone: a byte and the character of the same number, up to 0xFF, turn into each
 * other.
 */
#include "base/codepage.h"

#include "base/text.h"

namespace nimbril {

std::wstring AnsiToWide(std::string_view bytes) { return Latin1ToWide(bytes); }

int SystemCodePage() { return kCodePageLatin1; }

std::string WideToAnsi(std::wstring_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  bool all = true;
  for (wchar_t c : text) {
    const auto u = static_cast<std::uint32_t>(c);
    if (u <= 0xFF) {
      out.push_back(static_cast<char>(u));
    } else {
      // One '?' per wchar_t keeps the output as long as the input.
      out.push_back('?');
      all = false;
    }
  }
  if (lossless) *lossless = all;
  return out;
}

}  // namespace nimbril
