#pragma once
// The current language: `LangName`, the table file it names, the table (read on the
// first lookup) and the language's own name. Files are reached through the callbacks
// so that the rules run without a file system.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/language_table.h"

namespace nimbril {

inline constexpr std::wstring_view kDefaultLangName = L"Default";

struct LanguageFileAccess {
  std::function<bool(const std::wstring& path)> file_exists;
  // The whole file, or nullopt when it cannot be read.
  std::function<std::optional<std::string>(const std::wstring& path)> read_file;
};

class LanguageState {
 public:
  LanguageState() = default;
  // `lang_folder` ends with a backslash (or is empty: then there is no table).
  LanguageState(std::wstring lang_folder, LanguageFileAccess files);

  // Forms `LanguageFile`, drops the old table and takes `LanguageName` again.
  // An empty name means "Default".
  void Select(std::wstring_view lang_name);

  std::wstring Translate(std::wstring_view text, std::wstring_view section = kLanguageSection,
                         std::wstring_view identifier = {});

  const std::wstring& lang_folder() const { return lang_folder_; }
  const std::wstring& lang_name() const { return lang_name_; }
  const std::wstring& language_file() const { return language_file_; }
  const std::wstring& language_name() const { return language_name_; }
  // True exactly when the language calls itself Simplified Chinese.
  bool IsSimplifiedChinese() const { return language_name_ == kSimplifiedChineseName; }

 private:
  const LanguageTable& Table();

  std::wstring lang_folder_;
  LanguageFileAccess files_;
  std::wstring lang_name_{kDefaultLangName};
  std::wstring language_file_;
  std::optional<LanguageTable> table_;
  std::wstring language_name_{kLanguageNameKey};
};

// `LangFolder` + name + ".txt"; empty when there is no folder.
std::wstring LanguageFileFor(std::wstring_view lang_folder, std::wstring_view lang_name);

// The names the options dialog offers: the given file names (in the order the
// file system listed them) that end in ".txt", without that extension.
std::vector<std::wstring> LanguageNamesFromFileNames(const std::vector<std::wstring>& file_names);

}  // namespace nimbril
