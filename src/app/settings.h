#pragma once
// The process-wide settings store, bound to Paths().SettingsFile and read from it on
// first use. Nothing reaches the disk before FlushSettings.
//
// Main thread only: the store is neither locked nor meant to be shared with the
// background tasks.
#include <string>
#include <string_view>

#include "app/settings_store.h"

namespace nimbril {

// Reads return the default when the file is missing or unreadable; none of these
// functions ever throws.
std::wstring ReadSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view def);
int ReadSettingInt(std::wstring_view section, std::wstring_view key, int def);
float ReadSettingFloat(std::wstring_view section, std::wstring_view key, float def);
bool ReadSettingBool(std::wstring_view section, std::wstring_view key, bool def);

void WriteSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        std::wstring_view def);
void WriteSettingInt(std::wstring_view section, std::wstring_view key, int value, int def);
void WriteSettingFloat(std::wstring_view section, std::wstring_view key, float value, float def);
void WriteSettingBool(std::wstring_view section, std::wstring_view key, bool value);

// Writes the whole store over the settings file, atomically. A file that could not
// be read at start is read first (the writes made since are laid over it), and a
// damaged one is kept aside as "Settings.ini.unreadable-<stamp>". False when the
// write failed, or when the file still cannot be read (it is left alone then, so a
// passing lock never wipes the user's preferences). The values in memory stay in
// force either way.
[[nodiscard]] bool FlushSettings();

// True while the settings file is there (or may be) but could not be read.
bool SettingsFileUnread();
// Reads a file that could not be read before; true when the store now reflects the
// file (or there is none).
[[nodiscard]] bool RetryUnreadSettings();

// The store itself, for the launcher form's one-pass read.
SettingsStore& ProcessSettings();

// For tests: forgets the store and binds it to another file, read on next use.
void ResetSettingsForFile(const std::wstring& path);

}  // namespace nimbril
