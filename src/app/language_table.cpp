/*
 * Looks texts up in a parsed INI document and falls back to the given text whenever no usable
 * entry exists, so callers need no error path.
 */
#include "app/language_table.h"

#include "base/text.h"

namespace nimbril {

bool IsTranslatableKey(std::wstring_view key) {
  if (key.find(L'=') != std::wstring_view::npos) return false;
  // Leading blanks are ignored here, so "  ;note" is refused like ";note".
  const std::wstring_view trimmed = TrimView(key);
  return trimmed.empty() || (trimmed.front() != L';' && trimmed.front() != L'[');
}

LanguageTable LanguageTable::FromBytes(std::string_view bytes) {
  return LanguageTable(IniDocument::Parse(bytes));
}

std::wstring LanguageTable::Translate(std::wstring_view text, std::wstring_view section,
                                      std::wstring_view identifier) const {
  // The identifier only picks the entry; `text` remains the fallback.
  const std::wstring_view key = identifier.empty() ? text : identifier;
  if (IsBlank(text) || !IsTranslatableKey(key)) return std::wstring(text);
  // An empty translation would leave a blank caption: keep the English text.
  std::optional<std::wstring> value = doc_.Get(section, key);
  if (!value || value->empty()) return std::wstring(text);
  return std::move(*value);
}

std::wstring LanguageTable::LanguageName() const {
  // The key doubles as the text, which makes "LangName" the fallback.
  return Translate(kLanguageNameKey);
}

}  // namespace nimbril
