#pragma once
// The preferences as the launcher form read them at creation: process-wide values
// that live from start to end, and the one way the program reads and saves a single
// key of the settings file.
#include <string>
#include <string_view>

#include "app/launcher_settings.h"
#include "app/setting_keys.h"

namespace nimbril {

// Reads every key of the settings table once (defaults leave the file at the next flush).
void LoadLauncherSettings();
const LauncherSettings& CurrentSettings();
LauncherSettings& MutableSettings();

// One key from the process's settings store, as it is used (inside its usable range).
// Never throws: a failure reads as the default.
bool ReadSetting(const BoolSetting& key);
int ReadSetting(const IntSetting& key);
float ReadSetting(const FloatSetting& key);
std::wstring ReadSetting(const TextSetting& key);

// Puts the value in force (CurrentSettings), writes it by the key's storage rule and
// flushes the settings file. False when the file could not be written; the value then
// stays in force for this run and goes out with the next flush that succeeds, the one
// at exit included. Never throws.
[[nodiscard]] bool SaveSetting(const BoolSetting& key, bool value);
[[nodiscard]] bool SaveSetting(const IntSetting& key, int value);
[[nodiscard]] bool SaveSetting(const FloatSetting& key, float value);
[[nodiscard]] bool SaveSetting(const TextSetting& key, std::wstring_view value);

// The same without the flush, for a change of several keys that ends with one
// SaveSetting.
void StageSetting(const IntSetting& key, int value) noexcept;

}  // namespace nimbril
