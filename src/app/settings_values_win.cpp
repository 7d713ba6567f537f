/*
 * Keeps one process-wide set of preference values beside the settings store. Saving a key goes
 * from the in-memory field to the store and then to the file, while reading a single key asks the
 * store, not the in-memory set. The templates hold the exception handling, and the single-key
 * overloads just forward to them.
 */
#include "app/settings_values.h"

#include "app/settings.h"

namespace nimbril {
namespace {

LauncherSettings g_settings;

template <typename Key>
typename Key::Value ReadProcessSetting(const Key& key) noexcept {
  try {
    return ReadSetting(ProcessSettings(), key);
  } catch (...) {
    // Building the default can itself throw, for example when a text is copied, so a
    // value-initialised result (false, 0 or empty) is the last resort.
    try {
      return UsableValue(key, typename Key::Value(key.def));
    } catch (...) {
      return {};
    }
  }
}

template <typename Key, typename Value>
bool StageProcessSetting(const Key& key, const Value& value) noexcept {
  try {
    // The field is set first, so it keeps the new value even when the store write throws. The
    // store gets the value as passed, not the adjusted one.
    g_settings.*(key.field) = UsableValue(key, typename Key::Value(value));
    WriteSetting(ProcessSettings(), key, value);
    return true;
  } catch (...) {
    return false;
  }
}

template <typename Key, typename Value>
bool SaveProcessSetting(const Key& key, const Value& value) noexcept {
  return StageProcessSetting(key, value) && FlushSettings();
}

}  // namespace

void LoadLauncherSettings() { g_settings = ReadLauncherSettings(ProcessSettings()); }
const LauncherSettings& CurrentSettings() { return g_settings; }
LauncherSettings& MutableSettings() { return g_settings; }

bool ReadSetting(const BoolSetting& key) { return ReadProcessSetting(key); }
int ReadSetting(const IntSetting& key) { return ReadProcessSetting(key); }
float ReadSetting(const FloatSetting& key) { return ReadProcessSetting(key); }
std::wstring ReadSetting(const TextSetting& key) { return ReadProcessSetting(key); }

bool SaveSetting(const BoolSetting& key, bool value) { return SaveProcessSetting(key, value); }
bool SaveSetting(const IntSetting& key, int value) { return SaveProcessSetting(key, value); }
bool SaveSetting(const FloatSetting& key, float value) { return SaveProcessSetting(key, value); }
bool SaveSetting(const TextSetting& key, std::wstring_view value) {
  return SaveProcessSetting(key, value);
}

void StageSetting(const IntSetting& key, int value) noexcept { (void)StageProcessSetting(key, value); }

}  // namespace nimbril
