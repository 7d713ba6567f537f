/*
 * Turns setting text into numbers and back, and runs typed reads and writes against one INI
 * document. A numeric or boolean read looks up the key, parses its text and falls back to the
 * default when parsing fails. Writes go through Put or Drop, which change the document and, while
 * recording is on, also log the change. Rebased replays that log over another document. The last
 * two functions work on raw file bytes and touch no store.
 */
#include "app/settings_store.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "base/text.h"

namespace nimbril {
namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The limit is tested after each digit, so the 64-bit value cannot wrap however long the text is.
// Leading zeros are free: "0000000001" is 1, while "100000000" needs more than 32 bits and is
// refused.
std::optional<int> ParseHex(std::wstring_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // Colours and masks are written as 32-bit patterns.
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

// Splits at either line-end character, so "\r\n" yields an extra empty line, which passes.
bool OnlyComments(std::wstring_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = text.size();
    const std::wstring_view line = TrimView(text.substr(pos, end - pos));
    if (!line.empty() && line.front() != L';') return false;
    pos = end + 1;
  }
  return true;
}

std::optional<int> ParseDecimal(std::wstring_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - L'0');
    // The limit is one above the largest int so that "-2147483648" gets through; the check after
    // the sign is applied refuses "2147483648".
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// Nothing is trimmed here, and a sign before a hexadecimal prefix is refused: "-0x10" goes to the
// decimal parser, which fails at the "x".
std::optional<int> ParseSettingInt(std::wstring_view text) {
  if (!text.empty() && text.front() == L'$') return ParseHex(text.substr(1));
  if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    return ParseHex(text.substr(2));
  }
  return ParseDecimal(text);
}

std::optional<float> ParseSettingFloat(std::wstring_view text) {
  // std::from_chars takes a minus but no plus, so the plus is removed here. Without the second
  // test "+-1" would pass as -1.
  if (!text.empty() && text.front() == L'+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) return std::nullopt;
  }
  std::string ascii;
  ascii.reserve(text.size());
  for (wchar_t c : text) {
    if (static_cast<std::uint32_t>(c) > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  if (ascii.empty()) return std::nullopt;
  float value = 0;
  const char* end = ascii.data() + ascii.size();
  const auto [ptr, ec] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
  // Trailing text such as the "x" in "1.5x" leaves ptr short of the end. The finite test is needed
  // because from_chars accepts "inf" and "nan".
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::wstring FormatSettingFloat(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return L"0";
  return std::wstring(buffer, end);
}

std::wstring SettingsStore::ReadSettingString(std::wstring_view section, std::wstring_view key,
                                              std::wstring_view def) {
  // The text is copied out before Remove, which may end the life of what the pointer refers to.
  // The removal bypasses Drop, so a read is not logged and Rebased does not repeat it.
  const std::wstring* stored = document_.Find(section, key);
  std::wstring result = stored ? *stored : std::wstring(def);
  if (result == def) document_.Remove(section, key);
  return result;
}

int SettingsStore::ReadSettingInt(std::wstring_view section, std::wstring_view key, int def) {
  const std::wstring* stored = document_.Find(section, key);
  // Unreadable text counts as the default, so the key is removed along with it.
  const int result = stored ? ParseSettingInt(*stored).value_or(def) : def;
  if (result == def) document_.Remove(section, key);
  return result;
}

float SettingsStore::ReadSettingFloat(std::wstring_view section, std::wstring_view key, float def) {
  const std::wstring* stored = document_.Find(section, key);
  const float result = stored ? ParseSettingFloat(*stored).value_or(def) : def;
  if (result == def) document_.Remove(section, key);
  return result;
}

bool SettingsStore::ReadSettingBool(std::wstring_view section, std::wstring_view key, bool def) {
  const std::wstring* stored = document_.Find(section, key);
  // Any non-zero number is true: with a default of false, "2" reads as true and stays in the
  // document as "2".
  const bool result = stored ? ParseSettingInt(*stored).value_or(def ? 1 : 0) != 0 : def;
  if (result == def) document_.Remove(section, key);
  return result;
}

void SettingsStore::Put(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  document_.Set(section, key, value);
  if (recording_) changes_.push_back({std::wstring(section), std::wstring(key), std::wstring(value)});
}

void SettingsStore::Drop(std::wstring_view section, std::wstring_view key) {
  document_.Remove(section, key);
  if (recording_) changes_.push_back({std::wstring(section), std::wstring(key), std::nullopt});
}

void SettingsStore::RecordWrites(bool on) {
  recording_ = on;
  if (!on) changes_.clear();
}

// The last change to a key wins: a Put followed by a Drop leaves it absent. The log and the
// recording state go along, so the result can be rebased again; this store is unchanged.
SettingsStore SettingsStore::Rebased(IniDocument file) const {
  SettingsStore rebased(std::move(file));
  for (const Change& change : changes_) {
    if (change.value) {
      rebased.document_.Set(change.section, change.key, *change.value);
    } else {
      rebased.document_.Remove(change.section, change.key);
    }
  }
  rebased.recording_ = recording_;
  rebased.changes_ = changes_;
  return rebased;
}

void SettingsStore::WriteSettingString(std::wstring_view section, std::wstring_view key,
                                       std::wstring_view value, std::wstring_view def) {
  if (value == def) {
    Drop(section, key);
  } else {
    Put(section, key, value);
  }
}

void SettingsStore::WriteSettingInt(std::wstring_view section, std::wstring_view key, int value, int def) {
  if (value == def) {
    Drop(section, key);
  } else {
    Put(section, key, std::to_wstring(value));
  }
}

void SettingsStore::WriteSettingFloat(std::wstring_view section, std::wstring_view key, float value,
                                      float def) {
  // No text reads back as a non-finite value: such a key would read as its default.
  if (value == def || !std::isfinite(value)) {
    Drop(section, key);
  } else {
    Put(section, key, FormatSettingFloat(value));
  }
}

void SettingsStore::WriteSettingBool(std::wstring_view section, std::wstring_view key, bool value) {
  Put(section, key, value ? L"1" : L"0");
}

bool SettingsBytesLookDamaged(std::string_view bytes) {
  const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                           (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  if (utf16 && bytes.size() % 2 != 0) return true;  // cut inside a character
  const std::wstring text = DecodeIniBytes(bytes);
  bool has_content = false;
  // One such character anywhere is enough, even inside a comment line; a NUL counts as a control
  // character.
  for (wchar_t c : text) {
    if (c == L'\uFFFD') return true;  // bytes that are not text in their encoding
    if (static_cast<std::uint32_t>(c) < 0x20 && c != L'\t' && c != L'\r' && c != L'\n') return true;
    if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') has_content = true;
  }
  // Text that names no section at all gives nothing, so it is not the user's settings
  // as written; a comment-only or empty file is nothing to lose either way.
  return has_content && IniDocument::Parse(bytes).empty() && !OnlyComments(text);
}

bool IsCompleteSettingsFile(std::string_view bytes) {
  constexpr std::string_view kMark = "\xFF\xFE";
  // The length is given because the literal holds NUL bytes; without it the view would end after
  // the first "\r".
  constexpr std::string_view kEnd = std::string_view("\r\0\n\0\r\0\n\0", 8);
  // A file holding only the two-byte mark counts as whole. Any other needs at least 2 + 8 = 10
  // bytes, so the mark and the ending cannot overlap.
  if (bytes.size() < kMark.size() || bytes.substr(0, kMark.size()) != kMark || bytes.size() % 2 != 0) {
    return false;
  }
  // Every section ends in an empty line, so a whole file ends in two line ends.
  const bool whole = bytes.size() == kMark.size() ||
                     (bytes.size() >= kMark.size() + kEnd.size() && bytes.substr(bytes.size() - kEnd.size()) == kEnd);
  return whole && !SettingsBytesLookDamaged(bytes);
}

}  // namespace nimbril
