#include "app/settings.h"

#include <windows.h>

#include <optional>

#include "app/paths.h"
#include "base/file_io.h"

namespace nimbril {
namespace {

// The store and what is known about its file. Nothing is written over a file that
// was not read: a locked file is read again before each flush (and when the launcher
// is shown), a missing one is only ever created, never replaced, until the first
// write made it, and a damaged one is kept aside before the first write.
class ProcessStore {
 public:
  SettingsStore& store() {
    Load();
    return *store_;
  }

  bool Flush() {
    Load();
    if (path_.empty()) return false;
    // A second round covers a file that appeared while it was being created.
    for (int round = 0; round < 2; ++round) {
      if (unread_ && !RetryRead()) return false;
      if (damaged_) {
        if (KeepFileAside(path_).empty()) return false;
        damaged_ = false;
      }
      const std::string bytes = store_->Serialize();
      if (!create_new_) return WriteFileAtomic(path_, bytes);
      if (WriteFileAtomic(path_, bytes, WriteMode::kCreateNew)) {
        create_new_ = false;
        store_->RecordWrites(false);
        return true;
      }
      if (ProbeFile(path_) == FileState::kMissing) return false;
      unread_ = true;  // the file is there now: it is the user's, read it first
    }
    return false;
  }

  bool RetryUnread() {
    Load();
    return !unread_ || RetryRead();
  }

  bool unread() {
    Load();
    return unread_;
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
    // Until the file is known to be read or absent, the store refuses to overwrite it,
    // so that a failure half-way (even out of memory) never saves an empty store.
    unread_ = true;
    damaged_ = false;
    create_new_ = false;
    store_.emplace();
    if (path_.empty()) {
      unread_ = false;
      return;
    }
    store_->RecordWrites(true);
    RecoverInterruptedSave(path_, IsCompleteSettingsFile);
    unread_ = !ReadFile();
  }

  bool RetryRead() {
    if (!ReadFile()) return false;
    unread_ = false;
    return true;
  }

  // Reads the file, laying the writes made meanwhile over it; true when it was read
  // or is known not to exist. A file that is there but could not be read (locked,
  // denied, a folder, an unreachable folder) keeps its contents.
  bool ReadFile() {
    if (const auto bytes = ReadFileBytes(path_)) {
      *store_ = store_->Rebased(IniDocument::Parse(*bytes));
      store_->RecordWrites(false);
      damaged_ = SettingsBytesLookDamaged(*bytes);
      create_new_ = false;
      return true;
    }
    if (ProbeFile(path_) != FileState::kMissing) return false;
    create_new_ = true;
    return true;
  }

  std::optional<SettingsStore> store_;
  std::wstring path_;
  bool bound_ = false;
  bool unread_ = true;
  bool damaged_ = false;
  bool create_new_ = false;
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

bool SettingsFileUnread() {
  try {
    return Instance().unread();
  } catch (...) {
    return true;
  }
}

bool RetryUnreadSettings() {
  try {
    return Instance().RetryUnread();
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
