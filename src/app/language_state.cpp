/*
 * Turns a language name into a table file and translates through it. Select sets the file and
 * drops the old table; Table() reads the new one on the first lookup that needs it and keeps it
 * until the next Select.
 */
#include "app/language_state.h"

#include "base/text.h"

namespace nimbril {
namespace {

constexpr std::wstring_view kTableExtension = L".txt";

bool EndsWithNoCase(std::wstring_view s, std::wstring_view suffix) {
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace

std::wstring LanguageFileFor(std::wstring_view lang_folder, std::wstring_view lang_name) {
  if (lang_folder.empty()) return {};
  std::wstring file(lang_folder);
  file += lang_name;
  file += kTableExtension;
  return file;
}

std::vector<std::wstring> LanguageNamesFromFileNames(const std::vector<std::wstring>& file_names) {
  std::vector<std::wstring> names;
  // "German.txt" gives "German"; a bare ".txt" has no name and is skipped.
  for (const std::wstring& file : file_names) {
    // The system's pattern "*.txt" also matches longer extensions through short names.
    if (file.size() <= kTableExtension.size() || !EndsWithNoCase(file, kTableExtension)) continue;
    names.push_back(file.substr(0, file.size() - kTableExtension.size()));
  }
  return names;
}

LanguageState::LanguageState(std::wstring lang_folder, LanguageFileAccess files)
    : lang_folder_(std::move(lang_folder)), files_(std::move(files)) {}

void LanguageState::Select(std::wstring_view lang_name) {
  lang_name_ = lang_name.empty() ? std::wstring(kDefaultLangName) : std::wstring(lang_name);
  language_file_ = LanguageFileFor(lang_folder_, lang_name_);
  table_.reset();
  // Must come last: this lookup already uses the new file name and loads the new table, so before
  // the reset it could return the old language's name.
  language_name_ = Translate(kLanguageNameKey);
}

std::wstring LanguageState::Translate(std::wstring_view text, std::wstring_view section,
                                      std::wstring_view identifier) {
  if (language_file_.empty() || IsBlank(text)) return std::wstring(text);
  // Asked on each lookup, so deleting the file turns texts back to English even while its table is
  // still in memory.
  if (!files_.file_exists || !files_.file_exists(language_file_)) return std::wstring(text);
  return Table().Translate(text, section, identifier);
}

const LanguageTable& LanguageState::Table() {
  if (!table_) {
    std::optional<std::string> bytes;
    if (files_.read_file) bytes = files_.read_file(language_file_);
    // A table that cannot be read behaves like a missing one.
    table_ = bytes ? LanguageTable::FromBytes(*bytes) : LanguageTable();
  }
  return *table_;
}

}  // namespace nimbril
