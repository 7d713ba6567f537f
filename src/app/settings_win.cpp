#include "app/settings.h"

#include <windows.h>

#include <optional>

#include "app/paths.h"
#include "base/file_io.h"

namespace nimbril {
namespace {

class ProcessStore {
 public:
  SettingsStore& store() {
    Load();
    return *store_;
  }

  bool Flush() {
    Load();
    if (!may_overwrite_ || path_.empty()) return false;
    return WriteFileAtomic(path_, store_->Serialize());
  }

  void Rebind(const std::wstring& path) {
    store_.reset();
    path_ = path;
    bound_ = true;
  }

 private:
  void Load() {
    if (store_) return;
    if (!bound_) {
      path_ = Paths().SettingsFile;
      bound_ = true;
    }
    // Refuse to overwrite until the file is known to be read or absent, so that a
    // failure half-way (even out of memory) never saves an empty store over it.
    may_overwrite_ = false;
    store_.emplace();
    if (path_.empty()) return;
    if (const auto bytes = ReadFileBytes(path_)) {
      *store_ = SettingsStore(IniDocument::Parse(*bytes));
      may_overwrite_ = true;
      return;
    }
    // Only a file that is not there may be created; one that is there but could
    // not be read (locked, denied, a folder) keeps its contents.
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    const DWORD error = GetLastError();
    may_overwrite_ = attributes == INVALID_FILE_ATTRIBUTES &&
                     (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
  }

  std::optional<SettingsStore> store_;
  std::wstring path_;
  bool bound_ = false;
  bool may_overwrite_ = false;
};

ProcessStore& Instance() {
  static ProcessStore instance;
  return instance;
}

}  // namespace

SettingsStore& ProcessSettings() { return Instance().store(); }

void ResetSettingsForFile(const std::wstring& path) { Instance().Rebind(path); }

bool FlushSettings() {
  try {
    return Instance().Flush();
  } catch (...) {
    return false;
  }
}

std::wstring ReadSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view def) {
  try {
    return ProcessSettings().ReadSettingString(section, key, def);
  } catch (...) {
    try {
      return std::wstring(def);
    } catch (...) {
      return {};
    }
  }
}

int ReadSettingInt(std::wstring_view section, std::wstring_view key, int def) {
  try {
    return ProcessSettings().ReadSettingInt(section, key, def);
  } catch (...) {
    return def;
  }
}

float ReadSettingFloat(std::wstring_view section, std::wstring_view key, float def) {
  try {
    return ProcessSettings().ReadSettingFloat(section, key, def);
  } catch (...) {
    return def;
  }
}

bool ReadSettingBool(std::wstring_view section, std::wstring_view key, bool def) {
  try {
    return ProcessSettings().ReadSettingBool(section, key, def);
  } catch (...) {
    return def;
  }
}

void WriteSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        std::wstring_view def) {
  try {
    ProcessSettings().WriteSettingString(section, key, value, def);
  } catch (...) {
  }
}

void WriteSettingInt(std::wstring_view section, std::wstring_view key, int value, int def) {
  try {
    ProcessSettings().WriteSettingInt(section, key, value, def);
  } catch (...) {
  }
}

void WriteSettingFloat(std::wstring_view section, std::wstring_view key, float value, float def) {
  try {
    ProcessSettings().WriteSettingFloat(section, key, value, def);
  } catch (...) {
  }
}

void WriteSettingBool(std::wstring_view section, std::wstring_view key, bool value) {
  try {
    ProcessSettings().WriteSettingBool(section, key, value);
  } catch (...) {
  }
}

}  // namespace nimbril
