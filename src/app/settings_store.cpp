#include "app/settings_store.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace nimbril {
namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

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
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> ParseSettingInt(std::wstring_view text) {
  if (!text.empty() && text.front() == L'$') return ParseHex(text.substr(1));
  if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    return ParseHex(text.substr(2));
  }
  return ParseDecimal(text);
}

std::optional<float> ParseSettingFloat(std::wstring_view text) {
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
  const std::wstring* stored = document_.Find(section, key);
  std::wstring result = stored ? *stored : std::wstring(def);
  if (result == def) document_.Remove(section, key);
  return result;
}

int SettingsStore::ReadSettingInt(std::wstring_view section, std::wstring_view key, int def) {
  const std::wstring* stored = document_.Find(section, key);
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
  const bool result = stored ? ParseSettingInt(*stored).value_or(def ? 1 : 0) != 0 : def;
  if (result == def) document_.Remove(section, key);
  return result;
}

void SettingsStore::WriteSettingString(std::wstring_view section, std::wstring_view key,
                                       std::wstring_view value, std::wstring_view def) {
  if (value == def) {
    document_.Remove(section, key);
  } else {
    document_.Set(section, key, value);
  }
}

void SettingsStore::WriteSettingInt(std::wstring_view section, std::wstring_view key, int value, int def) {
  if (value == def) {
    document_.Remove(section, key);
  } else {
    document_.Set(section, key, std::to_wstring(value));
  }
}

void SettingsStore::WriteSettingFloat(std::wstring_view section, std::wstring_view key, float value,
                                      float def) {
  // No text reads back as a non-finite value: such a key would read as its default.
  if (value == def || !std::isfinite(value)) {
    document_.Remove(section, key);
  } else {
    document_.Set(section, key, FormatSettingFloat(value));
  }
}

void SettingsStore::WriteSettingBool(std::wstring_view section, std::wstring_view key, bool value) {
  document_.Set(section, key, value ? L"1" : L"0");
}

}  // namespace nimbril
