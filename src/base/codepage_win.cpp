/*
 * Converts between wide text and the system's code page through Win32. Both directions call the
 * API twice, first without a buffer to learn the length, then to fill a string of exactly that
 * length.
 */
#include "base/codepage.h"

#include <windows.h>

namespace nimbril {

int SystemCodePage() { return static_cast<int>(GetACP()); }

std::wstring AnsiToWide(std::string_view bytes) {
  // The API reports a length of zero as an error, so empty input is answered here.
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string WideToAnsi(std::wstring_view text, bool* lossless) {
  // Set before the early return, because empty text loses nothing.
  if (lossless) *lossless = true;
  if (text.empty()) return {};
  BOOL used_default = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, &used_default);
  if (n <= 0) {
    if (lossless) *lossless = false;
    return {};
  }
  std::string out(static_cast<std::size_t>(n), '\0');
  // Cleared so that the flag tells about the converting call, not the measuring one.
  used_default = FALSE;
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      &used_default);
  // Best-fit mappings also lose characters: check the round trip, not only the flag.
  if (lossless) *lossless = !used_default && AnsiToWide(out) == text;
  return out;
}

}  // namespace nimbril
