/*
 * Turns encoding names into code page numbers and 8-bit text into wide text. A name is lowercased,
 * looked up in an alias table and, failing that, read as a known prefix plus a number, so the
 * result may be a number that CodePageToWide does not convert. CodePageToWide answers for
 * Windows-1252 and Latin-1 itself, hands the system's code page to AnsiToWide and returns nullopt
 * for the rest.
 */
#include "base/codepage.h"

#include <array>
#include <charconv>

#include "base/text.h"

namespace nimbril {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The number after one of the prefixes, for names such as "windows-1251" and "cp866".
int NumberAfterPrefix(std::string_view name) {
  for (const std::string_view prefix : {"windows-", "x-cp", "cp", "ms-"}) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole remainder must be a number above 0: "cp866" gives 866, while "cp", "cp866x" and
    // "cp-1" go on to the next prefix and end as 0.
    if (error == std::errc() && end == digits.data() + digits.size() && number > 0) return number;
  }
  return 0;
}

}  // namespace

int CodePageOfEncodingName(std::string_view raw_name) {
  struct Alias {
    std::string_view name;
    int code_page;
  };
  static constexpr Alias kAliases[] = {
      {"utf-8", kCodePageUtf8},         {"utf8", kCodePageUtf8},
      {"iso-8859-1", kCodePageLatin1},  {"iso8859-1", kCodePageLatin1},
      {"iso_8859-1", kCodePageLatin1},  {"latin1", kCodePageLatin1},
      {"latin-1", kCodePageLatin1},     {"l1", kCodePageLatin1},
      {"ibm819", kCodePageLatin1},      {"iso-ir-100", kCodePageLatin1},
      {"us-ascii", 20127},              {"ascii", 20127},
      {"gbk", 936},                     {"gb2312", 936},
      {"x-gbk", 936},                   {"shift_jis", 932},
      {"shift-jis", 932},               {"sjis", 932},
      {"windows-31j", 932},             {"x-sjis", 932},
      {"euc-kr", 949},                  {"ks_c_5601-1987", 949},
      {"big5", 950},                    {"tis-620", 874},
  };
  const std::string name = LowerAscii(raw_name);
  for (const Alias& a : kAliases) {
    if (a.name == name) return a.code_page;
  }
  // The table has to be tried first: "windows-31j" is found there, but here the parse would stop
  // at the "j" and give 0.
  return NumberAfterPrefix(name);
}

std::wstring Windows1252ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and miss the range
    // test below.
    const auto b = static_cast<unsigned char>(c);
    // Byte 0x80 takes entry 0, U+20AC; 0xE9 lies outside the table and stays U+00E9.
    out.push_back(b >= 0x80 && b < 0xA0 ? static_cast<wchar_t>(kWindows1252High[b - 0x80])
                                        : static_cast<wchar_t>(b));
  }
  return out;
}

std::optional<std::wstring> CodePageToWide(int code_page, std::string_view bytes) {
  if (code_page == kCodePageWindows1252) return Windows1252ToWide(bytes);
  if (code_page == kCodePageLatin1) return Latin1ToWide(bytes);
  // CodePageOfEncodingName returns 0 for an unknown name, so 0 must not count as a match.
  if (code_page != 0 && code_page == SystemCodePage()) return AnsiToWide(bytes);
  return std::nullopt;
}

}  // namespace nimbril
