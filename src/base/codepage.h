#pragma once
// 8-bit code pages. The system's own ("ANSI") goes through the platform: the
// Windows build asks the system; the native build stands in with Latin-1 so tests
// give the same answer everywhere. Windows-1252 and ISO-8859-1 are converted
// here, exactly, on every platform.
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

inline constexpr int kCodePageWindows1252 = 1252;
inline constexpr int kCodePageLatin1 = 28591;
inline constexpr int kCodePageUtf8 = 65001;

std::wstring AnsiToWide(std::string_view bytes);
// Converts to the 8-bit code page; *lossless (when given) tells whether every
// character survived the trip.
std::string WideToAnsi(std::wstring_view text, bool* lossless = nullptr);

// The system's 8-bit code page number (Latin-1's in the native build).
int SystemCodePage();

// The code page an encoding name stands for, as declarations spell them
// ("windows-1252", "ISO-8859-1", "cp1251", "GBK", "Shift_JIS", ...), in any
// letter case; 0 when the name is not known.
int CodePageOfEncodingName(std::string_view name);

// Windows-1252 as Windows converts it: the five bytes the code page leaves
// undefined stand for the control characters of the same number.
std::wstring Windows1252ToWide(std::string_view bytes);

// Bytes in the given code page as text: Windows-1252 and ISO-8859-1 exactly, the
// system's code page through the platform. Null for any other code page.
std::optional<std::wstring> CodePageToWide(int code_page, std::string_view bytes);

}  // namespace nimbril
