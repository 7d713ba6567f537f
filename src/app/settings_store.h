#pragma once
// The typed view of the settings file: reads and writes that keep defaults out of it.
//
// A read that ends with its default removes the key, and a write of the default
// removes it too, so the file holds only what the user changed. Booleans are always
// written; they leave the file at the next read that finds them at their default.
#include <optional>
#include <string>
#include <string_view>

#include "base/ini.h"

namespace nimbril {

// Passed as the default of an integer write to store the value whatever it is.
inline constexpr int kAlwaysWrite = 1234568;

// Integer text: decimal with an optional sign, or hexadecimal after "0x" or "$"
// (up to eight digits, read as the 32-bit pattern, so "$FFFFFFFF" is -1).
std::optional<int> ParseSettingInt(std::wstring_view text);
// Decimal text with "." whatever the locale, optionally with an exponent; only
// finite single-precision values count.
std::optional<float> ParseSettingFloat(std::wstring_view text);
// The shortest text with "." that reads back to the same single-precision value.
std::wstring FormatSettingFloat(float value);

class SettingsStore {
 public:
  SettingsStore() = default;
  explicit SettingsStore(IniDocument document) : document_(std::move(document)) {}

  std::wstring ReadSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view def);
  int ReadSettingInt(std::wstring_view section, std::wstring_view key, int def);
  float ReadSettingFloat(std::wstring_view section, std::wstring_view key, float def);
  bool ReadSettingBool(std::wstring_view section, std::wstring_view key, bool def);

  void WriteSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                          std::wstring_view def);
  void WriteSettingInt(std::wstring_view section, std::wstring_view key, int value, int def);
  void WriteSettingFloat(std::wstring_view section, std::wstring_view key, float value, float def);
  void WriteSettingBool(std::wstring_view section, std::wstring_view key, bool value);

  const IniDocument& document() const { return document_; }
  std::string Serialize() const { return document_.Serialize(); }

 private:
  IniDocument document_;
};

}  // namespace nimbril
