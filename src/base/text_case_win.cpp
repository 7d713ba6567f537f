#include <windows.h>

#include "base/text.h"

namespace nimbril {

// The system's ordinal upper-casing, as CompareStringOrdinal(..., TRUE) uses.
wchar_t UpperChar(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  wchar_t buf[1] = {c};
  CharUpperBuffW(buf, 1);
  return buf[0];
}

}  // namespace nimbril
