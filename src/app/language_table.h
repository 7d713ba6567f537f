#pragma once
// One language table in memory: an INI document whose section "Lang" maps the
// English texts of the program (and a few fixed identifiers) to their translations.
#include <string>
#include <string_view>

#include "base/ini.h"

namespace nimbril {

inline constexpr std::wstring_view kLanguageSection = L"Lang";
// The entry that holds the language's own name, shown to users.
inline constexpr std::wstring_view kLanguageNameKey = L"LangName";
inline constexpr std::wstring_view kSimplifiedChineseName = L"\u7b80\u4f53\u4e2d\u6587";

// An INI key cannot hold "=" nor begin with ";" or "[": such texts stay English.
bool IsTranslatableKey(std::wstring_view key);

class LanguageTable {
 public:
  LanguageTable() = default;
  // Any of the INI reader's encodings; unreadable bytes give an empty table.
  static LanguageTable FromBytes(std::string_view bytes);

  // The value of `identifier` (or of `text` when the identifier is empty) in the
  // section; `text` itself when there is no such entry or the entry is empty.
  std::wstring Translate(std::wstring_view text, std::wstring_view section = kLanguageSection,
                         std::wstring_view identifier = {}) const;

  // The entry "LangName" of section "Lang", or "LangName" when it has none.
  std::wstring LanguageName() const;

 private:
  explicit LanguageTable(IniDocument doc) : doc_(std::move(doc)) {}
  IniDocument doc_;
};

}  // namespace nimbril
