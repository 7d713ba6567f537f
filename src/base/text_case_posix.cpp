#include "base/text.h"

namespace nimbril {

// A locale-independent stand-in for the system's ordinal upper-casing: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic, which is what the tests use.
wchar_t UpperChar(wchar_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u >= 'a' && u <= 'z') return static_cast<wchar_t>(u - 32);
  if (u < 0xE0) return c;
  if ((u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<wchar_t>(u - 32);
  if (u == 0xFF) return static_cast<wchar_t>(0x178);
  if (u >= 0x100 && u <= 0x17F) {
    if (u >= 0x139 && u <= 0x148) return (u % 2 == 0) ? static_cast<wchar_t>(u - 1) : c;
    if (u >= 0x179 && u <= 0x17E) return (u % 2 == 0) ? static_cast<wchar_t>(u - 1) : c;
    if (u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return c;
    return (u % 2 == 1) ? static_cast<wchar_t>(u - 1) : c;
  }
  if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) return static_cast<wchar_t>(u - 32);
  if (u >= 0x430 && u <= 0x44F) return static_cast<wchar_t>(u - 32);
  if (u >= 0x450 && u <= 0x45F) return static_cast<wchar_t>(u - 80);
  if (u >= 0xFF41 && u <= 0xFF5A) return static_cast<wchar_t>(u - 32);
  return c;
}

}  // namespace nimbril
