#pragma once
// The typed view of the settings file: reads and writes that keep defaults out of it.
//
// A read that ends with its default removes the key, and a write of the default
// removes it too, so the file holds only what the user changed. Booleans are always
// written; they leave the file at the next read that finds them at their default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // While the file on disk is not known (not read yet, or not there when the store
  // began), the writes are remembered, so that they can be laid over the file once
  // it is read. Turning it off forgets them.
  void RecordWrites(bool on);
  bool recording_writes() const { return recording_; }
  // The file's document with the remembered writes laid over it, in their order.
  SettingsStore Rebased(IniDocument file) const;

 private:
  struct Change {
    std::wstring section, key;
    std::optional<std::wstring> value;  // nullopt: the key was removed
  };
  void Put(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  void Drop(std::wstring_view section, std::wstring_view key);

  IniDocument document_;
  bool recording_ = false;
  std::vector<Change> changes_;
};

// True when the bytes of a settings file hold something other than INI text: control
// characters, undecodable bytes, or text without any section. Such a file is kept
// aside before the store is written over it.
bool SettingsBytesLookDamaged(std::string_view bytes);

// True when the bytes are a whole settings file as Serialize writes it: a temporary
// copy cut short by a crash is not.
bool IsCompleteSettingsFile(std::string_view bytes);

}  // namespace nimbril
