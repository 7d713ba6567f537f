/*
 * Turns a key's table entry into store calls, with one overload for each value type. Numeric reads
 * bring the stored value into its usable range, while writes pass the value on as given.
 */
#include "app/setting_keys.h"

#include <algorithm>
#include <cmath>

namespace nimbril {

int UsableValue(const IntSetting& key, int value) {
  if (!key.usable) return value;
  // With the caption font size range of 1 to 200, a stored 500 is used as 200 and a 0 as 1.
  return std::clamp(value, key.usable->min, key.usable->max);
}

float UsableValue(const FloatSetting& key, float value) {
  // Tested before the range, since clamping would let NaN through; infinity also becomes the
  // default, not the nearer bound.
  if (!std::isfinite(value)) return key.def;
  if (!key.usable) return value;
  return std::clamp(value, key.usable->min, key.usable->max);
}

bool ReadSetting(SettingsStore& store, const BoolSetting& key) {
  return store.ReadSettingBool(kSettingsSection, key.name, key.def);
}

int ReadSetting(SettingsStore& store, const IntSetting& key) {
  return UsableValue(key, store.ReadSettingInt(kSettingsSection, key.name, key.def));
}

float ReadSetting(SettingsStore& store, const FloatSetting& key) {
  return UsableValue(key, store.ReadSettingFloat(kSettingsSection, key.name, key.def));
}

std::wstring ReadSetting(SettingsStore& store, const TextSetting& key) {
  return store.ReadSettingString(kSettingsSection, key.name, key.def);
}

void WriteSetting(SettingsStore& store, const BoolSetting& key, bool value) {
  store.WriteSettingBool(kSettingsSection, key.name, value);
}

void WriteSetting(SettingsStore& store, const IntSetting& key, int value) {
  // The unqualified kAlwaysWrite is a number passed in place of the default, so IconVertSpace is
  // stored even at its default of 35.
  const int def = key.storage == IntStorage::kAlwaysWrite ? kAlwaysWrite : key.def;
  store.WriteSettingInt(kSettingsSection, key.name, value, def);
}

void WriteSetting(SettingsStore& store, const FloatSetting& key, float value) {
  store.WriteSettingFloat(kSettingsSection, key.name, value, key.def);
}

void WriteSetting(SettingsStore& store, const TextSetting& key, std::wstring_view value) {
  store.WriteSettingString(kSettingsSection, key.name, value, key.def);
}

}  // namespace nimbril
