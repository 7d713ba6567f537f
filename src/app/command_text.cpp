/*
 * Carries command text to bytes and back, then sorts it into a command. The encoder prefers the
 * system code page and marks its UTF-8 fallback; the decoder tells the two apart by that mark
 * alone.
 */
#include "app/command_text.h"

#include "base/codepage.h"
#include "base/text.h"

namespace nimbril {
namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}

std::string EncodeCommandText(std::wstring_view text) {
  bool lossless = false;
  std::string ansi = WideToAnsi(text, &lossless);
  // Plain 8-bit text that happens to start like the mark must not be mistaken for it.
  if (lossless && !ansi.starts_with(kUtf8Mark) && ansi.find('\0') == std::string::npos) return ansi;
  return std::string(kUtf8Mark) + WideToUtf8(text);
}

std::wstring DecodeCommandText(std::string_view bytes) {
  if (bytes.size() > kMaxCommandBytes) bytes = bytes.substr(0, kMaxCommandBytes);
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  if (bytes.starts_with(kUtf8Mark)) return Utf8ToWide(bytes.substr(kUtf8Mark.size()));
  return AnsiToWide(bytes);
}

Command ClassifyCommand(std::wstring_view text) {
  const std::wstring_view t = TrimView(text);
  // "Show" and "exit" match as prefixes, so "exit now" also exits, while "options" must be the
  // whole text. These tests precede the path test and win over it.
  if (StartsWithNoCase(t, L"Show")) return {CommandKind::kShow, {}};
  if (StartsWithNoCase(t, L"exit")) return {CommandKind::kExit, {}};
  if (EqualsNoCase(t, L"options")) return {CommandKind::kOptions, {}};
  if (StartsWithNoCase(t, L"blurover:")) {
    // Cuts at the first colon: "blurover:C:\a.png" gives "C:\a.png".
    return {CommandKind::kBlurOver, std::wstring(t.substr(t.find(L':') + 1))};
  }
  // A UNC path names a file without any ":".
  if (t.find(L':') == std::wstring_view::npos && !t.starts_with(L"\\\\")) {
    return {CommandKind::kShowWithTray, {}};
  }
  return {CommandKind::kAddPath, std::wstring(t)};
}

}  // namespace nimbril
